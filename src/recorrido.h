// The in-order walk that the listing, the drawing and the Graphviz export share.
#ifndef ARBOLES_RECORRIDO_H
#define ARBOLES_RECORRIDO_H

#include <algorithm>
#include <cstddef>
#include <functional>
#include <vector>

#include "carboles.h"

namespace recorrido {

// Asks the cache for a node that a walk will need soon, so that its load overlaps other work.
inline void anticipar(const void* p) {
#if defined(__GNUC__)
  __builtin_prefetch(p);
#else
  static_cast<void>(p);
#endif
}

// Which child of its parent a node is.
enum class Lado : unsigned char { raiz, izquierdo, derecho };

// Calls visita(nodo, nivel, lado) for every node of the tree under raiz (none if it is null), in
// in-order; nivel is 1 at raiz. O(n) time, O(height) heap memory, no recursion.
template <typename Visita>
void enOrden(const carboles::nodo* raiz, Visita&& visita) {
  // Descend the left spine, visit the lowest pending node, then do the same from its right child.
  struct Pendiente {
    const carboles::nodo* nodo;
    std::size_t nivel;
    Lado lado;
  };
  std::vector<Pendiente> pila;
  const carboles::nodo* actual = raiz;
  std::size_t nivel = 1;
  Lado lado = Lado::raiz;
  while (actual != nullptr || !pila.empty()) {
    while (actual != nullptr) {
      anticipar(actual->der);
      pila.push_back({actual, nivel, lado});
      actual = actual->izq;
      ++nivel;
      lado = Lado::izquierdo;
    }
    const Pendiente p = pila.back();
    pila.pop_back();
    visita(*p.nodo, p.nivel, p.lado);
    actual = p.nodo->der;
    nivel = p.nivel + 1;
    lado = Lado::derecho;
  }
}

// Calls paso(nodo, derecha) for each node that valor's descent from raiz passes, in order, with
// the side it takes there (equal values go left), until the link it takes is absent. O(depth).
template <typename Paso>
void descender(const carboles::nodo* raiz, int valor, Paso&& paso) {
  for (const carboles::nodo* n = raiz; n != nullptr;) {
    const bool derecha = n->info < valor;
    paso(*n, derecha);
    n = derecha ? n->der : n->izq;
  }
}

// The nodes a tree had at one moment, to tell the nodes inserted since: a value entry's new
// nodes, for the views to mark. O(n log n) time and O(n) memory to take, O(log n) a question.
class Instantanea {
 public:
  explicit Instantanea(const carboles::nodo* raiz) {
    enOrden(raiz, [this](const carboles::nodo& n, std::size_t, Lado) { nodos_.push_back(&n); });
    std::sort(nodos_.begin(), nodos_.end(), std::less<const carboles::nodo*>());
  }
  bool esNuevo(const carboles::nodo& n) const {
    return !std::binary_search(nodos_.begin(), nodos_.end(), &n,
                               std::less<const carboles::nodo*>());
  }

 private:
  std::vector<const carboles::nodo*> nodos_;
};

}  // namespace recorrido

#endif
