// The command line, read once at the start of the run.
#ifndef ARBOLES_OPCIONES_H
#define ARBOLES_OPCIONES_H

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "equilibrio.h"

// What the run is asked to do besides its dialogue.
struct Opciones {
  bool ampliado = false;  // -a, --ampliado
  bool camino = false;    // -c, --camino
  bool dibujar = false;   // -d, --dibujar
  bool grafo = false;     // --dot=FICHERO
  std::string ficheroGrafo;
  std::size_t limiteGrafo = SIZE_MAX;  // --limite-dot=NODOS
  bool limiteDado = false;
  bool ejercicio = false;  // --ejercicio[=SEMILLA]
  bool semillaDada = false;
  std::uint64_t semilla = 0;
  std::vector<std::uint64_t> semillas;  // --ejercicio=LISTA, with --hoja or --soluciones
  bool prueba = false;                  // --prueba
  enum class Exportar { nada, gift, moodle };
  Exportar exportar = Exportar::nada;  // --exportar=gift|moodle
  std::size_t variantes = 0;           // --variantes=N (0: not given)
  bool notas = false;                  // --notas=FICHERO
  std::string ficheroNotas;
  bool hoja = false;                            // --hoja
  bool soluciones = false;                      // --soluciones
  Equilibrio equilibrio = Equilibrio::ninguno;  // --balanceo=avl|rojinegro
};

struct LineaDeOrdenes {
  enum class Que { sesion, ayuda, version, error };
  Que que = Que::sesion;
  Opciones opciones;
  // For Que::error: "<antes>'<citado>'<despues>" says what is wrong.
  std::string antes, citado, despues;
};

// Reads the arguments by GNU rules (getopt_long): short options may be grouped, a long one may be
// shortened while it stays unambiguous and takes its value as --dot=F or --dot F, and "--" ends
// the options. Any operand is an error. O(argc).
LineaDeOrdenes leerLineaDeOrdenes(int argc, char** argv);

// A seed as the command line and a class's file write it: decimal digits, at most UINT64_MAX.
// False if texto is no such number.
bool leerSemilla(std::string_view texto, std::uint64_t& semilla);
// Whether texto is decimal digits and nothing else.
bool sonCifras(std::string_view texto);

// The text of --help, with this platform's keys and rules, and the line of --version.
std::string ayuda();
extern const char kVersion[];

#endif
