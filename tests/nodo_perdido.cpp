// Takes a few thousand nodes as the program does, gives back all but one and ends: a leak
// checker run over it must report that node.
#include <cstdio>
#include <vector>

#include "abb.h"

int main() {
  std::vector<abb::nodo*> nodos;
  for (int i = 0; i < 5000; ++i) nodos.push_back(new abb::nodo{i, 0, nullptr, nullptr});
  for (std::size_t i = 0; i < nodos.size(); ++i) {
    if (i != 2500) delete nodos[i];
  }
  nodos.clear();
  nodos.shrink_to_fit();
  std::puts("un nodo sin liberar");
  return 0;
}
