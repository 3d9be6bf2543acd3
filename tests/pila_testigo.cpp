// Shows that a stack is small enough for the deep-chain test: releases a chain of the given depth
// the way a recursive post-order teardown would, one call per level, and says "sobrevivio" only
// if that fits. The test expects it to run out of stack where the program does not.
#include <cstdio>
#include <cstdlib>

#include "carboles.h"

namespace {

#if defined(__GNUC__)
__attribute__((noinline))
#endif
void liberar(carboles::nodo* n) {
  if (n == nullptr) return;
  liberar(n->izq);
  liberar(n->der);
  delete n;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  const long profundidad = std::atol(argv[1]);
  carboles::nodo* raiz = nullptr;
  for (long i = 0; i < profundidad; ++i)
    raiz = new carboles::nodo{static_cast<int>(i), 0, nullptr, raiz};
  liberar(raiz);
  std::puts("sobrevivio");
  return 0;
}
