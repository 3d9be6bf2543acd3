// Times the least that a balanced tree's insertions of random values must take: each insertion
// descends from the root to its place before anything else. The tree of the first half of N
// random values is built by the program's own insertion (AVL or red-black); then the way down of
// each value of the second half to its place in that tree is timed, with nothing read, written
// or changed. The second half's insertions descend into a tree at least that large, so the time
// is below what they take, and below what the whole session takes. Prints the median seconds of
// those N/2 descents and their mean depth.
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
  const auto mitad = v.begin() + n / 2;

  abb::nodo* raiz = nullptr;
  std::for_each(v.begin(), mitad, [&](int x) { incluir(arbol == "avl", raiz, x); });

  std::vector<double> tiempos;
  unsigned long long niveles = 0;
  for (int i = 0; i < veces; ++i) {
    niveles = 0;
    const auto inicio = std::chrono::steady_clock::now();
    for (auto x = mitad; x != v.end(); ++x) {
      for (abb::nodo* m = raiz; m != nullptr; m = abb::enlaceHacia<Rasgos>(*m, *x)) ++niveles;
    }
    tiempos.push_back(
        std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count());
  }
  std::sort(tiempos.begin(), tiempos.end());
  // The depths are printed so that the descents are not optimized away.
  std::printf("%.4f %.2f\n", tiempos[tiempos.size() / 2],
              static_cast<double>(niveles) / static_cast<double>(v.end() - mitad));
  if (raiz != nullptr) {
    abb::liberarBajo<Rasgos>(*raiz, [](abb::nodo* suelto) { delete suelto; });
    delete raiz;
  }
  return 0;
}
