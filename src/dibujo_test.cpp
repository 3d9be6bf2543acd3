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
      {"vacio", {}, "", "0 nodos, altura 0"},
      {"uno", {7}, "7\n", "1 nodo, altura 1"},
      {"equilibrado",
       {50, 30, 70, 20, 40, 60, 80},
       "    /-- 20\n"
       "/-- 30\n"
       "|   \\-- 40\n"
       "50\n"
       "|   /-- 60\n"
       "\\-- 70\n"
       "    \\-- 80\n",
       "7 nodos, altura 3"},
      {"hijo_izquierdo_solo", {5, 3}, "/-- 3\n5\n", "2 nodos, altura 2"},
      {"hijo_derecho_solo", {5, 8}, "5\n\\-- 8\n", "2 nodos, altura 2"},
      {"iguales", {5, 5, 5}, "    /-- 5\n/-- 5\n5\n", "3 nodos, altura 3"},
      {"repetido_bajo_un_menor", {5, 3, 5}, "/-- 3\n|   \\-- 5\n5\n", "3 nodos, altura 3"},
      {"extremos_y_negativos",
       {INT_MIN, INT_MAX, -5},
       "-2147483648\n"
       "|   /-- -5\n"
       "\\-- 2147483647\n",
       "3 nodos, altura 3"},
      {"zigzag",
       {1, 100, 2, 99, 3},
       "1\n"
       "|   /-- 2\n"
       "|   |   |   /-- 3\n"
       "|   |   \\-- 99\n"
       "\\-- 100\n",
       "5 nodos, altura 5"},
      {"cadena_ascendente", ascendentes, cadena(20, true), "20 nodos, altura 20"},
      {"cadena_descendente", descendentes, cadena(20, false), "20 nodos, altura 20"},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.nombre);
    EXPECT_EQ(dibujo(caso.valores), "\nFORMA DEL ARBOL\n" + caso.lineas + caso.resumen + "\n");
  }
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
    SCOPED_TRACE(::testing::PrintToString(valores));
    ASSERT_EQ(dibujado.substr(0, dibujado.rfind('\n', dibujado.size() - 2) + 1),
              "\nFORMA DEL ARBOL\n" + referencia.lineas());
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
