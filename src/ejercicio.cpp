#include "ejercicio.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <sstream>
#include <streambuf>
#include <string>
#include <string_view>

#include "carboles.h"
#include "codificacion.h"
#include "consola.h"
#include "dibujo.h"
#include "grafo.h"
#include "recorrido.h"

namespace ejercicio {

namespace {

// Every byte written is dropped: the tree of a question talks to nobody, not even at its
// teardown.
class Sumidero : public std::streambuf {
 protected:
  int_type overflow(int_type c) override { return traits_type::not_eof(c); }
  std::streamsize xsputn(const char*, std::streamsize cuantos) override { return cuantos; }
};

// The program's own tree, built from a question's values: its answers are what the tree the
// menu builds would say.
class Arbol {
 public:
  explicit Arbol(const std::vector<int>& valores) {
    for (const int valor : valores) arbol_.incluir(valor);
  }
  carboles& operator*() { return arbol_; }
  carboles* operator->() { return &arbol_; }

 private:
  Sumidero sumidero_;
  Consola consola_{sumidero_, sumidero_, sumidero_};
  carboles arbol_{consola_};
};

constexpr int kMayor = 99;               // values go from 1 to this
constexpr std::uint32_t kMinimo = 6;     // values a tree has, at least
constexpr std::uint32_t kDeMas = 10;     // and up to this many more, less one
constexpr std::uint32_t kRepetidos = 8;  // one value in this many repeats an earlier one

std::vector<int> generar(Azar& azar) {
  std::vector<int> valores(kMinimo + azar.hasta(kDeMas));
  for (std::size_t i = 0; i < valores.size(); ++i) {
    valores[i] = i > 0 && azar.hasta(kRepetidos) == 0
                     ? valores[azar.hasta(static_cast<std::uint32_t>(i))]
                     : 1 + static_cast<int>(azar.hasta(kMayor));
  }
  return valores;
}

constexpr std::size_t kMaxValores = kMinimo + kDeMas - 1;
// The most nodes a tree walked here has: a question's, or one with an insertion made twice (a
// mistake that a correction names).
constexpr std::size_t kMaxNodos = kMaxValores + 1;

// Every order of a question's tree from one walk, and its height and first deepest node. Its
// few nodes fit in fixed arrays: the shared walks' stacks and queues, made once per order, cost
// the page that downloads this code more than the rest of the exercise does.
struct Recorridos {
  std::vector<int> pre, pos, en, niveles;
  std::size_t altura = 0;
  const carboles::nodo* hondo = nullptr;  // left to right, the first of the deepest level

  explicit Recorridos(const carboles::nodo* raiz) {
    // Depth first: a node is met three times, first, after its left subtree and after both.
    struct Pendiente {
      const carboles::nodo* nodo;
      int paso;
    };
    std::array<Pendiente, kMaxNodos + 1> pila;
    std::size_t alto = 0;
    if (raiz != nullptr) pila[alto++] = {raiz, 0};
    while (alto > 0) {
      Pendiente& p = pila[alto - 1];
      const carboles::nodo* hijo = nullptr;
      switch (p.paso++) {
        case 0:
          pre.push_back(p.nodo->info);
          hijo = p.nodo->izq;
          break;
        case 1:
          en.push_back(p.nodo->info);
          hijo = p.nodo->der;
          break;
        default:
          pos.push_back(p.nodo->info);
          --alto;
          break;
      }
      if (hijo != nullptr) pila[alto++] = {hijo, 0};
    }
    // Level by level: the queue is the level order itself, each level's end marked as it fills.
    std::array<const carboles::nodo*, kMaxNodos> cola;
    std::size_t fin = 0, finDelNivel = 0;
    if (raiz != nullptr) cola[fin++] = raiz;
    for (std::size_t i = 0; i < fin; ++i) {
      if (i == finDelNivel) {
        ++altura;
        hondo = cola[i];
        finDelNivel = fin;
      }
      niveles.push_back(cola[i]->info);
      if (cola[i]->izq != nullptr) cola[fin++] = cola[i]->izq;
      if (cola[i]->der != nullptr) cola[fin++] = cola[i]->der;
    }
  }
};

// The values the tree holds once, in insertion order: a question on "the node of 40" must name
// one node.
std::vector<int> unicos(const std::vector<int>& valores) {
  std::vector<int> solos;
  for (const int valor : valores) {
    if (std::count(valores.begin(), valores.end(), valor) == 1) solos.push_back(valor);
  }
  return solos;
}

int elegir(Azar& azar, const std::vector<int>& entre) {
  return entre[azar.hasta(static_cast<std::uint32_t>(entre.size()))];
}

// Where valor's insertion would hang it: below the last node its descent passes, on one side,
// at one level. Equal values go left, so a value the tree holds hangs below the equal one.
struct Hueco {
  const carboles::nodo* padre = nullptr;
  bool izquierdo = false;
  std::size_t nivel = 1;
};
Hueco huecoDe(const carboles::nodo* raiz, int valor) {
  Hueco hueco;
  recorrido::descender<carboles::rasgos>(raiz, valor, SIZE_MAX,
                                         [&](const carboles::nodo& n, bool derecha) {
                                           hueco.padre = &n;
                                           hueco.izquierdo = !derecha;
                                           ++hueco.nivel;
                                         });
  return hueco;
}

std::size_t hijos(const carboles::nodo& n) {
  return (n.izq != nullptr ? 1u : 0u) + (n.der != nullptr ? 1u : 0u);
}

Pregunta hacer(Tipo tipo, Azar& azar) {
  Pregunta p;
  p.tipo = tipo;
  p.valores = generar(azar);
  // A question on one node needs a value that the tree holds once; a tree without any is rare,
  // and drawn again.
  if (tipo == Tipo::nivel || tipo == Tipo::eliminar) {
    for (int vez = 0; vez < 100 && unicos(p.valores).empty(); ++vez) p.valores = generar(azar);
  }
  Arbol arbol(p.valores);
  switch (tipo) {
    case Tipo::preorden:
    case Tipo::construir:
      p.listado = Recorridos(arbol->raiz()).pre;
      break;
    case Tipo::posorden:
      p.listado = Recorridos(arbol->raiz()).pos;
      break;
    case Tipo::enorden:
      p.listado = Recorridos(arbol->raiz()).en;
      break;
    case Tipo::niveles:
      p.listado = Recorridos(arbol->raiz()).niveles;
      break;
    case Tipo::altura:
      p.numero = static_cast<int>(Recorridos(arbol->raiz()).altura);
      break;
    case Tipo::nivel: {
      const std::vector<int> solos = unicos(p.valores);
      p.valor = solos.empty() ? p.valores.front() : elegir(azar, solos);
      p.numero = static_cast<int>(arbol->buscar(p.valor).comparaciones + 1);
      break;
    }
    case Tipo::colgar: {
      p.valor = 1 + static_cast<int>(azar.hasta(kMayor));
      const Hueco hueco = huecoDe(arbol->raiz(), p.valor);
      p.numero = hueco.padre->info;
      p.izquierdo = hueco.izquierdo;
      break;
    }
    case Tipo::comparaciones: {
      // Half the searches look for a value the tree holds.
      p.valor =
          azar.hasta(2) == 0 ? elegir(azar, p.valores) : 1 + static_cast<int>(azar.hasta(kMayor));
      const carboles::Busqueda b = arbol->buscar(p.valor);
      p.numero = static_cast<int>(b.comparaciones + (b.hallado != nullptr ? 1 : 0));
      break;
    }
    case Tipo::eliminar: {
      // Half the deletes, where the tree allows, take a node with two children: the case a
      // course dwells on.
      std::vector<int> solos = unicos(p.valores), dobles;
      for (const int valor : solos) {
        if (hijos(*arbol->buscar(valor).hallado) == 2) dobles.push_back(valor);
      }
      if (solos.empty()) solos.push_back(p.valores.front());
      p.valor = !dobles.empty() && azar.hasta(2) == 0 ? elegir(azar, dobles) : elegir(azar, solos);
      const carboles::Eliminacion e = arbol->eliminar(p.valor);
      p.numero = e.sucesor != nullptr ? e.sucesor->info : 0;
      break;
    }
  }
  return p;
}

// How long an answer may be: fifteen values and their separators many times over.
constexpr std::size_t kMaxRespuesta = 4096;
constexpr char kCortada[] = " (mas de 4096 bytes)";

bool esSeparador(char c) {
  return c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == '\r' || c == ',';
}

// The words of an answer in turn: what blanks and commas separate. False after the last.
bool siguientePalabra(std::string_view& resto, std::string_view& palabra) {
  std::size_t i = 0;
  while (i < resto.size() && esSeparador(resto[i])) ++i;
  const std::size_t inicio = i;
  while (i < resto.size() && !esSeparador(resto[i])) ++i;
  palabra = resto.substr(inicio, i - inicio);
  resto.remove_prefix(i);
  return !palabra.empty();
}

// A plain decimal integer of 32 bits, with an optional sign; if it is not one, why.
const char* leerNumero(std::string_view palabra, int& valor) {
  std::size_t i = palabra[0] == '-' || palabra[0] == '+' ? 1 : 0;
  if (i == palabra.size()) return "no es un numero entero";
  std::int64_t magnitud = 0;
  for (; i < palabra.size(); ++i) {
    if (palabra[i] < '0' || palabra[i] > '9') return "no es un numero entero";
    if (magnitud <= INT32_MAX) magnitud = magnitud * 10 + (palabra[i] - '0');
  }
  const std::int64_t conSigno = palabra[0] == '-' ? -magnitud : magnitud;
  if (conSigno < INT32_MIN || conSigno > INT32_MAX) return "fuera del rango de 32 bits";
  valor = static_cast<int>(conSigno);
  return nullptr;
}

// Whether palabra is one of formas, whatever the case of its letters.
bool esPalabra(std::string_view palabra, std::initializer_list<const char*> formas) {
  for (const char* forma : formas) {
    std::size_t i = 0;
    while (i < palabra.size() && forma[i] != '\0' && (palabra[i] | 0x20) == forma[i]) ++i;
    if (i == palabra.size() && forma[i] == '\0') return true;
  }
  return false;
}

bool esListado(Tipo tipo) {
  return tipo == Tipo::preorden || tipo == Tipo::posorden || tipo == Tipo::enorden ||
         tipo == Tipo::niveles || tipo == Tipo::construir;
}

// An answer read as the question's kind asks; if it is badly formed, why, and what to quote:
// the word at fault, or the whole line.
struct Dicha {
  entrega::Respuesta respuesta;
  const char* motivo = nullptr;
  std::string_view citado;
};

constexpr char kVacia[] = "esta vacia";
constexpr char kSinLado[] = "se espera el valor del padre y el lado, como en '40 izquierdo'";
constexpr char kCuantos[] = "se esperan ";

Dicha leer(const Pregunta& p, std::string_view linea) {
  Dicha r;
  std::vector<int>& valores = r.respuesta.valores;
  r.respuesta.estado = entrega::Respuesta::Estado::noValida;
  std::string_view resto = linea, palabra;
  std::size_t palabras = 0;
  while (siguientePalabra(resto, palabra)) {
    ++palabras;
    // The second word of a parent and a side is the side.
    if (p.tipo == Tipo::colgar && palabras == 2) {
      r.respuesta.izquierdo = esPalabra(palabra, {"izquierdo", "izquierda", "izq", "i"});
      if (r.respuesta.izquierdo || esPalabra(palabra, {"derecho", "derecha", "der", "d"})) {
        continue;
      }
      r.motivo = kSinLado;
      r.citado = linea;
      valores.clear();
      return r;
    }
    if (p.tipo == Tipo::eliminar && esPalabra(palabra, {"ninguno", "ninguna", "nada"})) {
      valores.push_back(0);
      continue;
    }
    int valor = 0;
    if (const char* porque = leerNumero(palabra, valor)) {
      // A parent and a side is shown how it is written.
      const bool colgar = p.tipo == Tipo::colgar;
      r.motivo = colgar ? kSinLado : porque;
      r.citado = colgar ? linea : palabra;
      valores.clear();
      return r;
    }
    valores.push_back(valor);
  }
  const std::size_t esperadas = esListado(p.tipo)        ? p.listado.size()
                                : p.tipo == Tipo::colgar ? 2
                                                         : 1;
  if (palabras == 0) {
    r.motivo = kVacia;
    r.respuesta.estado = entrega::Respuesta::Estado::sinResponder;
  } else if (palabras != esperadas || !resto.empty()) {
    r.motivo = p.tipo == Tipo::colgar ? kSinLado
               : esperadas == 1       ? "se espera un solo numero"
                                      : kCuantos;
    r.citado = linea;
  } else {
    r.respuesta.estado = entrega::Respuesta::Estado::dada;
  }
  if (r.respuesta.estado != entrega::Respuesta::Estado::dada) {
    // What the code of an exam keeps of an answer not given is that it was not.
    r.respuesta.izquierdo = false;
  }
  return r;
}

// Says on standard error why an answer is not taken.
void rechazar(Consola& consola, const Pregunta& p, const Dicha& r) {
  std::string motivo = std::string("respuesta rechazada, ") + r.motivo;
  if (r.motivo == kCuantos) {
    motivo += std::to_string(p.listado.size()) + " valores y tiene " +
              std::to_string(r.respuesta.valores.size());
  }
  if (r.citado.empty()) {
    consola.avisar(motivo);
  } else {
    consola.avisar(motivo + ": ", r.citado, "");
  }
}

void escribirValores(Consola& consola, const std::vector<int>& valores) {
  for (std::size_t i = 0; i < valores.size(); ++i) {
    if (i > 0) consola.escribir(" ");
    consola.escribir(valores[i]);
  }
}

void escribirEnunciado(Consola& consola, const Pregunta& p) {
  switch (p.tipo) {
    case Tipo::preorden:
      consola.escribir("Escriba el recorrido en preorden.");
      break;
    case Tipo::posorden:
      consola.escribir("Escriba el recorrido en posorden.");
      break;
    case Tipo::enorden:
      consola.escribir("Escriba el recorrido en orden.");
      break;
    case Tipo::niveles:
      consola.escribir("Escriba el recorrido por niveles.");
      break;
    case Tipo::altura:
      consola.escribir("Escriba la altura del arbol.");
      break;
    case Tipo::nivel:
      consola.escribir("Escriba el nivel del nodo de valor ");
      consola.escribir(p.valor);
      consola.escribir(".");
      break;
    case Tipo::colgar:
      consola.escribir("Se incluye el valor ");
      consola.escribir(p.valor);
      consola.escribir(".\nEscriba el valor de su padre y el lado: izquierdo o derecho.");
      break;
    case Tipo::comparaciones:
      consola.escribir("Se busca el valor ");
      consola.escribir(p.valor);
      consola.escribir(".\nEscriba con cuantos nodos lo compara la busqueda.");
      break;
    case Tipo::eliminar:
      consola.escribir("Se elimina el valor ");
      consola.escribir(p.valor);
      consola.escribir(".\nEscriba el valor que ocupa su lugar (0 si ninguno).");
      break;
    case Tipo::construir:
      consola.escribir("Escriba el recorrido en preorden del arbol que forman.");
      break;
  }
  consola.finLinea();
}

void escribirSolucion(Consola& consola, const Pregunta& p) {
  if (esListado(p.tipo)) {
    escribirValores(consola, p.listado);
  } else {
    consola.escribir(p.numero);
    if (p.tipo == Tipo::colgar) consola.escribir(p.izquierdo ? " izquierdo" : " derecho");
  }
}

// "Camino desde la raiz: 50 izquierda, 30 derecha", for the first pasos nodes of valor's way
// down.
void escribirCamino(Consola& consola, const carboles::nodo* raiz, int valor, std::size_t pasos) {
  consola.escribir("Camino desde la raiz: ");
  bool primero = true;
  recorrido::descender<carboles::rasgos>(raiz, valor, pasos, [&](const carboles::nodo& n, bool) {
    if (!primero) consola.escribir(", ");
    primero = false;
    carboles::escribirComparacion(consola, n.info, valor);
  });
}

// One line on why the answer is what it is, for every kind but the listings, whose line depends
// on the answer given.
void escribirRazon(Consola& consola, const Pregunta& p) {
  Arbol arbol(p.valores);
  switch (p.tipo) {
    case Tipo::altura: {
      const carboles::nodo* hondo = Recorridos(arbol->raiz()).hondo;
      consola.escribir("El nodo mas profundo, ");
      consola.escribir(hondo->info);
      consola.escribir(", esta en el nivel ");
      consola.escribir(p.numero);
      consola.escribir(".");
      break;
    }
    case Tipo::nivel:
      if (p.numero == 1) {
        consola.escribir("Es la raiz.");
        break;
      }
      escribirCamino(consola, arbol->raiz(), p.valor, static_cast<std::size_t>(p.numero) - 1);
      consola.escribir(" -> ");
      consola.escribir(p.valor);
      consola.escribir(", nivel ");
      consola.escribir(p.numero);
      break;
    case Tipo::colgar: {
      const Hueco hueco = huecoDe(arbol->raiz(), p.valor);
      escribirCamino(consola, arbol->raiz(), p.valor, SIZE_MAX);
      consola.escribir(" -> ");
      escribirColgado(consola, hueco.padre, p.valor, hueco.nivel);
      break;
    }
    case Tipo::comparaciones: {
      const carboles::Busqueda b = arbol->buscar(p.valor);
      if (b.comparaciones > 0) {
        escribirCamino(consola, arbol->raiz(), p.valor, b.comparaciones);
        consola.escribir(b.hallado != nullptr ? ", " : " -> ");
      }
      if (b.hallado != nullptr) {
        consola.escribir(p.valor);
        consola.escribir(" igual: lo encuentra tras ");
      } else {
        consola.escribir("no esta en el arbol: lo sabe tras ");
      }
      consola.escribir(p.numero);
      consola.escribir(p.numero == 1 ? " comparacion" : " comparaciones");
      break;
    }
    case Tipo::eliminar: {
      const carboles::Eliminacion e = arbol->eliminar(p.valor);
      consola.escribir(p.valor);
      consola.escribir(": ");
      carboles::escribirEliminado(consola, e);
      break;
    }
    default:
      return;
  }
  consola.finLinea();
}

void escribirPregunta(Consola& consola, const Pregunta& p, std::size_t numero) {
  consola.escribir("\nPREGUNTA ");
  consola.escribir(static_cast<int>(numero));
  consola.escribir(" DE ");
  consola.escribir(static_cast<int>(kTipos));
  consola.finLinea();
  consola.escribir("Valores incluidos, en este orden:\n  ");
  escribirValores(consola, p.valores);
  consola.finLinea();
  if (p.tipo != Tipo::construir) {
    Arbol arbol(p.valores);
    // Its figures are what some questions ask for.
    dibujar(arbol->raiz(), consola, nullptr, false);
  }
  escribirEnunciado(consola, p);
}

const char* nombreDelListado(Tipo tipo) {
  switch (tipo) {
    case Tipo::preorden:
      return "en preorden";
    case Tipo::posorden:
      return "en posorden";
    case Tipo::enorden:
      return "en orden";
    default:
      return "por niveles";
  }
}

// The level order read each level from right to left.
std::vector<int> nivelesAlReves(const carboles::nodo* raiz) {
  std::vector<const carboles::nodo*> cola;
  if (raiz != nullptr) cola.push_back(raiz);
  for (std::size_t i = 0; i < cola.size(); ++i) {
    if (cola[i]->der != nullptr) cola.push_back(cola[i]->der);
    if (cola[i]->izq != nullptr) cola.push_back(cola[i]->izq);
  }
  std::vector<int> valores;
  for (const carboles::nodo* n : cola) valores.push_back(n->info);
  return valores;
}

// For the tree that an insertion order makes: whether a listing of one value too few or too many
// is the pre-order of the tree without one of the insertions, or with one of them made twice.
std::string inclusiones(const Pregunta& p, const std::vector<int>& dada) {
  const bool menos = dada.size() + 1 == p.valores.size();
  if (!menos && dada.size() != p.valores.size() + 1) return {};
  for (std::size_t i = 0; i < p.valores.size(); ++i) {
    std::vector<int> otros = p.valores;
    if (menos) {
      otros.erase(otros.begin() + static_cast<std::ptrdiff_t>(i));
    } else {
      otros.insert(otros.begin() + static_cast<std::ptrdiff_t>(i), p.valores[i]);
    }
    Arbol arbol(otros);
    if (Recorridos(arbol->raiz()).pre == dada) {
      return std::string("es el arbol que forman los valores con el ") +
             std::to_string(p.valores[i]) +
             (menos ? " sin incluir: falta una inclusion." : " incluido dos veces.");
    }
  }
  return {};
}

// The line that names a wrong answer's mistake, when the answer is exactly the right one to a
// neighbouring question: the usual slips of a course on these trees. Empty if it is none.
std::string errorFrecuente(const Pregunta& p, const std::vector<int>& dada) {
  Arbol arbol(p.valores);
  const carboles::nodo* raiz = arbol->raiz();
  if (esListado(p.tipo)) {
    const Recorridos r(raiz);
    if (p.tipo == Tipo::construir && dada.size() != p.listado.size()) return inclusiones(p, dada);
    if (p.tipo == Tipo::construir && dada == p.valores) {
      return "ha escrito los valores en el orden en que se incluyen, no el recorrido en "
             "preorden del arbol que forman.";
    }
    const Tipo pedido = p.tipo == Tipo::construir ? Tipo::preorden : p.tipo;
    const std::pair<Tipo, const std::vector<int>*> otros[] = {{Tipo::preorden, &r.pre},
                                                              {Tipo::posorden, &r.pos},
                                                              {Tipo::enorden, &r.en},
                                                              {Tipo::niveles, &r.niveles}};
    for (const auto& [tipo, listado] : otros) {
      if (tipo != pedido && dada == *listado) {
        return std::string("es el recorrido ") + nombreDelListado(tipo) + ", no " +
               nombreDelListado(pedido) + ".";
      }
    }
    if (pedido == Tipo::niveles && dada == nivelesAlReves(raiz)) {
      return "ha leido cada nivel de derecha a izquierda; se lee de izquierda a derecha.";
    }
    if (dada == std::vector<int>(p.listado.rbegin(), p.listado.rend())) {
      return "es el recorrido pedido, pero al reves.";
    }
    return {};
  }
  const int valor = dada.front();
  switch (p.tipo) {
    case Tipo::altura:
      if (valor == p.numero - 1) {
        return "ha contado las aristas del camino mas largo; la altura cuenta sus niveles.";
      }
      break;
    case Tipo::nivel:
      if (valor == p.numero - 1)
        return "ha contado los niveles desde 0; la raiz esta en el nivel 1.";
      break;
    case Tipo::eliminar: {
      const carboles::nodo* n = arbol->buscar(p.valor).hallado;
      if (n == nullptr || n->izq == nullptr || n->der == nullptr) break;
      const carboles::nodo* sucesor = n->der;
      while (sucesor->izq != nullptr) sucesor = sucesor->izq;
      if (valor == sucesor->info) {
        return "es el sucesor; ocupa su lugar el predecesor, el mayor de su subarbol "
               "izquierdo, porque los valores iguales van a la izquierda.";
      }
      break;
    }
    default:
      break;
  }
  return {};
}

// The same for a parent and a side: where a value would hang if equal values went right.
std::string errorFrecuente(const Pregunta& p, int padre, bool izquierdo) {
  Arbol arbol(p.valores);
  const carboles::nodo* ultimo = nullptr;
  bool haciaIzquierda = false, igual = false;
  for (const carboles::nodo* n = arbol->raiz(); n != nullptr;
       n = haciaIzquierda ? n->izq : n->der) {
    ultimo = n;
    igual = igual || n->info == p.valor;
    haciaIzquierda = p.valor < n->info;
  }
  if (igual && ultimo != nullptr && padre == ultimo->info && izquierdo == haciaIzquierda) {
    return "ha llevado un valor igual a la derecha; los iguales van a la izquierda.";
  }
  return {};
}

void escribirErrorFrecuente(Consola& consola, const Pregunta& p, const entrega::Respuesta& r) {
  const std::string error = p.tipo == Tipo::colgar
                                ? errorFrecuente(p, r.valores.front(), r.izquierdo)
                                : errorFrecuente(p, r.valores);
  if (error.empty()) return;
  consola.escribir("Error frecuente: " + error);
  consola.finLinea();
}

// The verdict on an answer, and the line on why where it is wrong: as it comes in an exercise
// ("Correcto"), or at the end of an exam, after its number ("Pregunta 3: correcta").
void corregir(Consola& consola, const Pregunta& p, const entrega::Respuesta& r,
              std::size_t numero = 0) {
  using Estado = entrega::Respuesta::Estado;
  const bool alFinal = numero != 0;
  if (alFinal) {
    consola.escribir("Pregunta ");
    consola.escribir(static_cast<int>(numero));
    consola.escribir(": ");
  }
  if (acierta(p, r)) {
    consola.escribir(alFinal ? "correcta" : "Correcto");
    consola.finLinea();
    return;
  }
  switch (r.estado) {
    case Estado::dada:
      consola.escribir(alFinal ? "incorrecta" : "Incorrecto");
      break;
    case Estado::noValida:
      consola.escribir(alFinal ? "no valida" : "Incorrecto: la respuesta no es valida");
      break;
    case Estado::sinResponder:
      consola.escribir(alFinal ? "sin responder" : "Sin responder");
      break;
  }
  consola.escribir(". La respuesta es: ");
  escribirSolucion(consola, p);
  consola.finLinea();
  if (!esListado(p.tipo)) {
    escribirRazon(consola, p);
    if (r.estado == Estado::dada) escribirErrorFrecuente(consola, p, r);
    return;
  }
  // A listing of the wrong length is not valid, but may still be a mistake with a name.
  if (r.estado == Estado::noValida && !r.valores.empty()) escribirErrorFrecuente(consola, p, r);
  if (r.estado != Estado::dada) return;
  const std::size_t donde = static_cast<std::size_t>(
      std::mismatch(p.listado.begin(), p.listado.end(), r.valores.begin()).first -
      p.listado.begin());
  consola.escribir("La suya difiere en la posicion ");
  consola.escribir(static_cast<int>(donde + 1));
  consola.escribir(": ");
  consola.escribir(r.valores[donde]);
  consola.escribir(" en lugar de ");
  consola.escribir(p.listado[donde]);
  consola.escribir(".");
  consola.finLinea();
  escribirErrorFrecuente(consola, p, r);
}

bool publicar(Consola& consola, DestinoGrafo& grafo, const Pregunta* p, std::size_t limite) {
  std::string porque;
  bool escrito = false;
  if (p == nullptr || p->tipo == Tipo::construir) {
    escrito = grafo.reemplazar(
        [](std::streambuf& salida) { return escribirGrafo(nullptr, salida); }, porque);
  } else if (p->valores.size() > limite) {
    escrito = grafo.reemplazar(
        [&](std::streambuf& salida) {
          return escribirGrafoOmitido(p->valores.size(), limite, salida);
        },
        porque);
  } else {
    Arbol arbol(p->valores);
    escrito = grafo.publicar(arbol->raiz(), nullptr, nullptr, porque);
  }
  if (!escrito) consola.avisar("no se pudo escribir ", grafo.nombre(), ": " + porque);
  return escrito;
}

// Text written as the console writes it, kept to be laid out on pages.
class Bloque {
 public:
  Consola& consola() { return consola_; }
  std::string tomar() {
    consola_.vaciar();
    std::string hecho = texto_.str();
    texto_.str("");
    return hecho;
  }

 private:
  Sumidero nada_;
  std::stringbuf texto_;
  Consola consola_{nada_, texto_, nada_};
};

// Lines past kColumnas broken at their last blank that keeps them within it, the rest of each
// indented by two: a key's long lines on paper.
std::string ajustar(const std::string& texto) {
  std::string hecho;
  std::size_t inicio = 0;
  while (inicio < texto.size()) {
    std::size_t fin = texto.find('\n', inicio);
    if (fin == std::string::npos) fin = texto.size();
    std::string_view linea(texto.data() + inicio, fin - inicio);
    std::string_view sangria;
    while (linea.size() + sangria.size() > kColumnas) {
      const std::size_t cabe = kColumnas - sangria.size();
      std::size_t corte = linea.rfind(' ', cabe);
      if (corte == std::string_view::npos || corte == 0) corte = cabe;
      hecho.append(sangria).append(linea.substr(0, corte)).append("\n");
      linea.remove_prefix(corte);
      while (!linea.empty() && linea.front() == ' ') linea.remove_prefix(1);
      sangria = "  ";
    }
    hecho.append(sangria).append(linea);
    if (fin < texto.size()) hecho += '\n';
    inicio = fin + 1;
  }
  return hecho;
}

// Blocks of text laid on printed pages: a block that does not fit what is left of a page starts
// the next one, after a form feed, without the blank line it opens with.
class Paginas {
 public:
  explicit Paginas(Consola& consola) : consola_(consola) {}
  void poner(std::string bloque) {
    std::size_t lineas = static_cast<std::size_t>(std::count(bloque.begin(), bloque.end(), '\n'));
    if (usadas_ > 0 && usadas_ + lineas > kLineasDePagina) {
      if (!bloque.empty() && bloque.front() == '\n') {
        bloque.erase(0, 1);
        --lineas;
      }
      nuevaPagina();
    }
    consola_.escribir(bloque);
    usadas_ += lineas;
  }
  void nuevaPagina() {
    if (usadas_ == 0) return;
    consola_.escribir("\f");
    usadas_ = 0;
  }

 private:
  Consola& consola_;
  std::size_t usadas_ = 0;
};

void escribirCabecera(Consola& consola, std::uint64_t semilla, Modo modo) {
  consola.escribir("EJERCICIO ");
  consola.escribir(std::to_string(semilla));
  consola.escribir(" (--ejercicio=");
  consola.escribir(std::to_string(semilla));
  consola.escribir(modo == Modo::prueba ? " --prueba lo repite)\n" : " lo repite)\n");
  if (modo == Modo::hoja) {
    consola.escribir("Nombre: " + std::string(40, '_') + "   Grupo: " + std::string(12, '_') +
                     "\n");
  }
  consola.escribir(
      "Diez preguntas sobre arboles binarios de busqueda. Los valores\n"
      "iguales van a la izquierda; la raiz esta en el nivel 1 y la altura\n"
      "es el numero de niveles; al eliminar un nodo con dos hijos, su\n"
      "predecesor ocupa su lugar. Responda cada pregunta en una linea;\n"
      "los valores de un recorrido, separados por blancos o comas.");
  consola.finLinea();
  if (modo == Modo::prueba) {
    consola.escribir("Es una prueba: cada respuesta se toma una sola vez y se corrige al final.");
    consola.finLinea();
  }
}

// Room for the longest answer, fifteen values, and for a tree of fifteen nodes drawn by hand.
constexpr std::size_t kHuecoDeRespuesta = kColumnas - 12;
constexpr std::size_t kAnchoDelRecuadro = 70;
constexpr std::size_t kAltoDelRecuadro = 16;

void escribirHueco(Consola& consola, const Pregunta& p) {
  if (p.tipo == Tipo::construir) {
    consola.escribir("Dibuje aqui el arbol:\n");
    const std::string borde = "+" + std::string(kAnchoDelRecuadro - 2, '-') + "+\n";
    const std::string dentro = "|" + std::string(kAnchoDelRecuadro - 2, ' ') + "|\n";
    consola.escribir(borde);
    for (std::size_t i = 2; i < kAltoDelRecuadro; ++i) consola.escribir(dentro);
    consola.escribir(borde);
  }
  consola.escribir("Respuesta: " + std::string(kHuecoDeRespuesta, '_') + "\n\n");
}

// The answer to p, read until one is taken: at a terminal, until it is well formed; from a file
// or a pipe, the next line, whatever it holds. linea counts the lines read. False at the end of
// input.
bool responder(Consola& consola, const Pregunta& p, std::size_t& linea, std::string& texto,
               entrega::Respuesta& respuesta) {
  const bool terminal = consola.conEco();
  for (;;) {
    consola.empezarLinea();
    if (terminal) {
      consola.escribir("Respuesta: ");
    } else {
      consola.escribir("Respuesta (linea ");
      consola.escribir(std::to_string(linea + 1));
      consola.escribir("): ");
    }
    bool cortada = false;
    if (!consola.leerLinea(texto, kMaxRespuesta, cortada)) return false;
    ++linea;
    // What a file or a pipe answered is shown beside its question, as a terminal shows it.
    if (!terminal) {
      consola.escribir(consola.citar(texto, true));
      if (cortada) consola.escribir(kCortada);
      consola.finLinea();
    }
    if (cortada) {
      consola.avisar(std::string("respuesta rechazada, mas larga de lo que cabe") + kCortada + ": ",
                     texto, "");
      if (terminal) continue;
      respuesta = {};
      respuesta.estado = entrega::Respuesta::Estado::noValida;
      return true;
    }
    Dicha dicha = leer(p, texto);
    if (dicha.motivo != nullptr && (terminal || dicha.motivo != kVacia))
      rechazar(consola, p, dicha);
    if (dicha.motivo != nullptr && terminal) {
      // A listing of the wrong length may still be a mistake with a name, said before it is
      // asked again.
      if (esListado(p.tipo) && !dicha.respuesta.valores.empty()) {
        escribirErrorFrecuente(consola, p, dicha.respuesta);
      }
      continue;
    }
    respuesta = std::move(dicha.respuesta);
    return true;
  }
}

// Puts back the console's own input when the exercise ends.
class Filtrada {
 public:
  explicit Filtrada(Consola& consola) : consola_(consola), propia_(consola.entrada()) {
    // A terminal gives what is typed; a file may be as an editor saved it.
    if (!consola.conEco()) consola.leerMediante(filtro_);
  }
  ~Filtrada() { consola_.leerMediante(propia_); }
  Filtrada(const Filtrada&) = delete;
  Filtrada& operator=(const Filtrada&) = delete;

 private:
  Consola& consola_;
  std::streambuf& propia_;
  EnUtf8 filtro_{propia_};
};

}  // namespace

std::vector<Pregunta> preparar(std::uint64_t semilla) {
  Azar azar(semilla);
  std::array<Tipo, kTipos> tipos;
  for (std::size_t i = 0; i < kTipos; ++i) tipos[i] = static_cast<Tipo>(i);
  // Fisher-Yates, from the generator above: std::shuffle's draws differ between libraries.
  for (std::size_t i = kTipos - 1; i > 0; --i) {
    std::swap(tipos[i], tipos[azar.hasta(static_cast<std::uint32_t>(i + 1))]);
  }
  std::vector<Pregunta> preguntas;
  for (const Tipo tipo : tipos) preguntas.push_back(hacer(tipo, azar));
  return preguntas;
}

std::uint64_t semillaNueva() {
  // The clock's nanoseconds, and where this run's stack lies: enough for two runs not to share
  // an exercise, and std::random_device would cost the page tens of kilobytes.
  const int enLaPila = 0;
  const auto ahora = static_cast<std::uint64_t>(
      std::chrono::high_resolution_clock::now().time_since_epoch().count());
  Azar azar(ahora ^ static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(&enLaPila)));
  return 1 + azar.siguiente() % 999999;
}

const char* nombre(Tipo tipo) {
  static constexpr const char* kNombres[kTipos] = {
      "preorden", "posorden", "enorden",       "niveles",  "altura",
      "nivel",    "colgar",   "comparaciones", "eliminar", "construir"};
  return kNombres[static_cast<std::size_t>(tipo)];
}

Textos textos(const Pregunta& p) {
  Bloque bloque;
  Consola& en = bloque.consola();
  auto tomar = [&]() {
    std::string texto = bloque.tomar();
    while (!texto.empty() && texto.back() == '\n') texto.pop_back();
    return texto;
  };
  Textos t;
  escribirValores(en, p.valores);
  t.valores = tomar();
  if (p.tipo != Tipo::construir) {
    Arbol arbol(p.valores);
    dibujar(arbol->raiz(), en, nullptr, false);
    t.dibujo = tomar();
    // The drawing opens with a blank line, for the console.
    while (!t.dibujo.empty() && t.dibujo.front() == '\n') t.dibujo.erase(0, 1);
  }
  escribirEnunciado(en, p);
  t.enunciado = tomar();
  escribirSolucion(en, p);
  t.solucion = tomar();
  escribirRazon(en, p);
  t.razon = tomar();
  return t;
}

std::vector<std::uint64_t> variantes(std::uint64_t semilla, std::size_t cuantas) {
  std::vector<std::uint64_t> semillas;
  Azar azar(semilla);
  for (std::size_t i = 0; i < cuantas; ++i) {
    std::uint64_t otra = i == 0 ? semilla : 1 + azar.siguiente() % 999999;
    // Two variants of one class are never the same exercise.
    while (std::find(semillas.begin(), semillas.end(), otra) != semillas.end()) {
      otra = 1 + azar.siguiente() % 999999;
    }
    semillas.push_back(otra);
  }
  return semillas;
}

entrega::Respuesta leerRespuesta(const Pregunta& p, std::string_view linea) {
  if (linea.size() > kMaxRespuesta) {
    entrega::Respuesta r;
    r.estado = entrega::Respuesta::Estado::noValida;
    return r;
  }
  return leer(p, linea).respuesta;
}

bool acierta(const Pregunta& p, const entrega::Respuesta& r) {
  if (r.estado != entrega::Respuesta::Estado::dada) return false;
  if (esListado(p.tipo)) return r.valores == p.listado;
  return r.valores.size() == 1 && r.valores[0] == p.numero &&
         (p.tipo != Tipo::colgar || r.izquierdo == p.izquierdo);
}

std::vector<entrega::Referencia> referencias(const std::vector<Pregunta>& preguntas) {
  std::vector<entrega::Referencia> hecho;
  for (const Pregunta& p : preguntas) {
    entrega::Referencia r;
    r.valores = esListado(p.tipo) ? p.listado : std::vector<int>{p.numero};
    r.conLado = p.tipo == Tipo::colgar;
    hecho.push_back(std::move(r));
  }
  return hecho;
}

int escribirHojas(Consola& consola, const std::vector<std::uint64_t>& semillas, Modo modo) {
  Paginas paginas(consola);
  Bloque bloque;
  for (const std::uint64_t semilla : semillas) {
    paginas.nuevaPagina();
    escribirCabecera(bloque.consola(), semilla, modo);
    paginas.poner(bloque.tomar());
    const std::vector<Pregunta> preguntas = preparar(semilla);
    for (std::size_t i = 0; i < preguntas.size() && !consola.terminada(); ++i) {
      const Pregunta& p = preguntas[i];
      Consola& en = bloque.consola();
      escribirPregunta(en, p, i + 1);
      if (modo == Modo::hoja) {
        escribirHueco(en, p);
      } else {
        en.escribir("Respuesta: ");
        escribirSolucion(en, p);
        en.finLinea();
        escribirRazon(en, p);
      }
      paginas.poner(ajustar(bloque.tomar()));
    }
  }
  return consola.terminar();
}

int ejecutar(Consola& consola, std::uint64_t semilla, Modo modo, DestinoGrafo* grafo,
             std::size_t limiteGrafo) {
  if (modo == Modo::hoja || modo == Modo::soluciones)
    return escribirHojas(consola, {semilla}, modo);
  bool grafoPerdido = false;
  if (grafo != nullptr && !publicar(consola, *grafo, nullptr, limiteGrafo)) return 2;
  const Filtrada filtrada(consola);
  const std::vector<Pregunta> preguntas = preparar(semilla);
  escribirCabecera(consola, semilla, modo);

  std::vector<entrega::Respuesta> respuestas(preguntas.size());
  std::size_t llegadas = 0, linea = 0;
  std::string texto;
  using Estado = entrega::Respuesta::Estado;
  for (std::size_t i = 0; i < preguntas.size() && !consola.terminada(); ++i) {
    const Pregunta& p = preguntas[i];
    if (grafo != nullptr && !publicar(consola, *grafo, &p, limiteGrafo)) grafoPerdido = true;
    escribirPregunta(consola, p, i + 1);
    if (!responder(consola, p, linea, texto, respuestas[i])) break;
    ++llegadas;
    consola.empezarLinea();
    if (modo == Modo::preguntar) {
      corregir(consola, p, respuestas[i]);
      continue;
    }
    consola.escribir(respuestas[i].estado == Estado::dada       ? "Respuesta anotada."
                     : respuestas[i].estado == Estado::noValida ? "Respuesta anotada: no es valida."
                                                                : "Sin responder.");
    consola.finLinea();
  }
  consola.empezarLinea();
  if (modo == Modo::prueba) {
    consola.escribir("\nRESULTADO");
    consola.finLinea();
  }
  std::size_t aciertos = 0, sinResponder = 0;
  for (std::size_t i = 0; i < preguntas.size(); ++i) {
    if (acierta(preguntas[i], respuestas[i])) ++aciertos;
    if (respuestas[i].estado == Estado::sinResponder) ++sinResponder;
    if (modo == Modo::prueba) corregir(consola, preguntas[i], respuestas[i], i + 1);
  }
  consola.escribir("\nAciertos: ");
  consola.escribir(static_cast<int>(aciertos));
  consola.escribir(" de ");
  consola.escribir(static_cast<int>(preguntas.size()));
  if (sinResponder > 0) {
    consola.escribir("; sin responder: ");
    consola.escribir(static_cast<int>(sinResponder));
  }
  consola.finLinea();
  if (modo == Modo::prueba) {
    consola.escribir("Codigo de entrega: ");
    consola.escribir(entrega::codificar(semilla, referencias(preguntas), respuestas));
    consola.finLinea();
  }
  const bool incompleto = llegadas < preguntas.size();
  const int estado = consola.terminar();
  return estado == 0 && (grafoPerdido || incompleto) ? 1 : estado;
}

}  // namespace ejercicio
