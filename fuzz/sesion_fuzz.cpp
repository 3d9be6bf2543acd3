// Feeds arbitrary bytes as the standard input of a whole session, then checks what it wrote:
// the run ended, each listing has one line per node the tree holds by then, the in-order listing
// is sorted, pre-order and level order start and post-order ends at the root, and every node was
// released. The same input runs again with the drawing and the graph (kept in memory) on: each
// drawing has one line per node, in in-order, and the last graph one node per node and n - 1
// edges between them. Both again with the extended menu (-a): each search line's neighbours lie
// on either side of the value, each delete leaves one node fewer, and the figures count them.
// Then the same bytes as an exercise's seed and answers.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <streambuf>
#include <string>
#include <string_view>

#include "consola.h"
#include "ejercicio.h"
#include "grafo.h"
#include "menu.h"
#include "prueba_consola.h"

namespace {

// Standard output and standard error in one growing buffer, in the order they were written
// (the console flushes its output before each message). Error text is put between \x01 and \x02,
// bytes the program never writes to standard output. malloc, not new, keeps the buffer out of
// the count of live allocations.
class Registro {
 public:
  ~Registro() { std::free(datos_); }
  void anadir(const char* texto, std::size_t cuantos) {
    if (usados_ + cuantos > capacidad_) {
      capacidad_ = (usados_ + cuantos) * 2;
      datos_ = static_cast<char*>(std::realloc(datos_, capacidad_));
      if (datos_ == nullptr) std::abort();
    }
    std::memcpy(datos_ + usados_, texto, cuantos);
    usados_ += cuantos;
  }
  std::string_view texto() const { return {datos_, usados_}; }
  void vaciar() { usados_ = 0; }

 private:
  char* datos_ = nullptr;
  std::size_t usados_ = 0, capacidad_ = 0;
};

class Hacia : public std::streambuf {
 public:
  // What is written goes to registro and, if given, to juntos, where error text is marked.
  Hacia(Registro& registro, bool esError, Registro* juntos = nullptr)
      : registro_(registro), esError_(esError), juntos_(juntos) {}

 protected:
  std::streamsize xsputn(const char* texto, std::streamsize cuantos) override {
    for (Registro* r : {&registro_, juntos_}) {
      if (r == nullptr) continue;
      const bool marcar = esError_ && (r == juntos_ || juntos_ == nullptr);
      if (marcar) r->anadir("\x01", 1);
      r->anadir(texto, static_cast<std::size_t>(cuantos));
      if (marcar) r->anadir("\x02", 1);
    }
    return cuantos;
  }
  int_type overflow(int_type c) override {
    const char byte = traits_type::to_char_type(c);
    xsputn(&byte, 1);
    return c;
  }

 private:
  Registro& registro_;
  const bool esError_;
  Registro* juntos_;
};

void exigir(bool condicion, const char* que) {
  if (condicion) return;
  std::fprintf(stderr, "check failed: %s\n", que);
  std::abort();
}

const std::string_view kMenu =
    "*** OPCIONES DISPONIBLES ***\n\n1.  Insertar un nodo\n2.  Recorrer en preorden\n"
    "3.  Recorrer en posorden\n4.  Recorrer en orden\n5.  Terminar\nDigite su opcion: ";
const std::string_view kMenuAmpliado =
    "*** OPCIONES DISPONIBLES ***\n\n1.  Insertar un nodo\n2.  Recorrer en preorden\n"
    "3.  Recorrer en posorden\n4.  Recorrer en orden\n5.  Terminar\n6.  Buscar un valor\n"
    "7.  Eliminar un valor\n8.  Recorrer por niveles\n9.  Datos del arbol\nDigite su opcion: ";
const std::string_view kValor = "Digite el valor a incluir (0 = Terminar): ";
const std::string_view kBuscar = "Digite el valor a buscar (0 = Terminar): ";
const std::string_view kEliminar = "Digite el valor a eliminar (0 = Terminar): ";
const std::string_view kPrimerNodo = "Se incluyo un nuevo nodo en el arbol vacio.";
const std::string_view kEncabezados[] = {"\nRECORRIDO EN PREORDEN\n", "\nRECORRIDO EN POSORDEN\n",
                                         "\nRECORRIDO EN ENORDEN\n", "\nRECORRIDO POR NIVELES\n"};
const std::string_view kFinal = "\nPrograma terminado... \nElimnando nodos del \xE1rbol...\n";

// Reads the output left to right; every byte must belong to a known piece of the dialogue.
class Lector {
 public:
  explicit Lector(std::string_view texto) : resto_(texto) {}
  bool toma(std::string_view literal) {
    if (resto_.substr(0, literal.size()) != literal) return false;
    resto_.remove_prefix(literal.size());
    return true;
  }
  bool vacio() const { return resto_.empty(); }
  // The rest of the current line, and its line break.
  std::string_view linea() {
    const std::size_t fin = resto_.find('\n');
    exigir(fin != std::string_view::npos, "a whole line");
    const std::string_view linea = resto_.substr(0, fin);
    resto_.remove_prefix(fin + 1);
    return linea;
  }
  // An integer and the line break after it.
  long long entero() {
    std::size_t i = resto_.size() > 0 && resto_[0] == '-' ? 1 : 0;
    const std::size_t inicioCifras = i;
    long long valor = 0;
    while (i < resto_.size() && resto_[i] >= '0' && resto_[i] <= '9' && i < 12) {
      valor = valor * 10 + (resto_[i++] - '0');
    }
    exigir(i > inicioCifras && i < resto_.size() && resto_[i] == '\n', "an integer line");
    resto_.remove_prefix(i + 1);
    return inicioCifras == 1 ? -valor : valor;
  }
  void mensajeDeError() {
    const std::size_t fin = resto_.find('\x02');
    exigir(fin != std::string_view::npos && resto_.substr(0, 9) == "arboles: ", "an error message");
    resto_.remove_prefix(fin + 1);
  }

 private:
  std::string_view resto_;
};

long long enteroDe(std::string_view texto) {
  Lector lector(texto);
  return lector.entero();
}

// A drawing: one line per node, its value last, in in-order; then the count and the height.
void comprobarDibujo(Lector& lector, long long insertados, Equilibrio equilibrio) {
  long long lineas = 0, anterior = INT64_MIN;
  for (;;) {
    const std::string_view linea = lector.linea();
    const std::size_t nodos = linea.find(" nodo");
    if (nodos != std::string_view::npos && linea.find(", altura ") != std::string_view::npos) {
      exigir(enteroDe(std::string(linea.substr(0, nodos)) + "\n") == insertados,
             "the drawing counts every node");
      break;
    }
    exigir(linea.size() <= 200, "no drawn line is longer than 200 bytes");
    // A node of the latest entry is marked.
    std::string_view sinMarca = linea.size() > 2 && linea.substr(linea.size() - 2) == " *"
                                    ? linea.substr(0, linea.size() - 2)
                                    : linea;
    // A balanced tree's node ends with its balance: a factor within one, or a colour.
    if (equilibrio != Equilibrio::ninguno) {
      const std::size_t abre = sinMarca.rfind(" [");
      exigir(abre != std::string_view::npos && sinMarca.back() == ']', "a balanced node's mark");
      const std::string_view marca = sinMarca.substr(abre + 2, sinMarca.size() - abre - 3);
      exigir(equilibrio == Equilibrio::avl ? marca == "-1" || marca == "0" || marca == "+1"
                                           : marca == "R" || marca == "N",
             "a balance factor within one, or a colour");
      sinMarca = sinMarca.substr(0, abre);
    }
    const std::size_t blanco = sinMarca.rfind(' ');
    const long long valor = enteroDe(
        std::string(sinMarca.substr(blanco == std::string_view::npos ? 0 : blanco + 1)) + "\n");
    exigir(anterior <= valor, "the drawing is in in-order");
    anterior = valor;
    ++lineas;
  }
  exigir(lineas == insertados, "one drawn line per value inserted");
}

// The tree's figures (option 9): the count of nodes the dialogue has seen, a height between the
// least possible and the count, the least value no greater than the greatest.
void comprobarDatos(std::string_view linea, long long nodos, Equilibrio equilibrio) {
  long long n = -1, altura = -1, minima = -1, minimo = 0, maximo = 0;
  const std::string texto(linea);
  const char* const formato = nodos == 1
                                  ? "%lld nodo, altura %lld (minima posible: %lld), minimo %lld, "
                                    "maximo %lld"
                                  : "%lld nodos, altura %lld (minima posible: %lld), minimo %lld, "
                                    "maximo %lld";
  exigir(std::sscanf(texto.c_str(), formato, &n, &altura, &minima, &minimo, &maximo) == 5,
         "the figures of the tree in one line");
  exigir(n == nodos, "the figures count every node");
  exigir(minima <= altura && altura <= nodos && minimo <= maximo, "figures that fit together");
  // An AVL tree is at most 1.44 log2(n + 2) high, a red-black one 2 log2(n + 1).
  const double log2n = std::log2(static_cast<double>(nodos) + 2);
  const auto alto = static_cast<double>(altura);
  if (equilibrio == Equilibrio::avl) exigir(alto <= 1.4405 * log2n, "an AVL tree's height");
  if (equilibrio == Equilibrio::rojinegro) exigir(alto <= 2 * log2n, "a red-black tree's height");
}

// What a searched value's line says of its neighbours: "anterior: A" below it, "siguiente: S"
// above it.
void comprobarBusqueda(std::string_view linea) {
  exigir(linea.find("encontrado en el nivel ") != std::string_view::npos ||
             linea.find("no esta en el arbol") != std::string_view::npos,
         "a search line says whether the value was found");
  const long long valor = enteroDe(std::string(linea.substr(0, linea.find(':'))) + "\n");
  const std::size_t anterior = linea.find("anterior: ");
  if (anterior != std::string_view::npos) {
    const std::string_view resto = linea.substr(anterior + 10);
    exigir(enteroDe(std::string(resto.substr(0, resto.find(','))) + "\n") < valor,
           "the value before is less");
  }
  const std::size_t siguiente = linea.find("siguiente: ");
  if (siguiente != std::string_view::npos) {
    exigir(enteroDe(std::string(linea.substr(siguiente + 11)) + "\n") > valor,
           "the value after is greater");
  }
}

// Which prompt the output stands at.
enum class Pregunta { ninguna, valor, buscar, eliminar };

// Returns how many nodes the tree holds at the end.
long long comprobarDialogo(std::string_view salida, bool conDibujo, bool ampliado,
                           Equilibrio equilibrio) {
  Lector lector(salida);
  long long nodos = 0;
  // The root's value, while the dialogue tells it: a delete may change it.
  bool raizConocida = false;
  long long raiz = 0;
  // A value prompt answered by an insertion is followed by the next prompt or the first-node
  // message; by a rejection, by an error message; by 0 or the end of input, by anything else.
  // A search or delete prompt answered by a value is followed by that value's line.
  Pregunta pendiente = Pregunta::ninguna;
  const auto pregunta = [](Pregunta p) {
    return p == Pregunta::valor ? kValor : p == Pregunta::buscar ? kBuscar : kEliminar;
  };
  for (;;) {
    const Pregunta era = pendiente;
    pendiente = Pregunta::ninguna;
    // A balanced tree's insertion may rotate another node up to the root.
    if (era == Pregunta::valor && equilibrio != Equilibrio::ninguno && nodos > 0) {
      raizConocida = false;
    }
    if (lector.toma(kValor)) {
      if (era == Pregunta::valor) ++nodos;
      pendiente = Pregunta::valor;
    } else if (ampliado && lector.toma(kBuscar)) {
      pendiente = Pregunta::buscar;
    } else if (ampliado && lector.toma(kEliminar)) {
      pendiente = Pregunta::eliminar;
    } else if (lector.toma(kPrimerNodo)) {
      exigir(era == Pregunta::valor && nodos == 0,
             "first-node message only for a value into the empty tree");
      raiz = lector.entero();
      raizConocida = true;
      ++nodos;
    } else if (lector.toma("\x01")) {
      lector.mensajeDeError();
      pendiente = era;  // the prompt comes again; the rejected value counts for none
      if (era != Pregunta::ninguna) {
        exigir(lector.toma(pregunta(era)), "prompt again after a rejected value");
      }
    } else if ((era != Pregunta::ninguna || conDibujo) &&
               (lector.toma("\n  ") || lector.toma("  "))) {
      const std::string_view linea = lector.linea();
      // A balanced tree's changes end the line of a value: 160 bytes at most.
      exigir(linea.size() + 2 <= (equilibrio == Equilibrio::ninguno ? 200 : 360),
             "a line of at most 200 bytes for each value");
      if (era == Pregunta::buscar) {
        comprobarBusqueda(linea);
      } else if (era == Pregunta::eliminar) {
        if (linea.find("eliminado del nivel ") != std::string_view::npos) {
          exigir(nodos > 0, "a delete only from a tree with nodes");
          --nodos;
          raizConocida = false;
        } else {
          exigir(linea.find("no esta en el arbol, no se elimino nada") != std::string_view::npos,
                 "a delete line says whether the value was removed");
        }
      } else {
        // The way a value went down, right after it was inserted.
        exigir(conDibujo && linea.find(", nivel ") != std::string_view::npos,
               "a path line that ends with the level");
        if (era == Pregunta::valor) ++nodos;
      }
    } else if (lector.toma(ampliado ? kMenuAmpliado : kMenu)) {
    } else if (conDibujo && lector.toma("\nFORMA DEL ARBOL\n")) {
      comprobarDibujo(lector, nodos, equilibrio);
    } else if (lector.toma(kFinal)) {
      exigir(lector.vacio(), "teardown message is the last text");
      return nodos;
    } else if (ampliado && lector.toma("\nEl arbol esta vacio.\n")) {
      exigir(nodos == 0, "only an empty tree is said to be");
    } else {
      int orden = -1;
      for (int i = 0; i < 4 && orden < 0; ++i) {
        if (lector.toma(kEncabezados[i])) orden = i;
      }
      if (orden < 0 && ampliado && lector.toma("\n")) {
        comprobarDatos(lector.linea(), nodos, equilibrio);
        continue;
      }
      exigir(orden >= 0, "only known texts in the output");
      long long lineas = 0, anterior = INT64_MIN, ultimo = 0;
      while (lector.toma("Info: ")) {
        ultimo = lector.entero();
        // Pre-order and level order start at the root.
        if (lineas == 0 && (orden == 0 || orden == 3)) {
          exigir(!raizConocida || ultimo == raiz, "pre-order and level order start at the root");
          raiz = ultimo;
          raizConocida = true;
        }
        if (orden == 2) exigir(anterior <= ultimo, "in-order listing is sorted");
        anterior = ultimo;
        ++lineas;
      }
      exigir(lineas == nodos, "one line per node");
      if (orden == 1 && lineas > 0) {
        exigir(!raizConocida || ultimo == raiz, "post-order ends at the root");
        raiz = ultimo;
        raizConocida = true;
      }
    }
  }
}

// The graph of the tree, kept as the last text written, outside the count of allocations.
class GrafoEnMemoria : public DestinoGrafo {
 public:
  bool reemplazar(const Escritura& escribir, std::string&) override {
    registro_.vaciar();
    Hacia texto(registro_, false);
    exigir(escribir(texto), "the graph is written whole");
    return true;
  }
  const std::string& nombre() const override { return nombre_; }
  std::string_view texto() const { return registro_.texto(); }

 private:
  Registro registro_;
  const std::string nombre_;
};

// An edge between two of the tree's nodes, not to an invisible placeholder.
std::size_t aristasReales(std::string_view grafo) {
  std::size_t aristas = 0;
  for (std::size_t i = grafo.find("  n"); i != std::string_view::npos;
       i = grafo.find("  n", i + 1)) {
    const std::size_t fin = grafo.find('\n', i);
    const std::string_view linea = grafo.substr(i, fin - i);
    if (linea.find(" -> n") != std::string_view::npos) ++aristas;
  }
  return aristas;
}

void sesionSobre(std::string_view datos, bool conVistas, bool ampliado,
                 Equilibrio equilibrio = Equilibrio::ninguno) {
  static Registro registro;
  registro.vaciar();
  std::stringbuf entrada{std::string(datos)};
  Hacia salida(registro, false), errores(registro, true);
  GrafoEnMemoria grafo;
  Vistas vistas;
  if (conVistas) {
    vistas.dibujar = true;
    vistas.camino = true;
    vistas.grafo = &grafo;
  }
  const std::size_t antes = asignacionesVivas();
  {
    Consola consola(entrada, salida, errores);
    exigir(sesion(consola, vistas, ampliado, equilibrio) == 0, "the run ends with status 0");
  }
  exigir(asignacionesVivas() == antes, "every node released");
  const auto nodos =
      static_cast<std::size_t>(comprobarDialogo(registro.texto(), conVistas, ampliado, equilibrio));
  if (!conVistas) return;
  const std::string_view texto = grafo.texto();
  exigir(texto.substr(0, 16) == "digraph arbol {\n" && texto.substr(texto.size() - 2) == "}\n",
         "the graph is one digraph");
  // The graph is rewritten after every change but a delete entry that removed nothing, which
  // changed nothing.
  exigir(aristasReales(texto) == (nodos == 0 ? 0 : nodos - 1),
         "the graph has n - 1 edges between its nodes");
  // Figures of the tree before a change are comments: their nodes are not counted.
  std::size_t etiquetas = 0;
  for (std::size_t i = 0; i < texto.size();) {
    const std::size_t fin = std::min(texto.find('\n', i), texto.size());
    const std::string_view linea = texto.substr(i, fin - i);
    if (linea.substr(0, 4) != "  //") etiquetas += contar(linea, "[label=");
    i = fin + 1;
  }
  exigir(etiquetas == nodos, "the graph has one node per value");
}

// How an answer line must be graded, judged here apart from the program: its words are what
// blanks and commas separate; a listing is as many 32-bit integers as the key's, a number one,
// a parent and a side an integer and one of the side's spellings; a line without words is left
// unanswered; any other line, or one past 4,096 bytes (a CR before its line break not counted),
// is not valid. 'C' right, 'I' wrong, 'V' empty, 'R' not valid.
char juzgar(const ejercicio::Pregunta& p, std::string_view linea) {
  using ejercicio::Tipo;
  if (!linea.empty() && linea.back() == '\r') linea.remove_suffix(1);
  if (linea.size() > 4096) return 'R';
  std::vector<std::string_view> palabras;
  for (std::size_t i = 0; i < linea.size();) {
    const std::size_t fin = std::min(linea.find_first_of(" \t\v\f\r,", i), linea.size());
    if (fin > i) palabras.push_back(linea.substr(i, fin - i));
    i = fin + 1;
  }
  if (palabras.empty()) return 'V';
  const auto entero = [](std::string_view w, long long& v) {
    const std::size_t signo = w[0] == '-' || w[0] == '+' ? 1 : 0;
    if (w.size() == signo || w.size() - signo > 40) return false;
    v = 0;
    for (std::size_t i = signo; i < w.size(); ++i) {
      if (w[i] < '0' || w[i] > '9') return false;
      if (v <= 1LL << 32) v = v * 10 + (w[i] - '0');
    }
    if (w[0] == '-') v = -v;
    return v >= INT32_MIN && v <= INT32_MAX;
  };
  const auto unaDe = [](std::string_view w, std::initializer_list<std::string_view> formas) {
    for (const std::string_view f : formas) {
      if (w.size() != f.size()) continue;
      std::size_t i = 0;
      while (i < w.size() && (w[i] == f[i] || w[i] == f[i] - 'a' + 'A')) ++i;
      if (i == w.size()) return true;
    }
    return false;
  };
  long long v = 0;
  switch (p.tipo) {
    case Tipo::preorden:
    case Tipo::posorden:
    case Tipo::enorden:
    case Tipo::niveles:
    case Tipo::construir: {
      if (palabras.size() != p.listado.size()) return 'R';
      bool igual = true;
      for (std::size_t i = 0; i < palabras.size(); ++i) {
        if (!entero(palabras[i], v)) return 'R';
        igual = igual && v == p.listado[i];
      }
      return igual ? 'C' : 'I';
    }
    case Tipo::colgar: {
      if (palabras.size() != 2 || !entero(palabras[0], v)) return 'R';
      const bool izquierdo = unaDe(palabras[1], {"izquierdo", "izquierda", "izq", "i"});
      if (!izquierdo && !unaDe(palabras[1], {"derecho", "derecha", "der", "d"})) return 'R';
      return v == p.numero && izquierdo == p.izquierdo ? 'C' : 'I';
    }
    default:
      if (palabras.size() != 1) return 'R';
      if (p.tipo == Tipo::eliminar && unaDe(palabras[0], {"ninguno", "ninguna", "nada"})) {
        v = 0;
      } else if (!entero(palabras[0], v)) {
        return 'R';
      }
      return v == p.numero ? 'C' : 'I';
  }
}

// The key's answer as the program writes it after "La respuesta es: ".
std::string solucion(const ejercicio::Pregunta& p) {
  if (p.tipo == ejercicio::Tipo::colgar) {
    return std::to_string(p.numero) + (p.izquierdo ? " izquierdo" : " derecho");
  }
  if (p.listado.empty()) return std::to_string(p.numero);
  std::string texto;
  for (const int v : p.listado) texto += (texto.empty() ? "" : " ") + std::to_string(v);
  return texto;
}

// Every answer line of respuestas, judged in turn, against what the program said of it: from a
// file each line answers the next question, a line not valid with one message on standard error
// and "Incorrecto: la respuesta no es valida", an empty one with "Sin responder", a graded one
// with "Correcto", or "Incorrecto" with the key's answer, in the order the lines came.
void comprobarNotas(std::string_view respuestas, std::uint64_t semilla, std::string_view todo) {
  const std::vector<ejercicio::Pregunta> preguntas = ejercicio::preparar(semilla);
  for (std::size_t pregunta = 0; pregunta < preguntas.size() && !respuestas.empty(); ++pregunta) {
    const std::size_t fin = std::min(respuestas.find('\n'), respuestas.size());
    const std::string_view linea = respuestas.substr(0, fin);
    respuestas.remove_prefix(std::min(fin + 1, respuestas.size()));
    const ejercicio::Pregunta& p = preguntas[pregunta];
    const char juicio = juzgar(p, linea);
    // The next verdict or message the program wrote.
    const std::size_t rechazo = todo.find(
        "\x01"
        "arboles: respuesta rechazada, ");
    const std::size_t correcto = todo.find("\nCorrecto\n");
    const std::size_t incorrecto = todo.find("\nIncorrecto. La respuesta es: ");
    const std::size_t vacia = todo.find("\nSin responder. La respuesta es: ");
    const std::size_t primero = std::min({rechazo, correcto, incorrecto, vacia});
    exigir(primero != std::string_view::npos, "each answer line gets a verdict or a message");
    switch (juicio) {
      case 'R': {
        exigir(primero == rechazo, "an answer not valid is said why");
        todo.remove_prefix(std::min(todo.find('\n', rechazo) + 1, todo.size()));
        // What follows the message on standard output, where '\x02' marks the change back.
        if (!todo.empty() && todo.front() == '\x02') todo.remove_prefix(1);
        constexpr std::string_view kNoValida = "Incorrecto: la respuesta no es valida. ";
        exigir(todo.substr(0, kNoValida.size()) == kNoValida,
               "an answer not valid is graded wrong after its message");
        break;
      }
      case 'V':
        exigir(primero == vacia, "an empty answer is left unanswered, without a message");
        todo.remove_prefix(vacia + 1);
        break;
      case 'C':
        exigir(primero == correcto, "the key's answer is graded right");
        todo.remove_prefix(correcto + 1);
        break;
      default: {
        exigir(primero == incorrecto, "an answer other than the key's is graded wrong");
        todo.remove_prefix(incorrecto + 1);
        const std::string dicha(todo.substr(29, todo.find('\n') - 29));
        exigir(dicha == solucion(p), "a wrong answer is corrected with the key's answer");
      }
    }
  }
}

// The same answers as an exam: its score is the one its code gives back, read by the grader's
// reader, and the code holds the seed.
void pruebaSobre(std::string_view respuestas, std::uint64_t semilla, long long aciertos) {
  static Registro registro, errores;
  registro.vaciar();
  errores.vaciar();
  std::stringbuf entrada{std::string(respuestas)};
  Hacia salida(registro, false, nullptr), error(errores, true, nullptr);
  {
    Consola consola(entrada, salida, error);
    ejercicio::ejecutar(consola, semilla, ejercicio::Modo::prueba);
  }
  const std::string_view texto = registro.texto();
  const std::size_t codigo = texto.rfind("\nCodigo de entrega: ");
  exigir(codigo != std::string_view::npos, "an exam ends with its code");
  exigir(texto.find("\nAciertos: " + std::to_string(aciertos) + " de 10") != std::string_view::npos,
         "an exam scores its answers as the exercise does");
  entrega::Lector lector(texto.substr(codigo + 20, texto.size() - codigo - 21));
  exigir(lector.valido() && lector.semilla() == semilla, "the code holds the seed");
  const std::vector<ejercicio::Pregunta> preguntas = ejercicio::preparar(semilla);
  std::vector<entrega::Respuesta> dadas;
  exigir(lector.respuestas(ejercicio::referencias(preguntas), dadas), "the code holds the answers");
  long long bien = 0;
  for (std::size_t i = 0; i < preguntas.size(); ++i)
    bien += ejercicio::acierta(preguntas[i], dadas[i]);
  exigir(bien == aciertos, "the code gives back the exam's score");
}

// The same bytes as an exercise: the first eight are its seed, the rest its answers. It ends
// with its score as the last line of standard output, as many "Correcto" as the score says,
// each message on standard error an answer not valid, status 0 only when every question had its
// line, a graph for each question, and nothing left allocated. Answers that start with a byte
// order mark are read as their encoding says; their lines are judged only when they have none.
void ejercicioSobre(std::string_view datos) {
  static Registro registro, errores, todo;
  registro.vaciar();
  errores.vaciar();
  todo.vaciar();
  std::uint64_t semilla = 0;
  std::memcpy(&semilla, datos.data(), std::min<std::size_t>(datos.size(), 8));
  std::stringbuf entrada{std::string(datos.substr(std::min<std::size_t>(datos.size(), 8)))};
  Hacia salida(registro, false, &todo), error(errores, true, &todo);
  GrafoEnMemoria grafo;
  const std::size_t antes = asignacionesVivas();
  int estado = 0;
  {
    Consola consola(entrada, salida, error);
    estado = ejercicio::ejecutar(consola, semilla, ejercicio::Modo::preguntar, &grafo);
  }
  exigir(asignacionesVivas() == antes, "every node released");
  const std::string_view texto = registro.texto();
  exigir(texto.size() > 1 && texto.back() == '\n', "the exercise ends a line");
  const std::string_view ultima = texto.substr(texto.rfind('\n', texto.size() - 2) + 1);
  Lector lector(ultima);
  exigir(lector.toma("Aciertos: "), "the score is the last line");
  const long long aciertos = std::strtoll(ultima.data() + 10, nullptr, 10);
  exigir(aciertos >= 0 && aciertos <= 10, "a score out of ten");
  exigir(contar(texto, "\nCorrecto\n") == static_cast<std::size_t>(aciertos),
         "one Correcto for each point");
  const std::size_t veredictos = contar(texto, "\nCorrecto\n") + contar(texto, "\nIncorrecto") +
                                 contar(texto, "\nSin responder. ");
  const bool entero = veredictos == 10;
  exigir(estado == (entero ? 0 : 1), "status 0 only after a whole exercise");
  const std::size_t sinResponder =
      ultima.find("sin responder") == std::string_view::npos
          ? 0
          : static_cast<std::size_t>(
                std::strtoll(ultima.data() + ultima.find("responder: ") + 11, nullptr, 10));
  exigir(contar(texto, "\nIncorrecto") + static_cast<std::size_t>(aciertos) + sinResponder == 10,
         "each answer counted once");
  // A rejected answer is quoted in its message, and may itself look like one: each line is
  // checked where it starts.
  std::string_view mensajes = errores.texto();
  for (std::size_t fin; (fin = mensajes.find('\n')) != std::string_view::npos;
       mensajes.remove_prefix(fin + 1)) {
    exigir(mensajes.substr(0, 30) == "arboles: respuesta rechazada, ",
           "each message rejects an answer");
  }
  exigir(mensajes.empty(), "each message is a line");
  const std::string_view respuestas = datos.substr(std::min<std::size_t>(datos.size(), 8));
  const unsigned char marca = respuestas.empty() ? 0 : static_cast<unsigned char>(respuestas[0]);
  if (marca != 0xEF && marca != 0xFE && marca != 0xFF) {
    comprobarNotas(respuestas, semilla, todo.texto());
  }
  pruebaSobre(respuestas, semilla, aciertos);
  exigir(grafo.texto().substr(0, 16) == "digraph arbol {\n", "the graph is one digraph");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t tamano) {
  const std::string_view entrada(reinterpret_cast<const char*>(datos), tamano);
  // The same input as the plain menu's dialogue and as the extended one's, each without views
  // and with them all.
  for (const bool ampliado : {false, true}) {
    sesionSobre(entrada, false, ampliado);
    sesionSobre(entrada, true, ampliado);
  }
  // The balanced trees, through the extended menu: their deletes rebalance too.
  for (const Equilibrio equilibrio : {Equilibrio::avl, Equilibrio::rojinegro}) {
    sesionSobre(entrada, false, true, equilibrio);
    sesionSobre(entrada, true, true, equilibrio);
  }
  ejercicioSobre(entrada);
  return 0;
}
