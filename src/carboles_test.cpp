#include "carboles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <map>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "prueba_consola.h"
#include "recorrido.h"

namespace {

const char kPrimerNodo[] = "Se incluyo un nuevo nodo en el arbol vacio.";
const char kDespedida[] = "Elimnando nodos del \xE1rbol...\n";

std::string lineas(const std::string& encabezado, const std::vector<int>& valores) {
  std::string texto = "\n" + encabezado + "\n";
  for (const int v : valores) texto += "Info: " + std::to_string(v) + "\n";
  return texto;
}

struct Caso {
  const char* nombre;
  std::vector<int> insertados, pre, pos, ord;
};

// Each tree is built with incluir, listed three ways, then torn down.
TEST(Carboles, ListaCadaFormaEnLosTresOrdenes) {
  const Caso casos[] = {
      {"vacio", {}, {}, {}, {}},
      {"uno", {7}, {7}, {7}, {7}},
      {"equilibrado",
       {50, 30, 70, 20, 40, 60, 80},
       {50, 30, 20, 40, 70, 60, 80},
       {20, 40, 30, 60, 80, 70, 50},
       {20, 30, 40, 50, 60, 70, 80}},
      {"repetido_va_a_la_izquierda",
       {50, 30, 70, 50},
       {50, 30, 50, 70},
       {50, 30, 70, 50},
       {30, 50, 50, 70}},
      {"negativos", {-5, 3, -10}, {-5, -10, 3}, {-10, 3, -5}, {-10, -5, 3}},
      {"ascendente", {10, 20, 30, 40}, {10, 20, 30, 40}, {40, 30, 20, 10}, {10, 20, 30, 40}},
      {"descendente", {40, 30, 20, 10}, {40, 30, 20, 10}, {10, 20, 30, 40}, {10, 20, 30, 40}},
      {"iguales", {5, 5, 5}, {5, 5, 5}, {5, 5, 5}, {5, 5, 5}},
      {"extremos", {INT_MIN, INT_MAX}, {INT_MIN, INT_MAX}, {INT_MAX, INT_MIN}, {INT_MIN, INT_MAX}},
      {"extremos_al_reves",
       {INT_MAX, INT_MIN},
       {INT_MAX, INT_MIN},
       {INT_MIN, INT_MAX},
       {INT_MIN, INT_MAX}},
      {"cero_por_incluir", {0, -1, 1}, {0, -1, 1}, {-1, 1, 0}, {-1, 0, 1}},
      {"zigzag", {1, 100, 2, 99, 3}, {1, 100, 2, 99, 3}, {3, 99, 2, 100, 1}, {1, 2, 3, 99, 100}},
  };
  for (const Caso& caso : casos) {
    ConsolaDePrueba prueba;
    {
      carboles arbol(prueba.consola);
      for (const int v : caso.insertados) arbol.incluir(v);
      arbol.recorrerPre();
      arbol.recorrerPos();
      arbol.recorrerOrd();
    }
    std::string esperado;
    if (!caso.insertados.empty()) {
      esperado = kPrimerNodo + std::to_string(caso.insertados[0]) + "\n";
    }
    esperado += lineas("RECORRIDO EN PREORDEN", caso.pre) +
                lineas("RECORRIDO EN POSORDEN", caso.pos) +
                lineas("RECORRIDO EN ENORDEN", caso.ord) + kDespedida;
    EXPECT_EQ(prueba.salida(), esperado) << caso.nombre;
  }
}

TEST(Carboles, LeerValorPideCadaValorHastaElCero) {
  const std::string prompt = "Digite el valor a incluir (0 = Terminar): ";
  ConsolaDePrueba prueba("5 3 0\n1 0 9");
  carboles arbol(prueba.consola);
  EXPECT_EQ(arbol.leer_valor(), 0);
  EXPECT_EQ(prueba.salida(), prompt + kPrimerNodo + "5\n" + prompt + prompt);

  // A second entry adds to the same tree and never announces a first node again.
  EXPECT_EQ(arbol.leer_valor(), 0);
  arbol.recorrerOrd();
  EXPECT_EQ(prueba.salida(), prompt + kPrimerNodo + "5\n" + prompt + prompt + prompt + prompt +
                                 lineas("RECORRIDO EN ENORDEN", {1, 3, 5}));
  EXPECT_FALSE(prueba.consola.terminada());
}

TEST(Carboles, LeerValorRechazaLoQueNoEsUnEnteroDe32Bits) {
  const std::string prompt = "Digite el valor a incluir (0 = Terminar): ";
  ConsolaDePrueba prueba("8x 2147483648 -2147483649 - -2147483648 2147483647 +4 0");
  carboles arbol(prueba.consola);
  arbol.leer_valor();
  arbol.recorrerOrd();
  std::string esperado = prompt + kPrimerNodo + "8\n";
  for (int i = 0; i < 8; ++i) esperado += prompt;
  EXPECT_EQ(prueba.salida(), esperado + lineas("RECORRIDO EN ENORDEN", {INT_MIN, 4, 8, INT_MAX}));
  EXPECT_EQ(prueba.err.str(),
            "arboles: valor rechazado, no es un numero entero: 'x'\n"
            "arboles: valor rechazado, fuera del rango de 32 bits: '2147483648'\n"
            "arboles: valor rechazado, fuera del rango de 32 bits: '-2147483649'\n"
            "arboles: valor rechazado, no es un numero entero: '-'\n");
}

TEST(Carboles, FinDeEntradaTerminaLaEntradaDeValoresYConservaLoLeido) {
  ConsolaDePrueba prueba("4 2");
  carboles arbol(prueba.consola);
  EXPECT_EQ(arbol.leer_valor(), 0);
  EXPECT_TRUE(prueba.consola.terminada());
  arbol.recorrerPre();
  EXPECT_NE(prueba.salida().find(lineas("RECORRIDO EN PREORDEN", {4, 2})), std::string::npos);
}

// Every node goes exactly once, whatever the shape, and without recursion.
TEST(Carboles, LaDestruccionLiberaCadaNodo) {
  std::vector<int> aleatorios(2000);
  std::iota(aleatorios.begin(), aleatorios.end(), -1000);
  std::shuffle(aleatorios.begin(), aleatorios.end(), std::mt19937(7));
  std::vector<int> ascendentes(2000);
  std::iota(ascendentes.begin(), ascendentes.end(), 0);
  const std::vector<int> descendentes(ascendentes.rbegin(), ascendentes.rend());
  std::vector<int> zigzag;
  for (int i = 0; i < 1000; ++i) zigzag.insert(zigzag.end(), {i, 5000 - i});

  const std::vector<int>* const formas[] = {&aleatorios, &ascendentes, &descendentes, &zigzag};
  for (const std::vector<int>* valores : formas) {
    ConsolaDePrueba prueba;
    const std::size_t antes = asignacionesVivas();
    {
      carboles arbol(prueba.consola);
      for (const int v : *valores) arbol.incluir(v);
      EXPECT_EQ(asignacionesVivas() - antes, valores->size());
      prueba.salida();
    }
    EXPECT_EQ(asignacionesVivas(), antes);
    const std::string salida = prueba.salida();
    EXPECT_EQ(salida.substr(salida.size() - std::strlen(kDespedida)), kDespedida);
  }
}

TEST(Carboles, EliminarnodoDejaLaRaizSinHijos) {
  ConsolaDePrueba prueba;
  carboles arbol(prueba.consola);
  for (const int v : {50, 30, 70, 20, 40, 60, 80}) arbol.incluir(v);
  const std::size_t antes = asignacionesVivas();
  carboles::nodo raiz{0, 0, nullptr, nullptr};
  raiz.izq = new carboles::nodo{1, 0, nullptr, new carboles::nodo{2, 0, nullptr, nullptr}};
  raiz.der = new carboles::nodo{3, 0, new carboles::nodo{4, 0, nullptr, nullptr}, nullptr};
  arbol.eliminarnodo(&raiz);
  EXPECT_EQ(raiz.izq, nullptr);
  EXPECT_EQ(raiz.der, nullptr);
  EXPECT_EQ(asignacionesVivas(), antes);
}

}  // namespace

namespace {

// Input handed over a piece at a time, as a terminal or a pipe does, so that reads come at every
// point of a line; given a seed, after a piece the next one may be there already (in_avail()
// positive, as a file or a pipe that holds it says) or not yet. Before a read that may wait, every
// value read so far must be in the tree: a value held back must not wait for input that may never
// come.
class EntradaATrozos : public std::streambuf {
 public:
  EntradaATrozos(std::string texto, std::size_t trozo, unsigned semilla = 0)
      : texto_(std::move(texto)), trozo_(trozo), azar_(semilla), aVeces_(semilla != 0) {}
  const carboles* arbol = nullptr;

 protected:
  std::streamsize showmanyc() override { return yaEsta_ ? 1 : 0; }
  int_type underflow() override {
    if (arbol != nullptr && !yaEsta_) {
      std::size_t enElArbol = 0;
      recorrido::enOrden<carboles::rasgos>(
          arbol->raiz(), [&](const carboles::nodo&, std::size_t, recorrido::Lado) { ++enElArbol; });
      EXPECT_EQ(enElArbol, arbol->nodos());
    }
    if (dado_ == texto_.size()) return traits_type::eof();
    const std::size_t cuantos = std::min(trozo_, texto_.size() - dado_);
    setg(&texto_[dado_], &texto_[dado_], &texto_[dado_] + cuantos);
    dado_ += cuantos;
    yaEsta_ = aVeces_ && dado_ < texto_.size() && azar_() % 2 == 0;
    return traits_type::to_int_type(texto_[dado_ - cuantos]);
  }

 private:
  std::string texto_;
  const std::size_t trozo_;
  std::mt19937 azar_;
  const bool aVeces_;  // with no seed, the next piece is never there already
  std::size_t dado_ = 0;
  bool yaEsta_ = false;
};

// The three listings of a tree, as its console writes them into salida.
std::string listados(carboles& arbol, Consola& consola, const Memoria& salida) {
  consola.vaciar();
  const std::size_t antes = salida.str().size();
  arbol.recorrerPre();
  arbol.recorrerPos();
  arbol.recorrerOrd();
  consola.vaciar();
  return salida.str().substr(antes);
}

// The tree that descents from the root, one value after another, build: in flat arrays, as
// plain as it gets, to hold the program's shortcuts to.
struct ArbolDeReferencia {
  std::vector<int> info;
  std::vector<int> izq, der;  // -1: absent

  explicit ArbolDeReferencia(const std::vector<int>& valores) {
    for (const int v : valores) {
      const int nuevo = static_cast<int>(info.size());
      info.push_back(v);
      izq.push_back(-1);
      der.push_back(-1);
      for (int n = 0; nuevo != 0;) {
        int& enlace = info[static_cast<std::size_t>(n)] < v ? der[static_cast<std::size_t>(n)]
                                                            : izq[static_cast<std::size_t>(n)];
        if (enlace < 0) {
          enlace = nuevo;
          break;
        }
        n = enlace;
      }
    }
  }

  // Whether the tree under raiz has this shape and these values, node for node.
  bool igual(const carboles::nodo* raiz) const {
    std::vector<std::pair<const carboles::nodo*, int>> pila{{raiz, info.empty() ? -1 : 0}};
    while (!pila.empty()) {
      const auto [n, r] = pila.back();
      pila.pop_back();
      if ((n == nullptr) != (r < 0)) return false;
      if (n == nullptr) continue;
      const auto i = static_cast<std::size_t>(r);
      if (n->info != info[i]) return false;
      pila.push_back({n->izq, izq[i]});
      pila.push_back({n->der, der[i]});
    }
    return true;
  }
};

// Values read together go in as a group, laid out in listing order, and every descent may start
// from the node inserted last: the tree must be the one that descents from the root build one
// value after another, whatever the values and however the input arrives (pieces of 1 to 40
// bytes, the next of which may be there already, or whole entries of up to 3,000 values); and
// inserting them one by one too.
TEST(Carboles, LosValoresEnGrupoDanElMismoArbolQueUnoTrasOtro) {
#ifdef ARBOLES_SANITIZADO
  constexpr int kPruebas = 100;  // each allocation costs many times more there
#else
  constexpr int kPruebas = 400;
#endif
  std::mt19937 azar(5);
  for (int prueba = 0; prueba < kPruebas; ++prueba) {
    std::string entrada;
    std::vector<int> valores;  // every value entered, in order
    for (int entrada_de_valores = 0; entrada_de_valores < 3; ++entrada_de_valores) {
      const int cuantos = static_cast<int>(azar() % 8 == 0 ? 150 + azar() % 2850 : azar() % 150);
      int corrida = static_cast<int>(azar() % 1000) - 500;
      int bajo = static_cast<int>(azar() % 100) - 200, alto = bajo + 300;
      for (int i = 0; i < cuantos; ++i) {
        int v = 0;
        switch (azar() % 9) {
          case 0:  // a run of equal values
            v = corrida;
            break;
          case 1:  // a run of ascending values
            v = ++corrida;
            break;
          case 2:  // a run of descending values
            v = --corrida;
            break;
          case 3:  // a zigzag that closes in
            v = i % 2 == 0 ? ++bajo : --alto;
            break;
          case 4:
            v = azar() % 2 == 0 ? INT_MIN : INT_MAX;
            break;
          case 5:  // on an interval's bound: a value already in, or one beside it
            v = valores.empty()
                    ? 1
                    : static_cast<int>(std::clamp<long long>(
                          valores[azar() % valores.size()] + static_cast<long long>(azar() % 3) - 1,
                          INT_MIN, INT_MAX));
            break;
          case 6:
            entrada += "basura ";
            continue;
          case 7:
            v = static_cast<int>(azar());
            break;
          default:
            v = static_cast<int>(azar() % 200) - 100;
        }
        if (v == 0) continue;
        valores.push_back(v);
        entrada += std::to_string(v) + (azar() % 8 == 0 ? "\n" : " ");
      }
      entrada += "0\n";
    }
    const ArbolDeReferencia esperado(valores);

    ConsolaDePrueba unoAUno;
    carboles sinGrupo(unoAUno.consola);
    for (const int v : valores) sinGrupo.incluir(v);
    ASSERT_TRUE(esperado.igual(sinGrupo.raiz())) << entrada;

    const std::size_t trozo = azar() % 4 == 0 ? entrada.size() : 1 + azar() % 40;
    EntradaATrozos trozos(entrada, trozo,
                          static_cast<unsigned>(azar() % 2 == 0 ? 0 : 1 + azar() % 1000));
    ConsolaDePrueba enGrupo;
    Consola consola(trozos, enGrupo.out, enGrupo.err);
    carboles arbol(consola);
    trozos.arbol = &arbol;
    for (int i = 0; i < 3; ++i) arbol.leer_valor();
    ASSERT_TRUE(esperado.igual(arbol.raiz())) << entrada;
    ASSERT_EQ(listados(arbol, consola, enGrupo.out),
              listados(sinGrupo, unoAUno.consola, unoAUno.out))
        << entrada;
    EXPECT_EQ(arbol.nodos(), valores.size()) << entrada;
  }
}

// After a group the finger is its value read last, a leaf whose interval its neighbours in
// listing order bound: a next value just beyond one of them must not hang below it.
TEST(Carboles, TrasUnGrupoElSiguienteValorCaeDondeDesdeLaRaiz) {
  const std::pair<const char*, std::vector<int>> casos[] = {
      // 40 45 42 held: 42 lies between 40 and 45; 47 goes right of 45.
      {"50 60 40 45 42 0 47 0", {50, 60, 40, 45, 42, 47}},
      // 40 45 48 43 held: 43 lies between 40 and 45; 30 goes left of 40.
      {"50 60 40 45 48 43 0 30 0", {50, 60, 40, 45, 48, 43, 30}},
      // Equal values: the later one goes left of the earlier one, and so does the next.
      {"50 60 40 45 45 0 45 44 0", {50, 60, 40, 45, 45, 45, 44}},
      {"1 5 -2147483648 2147483647 3 0 2147483647 -2147483648 4 0",
       {1, 5, INT_MIN, INT_MAX, 3, INT_MAX, INT_MIN, 4}},
  };
  for (const auto& [entrada, valores] : casos) {
    ConsolaDePrueba prueba(entrada);
    carboles arbol(prueba.consola);
    arbol.leer_valor();
    arbol.leer_valor();
    EXPECT_TRUE(ArbolDeReferencia(valores).igual(arbol.raiz())) << entrada;
  }
}

// Sorted input, runs of one value and zigzags that close in go in at O(1) a value, typed
// together or one at a time: each descent starts from the node inserted last.
TEST(Carboles, LaEntradaOrdenadaCuestaPocosPasosPorValor) {
  constexpr int n = 20000;
  std::vector<std::pair<const char*, std::vector<int>>> formas = {
      {"ascendente", {}}, {"descendente", {}}, {"iguales", {}}, {"zigzag", {}}};
  for (int i = 1; i <= n; ++i) {
    formas[0].second.push_back(i);
    formas[1].second.push_back(-i);
    formas[2].second.push_back(7);
    formas[3].second.push_back(i % 2 == 1 ? i : INT_MAX - i);
  }
  formas.push_back({"extremos", {INT_MAX, INT_MAX, INT_MAX, INT_MIN, INT_MIN, INT_MIN}});
  for (const auto& [nombre, valores] : formas) {
    std::string entrada;
    for (const int v : valores) entrada += std::to_string(v) + " ";
    // In pieces, so that groups of every size go in.
    EntradaATrozos trozos(entrada + "0\n", 997);
    ConsolaDePrueba enGrupo;
    Consola consola(trozos, enGrupo.out, enGrupo.err);
    carboles arbol(consola);
    arbol.leer_valor();
    EXPECT_LE(arbol.pasos(), 3 * valores.size()) << nombre;
    ConsolaDePrueba unoAUno;
    carboles sinGrupo(unoAUno.consola);
    for (const int v : valores) sinGrupo.incluir(v);
    EXPECT_LE(sinGrupo.pasos(), 3 * valores.size()) << nombre;
  }
}

// The values that an entry holds go into its nodes in listing order: a walk in order meets those
// nodes in the order they were made, so that the listings and the teardown walk memory forward.
TEST(Carboles, LosNodosDeUnGrupoQuedanEnOrdenDeListado) {
  // 1000 makes the root and 2000 hangs right below it at once; from -5 on every value is held.
  std::mt19937 azar(3);
  std::string entrada = "1000 2000 -5 ";
  for (int i = 0; i < 3000; ++i) {
    const int v = static_cast<int>(azar() % 2 == 0 ? azar() % 1000 : azar() % 2000000) - 1000000;
    entrada += std::to_string(v == 0 ? 1 : v) + " ";
  }
  ConsolaDePrueba prueba(entrada + "0");
  carboles arbol(prueba.consola);
  std::vector<const void*> hechos(4000);
  anotarAsignaciones(hechos.data(), hechos.size());
  arbol.leer_valor();
  hechos.resize(asignacionesAnotadas());
  anotarAsignaciones(nullptr, 0);
  std::map<const void*, std::size_t> hecho;
  for (std::size_t i = 0; i < hechos.size(); ++i) hecho[hechos[i]] = i;
  std::vector<std::size_t> enOrden;
  recorrido::enOrden<carboles::rasgos>(arbol.raiz(),
                                       [&](const carboles::nodo& n, std::size_t, recorrido::Lado) {
                                         if (n.info != 1000 && n.info != 2000)
                                           enOrden.push_back(hecho.at(&n));
                                       });
  ASSERT_EQ(enOrden.size(), 3001u);
  EXPECT_TRUE(std::is_sorted(enOrden.begin(), enOrden.end()));
}

// Up to n values from -hasta to hasta - 1 but 0, from a seed, and the input that enters them.
std::pair<std::vector<int>, std::string> alAzar(unsigned semilla, int n, int hasta) {
  std::mt19937 azar(semilla);
  std::vector<int> valores;
  std::string entrada;
  for (int i = 0; i < n; ++i) {
    const int v = static_cast<int>(azar() % static_cast<unsigned>(2 * hasta)) - hasta;
    if (v == 0) continue;
    valores.push_back(v);
    entrada += std::to_string(v) + " ";
  }
  return {valores, entrada};
}

// Memory that runs out in a large group, at any point of it: it runs out at the value where the
// nodes alone would exhaust it, whatever room sorting took, and the values read before are in
// the tree.
TEST(Carboles, MemoriaAgotadaEnUnGrupoGrandeFallaEnElMismoValor) {
  const auto [valores, entrada] = alAzar(11, 3000, 2000);
  for (const std::size_t caben : {1u, 2u, 63u, 64u, 65u, 100u, 129u, 700u, 1000u, 2500u}) {
    ConsolaDePrueba prueba(entrada + "0");
    const std::size_t antes = asignacionesVivas();
    {
      carboles arbol(prueba.consola);
      limitarMemoria(memoriaViva() + (caben + 1) * sizeof(carboles::nodo) - 1);
      EXPECT_THROW(arbol.leer_valor(), std::bad_alloc) << caben;
      limitarMemoria(SIZE_MAX);
      EXPECT_EQ(arbol.nodos(), caben) << caben;
      const std::vector<int> leidos(valores.begin(), valores.begin() + static_cast<long>(caben));
      EXPECT_TRUE(ArbolDeReferencia(leidos).igual(arbol.raiz())) << caben;
    }
    EXPECT_EQ(asignacionesVivas(), antes) << caben;
  }
}

// Memory running out inside a group: the values read before the failed one are in the tree.
TEST(Carboles, MemoriaAgotadaEnMedioDeUnGrupoConservaLoAnterior) {
  const std::pair<const char*, std::vector<int>> casos[] = {
      {"50 30 70 20 40 60 80 0", {50, 30, 20, 40, 70}},
      {"50 60 70 80 90 100 110 0", {50, 60, 70, 80, 90}},  // sorted: from the node inserted last
  };
  for (const auto& [entrada, preorden] : casos) {
    ConsolaDePrueba prueba(entrada);
    const std::size_t antes = asignacionesVivas();
    {
      carboles arbol(prueba.consola);
      fallarAsignacionesTras(5);
      EXPECT_THROW(arbol.leer_valor(), std::bad_alloc);
      fallarAsignacionesTras(-1);
      std::string esperado =
          "Digite el valor a incluir (0 = Terminar): " + std::string(kPrimerNodo) + "50\n";
      for (int i = 0; i < 5; ++i) esperado += "Digite el valor a incluir (0 = Terminar): ";
      arbol.recorrerPre();
      EXPECT_EQ(prueba.salida(), esperado + lineas("RECORRIDO EN PREORDEN", preorden));
    }
    EXPECT_EQ(asignacionesVivas(), antes);
  }
}

}  // namespace

namespace {

// With nodes from blocks, as the program has them: memory that runs out in the middle of a large
// group keeps every value read before the failed one in the tree, and fails near where nodes
// alone would; a tree that holds every node gives its blocks back whole.
TEST(Carboles, ConNodosEnBloquesLaMemoriaAgotadaConservaLoLeido) {
  const auto [valores, entrada] = alAzar(12, 60000, 1000000);
  NodosEnBloques enBloques;
  for (const std::size_t bytes : {std::size_t{5000}, std::size_t{200000}, std::size_t{2} << 20}) {
    ConsolaDePrueba prueba(entrada + "0");
    const std::size_t antes = asignacionesVivas();
    {
      carboles arbol(prueba.consola);
      const bool agotada = bytes < valores.size() * sizeof(carboles::nodo);
      limitarMemoria(memoriaViva() + bytes);
      if (agotada) {
        EXPECT_THROW(arbol.leer_valor(), std::bad_alloc) << bytes;
      } else {
        arbol.leer_valor();
      }
      limitarMemoria(SIZE_MAX);
      if (agotada) {
        EXPECT_GE(arbol.nodos() * sizeof(carboles::nodo), bytes * 3 / 4) << bytes;
      }
      const std::vector<int> leidos(valores.begin(),
                                    valores.begin() + static_cast<long>(arbol.nodos()));
      EXPECT_TRUE(ArbolDeReferencia(leidos).igual(arbol.raiz())) << bytes;
    }
    EXPECT_EQ(asignacionesVivas(), antes) << bytes;
    EXPECT_EQ(almacen::cuenta().nodos, 0u) << bytes;
  }
}

}  // namespace
