#include "dibujo.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "prueba_consola.h"

namespace {

// The drawing of the tree that the values make, inserted in this order.
std::string dibujo(const std::vector<int>& valores) {
  ConsolaDePrueba arbolYSuDialogo;
  carboles arbol(arbolYSuDialogo.consola);
  for (const int v : valores) arbol.incluir(v);
  ConsolaDePrueba prueba;
  dibujar(arbol.raiz(), prueba.consola);
  return prueba.salida();
}

// A chain of n values going one way: every node on a level of its own.
std::string cadena(int n, bool ascendente) {
  std::string lineas;
  for (int nivel = 1; nivel <= n; ++nivel) {
    std::string linea;
    if (nivel > 1) {
      const int pasos = nivel - 2;
      linea = pasos < 16 ? std::string(4 * static_cast<std::size_t>(pasos), ' ')
                         : std::string(60, ' ') + "(nivel " + std::to_string(nivel) + ") ";
      linea += ascendente ? "\\-- " : "/-- ";
    }
    linea += std::to_string(ascendente ? nivel : n + 1 - nivel) + "\n";
    lineas = ascendente ? lineas + linea : linea + lineas;
  }
  return lineas;
}

TEST(Dibujo, CadaFormaConSusLadosYSusNiveles) {
  struct Caso {
    const char* nombre;
    std::vector<int> valores;
    std::string lineas, resumen;
  };
  std::vector<int> ascendentes, descendentes;
  for (int i = 1; i <= 20; ++i) ascendentes.push_back(i);
  for (int i = 20; i >= 1; --i) descendentes.push_back(i);
  const Caso casos[] = {
      {"uno", {7}, "7\n", "1 nodo, altura 1 (minima posible: 1)"},
      {"equilibrado",
       {50, 30, 70, 20, 40, 60, 80},
       "    /-- 20\n"
       "/-- 30\n"
       "|   \\-- 40\n"
       "50\n"
       "|   /-- 60\n"
       "\\-- 70\n"
       "    \\-- 80\n",
       "7 nodos, altura 3 (minima posible: 3)"},
      {"hijo_izquierdo_solo", {5, 3}, "/-- 3\n5\n", "2 nodos, altura 2 (minima posible: 2)"},
      {"hijo_derecho_solo", {5, 8}, "5\n\\-- 8\n", "2 nodos, altura 2 (minima posible: 2)"},
      {"iguales", {5, 5, 5}, "    /-- 5\n/-- 5\n5\n", "3 nodos, altura 3 (minima posible: 2)"},
      {"repetido_bajo_un_menor",
       {5, 3, 5},
       "/-- 3\n|   \\-- 5\n5\n",
       "3 nodos, altura 3 (minima posible: 2)"},
      {"extremos_y_negativos",
       {INT_MIN, INT_MAX, -5},
       "-2147483648\n"
       "|   /-- -5\n"
       "\\-- 2147483647\n",
       "3 nodos, altura 3 (minima posible: 2)"},
      {"zigzag",
       {1, 100, 2, 99, 3},
       "1\n"
       "|   /-- 2\n"
       "|   |   |   /-- 3\n"
       "|   |   \\-- 99\n"
       "\\-- 100\n",
       "5 nodos, altura 5 (minima posible: 3)"},
      {"cadena_ascendente", ascendentes, cadena(20, true),
       "20 nodos, altura 20 (minima posible: 5)"},
      {"cadena_descendente", descendentes, cadena(20, false),
       "20 nodos, altura 20 (minima posible: 5)"},
  };
  for (const Caso& caso : casos) {
    EXPECT_EQ(dibujo(caso.valores), "\nFORMA DEL ARBOL\n" + caso.lineas + caso.resumen + "\n")
        << caso.nombre;
  }
  // The empty tree, left by deleting its last node, is said in the words of the tree's figures.
  EXPECT_EQ(dibujo({}), "\nEl arbol esta vacio.\n");
}

// What a line's margin must show, from the node's path alone: at the step of each ancestor below
// the root, a bar when the path turns there, since the line from that ancestor to its child
// then passes this node's line.
struct Referencia {
  static constexpr std::size_t kNinguno = SIZE_MAX;
  std::vector<int> info;
  std::vector<std::size_t> izq, der;

  explicit Referencia(const std::vector<int>& valores) {
    for (const int v : valores) {
      const std::size_t nuevo = info.size();
      info.push_back(v);
      izq.push_back(kNinguno);
      der.push_back(kNinguno);
      for (std::size_t n = 0; nuevo > 0;) {
        std::size_t& hijo = info[n] < v ? der[n] : izq[n];
        if (hijo == kNinguno) {
          hijo = nuevo;
          break;
        }
        n = hijo;
      }
    }
  }

  std::string lineas() const {
    std::string texto;
    std::vector<char> camino;  // 'i' or 'd' for each step from the root
    enorden(0, camino, texto);
    return texto;
  }

  // Recursion is fine here: the trees of this test are shallow.
  void enorden(std::size_t n, std::vector<char>& camino, std::string& texto) const {
    if (n == kNinguno) return;
    camino.push_back('i');
    enorden(izq[n], camino, texto);
    camino.pop_back();
    // Past 16 steps the margin keeps its first 15 and names the level instead.
    const std::size_t pasos = camino.empty() ? 0 : camino.size() - 1;
    for (std::size_t i = 0; i < (pasos < 16 ? pasos : 15); ++i) {
      texto += camino[i] != camino[i + 1] ? "|   " : "    ";
    }
    if (pasos >= 16) texto += "(nivel " + std::to_string(camino.size() + 1) + ") ";
    if (!camino.empty()) texto += camino.back() == 'i' ? "/-- " : "\\-- ";
    texto += std::to_string(info[n]) + "\n";
    camino.push_back('d');
    enorden(der[n], camino, texto);
    camino.pop_back();
  }
};

TEST(Dibujo, ElMargenDeCadaLineaSigueElCaminoDesdeLaRaiz) {
  std::mt19937 azar(11);
  for (int prueba = 0; prueba < 200; ++prueba) {
    // Few distinct values, so that equal ones meet and chains grow past the margin.
    std::vector<int> valores(1 + azar() % 60);
    const int distintos = 1 + static_cast<int>(azar() % 40);
    for (int& v : valores) v = static_cast<int>(azar() % static_cast<unsigned>(distintos)) - 10;
    const Referencia referencia(valores);
    const std::string dibujado = dibujo(valores);
    ASSERT_EQ(dibujado.substr(0, dibujado.rfind('\n', dibujado.size() - 2) + 1),
              "\nFORMA DEL ARBOL\n" + referencia.lineas())
        << ::testing::PrintToString(valores);
  }
}

TEST(Dibujo, NingunaLineaPasaDe200BytesPorHondoQueSeaElArbol) {
  std::vector<int> valores;
  for (int i = 0; i < 3000; ++i) valores.push_back(i % 2 == 0 ? INT_MIN + i : INT_MAX - i);
  const std::string dibujado = dibujo(valores);
  std::size_t lineas = 0, inicio = 0;
  for (std::size_t fin; (fin = dibujado.find('\n', inicio)) != std::string::npos;
       inicio = fin + 1) {
    EXPECT_LE(fin - inicio, 200u);
    ++lineas;
  }
  EXPECT_EQ(lineas, 3000u + 3);
  EXPECT_NE(dibujado.find("(nivel 3000) "), std::string::npos);
}

}  // namespace

namespace {

TEST(Dibujo, AlturaMinimaDeCadaNumeroDeNodos) {
  const std::pair<std::size_t, std::size_t> casos[] = {
      {0, 0}, {1, 1}, {2, 2}, {3, 2}, {4, 3}, {7, 3}, {8, 4}, {std::size_t{1} << 31, 32}};
  for (const auto& [nodos, altura] : casos) EXPECT_EQ(alturaMinima(nodos), altura) << nodos;
}

}  // namespace

namespace {

// What the value entry of a tree that shows each value's way down writes for the input.
std::string caminos(const std::string& entrada) {
  ConsolaDePrueba prueba(entrada);
  carboles arbol(prueba.consola);
  CaminoEnConsola camino(prueba.consola);
  arbol.alIncluir(&camino);
  arbol.leer_valor();
  return prueba.salida();
}

TEST(Camino, CadaComparacionYDondeQuedaColgado) {
  const std::string valor = "Digite el valor a incluir (0 = Terminar): ";
  const std::string cadena = [] {
    std::string texto;
    for (int i = 1; i <= 30; ++i) texto += std::to_string(i) + " ";
    return texto;
  }();
  const std::pair<std::string, std::string> casos[] = {
      {"50 0", "Se incluyo un nuevo nodo en el arbol vacio.50\n  50: raiz del arbol, nivel 1\n"},
      {"50 30 0", "  30: 50 izquierda -> hijo izquierdo de 50, nivel 2\n"},
      {"50 30 40 0", "  40: 50 izquierda, 30 derecha -> hijo derecho de 30, nivel 3\n"},
      {"50 30 70 40 35 0",
       "  35: 50 izquierda, 30 derecha, 40 izquierda -> hijo izquierdo de 40, nivel 4\n"},
      {"50 50 0", "  50: 50 izquierda (igual) -> hijo izquierdo de 50, nivel 2\n"},
      {"-2147483648 2147483647 -2147483648 0",
       "  -2147483648: -2147483648 izquierda (igual) -> hijo izquierdo de -2147483648, nivel 2\n"},
      {"1 2 3 4 5 0",
       "  5: 1 derecha, 2 derecha, 3 derecha, 4 derecha -> hijo derecho de 4, "
       "nivel 5\n"},
      {"1 2 3 4 5 6 0",
       "  6: 1 derecha, 2 derecha, ... 2 mas ..., 5 derecha -> hijo derecho de "
       "5, nivel 6\n"},
      {cadena + "0",
       "  30: 1 derecha, 2 derecha, ... 26 mas ..., 29 derecha -> hijo derecho de "
       "29, nivel 30\n"},
  };
  for (const auto& [entrada, linea] : casos) {
    const std::string salida = caminos(entrada);
    // Each on a line of its own, though no echo ended the prompt's line.
    EXPECT_NE(salida.find(linea), std::string::npos) << entrada << "\n" << salida;
    for (std::size_t i = salida.find("  "); i != std::string::npos;
         i = salida.find("\n  ", i + 1)) {
      EXPECT_LE(salida.find('\n', i + 1) - i, 201u);
    }
  }
  EXPECT_NE(caminos("50 30 0").find(valor + "\n  30: "), std::string::npos);
}

// For random values: the last comparison names the new node's parent and its side, and the
// tree is the one the values inserted as groups build.
TEST(Camino, ElUltimoPasoEsElPadreDelNodoNuevo) {
  std::mt19937 azar(9);
  for (int prueba = 0; prueba < 50; ++prueba) {
    std::string entrada;
    std::vector<int> valores;
    for (int i = 0; i < 40; ++i) {
      const int v = static_cast<int>(azar() % 21) - 10;
      if (v == 0) continue;
      valores.push_back(v);
      entrada += std::to_string(v) + " ";
    }
    ConsolaDePrueba conCamino(entrada + "0");
    carboles arbol(conCamino.consola);
    CaminoEnConsola camino(conCamino.consola);
    arbol.alIncluir(&camino);
    arbol.leer_valor();
    ConsolaDePrueba enGrupo(entrada + "0");
    carboles otro(enGrupo.consola);
    otro.leer_valor();
    conCamino.salida();
    enGrupo.salida();
    arbol.recorrerPre();
    arbol.recorrerOrd();
    otro.recorrerPre();
    otro.recorrerOrd();
    const std::string a = conCamino.salida(), b = enGrupo.salida();
    EXPECT_EQ(a.substr(a.find("\nRECORRIDO")), b.substr(b.find("\nRECORRIDO")));
    // Each path line against a walk of the finished tree is not possible (later values change
    // nothing above a leaf): check the parent named exists on the value's side.
    std::size_t linea = 0;
    for (std::size_t i = a.find("\n  "); i != std::string::npos; i = a.find("\n  ", i + 1)) {
      const std::string texto = a.substr(i + 3, a.find('\n', i + 1) - i - 3);
      const std::size_t de = texto.find(" -> hijo ");
      if (de == std::string::npos) continue;
      const int v = std::stoi(texto);
      const bool derecho = texto.compare(de + 9, 7, "derecho") == 0;
      const int padre = std::stoi(texto.substr(texto.find(" de ", de) + 4));
      EXPECT_EQ(derecho, padre < v) << texto;
      ++linea;
    }
    EXPECT_EQ(linea + 1, valores.size());
  }
}

}  // namespace
