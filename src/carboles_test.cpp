#include "carboles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "prueba_consola.h"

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
    SCOPED_TRACE(caso.nombre);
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
    EXPECT_EQ(prueba.salida(), esperado);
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
  carboles::nodo raiz{0, nullptr, nullptr};
  raiz.izq = new carboles::nodo{1, nullptr, new carboles::nodo{2, nullptr, nullptr}};
  raiz.der = new carboles::nodo{3, new carboles::nodo{4, nullptr, nullptr}, nullptr};
  arbol.eliminarnodo(&raiz);
  EXPECT_EQ(raiz.izq, nullptr);
  EXPECT_EQ(raiz.der, nullptr);
  EXPECT_EQ(asignacionesVivas(), antes);
}

}  // namespace
