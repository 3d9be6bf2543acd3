// The balanced trees: their invariants, checked here by the test's own walks, after every
// insertion and delete at random; each checker shown to catch a tree broken on purpose; and the
// textbook cases, each with the -c lines worked out by hand from the textbook algorithms.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <map>
#include <new>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "carboles.h"
#include "menu.h"
#include "prueba_consola.h"

namespace {

using Nodo = carboles::nodo;
constexpr std::size_t kNinguno = SIZE_MAX;

std::string texto(Equilibrio equilibrio) {
  return equilibrio == Equilibrio::avl ? "avl" : "rojinegro";
}

// A node met by a walk: where its parent was met (kNinguno for the root), on which side of it,
// and its level (1 at the root).
struct Visita {
  const Nodo* n;
  std::size_t padre;
  bool izquierdo;
  std::size_t nivel;
};

// The nodes under raiz in pre-order, by an explicit stack: a parent before its children.
std::vector<Visita> enPreorden(const Nodo* raiz) {
  std::vector<Visita> orden, pila;
  if (raiz != nullptr) pila.push_back({raiz, kNinguno, false, 1});
  while (!pila.empty()) {
    const Visita v = pila.back();
    pila.pop_back();
    const std::size_t i = orden.size();
    orden.push_back(v);
    if (v.n->der != nullptr) pila.push_back({v.n->der, i, false, v.nivel + 1});
    if (v.n->izq != nullptr) pila.push_back({v.n->izq, i, true, v.nivel + 1});
  }
  return orden;
}

// The nodes under raiz in in-order, by an explicit stack.
std::vector<const Nodo*> enOrden(const Nodo* raiz) {
  std::vector<const Nodo*> orden, pila;
  for (const Nodo* n = raiz; n != nullptr || !pila.empty();) {
    for (; n != nullptr; n = n->izq) pila.push_back(n);
    n = pila.back();
    pila.pop_back();
    orden.push_back(n);
    n = n->der;
  }
  return orden;
}

// The nodes under raiz level by level, left to right, each with its level.
std::vector<std::pair<const Nodo*, std::size_t>> porNiveles(const Nodo* raiz) {
  std::vector<std::pair<const Nodo*, std::size_t>> cola;
  if (raiz != nullptr) cola.push_back({raiz, 1});
  for (std::size_t i = 0; i < cola.size(); ++i) {
    const auto [n, nivel] = cola[i];
    if (n->izq != nullptr) cola.push_back({n->izq, nivel + 1});
    if (n->der != nullptr) cola.push_back({n->der, nivel + 1});
  }
  return cola;
}

// AVL: every node's byte is the height of its subtree (1 for a leaf), and the heights of its two
// subtrees differ by one at most. Heights are computed here, children before their parent.
std::vector<std::string> fallosAvl(const Nodo* raiz) {
  const std::vector<Visita> orden = enPreorden(raiz);
  std::vector<int> izq(orden.size(), 0), der(orden.size(), 0);
  std::vector<std::string> fallos;
  for (std::size_t i = orden.size(); i-- > 0;) {
    const Nodo& n = *orden[i].n;
    const int alto = 1 + std::max(izq[i], der[i]);
    if (n.equilibrio != alto) {
      fallos.push_back("altura de " + std::to_string(n.info) + ": guardada " +
                       std::to_string(n.equilibrio) + ", calculada " + std::to_string(alto));
    }
    const int factor = der[i] - izq[i];
    if (factor < -1 || factor > 1) {
      fallos.push_back("factor de " + std::to_string(n.info) + ": " + std::to_string(factor));
    }
    if (orden[i].padre != kNinguno) (orden[i].izquierdo ? izq : der)[orden[i].padre] = alto;
  }
  std::sort(fallos.begin(), fallos.end());
  return fallos;
}

// Red-black: the byte is 1 (red) or 0 (black), the root is black, no red node has a red child,
// and every way down from a node to a null link meets as many black nodes.
std::vector<std::string> fallosRojinegro(const Nodo* raiz) {
  const std::vector<Visita> orden = enPreorden(raiz);
  std::vector<int> izq(orden.size(), 0), der(orden.size(), 0);
  std::vector<std::string> fallos;
  if (raiz != nullptr && raiz->equilibrio != 0) {
    fallos.push_back("la raiz " + std::to_string(raiz->info) + " es roja");
  }
  for (std::size_t i = orden.size(); i-- > 0;) {
    const Nodo& n = *orden[i].n;
    const std::string valor = std::to_string(n.info);
    if (n.equilibrio > 1) {
      fallos.push_back("color de " + valor + ": " + std::to_string(n.equilibrio));
    }
    const bool rojo = n.equilibrio == 1;
    for (const Nodo* hijo : {n.izq, n.der}) {
      if (rojo && hijo != nullptr && hijo->equilibrio == 1) {
        fallos.push_back("el rojo " + valor + " tiene un hijo rojo, " + std::to_string(hijo->info));
      }
    }
    if (izq[i] != der[i]) {
      fallos.push_back("bajo " + valor + ": " + std::to_string(izq[i]) +
                       " negros por la izquierda, " + std::to_string(der[i]) + " por la derecha");
    }
    const int negros = std::max(izq[i], der[i]) + (rojo ? 0 : 1);
    if (orden[i].padre != kNinguno) (orden[i].izquierdo ? izq : der)[orden[i].padre] = negros;
  }
  std::sort(fallos.begin(), fallos.end());
  return fallos;
}

std::vector<std::string> fallosDeForma(const Nodo* raiz, Equilibrio equilibrio) {
  return equilibrio == Equilibrio::avl ? fallosAvl(raiz) : fallosRojinegro(raiz);
}

// The tree's nodes as the test expects them in in-order: a value and the node that holds it.
struct Entrada {
  int valor;
  const Nodo* n;
};

// "" if the in-order sequence of the tree's nodes is the model's, node for node and value for
// value; else where it first differs.
std::string diferenciaConModelo(const Nodo* raiz, const std::vector<Entrada>& modelo) {
  const std::vector<const Nodo*> orden = enOrden(raiz);
  for (std::size_t i = 0; i < orden.size() && i < modelo.size(); ++i) {
    if (orden[i] != modelo[i].n) return "posicion " + std::to_string(i) + ": otro nodo";
    if (orden[i]->info != modelo[i].valor) {
      return "posicion " + std::to_string(i) + ": " + std::to_string(orden[i]->info) +
             " en lugar de " + std::to_string(modelo[i].valor);
    }
  }
  if (orden.size() != modelo.size()) {
    return std::to_string(orden.size()) + " nodos en lugar de " + std::to_string(modelo.size());
  }
  return "";
}

// A search for each value of the tree must find the node that holds it at the least level, the
// first one met level by level (there is one only: two at the same level would have a shallower
// common ancestor that, between them in order, holds the same value).
template <typename Buscar>
std::vector<std::string> fallosDeBusqueda(const Nodo* raiz, Buscar&& buscar) {
  std::map<int, std::pair<const Nodo*, std::size_t>> menosHondo;
  for (const auto& [n, nivel] : porNiveles(raiz)) menosHondo.insert({n->info, {n, nivel}});
  std::vector<std::string> fallos;
  for (const auto& [valor, donde] : menosHondo) {
    const carboles::Busqueda b = buscar(valor);
    if (b.hallado == donde.first && b.comparaciones + 1 == donde.second) continue;
    fallos.push_back(std::to_string(valor) + ": hallado en el nivel " +
                     (b.hallado != nullptr ? std::to_string(b.comparaciones + 1) : "ninguno") +
                     ", el menos hondo que lo tiene en el nivel " + std::to_string(donde.second));
  }
  return fallos;
}

// A balanced tree, the model of its in-order sequence, and every check after each change.
class Prueba {
 public:
  explicit Prueba(Equilibrio equilibrio)
      : equilibrio_(equilibrio), arbol_(consola_.consola, equilibrio) {}

  // Inserts valor, which goes before every equal value in in-order; "" if every check holds
  // after it, else what failed.
  std::string incluir(int valor) {
    arbol_.incluir(valor);
    const Nodo* nuevo = arbol_.ultimo();
    if (nuevo == nullptr || nuevo->info != valor) return "ultimo() no es el nodo incluido\n";
    const auto donde = std::find_if(modelo_.begin(), modelo_.end(),
                                    [&](const Entrada& e) { return e.valor >= valor; });
    modelo_.insert(donde, {valor, nuevo});
    return fallos();
  }

  // Deletes valor: the node that held it at the least level goes, by the case its children make
  // (with two, its predecessor in order takes its place). The same.
  std::string eliminar(int valor) {
    using Caso = carboles::Eliminacion::Caso;
    const std::vector<Visita> orden = enPreorden(arbol_.raiz());
    const Visita* quitado = nullptr;
    for (const Visita& v : orden) {
      if (v.n->info == valor && (quitado == nullptr || v.nivel < quitado->nivel)) quitado = &v;
    }
    if (quitado == nullptr) {
      const carboles::Eliminacion e = arbol_.eliminar(valor);
      if (e.caso != Caso::noEsta) return "eliminado sin estar\n";
      if (arbol_.buscar(valor).hallado != nullptr) return "hallado sin estar\n";
      return fallos();
    }
    // Its children and its place in order, while it is there.
    const Nodo* const izq = quitado->n->izq;
    const Nodo* const der = quitado->n->der;
    const auto donde = std::find_if(modelo_.begin(), modelo_.end(),
                                    [&](const Entrada& m) { return m.n == quitado->n; });
    if (donde == modelo_.end()) return "el nodo no esta en el modelo\n";
    const Caso caso = izq != nullptr && der != nullptr   ? Caso::dosHijos
                      : izq != nullptr || der != nullptr ? Caso::unHijo
                                                         : Caso::hoja;
    const Nodo* const sucesor = caso == Caso::dosHijos ? std::prev(donde)->n
                                : caso == Caso::unHijo ? (izq != nullptr ? izq : der)
                                                       : nullptr;
    const carboles::Eliminacion e = arbol_.eliminar(valor);
    std::string fallo;
    if (e.caso != caso) fallo += "otro caso de eliminacion\n";
    if (e.sucesor != sucesor) fallo += "otro nodo ocupa su lugar\n";
    if (e.comparaciones + 1 != quitado->nivel) fallo += "otro nivel\n";
    if (e.ultimo != (quitado->padre == kNinguno ? nullptr : orden[quitado->padre].n)) {
      fallo += "otro padre\n";
    }
    modelo_.erase(donde);
    const bool queda = std::any_of(modelo_.begin(), modelo_.end(),
                                   [&](const Entrada& m) { return m.valor == valor; });
    if ((arbol_.buscar(valor).hallado != nullptr) != queda) fallo += "busqueda tras eliminar\n";
    return fallo + fallos();
  }

  // Every invariant, the model and the searches: "" if all hold.
  std::string fallos() const {
    std::string todos;
    for (const std::string& f : fallosDeForma(arbol_.raiz(), equilibrio_)) todos += f + "\n";
    const std::string diferencia = diferenciaConModelo(arbol_.raiz(), modelo_);
    if (!diferencia.empty()) todos += diferencia + "\n";
    if (arbol_.nodos() != modelo_.size()) todos += "nodos() no es el tamano del modelo\n";
    for (const std::string& f :
         fallosDeBusqueda(arbol_.raiz(), [&](int v) { return arbol_.buscar(v); })) {
      todos += f + "\n";
    }
    return todos;
  }

  const std::vector<Entrada>& modelo() const { return modelo_; }
  const carboles& arbol() const { return arbol_; }

 private:
  Equilibrio equilibrio_;
  ConsolaDePrueba consola_;
  carboles arbol_;
  std::vector<Entrada> modelo_;
};

// Inserts and deletes at random, many equal values among them and values not there, runs in
// order now and then, and every check after each change; at the end every value left goes.
void alAzar(Equilibrio equilibrio) {
#ifdef ARBOLES_SANITIZADO
  constexpr int kPasos = 300;  // each allocation costs many times more there
#else
  constexpr int kPasos = 2000;
#endif
  // A small range makes many equal values, a wide one values seldom there; 0, the 32-bit range.
  for (const int rango : {4, 40, 1000, 0}) {
    std::mt19937 azar(static_cast<unsigned>(rango) + 77);
    auto valor = [&]() -> int {
      if (rango != 0) return 1 + static_cast<int>(azar() % static_cast<unsigned>(rango));
      switch (azar() % 8) {
        case 0:
          return INT_MIN;
        case 1:
          return INT_MAX;
        default:
          return static_cast<int>(azar());
      }
    };
    const std::size_t vivas = asignacionesVivas();
    {
      Prueba prueba(equilibrio);
      int paso = 0;
      const auto donde = [&](const char* que, int v) {
        return texto(equilibrio) + ", rango " + std::to_string(rango) + ", paso " +
               std::to_string(paso) + ": " + que + " " + std::to_string(v) + "\n";
      };
      for (; paso < kPasos; ++paso) {
        // Mostly insertions in the first half, mostly deletes in the second.
        const bool crece = paso < kPasos / 2 ? azar() % 3 != 0 : azar() % 3 == 0;
        if (crece && azar() % 10 == 0) {
          // A run of values in order, up or down, each one checked.
          const long long desde = valor();
          const long long sentido = azar() % 2 == 0 ? 1 : -1;
          const int cuantos = 1 + static_cast<int>(azar() % 20);
          for (int i = 0; i < cuantos; ++i) {
            const int v =
                static_cast<int>(std::clamp<long long>(desde + sentido * i, INT_MIN, INT_MAX));
            ASSERT_EQ(prueba.incluir(v), "") << donde("incluir", v);
          }
        } else if (crece) {
          const int v = valor();
          ASSERT_EQ(prueba.incluir(v), "") << donde("incluir", v);
        } else {
          // A value of the tree, more often than not, so that deletes find something.
          const auto& modelo = prueba.modelo();
          const int v =
              modelo.empty() || azar() % 4 == 0 ? valor() : modelo[azar() % modelo.size()].valor;
          ASSERT_EQ(prueba.eliminar(v), "") << donde("eliminar", v);
        }
      }
      for (; !prueba.modelo().empty(); ++paso) {
        const int v = prueba.modelo()[azar() % prueba.modelo().size()].valor;
        ASSERT_EQ(prueba.eliminar(v), "") << donde("eliminar", v);
      }
      EXPECT_EQ(prueba.arbol().raiz(), nullptr);
    }
    EXPECT_EQ(asignacionesVivas(), vivas) << texto(equilibrio) << ", rango " << rango;
  }
}

}  // namespace

TEST(Equilibrio, AvlAlAzarCadaInvarianteTrasCadaCambio) { alAzar(Equilibrio::avl); }
TEST(Equilibrio, RojinegroAlAzarCadaInvarianteTrasCadaCambio) { alAzar(Equilibrio::rojinegro); }

namespace {

// The tree level by level, left to right: each value with its height (AVL, "20:2") or its colour
// (red-black, "20N", "10R").
std::string forma(const Nodo* raiz, Equilibrio equilibrio) {
  std::string texto;
  for (const auto& [n, nivel] : porNiveles(raiz)) {
    if (!texto.empty()) texto += ' ';
    texto += std::to_string(n->info);
    texto += equilibrio == Equilibrio::avl ? ":" + std::to_string(n->equilibrio)
             : n->equilibrio == 0          ? "N"
                                           : "R";
  }
  return texto;
}

// The shallowest node that holds valor, to break on purpose.
Nodo* nodoDe(const carboles& arbol, int valor) {
  return const_cast<Nodo*>(arbol.buscar(valor).hallado);
}

}  // namespace

// Each checker catches the fault it is there for: one node's byte changed in a tree that passed,
// and what the checker must say of it, all of it (other faults the change makes included).
TEST(Equilibrio, CadaComprobacionVeElFalloHechoAProposito) {
  struct Estropicio {
    const char* nombre;
    Equilibrio equilibrio;
    std::vector<int> incluidos;
    int valor;          // whose node gets the byte
    std::uint8_t byte;  // a height (AVL) or a colour (red-black: 1 red, 0 black)
    std::vector<std::string> dicho;
  };
  const Estropicio estropicios[] = {
      // 20(10, 30(-, 40)): 30's height is 2.
      {"altura equivocada",
       Equilibrio::avl,
       {20, 10, 30, 40},
       30,
       3,
       {"altura de 30: guardada 3, calculada 2"}},
      {"altura equivocada en una hoja",
       Equilibrio::avl,
       {20, 10, 30, 40},
       10,
       2,
       {"altura de 10: guardada 2, calculada 1"}},
      // 20N(10N(5R), 30N): the root red, its children black.
      {"raiz roja", Equilibrio::rojinegro, {20, 10, 30, 5}, 20, 1, {"la raiz 20 es roja"}},
      // 30N(20R(10N(5R), 25N), 40N): 25 red under the red 20, one black fewer on its side.
      {"rojo bajo un rojo",
       Equilibrio::rojinegro,
       {30, 20, 40, 10, 25, 5},
       25,
       1,
       {"bajo 20: 1 negros por la izquierda, 0 por la derecha",
        "el rojo 20 tiene un hijo rojo, 25"}},
      // 20N(10N(5R), 30N): 30 red under the black root, its links null: only the count.
      {"negro hecho rojo",
       Equilibrio::rojinegro,
       {20, 10, 30, 5},
       30,
       1,
       {"bajo 20: 1 negros por la izquierda, 0 por la derecha"}},
  };
  for (const Estropicio& e : estropicios) {
    ConsolaDePrueba prueba;
    carboles arbol(prueba.consola, e.equilibrio);
    for (const int v : e.incluidos) arbol.incluir(v);
    ASSERT_EQ(fallosDeForma(arbol.raiz(), e.equilibrio), std::vector<std::string>()) << e.nombre;
    Nodo* const n = nodoDe(arbol, e.valor);
    const std::uint8_t antes = n->equilibrio;
    n->equilibrio = e.byte;
    EXPECT_EQ(fallosDeForma(arbol.raiz(), e.equilibrio), e.dicho) << e.nombre;
    n->equilibrio = antes;
  }

  // Heights all right, a factor out of range: the chain 1, 2, 3 that no AVL tree is.
  Nodo tres{3, 1, nullptr, nullptr}, dos{2, 2, nullptr, &tres}, uno{1, 3, nullptr, &dos};
  EXPECT_EQ(fallosAvl(&uno), std::vector<std::string>({"factor de 1: 2"}));

  // A value that is not the model's where its node is.
  {
    ConsolaDePrueba prueba;
    carboles arbol(prueba.consola, Equilibrio::avl);
    for (const int v : {20, 10, 30}) arbol.incluir(v);
    Nodo* const diez = nodoDe(arbol, 10);
    const std::vector<Entrada> modelo = {
        {10, diez}, {20, nodoDe(arbol, 20)}, {30, nodoDe(arbol, 30)}};
    EXPECT_EQ(diferenciaConModelo(arbol.raiz(), modelo), "");
    diez->info = 25;
    EXPECT_EQ(diferenciaConModelo(arbol.raiz(), modelo), "posicion 0: 25 en lugar de 10");
    diez->info = 10;
    EXPECT_EQ(diferenciaConModelo(arbol.raiz(), {modelo[0], modelo[1]}), "3 nodos en lugar de 2");
  }

  // A search that finds a deeper node of the value: 10(3(-, 5), 5), the shallower 5 out of its
  // place, on the right of 10.
  Nodo hondo{5, 0, nullptr, nullptr}, tresB{3, 0, nullptr, &hondo}, alto{5, 0, nullptr, nullptr};
  Nodo diez{10, 0, &tresB, &alto};
  const auto buscar = [](const Nodo* raiz) {
    return [raiz](int v) { return abb::buscar<carboles::rasgos>(raiz, v); };
  };
  EXPECT_EQ(fallosDeBusqueda(&diez, buscar(&diez)),
            std::vector<std::string>({"5: hallado en el nivel 3, el menos hondo que lo tiene en el "
                                      "nivel 2"}));
  alto.info = 15;
  EXPECT_EQ(fallosDeBusqueda(&diez, buscar(&diez)), std::vector<std::string>());
}

namespace {

// A textbook case: the values inserted, then those deleted, in one value entry and one delete
// entry of a session with -a and -c; every line of it that names a change, worked out by hand,
// and the tree at the end.
struct Caso {
  const char* nombre;
  Equilibrio equilibrio;
  std::vector<int> incluidos, eliminados;
  std::vector<std::string> lineas;
  const char* forma;
};

std::string enUnaLinea(const std::vector<int>& valores) {
  std::string texto;
  for (const int v : valores) texto += std::to_string(v) + " ";
  return texto + "0\n";
}

// The lines of a session's output that name a change: a value's line that goes on past "; ".
std::vector<std::string> lineasConCambios(const std::string& salida) {
  std::vector<std::string> lineas;
  std::istringstream texto(salida);
  for (std::string linea; std::getline(texto, linea);) {
    if (linea.rfind("  ", 0) != 0) continue;
    if (linea.find("; rotacion ") != std::string::npos ||
        linea.find("; recoloreo ") != std::string::npos) {
      lineas.push_back(linea);
    }
  }
  return lineas;
}

void comprobarCaso(const Caso& c) {
  std::string entrada = "1\n" + enUnaLinea(c.incluidos);
  if (!c.eliminados.empty()) entrada += "7\n" + enUnaLinea(c.eliminados);
  ConsolaDePrueba prueba(entrada + "5\n");
  Vistas vistas;
  vistas.camino = true;
  ASSERT_EQ(sesion(prueba.consola, vistas, true, c.equilibrio), 0) << c.nombre;
  EXPECT_EQ(lineasConCambios(prueba.salida()), c.lineas) << c.nombre;

  // The same tree through the tree's own calls: its shape, and every invariant.
  ConsolaDePrueba otra;
  carboles arbol(otra.consola, c.equilibrio);
  for (const int v : c.incluidos) arbol.incluir(v);
  for (const int v : c.eliminados) arbol.eliminar(v);
  EXPECT_EQ(forma(arbol.raiz(), c.equilibrio), c.forma) << c.nombre;
  EXPECT_EQ(fallosDeForma(arbol.raiz(), c.equilibrio), std::vector<std::string>()) << c.nombre;
}

}  // namespace

TEST(Equilibrio, AvlCasosDeLibro) {
  const Equilibrio avl = Equilibrio::avl;
  const Caso casos[] = {
      // Insertion: the new node's grandparent, two levels up, is the first out of balance.
      {"izquierda-izquierda",
       avl,
       {30, 20, 10},
       {},
       {"  10: 30 izquierda, 20 izquierda -> hijo izquierdo de 20, nivel 3; rotacion simple a la "
        "derecha en 30"},
       "20:2 10:1 30:1"},
      {"derecha-derecha",
       avl,
       {10, 20, 30},
       {},
       {"  30: 10 derecha, 20 derecha -> hijo derecho de 20, nivel 3; rotacion simple a la "
        "izquierda en 10"},
       "20:2 10:1 30:1"},
      {"izquierda-derecha",
       avl,
       {30, 10, 20},
       {},
       {"  20: 30 izquierda, 10 derecha -> hijo derecho de 10, nivel 3; rotacion doble "
        "izquierda-derecha en 30"},
       "20:2 10:1 30:1"},
      {"derecha-izquierda",
       avl,
       {10, 30, 20},
       {},
       {"  20: 10 derecha, 30 izquierda -> hijo izquierdo de 30, nivel 3; rotacion doble "
        "derecha-izquierda en 10"},
       "20:2 10:1 30:1"},
      // 20(10, 40(30, 50)) and 25 under 30: 30 goes up, 25 to 20's right.
      {"derecha-izquierda con subarboles",
       avl,
       {10, 20, 30, 40, 50, 25},
       {},
       {"  30: 10 derecha, 20 derecha -> hijo derecho de 20, nivel 3; rotacion simple a la "
        "izquierda en 10",
        "  50: 20 derecha, 30 derecha, 40 derecha -> hijo derecho de 40, nivel 4; rotacion simple "
        "a la izquierda en 30",
        "  25: 20 derecha, 40 izquierda, 30 izquierda -> hijo izquierdo de 30, nivel 4; rotacion "
        "doble derecha-izquierda en 20"},
       "30:3 20:2 40:2 10:1 25:1 50:1"},
      // 40(20(10, 30), 50) and 35 under 30: 30 goes up, 35 to 40's left.
      {"izquierda-derecha con subarboles",
       avl,
       {50, 40, 30, 20, 10, 35},
       {},
       {"  30: 50 izquierda, 40 izquierda -> hijo izquierdo de 40, nivel 3; rotacion simple a la "
        "derecha en 50",
        "  10: 40 izquierda, 30 izquierda, 20 izquierda -> hijo izquierdo de 20, nivel 4; "
        "rotacion simple a la derecha en 30",
        "  35: 40 izquierda, 20 derecha, 30 derecha -> hijo derecho de 30, nivel 4; rotacion "
        "doble izquierda-derecha en 40"},
       "30:3 20:2 40:2 10:1 35:1 50:1"},
      // Equal values go left, and a chain of them turns as any other.
      {"iguales",
       avl,
       {5, 5, 5},
       {},
       {"  5: 5 izquierda (igual), 5 izquierda (igual) -> hijo izquierdo de 5, nivel 3; rotacion "
        "simple a la derecha en 5"},
       "5:2 5:1 5:1"},
      // Delete: the parent of the place left empty, or a node above it, out of balance.
      {"eliminar, el hermano cargado hacia fuera",
       avl,
       {20, 10, 30, 40},
       {10},
       {"  10: 20 izquierda -> eliminado del nivel 2, era una hoja; rotacion simple a la "
        "izquierda en 20"},
       "30:2 20:1 40:1"},
      // The sibling in balance: a single rotation, and the subtree keeps its height.
      {"eliminar, el hermano equilibrado",
       avl,
       {20, 10, 30, 25, 35},
       {10},
       {"  10: 20 izquierda -> eliminado del nivel 2, era una hoja; rotacion simple a la "
        "izquierda en 20"},
       "30:3 20:2 35:1 25:1"},
      {"eliminar, el hermano cargado hacia dentro",
       avl,
       {20, 10, 30, 25},
       {10},
       {"  10: 20 izquierda -> eliminado del nivel 2, era una hoja; rotacion doble "
        "derecha-izquierda en 20"},
       "25:2 20:1 30:1"},
      {"eliminar por la derecha, simple",
       avl,
       {20, 10, 30, 5},
       {30},
       {"  30: 20 derecha -> eliminado del nivel 2, era una hoja; rotacion simple a la derecha "
        "en 20"},
       "10:2 5:1 20:1"},
      {"eliminar por la derecha, doble",
       avl,
       {20, 10, 30, 15},
       {30},
       {"  30: 20 derecha -> eliminado del nivel 2, era una hoja; rotacion doble "
        "izquierda-derecha en 20"},
       "15:2 10:1 20:1"},
      // 20(10(5), 30(25, 35(-, 40))): 5 takes 10's place, then 20 turns.
      {"eliminar con un hijo",
       avl,
       {20, 10, 30, 5, 25, 35, 40},
       {10},
       {"  10: 20 izquierda -> eliminado del nivel 2, tenia un hijo: el izquierdo, 5, ocupa su "
        "lugar; rotacion simple a la izquierda en 20"},
       "30:3 20:2 35:2 5:1 25:1 40:1"},
      // 30(20(10), 40(35, 50(-, 55))): the predecessor 20 takes the root, 10 its place, and the
      // root, now 20, turns.
      {"eliminar con dos hijos",
       avl,
       {30, 20, 40, 10, 35, 50, 55},
       {30},
       {"  30: eliminado del nivel 1, tenia dos hijos: su predecesor, 20, ocupa su lugar; "
        "rotacion simple a la izquierda en 20"},
       "40:3 20:2 50:2 10:1 35:1 55:1"},
      // A Fibonacci tree, 50(20(10, 30(-, 40)), 80(60(-, 70), 90(85, 95(-, 99)))): without 10,
      // 20's subtree turns and loses a level, and then the root turns.
      {"eliminar, dos rotaciones en cadena",
       avl,
       {50, 20, 80, 10, 30, 60, 90, 40, 70, 85, 95, 99},
       {10},
       {"  10: 50 izquierda, 20 izquierda -> eliminado del nivel 3, era una hoja; rotacion simple "
        "a la izquierda en 20, rotacion simple a la izquierda en 50"},
       "80:4 50:3 90:3 30:2 60:2 85:1 95:2 20:1 40:1 70:1 99:1"},
  };
  for (const Caso& c : casos) comprobarCaso(c);
}

TEST(Equilibrio, RojinegroCasosDeLibro) {
  const Equilibrio rn = Equilibrio::rojinegro;
  const Caso casos[] = {
      // Insertion: the new node is red (black at the root) and the fault is a red parent.
      {"tio rojo: recoloreo en la raiz",
       rn,
       {20, 10, 30, 5},
       {},
       {"  5: 20 izquierda, 10 izquierda -> hijo izquierdo de 10, nivel 3; recoloreo en 20"},
       "20N 10N 30N 5R"},
      // The grandparent turns red below a black node, then a red uncle two levels up as well:
      // the root stays black.
      {"tio rojo: recoloreos hasta la raiz",
       rn,
       {20, 10, 30, 5, 15, 25, 35, 3, 7, 33, 1},
       {},
       {"  5: 20 izquierda, 10 izquierda -> hijo izquierdo de 10, nivel 3; recoloreo en 20",
        "  3: 20 izquierda, 10 izquierda, 5 izquierda -> hijo izquierdo de 5, nivel 4; recoloreo "
        "en 10",
        "  33: 20 derecha, 30 derecha, 35 izquierda -> hijo izquierdo de 35, nivel 4; recoloreo "
        "en 30",
        "  1: 20 izquierda, 10 izquierda, 5 izquierda, 3 izquierda -> hijo izquierdo de 3, nivel "
        "5; recoloreo en 5, recoloreo en 20"},
       "20N 10N 30N 5R 15N 25N 35N 3N 7N 33R 1R"},
      {"tio negro: rotacion simple a la izquierda",
       rn,
       {10, 20, 30},
       {},
       {"  30: 10 derecha, 20 derecha -> hijo derecho de 20, nivel 3; rotacion simple a la "
        "izquierda en 10"},
       "20N 10R 30R"},
      {"tio negro: rotacion simple a la derecha",
       rn,
       {30, 20, 10},
       {},
       {"  10: 30 izquierda, 20 izquierda -> hijo izquierdo de 20, nivel 3; rotacion simple a la "
        "derecha en 30"},
       "20N 10R 30R"},
      {"tio negro: rotacion doble derecha-izquierda",
       rn,
       {10, 30, 20},
       {},
       {"  20: 10 derecha, 30 izquierda -> hijo izquierdo de 30, nivel 3; rotacion doble "
        "derecha-izquierda en 10"},
       "20N 10R 30R"},
      {"tio negro: rotacion doble izquierda-derecha",
       rn,
       {30, 10, 20},
       {},
       {"  20: 30 izquierda, 10 derecha -> hijo derecho de 10, nivel 3; rotacion doble "
        "izquierda-derecha en 30"},
       "20N 10R 30R"},
      // A recolouring makes 5 red under the red 10, whose uncle 30 is black: 20 turns.
      {"recoloreo y despues rotacion",
       rn,
       {20, 10, 30, 5, 15, 25, 35, 3, 7, 1},
       {},
       {"  5: 20 izquierda, 10 izquierda -> hijo izquierdo de 10, nivel 3; recoloreo en 20",
        "  3: 20 izquierda, 10 izquierda, 5 izquierda -> hijo izquierdo de 5, nivel 4; recoloreo "
        "en 10",
        "  1: 20 izquierda, 10 izquierda, 5 izquierda, 3 izquierda -> hijo izquierdo de 3, nivel "
        "5; recoloreo en 5, rotacion simple a la derecha en 20"},
       "10N 5R 20R 3N 7N 15N 30N 1R 25R 35R"},
      // Delete: a black node gone leaves one black fewer on its side.
      {"un rojo ocupa el lugar de un negro",
       rn,
       {20, 10, 30, 5},
       {10},
       {"  5: 20 izquierda, 10 izquierda -> hijo izquierdo de 10, nivel 3; recoloreo en 20",
        "  10: 20 izquierda -> eliminado del nivel 2, tenia un hijo: el izquierdo, 5, ocupa su "
        "lugar; recoloreo en 5"},
       "20N 5N 30N"},
      // The predecessor 10 takes the root's place and colour; its red child 5 takes its own.
      {"un rojo ocupa el lugar del predecesor",
       rn,
       {20, 10, 30, 5},
       {20},
       {"  5: 20 izquierda, 10 izquierda -> hijo izquierdo de 10, nivel 3; recoloreo en 20",
        "  20: eliminado del nivel 1, tenia dos hijos: su predecesor, 10, ocupa su lugar; "
        "recoloreo en 5"},
       "10N 5N 30N"},
      // 20N(10N, 30N): the sibling turns red and the missing black goes up to the root.
      {"hermano negro con hijos negros, padre negro",
       rn,
       {20, 10, 30, 5},
       {5, 10},
       {"  5: 20 izquierda, 10 izquierda -> hijo izquierdo de 10, nivel 3; recoloreo en 20",
        "  10: 20 izquierda -> eliminado del nivel 2, era una hoja; recoloreo en 30"},
       "20N 30R"},
      // 20N(10R(5N, 15N), 30N): the sibling 15 turns red, the red parent black.
      {"hermano negro con hijos negros, padre rojo",
       rn,
       {20, 10, 30, 5, 15, 3},
       {3, 5},
       {"  5: 20 izquierda, 10 izquierda -> hijo izquierdo de 10, nivel 3; recoloreo en 20",
        "  3: 20 izquierda, 10 izquierda, 5 izquierda -> hijo izquierdo de 5, nivel 4; recoloreo "
        "en 10",
        "  5: 20 izquierda, 10 izquierda -> eliminado del nivel 3, era una hoja; recoloreo en 15, "
        "recoloreo en 10"},
       "20N 10N 30N 15R"},
      // 20N(10N, 30R(25N, 35N)): the red sibling goes up, then the new sibling 25 turns red and
      // the parent, now red, black.
      {"hermano rojo",
       rn,
       {20, 10, 30, 25, 35, 40},
       {40, 10},
       {"  25: 20 derecha, 30 izquierda -> hijo izquierdo de 30, nivel 3; recoloreo en 20",
        "  40: 20 derecha, 30 derecha, 35 derecha -> hijo derecho de 35, nivel 4; recoloreo en 30",
        "  10: 20 izquierda -> eliminado del nivel 2, era una hoja; rotacion simple a la "
        "izquierda en 20, recoloreo en 25, recoloreo en 20"},
       "30N 20N 35N 25R"},
      // 20N(10N, 30N(-, 35R)): the far nephew red.
      {"sobrino lejano rojo",
       rn,
       {20, 10, 30, 35},
       {10},
       {"  35: 20 derecha, 30 derecha -> hijo derecho de 30, nivel 3; recoloreo en 20",
        "  10: 20 izquierda -> eliminado del nivel 2, era una hoja; rotacion simple a la "
        "izquierda en 20"},
       "30N 20N 35N"},
      // 30N(20R(10N(5R), 25N), 40N): the same on the other side, under a red parent, whose
      // colour the sibling takes.
      {"sobrino lejano rojo, padre rojo",
       rn,
       {30, 20, 40, 10, 25, 5},
       {25},
       {"  10: 30 izquierda, 20 izquierda -> hijo izquierdo de 20, nivel 3; recoloreo en 30",
        "  5: 30 izquierda, 20 izquierda, 10 izquierda -> hijo izquierdo de 10, nivel 4; "
        "recoloreo en 20",
        "  25: 30 izquierda, 20 derecha -> eliminado del nivel 3, era una hoja; rotacion simple a "
        "la derecha en 20"},
       "30N 10R 40N 5N 20N"},
      // 20N(10N, 30N(25R)): the near nephew red goes up two levels.
      {"sobrino cercano rojo",
       rn,
       {20, 10, 30, 25},
       {10},
       {"  25: 20 derecha, 30 izquierda -> hijo izquierdo de 30, nivel 3; recoloreo en 20",
        "  10: 20 izquierda -> eliminado del nivel 2, era una hoja; rotacion doble "
        "derecha-izquierda en 20"},
       "25N 20N 30N"},
      {"sobrino cercano rojo, por la derecha",
       rn,
       {20, 10, 30, 15},
       {30},
       {"  15: 20 izquierda, 10 derecha -> hijo derecho de 10, nivel 3; recoloreo en 20",
        "  30: 20 derecha -> eliminado del nivel 2, era una hoja; rotacion doble "
        "izquierda-derecha en 20"},
       "15N 10N 20N"},
  };
  for (const Caso& c : casos) comprobarCaso(c);
}

// Values in ascending order, then a delete that first turns a sibling red, goes up one level,
// and meets a red sibling there: 4N(2N(1N, 3N), 8R(6N(5N, 7N), 10N(9N, 12R(11N, 13N(-, 14R))))).
// Without 1, 3 turns red and 2 lacks a black; its sibling 8 is red and goes up, and 2's new
// sibling, 6, turns red, then 4, red, black. (The stack of links must be cut back when the
// missing black goes up, or the red sibling's rotation reads x as 4's right child.)
TEST(Equilibrio, RojinegroHermanoRojoTrasSubir) {
  comprobarCaso(
      {"ascendentes, y hermano rojo tras subir",
       Equilibrio::rojinegro,
       {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14},
       {1},
       {"  3: 1 derecha, 2 derecha -> hijo derecho de 2, nivel 3; rotacion simple a la izquierda "
        "en 1",
        "  4: 2 derecha, 3 derecha -> hijo derecho de 3, nivel 3; recoloreo en 2",
        "  5: 2 derecha, 3 derecha, 4 derecha -> hijo derecho de 4, nivel 4; rotacion simple a la "
        "izquierda en 3",
        "  6: 2 derecha, 4 derecha, 5 derecha -> hijo derecho de 5, nivel 4; recoloreo en 4",
        "  7: 2 derecha, 4 derecha, 5 derecha, 6 derecha -> hijo derecho de 6, nivel 5; rotacion "
        "simple a la izquierda en 5",
        "  8: 2 derecha, 4 derecha, 6 derecha, 7 derecha -> hijo derecho de 7, nivel 5; recoloreo "
        "en 6, rotacion simple a la izquierda en 2",
        "  9: 4 derecha, 6 derecha, 7 derecha, 8 derecha -> hijo derecho de 8, nivel 5; rotacion "
        "simple a la izquierda en 7",
        "  10: 4 derecha, 6 derecha, 8 derecha, 9 derecha -> hijo derecho de 9, nivel 5; "
        "recoloreo en 8, recoloreo en 4",
        "  11: 4 derecha, 6 derecha, ... 2 mas ..., 10 derecha -> hijo derecho de 10, nivel 6; "
        "rotacion simple a la izquierda en 9",
        "  12: 4 derecha, 6 derecha, ... 2 mas ..., 11 derecha -> hijo derecho de 11, nivel 6; "
        "recoloreo en 10, rotacion simple a la izquierda en 6",
        "  13: 4 derecha, 8 derecha, ... 2 mas ..., 12 derecha -> hijo derecho de 12, nivel 6; "
        "rotacion simple a la izquierda en 11",
        "  14: 4 derecha, 8 derecha, ... 2 mas ..., 13 derecha -> hijo derecho de 13, nivel 6; "
        "recoloreo en 12, recoloreo en 8",
        "  1: 4 izquierda, 2 izquierda -> eliminado del nivel 3, era una hoja; recoloreo en 3, "
        "rotacion simple a la izquierda en 4, recoloreo en 6, recoloreo en 4"},
       "8N 4N 10N 2N 6R 9N 12R 3R 5N 7N 11N 13N 14R"});
}

// Past four changes a line gives the first two, how many are left out, and the last one.
TEST(Equilibrio, MasDeCuatroCambiosSeAbrevian) {
  const Nodo nodos[] = {{1, 0, nullptr, nullptr}, {2, 0, nullptr, nullptr},
                        {3, 0, nullptr, nullptr}, {4, 0, nullptr, nullptr},
                        {5, 0, nullptr, nullptr}, {6, 0, nullptr, nullptr}};
  using equilibrio::Tipo;
  const carboles::Cambio cambios[] = {
      {Tipo::simpleIzquierda, &nodos[0]},       {Tipo::recoloreo, &nodos[1]},
      {Tipo::dobleIzquierdaDerecha, &nodos[2]}, {Tipo::simpleDerecha, &nodos[3]},
      {Tipo::dobleDerechaIzquierda, &nodos[4]}, {Tipo::recoloreo, &nodos[5]},
  };
  const std::pair<std::size_t, const char*> casos[] = {
      {0, ""},
      {1, "; rotacion simple a la izquierda en 1"},
      {4,
       "; rotacion simple a la izquierda en 1, recoloreo en 2, rotacion doble izquierda-derecha "
       "en 3, rotacion simple a la derecha en 4"},
      {5,
       "; rotacion simple a la izquierda en 1, recoloreo en 2, ... 2 mas ..., rotacion doble "
       "derecha-izquierda en 5"},
      {6, "; rotacion simple a la izquierda en 1, recoloreo en 2, ... 3 mas ..., recoloreo en 6"},
  };
  for (const auto& [cuantos, linea] : casos) {
    ConsolaDePrueba prueba;
    carboles::escribirCambios(prueba.consola, {nullptr, 0, cambios, cuantos, false, nullptr});
    EXPECT_EQ(prueba.salida(), linea) << cuantos;
  }
}

// Memory that runs out during an insertion runs out before the tree changes: the tree is the
// balanced tree it was, and takes values again once there is memory.
TEST(Equilibrio, SinMemoriaAlIncluirElArbolSigueEquilibrado) {
  for (const Equilibrio equilibrio : {Equilibrio::avl, Equilibrio::rojinegro}) {
    ConsolaDePrueba prueba;
    const std::size_t vivas = asignacionesVivas();
    {
      carboles arbol(prueba.consola, equilibrio);
      for (int v = 1; v <= 100; ++v) arbol.incluir(v);
      const std::vector<const Nodo*> antes = enOrden(arbol.raiz());
      fallarAsignacionesTras(0);
      EXPECT_THROW(arbol.incluir(101), std::bad_alloc) << texto(equilibrio);
      fallarAsignacionesTras(-1);
      EXPECT_EQ(arbol.nodos(), 100u);
      EXPECT_EQ(enOrden(arbol.raiz()), antes) << texto(equilibrio);
      EXPECT_TRUE(fallosDeForma(arbol.raiz(), equilibrio).empty()) << texto(equilibrio);
      arbol.incluir(101);
      EXPECT_TRUE(fallosDeForma(arbol.raiz(), equilibrio).empty()) << texto(equilibrio);
    }
    EXPECT_EQ(asignacionesVivas(), vivas) << texto(equilibrio);
  }
}
