// Times the least that a balanced tree's insertions of N random values must take: each insertion
// descends from the root to its place before anything else. The values go in by the program's
// own insertion (AVL or red-black) in their order; whenever the tree has m nodes (m = 1, 2, 4,
// ...), the next m values' ways down to their places in it are timed first, with nothing read,
// written or changed, and then those values are inserted. Each of them is inserted into a tree
// at least that large, so the sum of the timed descents is below what the insertions' own
// descents take, and below what the whole session takes. Prints the median, over RUNS builds,
// of that sum in seconds, and the mean depth of the descents.
//
// Usage: bench_descenso avl|rojinegro N RUNS
#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "abb.h"
#include "equilibrio.h"

namespace {

using Rasgos = abb::RasgosNodo;

void incluir(bool avl, abb::nodo*& raiz, int valor) {
  auto* const nuevo = new abb::nodo{valor, 0, nullptr, nullptr};
  const auto colgado = [](abb::nodo*, std::size_t) {};
  const auto cambio = [](const equilibrio::Cambio<abb::nodo>&) {};
  if (avl) {
    equilibrio::avl::incluir<Rasgos>(raiz, nuevo, colgado, cambio);
  } else {
    equilibrio::rojinegro::incluir<Rasgos>(raiz, nuevo, colgado, cambio);
  }
}

}  // namespace

int main(int argc, char** argv) {
  const std::string arbol = argc == 4 ? argv[1] : "";
  if (arbol != "avl" && arbol != "rojinegro") {
    std::fprintf(stderr, "usage: %s avl|rojinegro N RUNS\n", argv[0]);
    return 2;
  }
  const long n = std::atol(argv[2]);
  const int veces = std::atoi(argv[3]);

  std::mt19937 azar(2);
  std::uniform_int_distribution<int> valores(INT_MIN, INT_MAX);
  std::vector<int> v(static_cast<std::size_t>(n));
  for (int& x : v) x = valores(azar);
  std::vector<double> tiempos;
  double niveles = 0;
  for (int i = 0; i < veces; ++i) {
    abb::nodo* raiz = nullptr;
    double segundos = 0;
    unsigned long long pasados = 0;
    for (std::size_t m = 0; m < v.size(); m = m == 0 ? 1 : 2 * m) {
      const auto desde = v.begin() + static_cast<long>(m);
      const auto hasta = v.begin() + static_cast<long>(std::min(v.size(), m == 0 ? 1 : 2 * m));
      const auto inicio = std::chrono::steady_clock::now();
      for (auto x = desde; x != hasta; ++x) {
        for (abb::nodo* bajo = raiz; bajo != nullptr; bajo = abb::enlaceHacia<Rasgos>(*bajo, *x)) {
          ++pasados;
        }
      }
      segundos += std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count();
      std::for_each(desde, hasta, [&](int x) { incluir(arbol == "avl", raiz, x); });
    }
    tiempos.push_back(segundos);
    // The depths are printed so that the descents are not optimized away.
    niveles = static_cast<double>(pasados) / static_cast<double>(v.size());
    if (raiz != nullptr) {
      abb::liberarBajo<Rasgos>(*raiz, [](abb::nodo* suelto) { delete suelto; });
      delete raiz;
    }
  }
  std::sort(tiempos.begin(), tiempos.end());
  std::printf("%.4f %.2f\n", tiempos[tiempos.size() / 2], niveles);
  return 0;
}
