// The walks that the listing, the drawing and the Graphviz export share, for any binary tree.
//
// They reach a node's children through node traits, as Boost.Intrusive's algorithms do: a type
// Rasgos with
//   using nodo = ...;                                  the node type
//   static const nodo* izq(const nodo&);              its left child, null if none
//   static const nodo* der(const nodo&);              its right child, null if none
//   static int info(const nodo&);                     its value (descender only)
// so that they know nothing of the tree that owns the nodes.
#ifndef ARBOLES_RECORRIDO_H
#define ARBOLES_RECORRIDO_H

#include <algorithm>
#include <cstddef>
#include <functional>
#include <vector>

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
template <typename Rasgos, typename Visita>
void enOrden(const typename Rasgos::nodo* raiz, Visita&& visita) {
  using Nodo = typename Rasgos::nodo;
  // Descend the left spine, visit the lowest pending node, then do the same from its right child.
  struct Pendiente {
    const Nodo* nodo;
    std::size_t nivel;
    Lado lado;
  };
  std::vector<Pendiente> pila;
  const Nodo* actual = raiz;
  std::size_t nivel = 1;
  Lado lado = Lado::raiz;
  while (actual != nullptr || !pila.empty()) {
    while (actual != nullptr) {
      anticipar(Rasgos::der(*actual));
      pila.push_back({actual, nivel, lado});
      actual = Rasgos::izq(*actual);
      ++nivel;
      lado = Lado::izquierdo;
    }
    const Pendiente p = pila.back();
    pila.pop_back();
    visita(*p.nodo, p.nivel, p.lado);
    actual = Rasgos::der(*p.nodo);
    nivel = p.nivel + 1;
    lado = Lado::derecho;
  }
}

// Calls paso(nodo, derecha) for each node that valor's descent from raiz passes, in order, with
// the side it takes there (equal values go left), until the link it takes is absent or pasos
// nodes are passed. O(min(depth, pasos)) time.
template <typename Rasgos, typename Paso>
void descender(const typename Rasgos::nodo* raiz, int valor, std::size_t pasos, Paso&& paso) {
  for (const typename Rasgos::nodo* n = raiz; n != nullptr && pasos != 0; --pasos) {
    const bool derecha = Rasgos::info(*n) < valor;
    paso(*n, derecha);
    n = derecha ? Rasgos::der(*n) : Rasgos::izq(*n);
  }
}

// The nodes a tree had at one moment, to tell the nodes inserted since: a value entry's new
// nodes, for the views to mark. O(n log n) time and O(n) memory to take, O(log n) a question.
// Or one node alone to be told as new: what a search found or what a delete moved.
template <typename Rasgos>
class Instantanea {
 public:
  using Nodo = typename Rasgos::nodo;

  explicit Instantanea(const Nodo* raiz) {
    enOrden<Rasgos>(raiz, [this](const Nodo& n, std::size_t, Lado) { nodos_.push_back(&n); });
    std::sort(nodos_.begin(), nodos_.end(), std::less<const Nodo*>());
  }
  // Tells only nodo as new; none if it is null. O(1).
  static Instantanea soloNuevo(const Nodo* nodo) {
    Instantanea instantanea(nullptr);
    instantanea.soloUno_ = true;
    instantanea.nuevo_ = nodo;
    return instantanea;
  }
  bool esNuevo(const Nodo& n) const {
    if (soloUno_) return &n == nuevo_;
    return !std::binary_search(nodos_.begin(), nodos_.end(), &n, std::less<const Nodo*>());
  }

 private:
  std::vector<const Nodo*> nodos_;
  bool soloUno_ = false;
  const Nodo* nuevo_ = nullptr;
};

}  // namespace recorrido

#endif
