// The walks that the listing, the drawing and the Graphviz export share, for any binary tree.
//
// They reach a node's children through node traits, as Boost.Intrusive's algorithms do: a type
// Rasgos with
//   using nodo = ...;                                  the node type
//   static const nodo* izq(const nodo&);              its left child, null if none
//   static const nodo* der(const nodo&);              its right child, null if none
//   static int info(const nodo&);                     its value (descender only)
// so that they know nothing of the tree that owns the nodes. The listings' walks (enOrdenAcotado,
// preordenAcotado, posordenAcotado) also change links, and restore them, through
//   static nodo*& enlaceIzq(nodo&);                   the left link itself
//   static nodo*& enlaceDer(nodo&);                   the right link itself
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

// Calls visita(nodo) for every node of the tree under raiz (none if it is null), in pre-order.
// The tree is only read. O(n) time, O(height) heap memory (a right child held per level), no
// recursion.
template <typename Rasgos, typename Visita>
void preorden(const typename Rasgos::nodo* raiz, Visita&& visita) {
  std::vector<const typename Rasgos::nodo*> pila;
  if (raiz != nullptr) pila.push_back(raiz);
  while (!pila.empty()) {
    const typename Rasgos::nodo* n = pila.back();
    pila.pop_back();
    visita(*n);
    if (Rasgos::der(*n) != nullptr) pila.push_back(Rasgos::der(*n));
    if (Rasgos::izq(*n) != nullptr) pila.push_back(Rasgos::izq(*n));
  }
}

// The same in post-order: a node is visited once its right subtree is done, when it has none or
// that child was visited just before. O(n) time, O(height) heap memory, no recursion.
template <typename Rasgos, typename Visita>
void posorden(const typename Rasgos::nodo* raiz, Visita&& visita) {
  using Nodo = typename Rasgos::nodo;
  std::vector<const Nodo*> pila;
  const Nodo* actual = raiz;
  const Nodo* visitado = nullptr;
  while (actual != nullptr || !pila.empty()) {
    if (actual != nullptr) {
      pila.push_back(actual);
      actual = Rasgos::izq(*actual);
      continue;
    }
    const Nodo* cima = pila.back();
    if (Rasgos::der(*cima) != nullptr && Rasgos::der(*cima) != visitado) {
      actual = Rasgos::der(*cima);
      continue;
    }
    visita(*cima);
    visitado = cima;
    pila.pop_back();
  }
}

// The same level by level from raiz, left to right within a level. O(n) time, O(widest level)
// heap memory (a level and the next), no recursion.
template <typename Rasgos, typename Visita>
void porNiveles(const typename Rasgos::nodo* raiz, Visita&& visita) {
  std::vector<const typename Rasgos::nodo*> nivel, siguiente;
  if (raiz != nullptr) nivel.push_back(raiz);
  while (!nivel.empty()) {
    for (const typename Rasgos::nodo* n : nivel) {
      visita(*n);
      if (Rasgos::izq(*n) != nullptr) siguiente.push_back(Rasgos::izq(*n));
      if (Rasgos::der(*n) != nullptr) siguiente.push_back(Rasgos::der(*n));
    }
    nivel.swap(siguiente);
    siguiente.clear();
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

// The listings' walks keep a stack of nodes, as the walks above do, but of at most this many:
// 8 KiB, more than the deepest random tree of 2^32 nodes needs, so that such trees are walked
// at the stack walk's speed. A subtree that would take the stack past it is walked with no
// memory at all, by threading the walk's way back through the tree's null links.
constexpr std::size_t kPilaAcotada = 1024;

namespace detalle {

// The rightmost node of arriba's left subtree, stopping short of a thread back to arriba: arriba's
// in-order predecessor. O(length of that right spine).
template <typename Rasgos>
typename Rasgos::nodo* predecesor(typename Rasgos::nodo* arriba) {
  typename Rasgos::nodo* p = Rasgos::enlaceIzq(*arriba);
  while (Rasgos::enlaceDer(*p) != nullptr && Rasgos::enlaceDer(*p) != arriba) {
    p = Rasgos::enlaceDer(*p);
  }
  return p;
}

// Reverses the right links along the path from desde down to hasta (hasta reached from desde by
// right links only). desde's own right link is left as it was.
template <typename Rasgos>
void invertir(typename Rasgos::nodo* desde, typename Rasgos::nodo* hasta) {
  using Nodo = typename Rasgos::nodo;
  if (desde == hasta) return;
  Nodo* x = desde;
  Nodo* y = Rasgos::enlaceDer(*desde);
  while (x != hasta) {
    Nodo* z = Rasgos::enlaceDer(*y);
    Rasgos::enlaceDer(*y) = x;
    x = y;
    y = z;
  }
}

}  // namespace detalle

// Morris's walks: each calls visita(nodo) for every node of the subtree under raiz (not null) in
// its order, with O(1) memory, whatever the tree's shape. A node with a left subtree gets a thread
// from its predecessor's null right link, followed back up and removed the second time it is met;
// every link is as it was when the walk returns. While it runs the tree is not a tree: visita
// must not look at any node's links. O(n) time, each link followed at most four times.
namespace detalle {

// In-order and pre-order differ only in when a node with a left subtree is visited: on the way
// back up (in-order), or before going down (pre-order).
template <bool kPreorden, typename Rasgos, typename Visita>
void enlazado(typename Rasgos::nodo* raiz, Visita& visita) {
  using Nodo = typename Rasgos::nodo;
  for (Nodo* actual = raiz; actual != nullptr;) {
    if (Rasgos::enlaceIzq(*actual) == nullptr) {
      visita(*actual);
      actual = Rasgos::enlaceDer(*actual);
      continue;
    }
    Nodo* p = predecesor<Rasgos>(actual);
    if (Rasgos::enlaceDer(*p) == nullptr) {
      if (kPreorden) visita(*actual);
      Rasgos::enlaceDer(*p) = actual;  // the way back, then down the left
      actual = Rasgos::enlaceIzq(*actual);
    } else {
      Rasgos::enlaceDer(*p) = nullptr;  // back up: the left subtree is done
      if (!kPreorden) visita(*actual);
      actual = Rasgos::enlaceDer(*actual);
    }
  }
}

}  // namespace detalle

template <typename Rasgos, typename Visita>
void enOrdenEnlazado(typename Rasgos::nodo* raiz, Visita&& visita) {
  detalle::enlazado<false, Rasgos>(raiz, visita);
}

template <typename Rasgos, typename Visita>
void preordenEnlazado(typename Rasgos::nodo* raiz, Visita&& visita) {
  detalle::enlazado<true, Rasgos>(raiz, visita);
}

// Post-order: when the way back from a left subtree is followed, that subtree's right spine is
// what is left to visit of it, bottom up: it is reversed, visited and reversed again. A node
// standing in for the parent of raiz gives raiz's own spine the same treatment.
template <typename Rasgos, typename Visita>
void posordenEnlazado(typename Rasgos::nodo* raiz, Visita&& visita) {
  using Nodo = typename Rasgos::nodo;
  Nodo falso{};
  Rasgos::enlaceIzq(falso) = raiz;
  Rasgos::enlaceDer(falso) = nullptr;
  for (Nodo* actual = &falso; actual != nullptr;) {
    if (Rasgos::enlaceIzq(*actual) == nullptr) {
      actual = Rasgos::enlaceDer(*actual);
      continue;
    }
    Nodo* p = detalle::predecesor<Rasgos>(actual);
    if (Rasgos::enlaceDer(*p) == nullptr) {
      Rasgos::enlaceDer(*p) = actual;
      actual = Rasgos::enlaceIzq(*actual);
      continue;
    }
    Nodo* primero = Rasgos::enlaceIzq(*actual);
    detalle::invertir<Rasgos>(primero, p);
    for (Nodo* n = p;; n = Rasgos::enlaceDer(*n)) {
      visita(*n);
      if (n == primero) break;
    }
    detalle::invertir<Rasgos>(p, primero);
    Rasgos::enlaceDer(*p) = nullptr;
    actual = Rasgos::enlaceDer(*actual);
  }
}

// The listings' walks: each calls visita(nodo) for every node under raiz (none if it is null) in
// its order, with a stack of at most pilaMaxima nodes, past which a subtree is walked by the
// threaded walk above. O(n) time, O(pilaMaxima) memory, no allocation; every link is as it was
// when they return. visita must not look at any node's links.
template <typename Rasgos, typename Visita>
void enOrdenAcotado(typename Rasgos::nodo* raiz, Visita&& visita,
                    std::size_t pilaMaxima = kPilaAcotada) {
  using Nodo = typename Rasgos::nodo;
  Nodo* pila[kPilaAcotada];
  pilaMaxima = std::min(pilaMaxima, kPilaAcotada);
  std::size_t tope = 0;
  Nodo* actual = raiz;
  for (;;) {
    while (actual != nullptr && tope < pilaMaxima) {
      anticipar(Rasgos::enlaceDer(*actual));
      pila[tope++] = actual;
      actual = Rasgos::enlaceIzq(*actual);
    }
    // A left subtree with no room left: its whole in-order comes before the nodes held.
    if (actual != nullptr) enOrdenEnlazado<Rasgos>(actual, visita);
    if (tope == 0) return;
    Nodo* n = pila[--tope];
    visita(*n);
    actual = Rasgos::enlaceDer(*n);
  }
}

template <typename Rasgos, typename Visita>
void preordenAcotado(typename Rasgos::nodo* raiz, Visita&& visita,
                     std::size_t pilaMaxima = kPilaAcotada) {
  using Nodo = typename Rasgos::nodo;
  // Pushing the right child before the left one pops the left subtree first. A slot is always
  // written and kept only for a present child, which spares a branch the tree's shape would
  // mispredict.
  Nodo* pila[kPilaAcotada + 2];
  pilaMaxima = std::min(pilaMaxima, kPilaAcotada);
  if (raiz == nullptr) return;
  pila[0] = raiz;
  std::size_t tope = 1;
  while (tope != 0) {
    Nodo* n = pila[--tope];
    if (tope + 2 > pilaMaxima) {
      // No room for its children: its whole subtree, which comes next, without the stack.
      preordenEnlazado<Rasgos>(n, visita);
      continue;
    }
    visita(*n);
    anticipar(Rasgos::enlaceDer(*n));
    pila[tope] = Rasgos::enlaceDer(*n);
    tope += Rasgos::enlaceDer(*n) != nullptr;
    pila[tope] = Rasgos::enlaceIzq(*n);
    tope += Rasgos::enlaceIzq(*n) != nullptr;
  }
}

template <typename Rasgos, typename Visita>
void posordenAcotado(typename Rasgos::nodo* raiz, Visita&& visita,
                     std::size_t pilaMaxima = kPilaAcotada) {
  using Nodo = typename Rasgos::nodo;
  // A node is visited when its right subtree is done: when it has none, or it was just visited.
  Nodo* pila[kPilaAcotada];
  pilaMaxima = std::min(pilaMaxima, kPilaAcotada);
  std::size_t tope = 0;
  Nodo* actual = raiz;
  const Nodo* visitado = nullptr;
  while (actual != nullptr || tope != 0) {
    if (actual != nullptr) {
      if (tope == pilaMaxima) {
        // No room: its whole subtree now, ending with actual itself.
        posordenEnlazado<Rasgos>(actual, visita);
        visitado = actual;
        actual = nullptr;
        continue;
      }
      anticipar(Rasgos::enlaceDer(*actual));
      pila[tope++] = actual;
      actual = Rasgos::enlaceIzq(*actual);
      continue;
    }
    Nodo* cima = pila[tope - 1];
    if (Rasgos::enlaceDer(*cima) != nullptr && Rasgos::enlaceDer(*cima) != visitado) {
      actual = Rasgos::enlaceDer(*cima);
      continue;
    }
    visita(*cima);
    visitado = cima;
    --tope;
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
