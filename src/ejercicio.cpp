#include "ejercicio.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <random>
#include <streambuf>
#include <string>
#include <string_view>

#include "carboles.h"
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

std::vector<int> listar(const carboles::nodo* raiz, Tipo tipo) {
  std::vector<int> listado;
  const auto anotar = [&](const carboles::nodo& n, auto&&...) { listado.push_back(n.info); };
  switch (tipo) {
    case Tipo::posorden:
      recorrido::posorden<carboles::rasgos>(raiz, anotar);
      break;
    case Tipo::enorden:
      recorrido::enOrden<carboles::rasgos>(raiz, anotar);
      break;
    case Tipo::niveles:
      recorrido::porNiveles<carboles::rasgos>(raiz, anotar);
      break;
    default:
      recorrido::preorden<carboles::rasgos>(raiz, anotar);
      break;
  }
  return listado;
}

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

// The first node of the deepest level, left to right, and that level: the tree's height.
const carboles::nodo* masProfundo(const carboles::nodo* raiz, std::size_t& altura) {
  const carboles::nodo* hondo = nullptr;
  altura = 0;
  recorrido::enOrden<carboles::rasgos>(
      raiz, [&](const carboles::nodo& n, std::size_t nivel, recorrido::Lado) {
        if (nivel > altura) {
          hondo = &n;
          altura = nivel;
        }
      });
  return hondo;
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
    case Tipo::posorden:
    case Tipo::enorden:
    case Tipo::niveles:
      p.listado = listar(arbol->raiz(), tipo);
      break;
    case Tipo::construir:
      p.listado = listar(arbol->raiz(), Tipo::preorden);
      break;
    case Tipo::altura: {
      std::size_t altura = 0;
      masProfundo(arbol->raiz(), altura);
      p.numero = static_cast<int>(altura);
      break;
    }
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

bool esSeparador(char c) {
  return c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == '\r' || c == ',';
}

std::vector<std::string_view> palabras(std::string_view linea) {
  std::vector<std::string_view> dichas;
  std::size_t i = 0;
  while (i < linea.size()) {
    while (i < linea.size() && esSeparador(linea[i])) ++i;
    const std::size_t inicio = i;
    while (i < linea.size() && !esSeparador(linea[i])) ++i;
    if (i > inicio) dichas.push_back(linea.substr(inicio, i - inicio));
  }
  return dichas;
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

bool esPalabra(std::string_view palabra, std::initializer_list<std::string_view> formas) {
  std::string minusculas(palabra);
  for (char& c : minusculas) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return std::find(formas.begin(), formas.end(), minusculas) != formas.end();
}

bool esListado(Tipo tipo) {
  return tipo == Tipo::preorden || tipo == Tipo::posorden || tipo == Tipo::enorden ||
         tipo == Tipo::niveles || tipo == Tipo::construir;
}

// An answer read as the question's kind asks; if it is badly formed, why, and the word at fault
// (or none, for the whole line).
struct Dicha {
  std::vector<int> listado;
  int numero = 0;
  bool izquierdo = false;
  std::string motivo;
  std::string_view citado;
};

Dicha leerRespuesta(const Pregunta& p, std::string_view linea) {
  Dicha r;
  const std::vector<std::string_view> dichas = palabras(linea);
  if (dichas.empty()) {
    r.motivo = "esta vacia";
    return r;
  }
  // Every word must be a number but a side, last, where the question asks for one.
  const bool conLado = p.tipo == Tipo::colgar;
  const std::size_t numeros = conLado ? dichas.size() - 1 : dichas.size();
  if (conLado) {
    const std::string_view lado = dichas.back();
    if (esPalabra(lado, {"izquierdo", "izquierda", "izq", "i"})) {
      r.izquierdo = true;
    } else if (!esPalabra(lado, {"derecho", "derecha", "der", "d"})) {
      r.motivo = "se espera el valor del padre y el lado, como en '40 izquierdo'";
      r.citado = linea;
      return r;
    }
  }
  const bool ninguno = p.tipo == Tipo::eliminar && dichas.size() == 1 &&
                       esPalabra(dichas[0], {"ninguno", "ninguna", "nada"});
  for (std::size_t i = 0; i < numeros && !ninguno; ++i) {
    int valor = 0;
    if (const char* porque = leerNumero(dichas[i], valor)) {
      r.motivo = porque;
      r.citado = dichas[i];
      return r;
    }
    r.listado.push_back(valor);
  }
  const std::size_t esperados = esListado(p.tipo) ? p.listado.size() : 1;
  if (!ninguno && r.listado.size() != esperados) {
    r.citado = linea;
    if (conLado) {
      r.motivo = "se espera el valor del padre y el lado, como en '40 izquierdo'";
    } else if (esperados == 1) {
      r.motivo = "se espera un solo numero";
    } else {
      r.motivo = "se esperan " + std::to_string(esperados) + " valores y tiene " +
                 std::to_string(r.listado.size());
    }
    return r;
  }
  if (!esListado(p.tipo)) r.numero = r.listado.empty() ? 0 : r.listado.front();
  return r;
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
      consola.escribir(": escriba el valor de su padre y el lado (izquierdo o derecho).");
      break;
    case Tipo::comparaciones:
      consola.escribir("Se busca el valor ");
      consola.escribir(p.valor);
      consola.escribir(": escriba con cuantos nodos lo compara la busqueda.");
      break;
    case Tipo::eliminar:
      consola.escribir("Se elimina el valor ");
      consola.escribir(p.valor);
      consola.escribir(": escriba el valor que ocupa su lugar (0 si ninguno).");
      break;
    case Tipo::construir:
      consola.escribir(
          "Escriba el recorrido en preorden del arbol que forman estos valores,\n"
          "incluidos en este orden: ");
      escribirValores(consola, p.valores);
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
      std::size_t altura = 0;
      const carboles::nodo* hondo = masProfundo(arbol->raiz(), altura);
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
  if (p.tipo != Tipo::construir) {
    consola.escribir("Valores incluidos, en este orden: ");
    escribirValores(consola, p.valores);
    consola.finLinea();
    Arbol arbol(p.valores);
    // Its figures are what some questions ask for.
    dibujar(arbol->raiz(), consola, nullptr, false);
  }
  escribirEnunciado(consola, p);
}

bool acierta(const Pregunta& p, const Dicha& r) {
  if (esListado(p.tipo)) return r.listado == p.listado;
  return r.numero == p.numero && (p.tipo != Tipo::colgar || r.izquierdo == p.izquierdo);
}

void corregir(Consola& consola, const Pregunta& p, const Dicha& r) {
  if (acierta(p, r)) {
    consola.escribir("Correcto");
    consola.finLinea();
    return;
  }
  consola.escribir("Incorrecto. La respuesta es: ");
  escribirSolucion(consola, p);
  consola.finLinea();
  if (!esListado(p.tipo)) {
    escribirRazon(consola, p);
    return;
  }
  const std::size_t donde = static_cast<std::size_t>(
      std::mismatch(p.listado.begin(), p.listado.end(), r.listado.begin()).first -
      p.listado.begin());
  consola.escribir("La suya difiere en la posicion ");
  consola.escribir(static_cast<int>(donde + 1));
  consola.escribir(": ");
  consola.escribir(r.listado[donde]);
  consola.escribir(" en lugar de ");
  consola.escribir(p.listado[donde]);
  consola.escribir(".");
  consola.finLinea();
}

bool publicar(Consola& consola, DestinoGrafo& grafo, const Pregunta* p) {
  std::string porque;
  bool escrito = false;
  if (p == nullptr || p->tipo == Tipo::construir) {
    escrito = grafo.reemplazar(
        [](std::streambuf& salida) { return escribirGrafo(nullptr, salida); }, porque);
  } else {
    Arbol arbol(p->valores);
    escrito = grafo.publicar(arbol->raiz(), nullptr, nullptr, porque);
  }
  if (!escrito) consola.avisar("no se pudo escribir ", grafo.nombre(), ": " + porque);
  return escrito;
}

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
  std::uint64_t ruido =
      static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
  try {
    std::random_device dispositivo;
    ruido ^= (std::uint64_t{dispositivo()} << 32) ^ dispositivo();
  } catch (const std::exception&) {
    // The clock alone still gives a different exercise each run.
  }
  return 1 + Azar(ruido).siguiente() % 999999;
}

int ejecutar(Consola& consola, std::uint64_t semilla, Modo modo, DestinoGrafo* grafo) {
  bool grafoPerdido = false;
  if (grafo != nullptr && !publicar(consola, *grafo, nullptr)) return 2;
  const std::vector<Pregunta> preguntas = preparar(semilla);
  consola.escribir("EJERCICIO ");
  consola.escribir(std::to_string(semilla));
  consola.escribir(" (--ejercicio=");
  consola.escribir(std::to_string(semilla));
  consola.escribir(
      " lo repite)\n"
      "Diez preguntas sobre arboles binarios de busqueda. Los valores iguales van a la\n"
      "izquierda; la raiz esta en el nivel 1 y la altura es el numero de niveles; al\n"
      "eliminar un nodo con dos hijos, su predecesor ocupa su lugar. Responda cada\n"
      "pregunta en una linea; los valores de un recorrido, separados por blancos o comas.");
  consola.finLinea();

  std::size_t aciertos = 0, respondidas = 0;
  std::string linea;
  for (std::size_t i = 0; i < preguntas.size() && !consola.terminada(); ++i) {
    const Pregunta& p = preguntas[i];
    if (grafo != nullptr && !publicar(consola, *grafo, &p)) grafoPerdido = true;
    escribirPregunta(consola, p, i + 1);
    if (modo == Modo::hoja) {
      consola.escribir("Respuesta:");
      consola.finLinea();
      continue;
    }
    if (modo == Modo::soluciones) {
      consola.escribir("Respuesta: ");
      escribirSolucion(consola, p);
      consola.finLinea();
      escribirRazon(consola, p);
      continue;
    }
    for (;;) {
      consola.empezarLinea();
      consola.escribir("Respuesta: ");
      bool cortada = false;
      if (!consola.leerLinea(linea, kMaxRespuesta, cortada)) break;
      // What a file or a pipe answered is shown beside its question, as a terminal shows it.
      if (!consola.conEco()) {
        consola.escribir(legible(linea));
        consola.finLinea();
      }
      if (cortada) {
        consola.avisar("respuesta rechazada, mas larga de lo que cabe: ", linea, "");
        continue;
      }
      const Dicha r = leerRespuesta(p, linea);
      if (!r.motivo.empty()) {
        if (r.citado.empty()) {
          consola.avisar("respuesta rechazada, " + r.motivo);
        } else {
          consola.avisar("respuesta rechazada, " + r.motivo + ": ", r.citado, "");
        }
        continue;
      }
      consola.empezarLinea();
      corregir(consola, p, r);
      ++respondidas;
      if (acierta(p, r)) ++aciertos;
      break;
    }
  }
  if (modo == Modo::preguntar) {
    consola.empezarLinea();
    consola.escribir("\nAciertos: ");
    consola.escribir(static_cast<int>(aciertos));
    consola.escribir(" de ");
    consola.escribir(static_cast<int>(preguntas.size()));
    if (respondidas < preguntas.size()) {
      consola.escribir("; sin responder: ");
      consola.escribir(static_cast<int>(preguntas.size() - respondidas));
    }
    consola.finLinea();
  }
  const bool incompleto = modo == Modo::preguntar && respondidas < preguntas.size();
  const int estado = consola.terminar();
  return estado == 0 && (grafoPerdido || incompleto) ? 1 : estado;
}

}  // namespace ejercicio
