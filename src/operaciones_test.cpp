// Search, delete, the level-order listing and the tree's figures: their texts on known trees, and
// every operation at random against a model tree held as plainly as it gets.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "carboles.h"
#include "prueba_consola.h"

namespace {

// Input handed over an entry at a time, all of it there at once, as from a file: a value entry
// so goes in by groups. Each entry ends with "0\n", so that no read meets the end of input.
class Entradas : public std::streambuf {
 public:
  void dar(std::string texto) {
    texto_ = std::move(texto);
    setg(texto_.data(), texto_.data(), texto_.data() + texto_.size());
  }

 private:
  std::string texto_;
};

// A tree and its console over in-memory streams.
struct Arbol {
  Entradas in;
  std::stringbuf out, err;
  Consola consola{in, out, err};
  carboles arbol{consola};

  // What the tree has written since the last call.
  std::string salida() {
    consola.vaciar();
    std::string texto = out.str();
    out.str("");
    return texto;
  }
};

// The tree by places: a node's place is its way from the root, 'L' for each left turn and 'R'
// for each right one. Insertion, search and delete move values between places; the four
// listings are the places sorted four ways. Nothing here follows a link.
class Modelo {
 public:
  void incluir(int valor) {
    std::string lugar;
    for (auto n = nodos_.find(lugar); n != nodos_.end(); n = nodos_.find(lugar)) {
      lugar += n->second < valor ? 'R' : 'L';
    }
    nodos_[lugar] = valor;
    valores_.insert(valor);
  }

  // The way down of valor: the places passed, up to the first that holds it (not included) or
  // to the end; and that place, if any.
  std::pair<std::vector<std::string>, std::optional<std::string>> buscar(int valor) const {
    std::vector<std::string> pasados;
    std::string lugar;
    for (auto n = nodos_.find(lugar); n != nodos_.end(); n = nodos_.find(lugar)) {
      if (n->second == valor) return {pasados, lugar};
      pasados.push_back(lugar);
      lugar += n->second < valor ? 'R' : 'L';
    }
    return {pasados, std::nullopt};
  }

  // Removes the value at the first place that holds it; says what happened as the program's
  // line does after "eliminado del nivel N".
  std::string eliminar(int valor) {
    const std::optional<std::string> lugar = buscar(valor).second;
    if (!lugar) return "";
    valores_.erase(valores_.find(valor));
    const bool izq = nodos_.count(*lugar + 'L') != 0, der = nodos_.count(*lugar + 'R') != 0;
    nodos_.erase(*lugar);
    if (!izq && !der) return ", era una hoja";
    if (!izq || !der) {
      subir(*lugar + (izq ? 'L' : 'R'), *lugar);
      return std::string(", tenia un hijo: el ") + (izq ? "izquierdo, " : "derecho, ") +
             std::to_string(nodos_.at(*lugar)) + ", ocupa su lugar";
    }
    // The predecessor: from the left child, right as far as it goes.
    std::string predecesor = *lugar + 'L';
    while (nodos_.count(predecesor + 'R') != 0) predecesor += 'R';
    nodos_[*lugar] = nodos_.at(predecesor);
    nodos_.erase(predecesor);
    subir(predecesor + 'L', predecesor);
    return ", tenia dos hijos: su predecesor, " + std::to_string(nodos_.at(*lugar)) +
           ", ocupa su lugar";
  }

  int en(const std::string& lugar) const { return nodos_.at(lugar); }
  const std::map<std::string, int>& nodos() const { return nodos_; }
  const std::multiset<int>& valores() const { return valores_; }

  // The listings: the places ordered by a key made of each one's turns, with a mark for the
  // node itself placed before, between or after its subtrees.
  std::vector<int> preorden() const { return ordenados("0", "2", "", false); }
  std::vector<int> posorden() const { return ordenados("0", "1", "2", false); }
  std::vector<int> enorden() const { return ordenados("0", "2", "1", false); }
  std::vector<int> porNiveles() const { return ordenados("0", "1", "", true); }

 private:
  // The subtree at desde moves up to hasta, its parent's place, which is free.
  void subir(const std::string& desde, const std::string& hasta) {
    std::vector<std::pair<std::string, int>> movidos;
    for (auto n = nodos_.lower_bound(desde);
         n != nodos_.end() && n->first.compare(0, desde.size(), desde) == 0;) {
      movidos.push_back({hasta + n->first.substr(desde.size()), n->second});
      n = nodos_.erase(n);
    }
    for (const auto& [lugar, valor] : movidos) nodos_[lugar] = valor;
  }

  std::vector<int> ordenados(const std::string& izq, const std::string& der,
                             const std::string& propio, bool porNivel) const {
    std::vector<std::pair<std::pair<std::size_t, std::string>, int>> claves;
    for (const auto& [lugar, valor] : nodos_) {
      std::string clave;
      for (const char giro : lugar) clave += giro == 'L' ? izq : der;
      claves.push_back({{porNivel ? lugar.size() : 0, clave + propio}, valor});
    }
    std::sort(claves.begin(), claves.end());
    std::vector<int> valores;
    for (const auto& clave : claves) valores.push_back(clave.second);
    return valores;
  }

  std::map<std::string, int> nodos_;
  std::multiset<int> valores_;
};

// The places of the program's tree, by a walk with its own stack.
std::map<std::string, int> lugares(const carboles::nodo* raiz) {
  std::map<std::string, int> nodos;
  std::vector<std::pair<const carboles::nodo*, std::string>> pila;
  if (raiz != nullptr) pila.push_back({raiz, ""});
  while (!pila.empty()) {
    auto [n, lugar] = pila.back();
    pila.pop_back();
    nodos[lugar] = n->info;
    if (n->izq != nullptr) pila.push_back({n->izq, lugar + 'L'});
    if (n->der != nullptr) pila.push_back({n->der, lugar + 'R'});
  }
  return nodos;
}

std::string listado(const char* encabezado, const std::vector<int>& valores) {
  std::string texto = std::string("\n") + encabezado + "\n";
  for (const int v : valores) texto += "Info: " + std::to_string(v) + "\n";
  return texto;
}

// The words of a way down: "50 izquierda, 30 derecha", past four the first two, a count and the
// last one.
std::string descenso(const Modelo& modelo, const std::vector<std::string>& pasados, int valor) {
  std::vector<std::string> pasos;
  for (const std::string& lugar : pasados) {
    const int info = modelo.en(lugar);
    pasos.push_back(std::to_string(info) + (info < valor ? " derecha" : " izquierda") +
                    (info == valor ? " (igual)" : ""));
  }
  if (pasos.size() > 4) {
    pasos = {pasos[0], pasos[1], "... " + std::to_string(pasos.size() - 3) + " mas ...",
             pasos.back()};
  }
  std::string texto;
  for (const std::string& paso : pasos) texto += (texto.empty() ? "" : ", ") + paso;
  return texto;
}

// The line of a search, from the model: the way down, where it ends, the neighbours in order.
std::string lineaDeBusqueda(const Modelo& modelo, int valor) {
  const auto [pasados, lugar] = modelo.buscar(valor);
  std::string linea = "  " + std::to_string(valor) + ": " + descenso(modelo, pasados, valor);
  if (!pasados.empty()) linea += " -> ";
  linea += lugar ? "encontrado en el nivel " + std::to_string(lugar->size() + 1)
                 : std::string("no esta en el arbol");
  const auto& valores = modelo.valores();
  const auto menor = valores.lower_bound(valor), mayor = valores.upper_bound(valor);
  const bool hayAnterior = menor != valores.begin();
  if (hayAnterior) linea += "; anterior: " + std::to_string(*std::prev(menor));
  if (mayor != valores.end()) {
    linea += (hayAnterior ? ", siguiente: " : "; siguiente: ") + std::to_string(*mayor);
  }
  return linea + "\n";
}

// The line of a delete, from the model as it was: with conCamino, the way down first.
std::string lineaDeEliminacion(Modelo& modelo, int valor, bool conCamino) {
  const auto [pasados, lugar] = modelo.buscar(valor);
  std::string linea = "  " + std::to_string(valor) + ": ";
  if (conCamino && !pasados.empty()) linea += descenso(modelo, pasados, valor) + " -> ";
  if (!lugar) return linea + "no esta en el arbol, no se elimino nada\n";
  const std::size_t nivel = lugar->size() + 1;
  return linea + "eliminado del nivel " + std::to_string(nivel) + modelo.eliminar(valor) + "\n";
}

const char kBuscar[] = "Digite el valor a buscar (0 = Terminar): ";
const char kEliminar[] = "Digite el valor a eliminar (0 = Terminar): ";

// Each line of a search and of a delete, on the tree of 50 30 70 20 40 60 80 35 45 65 90 85 50.
TEST(Operaciones, LasLineasDeBuscarYEliminar) {
  const std::vector<int> valores = {50, 30, 70, 20, 40, 60, 80, 35, 45, 65, 90, 85, 50};
  Arbol a;
  for (const int v : valores) a.arbol.incluir(v);
  a.salida();

  a.in.dar("50 40 55 1 99 45 0\n");
  a.arbol.buscar_valor();
  const std::string b = kBuscar;
  EXPECT_EQ(a.salida(),
            b + "\n  50: encontrado en el nivel 1; anterior: 45, siguiente: 60\n" + b +
                "\n  40: 50 izquierda, 30 derecha -> encontrado en el nivel 3; anterior: 35, "
                "siguiente: 45\n" +
                b +
                "\n  55: 50 derecha, 70 izquierda, 60 izquierda -> no esta en el arbol; "
                "anterior: 50, siguiente: 60\n" +
                b +
                "\n  1: 50 izquierda, 30 izquierda, 20 izquierda -> no esta en el arbol; "
                "siguiente: 20\n" +
                b +
                "\n  99: 50 derecha, 70 derecha, 80 derecha, 90 derecha -> no esta en el "
                "arbol; anterior: 90\n" +
                b +
                "\n  45: 50 izquierda, 30 derecha, 40 derecha -> encontrado en el nivel 4; "
                "anterior: 40, siguiente: 50\n" +
                b);

  // The three cases, and a value that is not there; the way down only when asked for.
  const std::string e = kEliminar;
  a.in.dar("35 99 80 0\n");
  a.arbol.eliminar_valor();
  EXPECT_EQ(a.salida(), e + "\n  35: eliminado del nivel 4, era una hoja\n" + e +
                            "\n  99: no esta en el arbol, no se elimino nada\n" + e +
                            "\n  80: eliminado del nivel 3, tenia un hijo: el derecho, 90, ocupa "
                            "su lugar\n" +
                            e);
  a.in.dar("50 30 0\n");
  a.arbol.eliminar_valor(true);
  EXPECT_EQ(a.salida(), e +
                            "\n  50: eliminado del nivel 1, tenia dos hijos: su predecesor, 50, "
                            "ocupa su lugar\n" +
                            e +
                            "\n  30: 50 izquierda -> eliminado del nivel 2, tenia dos hijos: su "
                            "predecesor, 20, ocupa su lugar\n" +
                            e);
  a.arbol.recorrerNiv();
  a.arbol.escribirDatos();
  EXPECT_EQ(a.salida(), listado("RECORRIDO POR NIVELES", {50, 20, 70, 40, 60, 90, 45, 65, 85}) +
                            "\n9 nodos, altura 4 (minima posible: 4), minimo 20, maximo 90\n");
  EXPECT_EQ(a.err.str(), "");
}

// Small trees whose every answer is known: the empty tree, one node, equal values, the extremes,
// and the tree where the least of the right subtree has an equal value above it.
TEST(Operaciones, CasosEnLosBordes) {
  const std::string b = kBuscar, e = kEliminar;
  {
    Arbol a;
    a.in.dar("7 0\n");
    a.arbol.buscar_valor();
    a.in.dar("7 0\n");
    a.arbol.eliminar_valor(true);
    a.arbol.recorrerNiv();
    a.arbol.escribirDatos();
    EXPECT_EQ(a.salida(), b + "\n  7: no esta en el arbol\n" + b + e +
                              "\n  7: no esta en el arbol, no se elimino nada\n" + e +
                              "\nRECORRIDO POR NIVELES\n\nEl arbol esta vacio.\n");
  }
  {
    // One node: found at the root, no neighbours; removed, the tree is empty again, and the next
    // value is announced as the first.
    Arbol a;
    a.arbol.incluir(7);
    a.arbol.escribirDatos();
    a.in.dar("7 0\n");
    a.arbol.buscar_valor();
    a.in.dar("7 0\n");
    a.arbol.eliminar_valor(true);
    a.arbol.escribirDatos();
    a.arbol.incluir(8);
    EXPECT_EQ(a.salida(),
              "Se incluyo un nuevo nodo en el arbol vacio.7\n"
              "\n1 nodo, altura 1 (minima posible: 1), minimo 7, maximo 7\n" +
                  b + "\n  7: encontrado en el nivel 1\n" + b + e +
                  "\n  7: eliminado del nivel 1, era una hoja\n" + e +
                  "\nEl arbol esta vacio.\n"
                  "Se incluyo un nuevo nodo en el arbol vacio.8\n");
    EXPECT_EQ(a.arbol.nodos(), 1u);
  }
  {
    // Equal values: the shallowest is found, and its predecessor may be an equal one.
    Arbol a;
    for (const int v : {5, 5, 5, 6, INT_MIN, INT_MAX}) a.arbol.incluir(v);
    a.salida();
    a.in.dar("5 -2147483648 2147483647 0\n");
    a.arbol.buscar_valor();
    EXPECT_EQ(a.salida(), b +
                              "\n  5: encontrado en el nivel 1; anterior: -2147483648, "
                              "siguiente: 6\n" +
                              b +
                              "\n  -2147483648: 5 izquierda, 5 izquierda, 5 izquierda -> "
                              "encontrado en el nivel 4; siguiente: 5\n" +
                              b +
                              "\n  2147483647: 5 derecha, 6 derecha -> encontrado en el nivel 3; "
                              "anterior: 6\n" +
                              b);
    a.in.dar("5 5 0\n");
    a.arbol.eliminar_valor();
    EXPECT_EQ(a.salida(),
              e +
                  "\n  5: eliminado del nivel 1, tenia dos hijos: su predecesor, 5, ocupa su "
                  "lugar\n" +
                  e +
                  "\n  5: eliminado del nivel 1, tenia dos hijos: su predecesor, 5, ocupa su "
                  "lugar\n" +
                  e);
  }
  {
    // 60 60 under 50: the least of 50's right subtree is the lower 60, with the other above it.
    // The predecessor, 30, takes 50's place, and the equal 60 stays on the left of the other.
    Arbol a;
    for (const int v : {50, 30, 60, 60}) a.arbol.incluir(v);
    EXPECT_EQ(a.arbol.eliminar(50).sucesor->info, 30);
    a.salida();
    a.arbol.recorrerPre();
    a.arbol.recorrerOrd();
    EXPECT_EQ(a.salida(), listado("RECORRIDO EN PREORDEN", {30, 60, 60}) +
                              listado("RECORRIDO EN ENORDEN", {30, 60, 60}));
    EXPECT_EQ(a.arbol.raiz()->der->izq->info, 60);
  }
}

// Insertion (one value at a time and in groups), search, delete and the four listings, at random,
// against the model: many equal values and the 32-bit extremes. After every operation the tree
// has the model's places and values, and a delete releases its node at once and asks for no
// memory.
TEST(Operaciones, TodoAlAzarFrenteAUnModelo) {
#ifdef ARBOLES_SANITIZADO
  constexpr int kPruebas = 25;  // each allocation costs many times more there
#else
  constexpr int kPruebas = 300;
#endif
  std::mt19937 azar(28);
  for (int prueba = 0; prueba < kPruebas; ++prueba) {
    // A small range makes many equal values; some trees are wide, some long chains.
    const int rango = azar() % 3 == 0 ? 8 : azar() % 2 == 0 ? 60 : 100000;
    auto valor = [&]() -> int {
      switch (azar() % 12) {
        case 0:
          return INT_MIN;
        case 1:
          return INT_MAX;
        case 2:
          return static_cast<int>(azar());
        default: {
          const int v = static_cast<int>(azar() % static_cast<unsigned>(2 * rango + 1)) - rango;
          return v == 0 ? 1 : v;
        }
      }
    };
    Arbol a;
    Modelo modelo;
    std::string historia;  // what was done, for the message of a failure
    for (int paso = 0; paso < 120; ++paso) {
      // A value of the tree, more often than not, so that deletes find something.
      auto presente = [&]() -> int {
        if (modelo.valores().empty() || azar() % 4 == 0) return valor();
        auto n = modelo.valores().begin();
        std::advance(n, azar() % modelo.valores().size());
        return *n;
      };
      switch (azar() % 7) {
        case 0: {
          // A value entry: values read together go in as groups, a run of them in order or
          // equal now and then.
          std::string entrada;
          const int cuantos = static_cast<int>(azar() % 40);
          int v = valor();
          for (int i = 0; i < cuantos; ++i) {
            v = azar() % 3 == 0 && v != INT_MAX && v != -1 ? v + static_cast<int>(azar() % 2)
                                                           : valor();
            modelo.incluir(v);
            entrada += std::to_string(v) + " ";
          }
          a.in.dar(entrada + "0\n");
          a.arbol.leer_valor();
          historia += "incluir " + entrada + "\n";
          break;
        }
        case 1: {
          const int v = azar() % 20 == 0 ? 0 : valor();
          modelo.incluir(v);
          a.arbol.incluir(v);
          historia += "incluir " + std::to_string(v) + "\n";
          break;
        }
        case 2: {
          // Searched alone: what it finds.
          const int v = presente();
          const carboles::Busqueda hallada = a.arbol.buscar(v);
          const auto [pasados, lugar] = modelo.buscar(v);
          ASSERT_EQ(hallada.hallado != nullptr, lugar.has_value()) << historia << v;
          ASSERT_EQ(hallada.comparaciones, pasados.size()) << historia << v;
          if (!pasados.empty()) {
            ASSERT_EQ(hallada.ultimo->info, modelo.en(pasados.back())) << historia << v;
          }
          break;
        }
        case 3:
        case 4: {
          // Searches or deletes through an entry of one value or many (more than the
          // descents done ahead at a time), some of them rejected input, each line checked; or
          // one delete alone, its memory checked.
          const bool borrar = azar() % 3 != 0;
          if (borrar && azar() % 3 == 0) {
            const int v = presente();
            historia += "eliminar " + std::to_string(v) + "\n";
            const bool esta = modelo.buscar(v).second.has_value();
            modelo.eliminar(v);
            const std::size_t antes = asignacionesVivas();
            fallarAsignacionesTras(0);
            const carboles::Eliminacion hecha = a.arbol.eliminar(v);
            fallarAsignacionesTras(-1);
            ASSERT_EQ(asignacionesVivas(), antes - (esta ? 1 : 0)) << historia;
            ASSERT_EQ(hecha.caso != carboles::Eliminacion::Caso::noEsta, esta) << historia;
            break;
          }
          const bool conCamino = azar() % 2 == 0;
          const char* const pregunta = borrar ? kEliminar : kBuscar;
          const int cuantos = azar() % 4 == 0 ? 1 + static_cast<int>(azar() % 150) : 1;
          std::string entrada, esperado = pregunta;
          for (int i = 0; i < cuantos; ++i) {
            if (azar() % 40 == 0) {
              entrada += "x ";
              esperado += pregunta;
              continue;
            }
            const int v = presente();
            if (v == 0) continue;
            entrada += std::to_string(v) + (azar() % 5 == 0 ? "\n" : " ");
            esperado +=
                "\n" +
                (borrar ? lineaDeEliminacion(modelo, v, conCamino) : lineaDeBusqueda(modelo, v)) +
                pregunta;
          }
          historia += (borrar ? "eliminar " : "buscar ") + entrada + "\n";
          a.salida();
          a.in.dar(entrada + "0\n");
          if (borrar) {
            a.arbol.eliminar_valor(conCamino);
          } else {
            a.arbol.buscar_valor();
          }
          ASSERT_EQ(a.salida(), esperado) << historia;
          break;
        }
        default: {
          a.salida();
          a.arbol.recorrerPre();
          a.arbol.recorrerPos();
          a.arbol.recorrerOrd();
          a.arbol.recorrerNiv();
          ASSERT_EQ(a.salida(), listado("RECORRIDO EN PREORDEN", modelo.preorden()) +
                                    listado("RECORRIDO EN POSORDEN", modelo.posorden()) +
                                    listado("RECORRIDO EN ENORDEN", modelo.enorden()) +
                                    listado("RECORRIDO POR NIVELES", modelo.porNiveles()))
              << historia;
          break;
        }
      }
      ASSERT_EQ(lugares(a.arbol.raiz()), modelo.nodos()) << historia;
      ASSERT_EQ(a.arbol.nodos(), modelo.valores().size()) << historia;
    }
  }
}

// An entry of deletes passes no more than about twice the nodes that deleting each of its values
// from the root passes, its descents done ahead included, and leaves the same tree: n equal
// values cost O(n), where throwing away descents down their whole chain once cost O(n^2).
TEST(Operaciones, UnaEntradaDeEliminacionesCuestaLoQueDesdeLaRaiz) {
  constexpr int n = 20000;
  struct Forma {
    const char* nombre;
    std::vector<int> valores, borrados;
  };
  std::vector<Forma> formas = {{"iguales", {}, {}},
                               {"cadena desde su raiz", {}, {}},
                               {"iguales bajo otros", {50, 20, 80, 10, 30}, {}},
                               {"al azar con iguales", {}, {}},
                               {"dos hijos al azar", {}, {}},
                               {"hoja derecha y su padre", {}, {}}};
  std::mt19937 azar(5);
  for (int i = 0; i < n; ++i) {
    formas[0].valores.push_back(7);
    formas[1].valores.push_back(i + 1);
    formas[2].valores.push_back(30);
    formas[3].valores.push_back(static_cast<int>(azar() % 2000) + 1);
    formas[4].valores.push_back(static_cast<int>(azar() % 1000000) + 1);
  }
  formas[0].borrados = formas[0].valores;
  formas[1].borrados = formas[1].valores;
  formas[2].borrados = std::vector<int>(n + 3, 30);
  formas[3].borrados = formas[3].valores;
  std::shuffle(formas[3].borrados.begin(), formas[3].borrados.end(), azar);
  // A node's right leaf, then the node, whose predecessor lies at the end of a long spine: with
  // its right child gone it has one child, and no spine is to be walked.
  formas[5].valores = {1000000, 1000005};
  for (int i = 1; i <= 2000; ++i) formas[5].valores.push_back(i);
  formas[5].borrados = {1000005, 1000000};
  // The nodes with two children first, so that most deletes move a predecessor up.
  formas[4].borrados = formas[4].valores;
  std::sort(formas[4].borrados.begin(), formas[4].borrados.end());
  for (Forma& forma : formas) {
    Arbol entrada, desdeLaRaiz;
    std::string valores;
    for (const int v : forma.valores) valores += std::to_string(v) + " ";
    for (Arbol* a : {&entrada, &desdeLaRaiz}) {
      a->in.dar(valores + "0\n");
      a->arbol.leer_valor();
    }
    std::string borrados;
    for (const int v : forma.borrados) borrados += std::to_string(v) + " ";
    entrada.in.dar(borrados + "0\n");
    entrada.arbol.eliminar_valor();
    for (const int v : forma.borrados) desdeLaRaiz.arbol.eliminar(v);
    EXPECT_EQ(lugares(entrada.arbol.raiz()), lugares(desdeLaRaiz.arbol.raiz())) << forma.nombre;
    const std::size_t pasados = entrada.arbol.pasosAlEliminar();
    const std::size_t justos = desdeLaRaiz.arbol.pasosAlEliminar();
    EXPECT_LE(pasados, 2 * justos) << forma.nombre << ": " << justos << " from the root";
  }
}

// The level-order queue never holds more nodes than the widest level has: its room, doubled as
// it fills, takes no more than a word for each of them, where a queue of every node met, or a
// stack as deep as the tree, would take more. A chain needs no more than the first room.
TEST(Operaciones, LaColaPorNivelesNoPasaDelNivelMasAncho) {
  struct Forma {
    const char* nombre;
    std::vector<int> valores;
    std::size_t bytes;
  };
  std::vector<int> cadena, completo;
  for (int i = 1; i <= 100000; ++i) cadena.push_back(i);
  // 2^16 - 1 values, each level's in turn: a complete tree of 16 levels.
  for (int paso = 1 << 15; paso >= 1; paso /= 2) {
    for (int v = paso; v < 1 << 16; v += 2 * paso) completo.push_back(v);
  }
  const Forma formas[] = {
      {"cadena", cadena, 64 * sizeof(void*)},
      {"completo", completo, (1u << 15) * sizeof(void*)},
  };
  for (const Forma& forma : formas) {
    ConsolaDePrueba prueba;
    carboles arbol(prueba.consola);
    for (const int v : forma.valores) arbol.incluir(v);
    limitarMemoria(memoriaViva() + forma.bytes);
    EXPECT_NO_THROW(arbol.recorrerNiv()) << forma.nombre;
    limitarMemoria(SIZE_MAX);
    prueba.salida();
  }
}

}  // namespace
