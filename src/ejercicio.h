// Exercises on binary search trees made from a seed: the same trees, questions and answers on
// every platform, checked as they are answered.
#ifndef ARBOLES_EJERCICIO_H
#define ARBOLES_EJERCICIO_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "entrega.h"

class Consola;
class DestinoGrafo;

namespace ejercicio {

// SplitMix64 (Steele, Lea and Flood, 2014): 64 bits of state, a Weyl sequence scrambled by two
// multiply-xorshift rounds. Written here rather than taken from <random>, whose distributions
// differ between standard libraries: a seed must give the same numbers everywhere.
class Azar {
 public:
  explicit Azar(std::uint64_t semilla) : estado_(semilla) {}
  std::uint64_t siguiente() {
    std::uint64_t z = estado_ += 0x9E3779B97F4A7C15u;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
    return z ^ (z >> 31);
  }
  // Uniform in [0, n), n > 0: draws that fall in the last, partial run of n values are drawn
  // again, so that no value is likelier than another.
  std::uint32_t hasta(std::uint32_t n) {
    const std::uint64_t limite = UINT64_MAX - UINT64_MAX % n;
    std::uint64_t x = siguiente();
    while (x >= limite) x = siguiente();
    return static_cast<std::uint32_t>(x % n);
  }

 private:
  std::uint64_t estado_;
};

// The kinds of question; an exercise asks one of each, in an order the seed gives.
enum class Tipo : unsigned char {
  preorden,       // the pre-order listing
  posorden,       // the post-order listing
  enorden,        // the in-order listing
  niveles,        // the level-order listing
  altura,         // the height: how many levels
  nivel,          // the level of a value that the tree holds once
  colgar,         // where a new value would hang: its parent and the side
  comparaciones,  // how many nodes a search compares its value with
  eliminar,       // the value that takes the place of one deleted (0: none, it was a leaf)
  construir,      // the tree that values inserted in a given order make, by its pre-order
};
constexpr std::size_t kTipos = 10;

struct Pregunta {
  Tipo tipo = Tipo::preorden;
  std::vector<int> valores;  // inserted in this order, from the empty tree
  int valor = 0;             // nivel, colgar, comparaciones, eliminar: the value asked about
  // The answer: a listing (the four listings and construir), a number (altura, nivel,
  // comparaciones, eliminar) or a parent and a side (colgar).
  std::vector<int> listado;
  int numero = 0;
  bool izquierdo = false;
};

// The questions of a seed: trees of 6 to 15 values from 1 to 99, some of them equal. Each call
// with one seed gives the same. O(1): ten trees of at most 15 nodes.
std::vector<Pregunta> preparar(std::uint64_t semilla);

// A seed for a run that names none: 1 to 999999, short enough to say aloud to a class.
std::uint64_t semillaNueva();

// A kind's name, one word: "preorden", "colgar"...
const char* nombre(Tipo tipo);

// A question's texts as the exercise writes them, each without its final line break: the
// values in insertion order, the tree drawn (empty where the question asks for it), the
// statement, the right answer and the line on why (empty for a listing).
struct Textos {
  std::string valores, dibujo, enunciado, solucion, razon;
};
Textos textos(const Pregunta& p);

// The seeds of cuantas variants of an exercise: its own first, then others made from it, from 1
// to 999999 each, as short as a seed a run picks. The same on every platform.
std::vector<std::uint64_t> variantes(std::uint64_t semilla, std::size_t cuantas);

// An answer as a line gives it: none for an empty line, not well formed, or its values. Taken
// as the exercise takes it (values separated by blanks or commas, the side in any of its
// spellings). O(length of the line).
entrega::Respuesta leerRespuesta(const Pregunta& p, std::string_view linea);
bool acierta(const Pregunta& p, const entrega::Respuesta& r);
// What the code of an exam needs to know of each question.
std::vector<entrega::Referencia> referencias(const std::vector<Pregunta>& preguntas);

enum class Modo {
  preguntar,   // asks each question and corrects its answer, read as a line
  prueba,      // asks each question and takes its answer once; corrects them all at the end
  hoja,        // writes the questions to be printed, and reads nothing
  soluciones,  // writes them with their answers, and reads nothing
};
// The mode that --prueba, --hoja and --soluciones ask for (one at most).
inline Modo modoDe(bool prueba, bool hoja, bool soluciones) {
  return prueba       ? Modo::prueba
         : hoja       ? Modo::hoja
         : soluciones ? Modo::soluciones
                      : Modo::preguntar;
}

// Runs the exercise of semilla on the console: its number and its rules, then each question with
// its values in insertion order and the tree drawn (unless it asks for the tree itself).
// - preguntar: each answer corrected as it comes, the score as the last line, "Aciertos: 7 de
//   10". prueba: each answer taken as it comes, then every correction, the score and the code
//   to hand in ("Codigo de entrega: ...") as the last line.
// - At a terminal a badly formed or empty answer is said why on standard error and asked again.
//   From a file or a pipe each line answers the next question: a badly formed one counts as
//   wrong, an empty one as unanswered; the echo of each names its line. A leading UTF-8 mark is
//   skipped and UTF-16 with its mark is read (EnUtf8).
// - hoja and soluciones: pages of at most kLineasDePagina lines of at most 80 columns, each
//   started by a form feed but the first, no question split between two; the sheet with room
//   for the answers, the key with them.
// Before each question, rewrites the graph (if given) with its tree, or with none; a tree of more
// than limiteGrafo nodes by its number of nodes alone. Returns the exit status: 0 after a whole
// exercise; 1 if the input ended before it, or the output or the graph were lost; 2 if the
// graph cannot be written at all.
int ejecutar(Consola& consola, std::uint64_t semilla, Modo modo, DestinoGrafo* grafo = nullptr,
             std::size_t limiteGrafo = SIZE_MAX);

// The sheets (or keys) of several seeds, one after another, each starting a printed page.
int escribirHojas(Consola& consola, const std::vector<std::uint64_t>& semillas, Modo modo);

constexpr std::size_t kLineasDePagina = 64;
constexpr std::size_t kColumnas = 80;

}  // namespace ejercicio

#endif
