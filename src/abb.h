// The algorithms of a binary search tree of ints, apart from any dialogue: free functions over
// node traits, for the unbalanced tree and for the balanced ones, which add their rebalancing.
//
// A traits type Rasgos gives, besides what the walks of recorrido.h ask for (nodo, izq, der,
// info, enlaceIzq, enlaceDer), nothing more: the balance data is the balanced trees' own. Equal
// values go left; nothing here writes to a console, reads input or allocates, unless it says so.
#ifndef ARBOLES_ABB_H
#define ARBOLES_ABB_H

#include <array>
#include <cstddef>
#include <cstdint>
#include <new>

#include "recorrido.h"

namespace abb {

// The node of the program's trees: a value, the balanced trees' byte of balance data (in what
// is padding on 64-bit platforms: the height of its subtree for AVL, 1 if it is red for
// red-black), and its children.
// Made with new and released with delete, from the tree's own store (almacen.h).
struct nodo {
  int info;
  std::uint8_t equilibrio;
  nodo* izq;
  nodo* der;

  static void* operator new(std::size_t bytes);
  static void* operator new(std::size_t bytes, const std::nothrow_t&) noexcept;
  static void operator delete(void* nodo) noexcept;
};

// Its traits, for the walks of recorrido.h, the algorithms below and equilibrio.h.
struct RasgosNodo {
  using nodo = abb::nodo;
  static const nodo* izq(const nodo& n) { return n.izq; }
  static const nodo* der(const nodo& n) { return n.der; }
  static int info(const nodo& n) { return n.info; }
  static nodo*& enlaceIzq(nodo& n) { return n.izq; }
  static nodo*& enlaceDer(nodo& n) { return n.der; }
  static std::uint8_t equilibrio(const nodo& n) { return n.equilibrio; }
  static std::uint8_t& equilibrio(nodo& n) { return n.equilibrio; }
};

// The values whose way down from the root passes through a node: above bajo (the value of the
// nearest ancestor the way went right of), at most alto (of the nearest it went left of). Wide
// enough for the bounds of the 32-bit range, which have no ancestor.
struct Intervalo {
  std::int64_t bajo = std::int64_t{INT32_MIN} - 1;
  std::int64_t alto = INT32_MAX;
  bool contiene(int valor) const { return bajo < valor && valor <= alto; }
  // Narrowed by a node of value info that the way down passes, to the side it takes.
  void pasar(int info, int valor) { (info < valor ? bajo : alto) = info; }
  // Holds no value: for a place that is gone.
  static constexpr Intervalo vacio() { return {INT32_MAX, std::int64_t{INT32_MIN} - 1}; }
};

// The link that valor's descent takes below n: the right one if n's value is less, else the left
// one, equal values included. O(1).
template <typename Rasgos>
typename Rasgos::nodo*& enlaceHacia(typename Rasgos::nodo& n, int valor) {
  return Rasgos::info(n) < valor ? Rasgos::enlaceDer(n) : Rasgos::enlaceIzq(n);
}

// The child it takes, picked without a branch, which the tree's shape would mispredict at every
// other level. O(1).
template <typename Rasgos>
const typename Rasgos::nodo* hijoHacia(const typename Rasgos::nodo* n, int valor) {
  const typename Rasgos::nodo* const hijos[2] = {Rasgos::izq(*n), Rasgos::der(*n)};
  return hijos[Rasgos::info(*n) < valor];
}
template <typename Rasgos>
typename Rasgos::nodo* hijoHacia(typename Rasgos::nodo* n, int valor) {
  typename Rasgos::nodo* const hijos[2] = {Rasgos::enlaceIzq(*n), Rasgos::enlaceDer(*n)};
  return hijos[Rasgos::info(*n) < valor];
}

// What a search finds of a value.
template <typename Nodo>
struct Busqueda {
  const Nodo* hallado = nullptr;  // the first node met that holds it, the shallowest; or null
  // The last node its way down compared it with before the end: hallado's parent, or where it
  // would hang; null when there was none (hallado is the root, or the tree is empty).
  const Nodo* ultimo = nullptr;
  std::size_t comparaciones = 0;  // how many: hallado's level less one, or the nodes passed
  // The greatest value less than it and the least greater, where there are any.
  bool hayAnterior = false, haySiguiente = false;
  int anterior = 0, siguiente = 0;
};

// Looks valor up from raiz, and its neighbours in order. O(depth) time, no memory.
template <typename Rasgos>
Busqueda<typename Rasgos::nodo> buscar(const typename Rasgos::nodo* raiz, int valor) {
  using Nodo = typename Rasgos::nodo;
  // Down from the root until a node holds it. Every node passed on the right of the way is less
  // than valor, every one on the left greater: the last of each kind are its neighbours so far.
  Busqueda<Nodo> b;
  const Nodo* anterior = nullptr;
  const Nodo* siguiente = nullptr;
  const Nodo* n = raiz;
  for (; n != nullptr && Rasgos::info(*n) != valor; ++b.comparaciones) {
    b.ultimo = n;
    (Rasgos::info(*n) < valor ? anterior : siguiente) = n;
    n = hijoHacia<Rasgos>(n, valor);
  }
  if (n != nullptr) {
    b.hallado = n;
    // Below it, its left subtree holds what is less than valor or equal to it, and its right
    // subtree what is greater (or, after a balanced tree's rotation, equal too): the greatest
    // less on the way down its left side as an insertion would take it, the least greater on
    // the way down its right side that an equal value would take going right.
    for (n = Rasgos::izq(*b.hallado); n != nullptr; n = hijoHacia<Rasgos>(n, valor)) {
      if (Rasgos::info(*n) < valor) anterior = n;
    }
    for (n = Rasgos::der(*b.hallado); n != nullptr;) {
      const bool mayor = valor < Rasgos::info(*n);
      if (mayor) siguiente = n;
      n = mayor ? Rasgos::izq(*n) : Rasgos::der(*n);
    }
  }
  b.hayAnterior = anterior != nullptr;
  b.anterior = b.hayAnterior ? Rasgos::info(*anterior) : 0;
  b.haySiguiente = siguiente != nullptr;
  b.siguiente = b.haySiguiente ? Rasgos::info(*siguiente) : 0;
  return b;
}

// Where a descent from the root ended: the link that leads to the node found (or the absent
// link where the value would hang), the node above it, how many nodes it compared the value
// with, and the interval of the place.
template <typename Nodo>
struct Lugar {
  Nodo** enlace = nullptr;
  Nodo* padre = nullptr;
  std::size_t comparaciones = 0;
  Intervalo intervalo;
};

// Down from the root, *raiz, to the first node that holds valor, calling paso(enlace) with the
// link to each node passed before it. O(depth) time, no memory.
template <typename Rasgos, typename Paso>
Lugar<typename Rasgos::nodo> hallar(typename Rasgos::nodo*& raiz, int valor, Paso&& paso) {
  Lugar<typename Rasgos::nodo> lugar;
  lugar.enlace = &raiz;
  for (auto* n = raiz; n != nullptr && Rasgos::info(*n) != valor; n = *lugar.enlace) {
    paso(*lugar.enlace);
    ++lugar.comparaciones;
    lugar.padre = n;
    lugar.intervalo.pasar(Rasgos::info(*n), valor);
    lugar.enlace = &enlaceHacia<Rasgos>(*n, valor);
  }
  return lugar;
}

// Which node a delete removed, and what stands in its place.
template <typename Nodo>
struct Eliminacion {
  enum class Caso { noEsta, hoja, unHijo, dosHijos };
  Caso caso = Caso::noEsta;
  // Its parent (null at the root); on a miss, where the value would hang. Its level less one.
  const Nodo* ultimo = nullptr;
  std::size_t comparaciones = 0;
  // The node that took its place: its only child, or its predecessor; null for a leaf.
  const Nodo* sucesor = nullptr;
  bool izquierdo = false;  // for unHijo: whether that child was its left one
  // For dosHijos, where the delete told its steps: the nodes of the predecessor's way down from
  // the node's left child, the predecessor included (its left child, then right to the end); 0
  // where not told.
  std::size_t haciaPredecesor = 0;
};

// Takes the node that *enlace leads to out of the tree, not releasing it. A leaf just goes; a node
// with one child gives its place to that child; one with two, to its predecessor, the greatest of
// its left subtree: equal values go left, so the least of the right subtree may have equal
// values above it there, and moving it up would leave an equal value on the right, a tree no
// sequence of insertions makes. The predecessor is the one given, with the link that leads to
// it, if predecesor is not null; else it is walked to, paso(enlace) called with the link to
// each node of that way down, the predecessor's included. Fills in e's case and what took the
// place, which it returns (null for a leaf). O(length of the predecessor's spine), no memory.
template <typename Rasgos, typename Paso>
typename Rasgos::nodo* quitar(typename Rasgos::nodo** enlace, Eliminacion<typename Rasgos::nodo>& e,
                              Paso&& paso, typename Rasgos::nodo* predecesor = nullptr,
                              typename Rasgos::nodo** enlacePredecesor = nullptr) {
  using Nodo = typename Rasgos::nodo;
  Nodo* const quitado = *enlace;
  Nodo* hijo;
  Nodo*& izq = Rasgos::enlaceIzq(*quitado);
  Nodo*& der = Rasgos::enlaceDer(*quitado);
  if (izq == nullptr || der == nullptr) {
    hijo = izq != nullptr ? izq : der;
    e.caso = hijo == nullptr ? Eliminacion<Nodo>::Caso::hoja : Eliminacion<Nodo>::Caso::unHijo;
    e.izquierdo = izq != nullptr;
  } else {
    // The predecessor, at the end of the right spine of the left subtree, leaves its left
    // subtree in its own place and takes both of the node's children.
    Nodo** enlaceDelHijo = &izq;
    hijo = izq;
    if (predecesor != nullptr) {
      enlaceDelHijo = enlacePredecesor;
      hijo = predecesor;
    } else {
      for (paso(*enlaceDelHijo); Rasgos::der(*hijo) != nullptr; paso(*enlaceDelHijo)) {
        enlaceDelHijo = &Rasgos::enlaceDer(*hijo);
        hijo = *enlaceDelHijo;
      }
    }
    *enlaceDelHijo = Rasgos::enlaceIzq(*hijo);
    Rasgos::enlaceIzq(*hijo) = izq;
    Rasgos::enlaceDer(*hijo) = der;
    e.caso = Eliminacion<Nodo>::Caso::dosHijos;
  }
  *enlace = hijo;
  e.sucesor = hijo;
  return hijo;
}

// The height of the tree under raiz, 0 if it is null. O(n) time, O(height) heap memory, no
// recursion.
template <typename Rasgos>
std::size_t altura(const typename Rasgos::nodo* raiz) {
  std::size_t alto = 0;
  recorrido::enOrden<Rasgos>(raiz, [&](const typename Rasgos::nodo&, std::size_t nivel,
                                       recorrido::Lado) { alto = nivel > alto ? nivel : alto; });
  return alto;
}

// The nodes at the far left and far right of a tree that is not empty: the least value and the
// greatest. O(depth).
template <typename Rasgos>
const typename Rasgos::nodo* minimo(const typename Rasgos::nodo* raiz) {
  while (Rasgos::izq(*raiz) != nullptr) raiz = Rasgos::izq(*raiz);
  return raiz;
}
template <typename Rasgos>
const typename Rasgos::nodo* maximo(const typename Rasgos::nodo* raiz) {
  while (Rasgos::der(*raiz) != nullptr) raiz = Rasgos::der(*raiz);
  return raiz;
}

// Releases, by liberar(nodo), every node of the tree under raiz but raiz itself, leaving it
// with no children. O(n) time, O(1) memory, no recursion: several subtrees are released at once,
// a step of each in turn, so that their loads overlap. Each is released by rotating left
// children up until its top has none; the top is then the least of what is left, so it can go,
// and its right subtree is what remains. A lane left empty takes over the right subtree of
// another lane's top.
template <typename Rasgos, typename Liberar>
void liberarBajo(typename Rasgos::nodo& raiz, Liberar&& liberar) {
  using Nodo = typename Rasgos::nodo;
  constexpr std::size_t kCarriles = 8;
  std::array<Nodo*, kCarriles> carril{};
  carril[0] = Rasgos::enlaceIzq(raiz);
  carril[1] = Rasgos::enlaceDer(raiz);
  Rasgos::enlaceIzq(raiz) = Rasgos::enlaceDer(raiz) = nullptr;
  for (bool quedan = true; quedan;) {
    quedan = false;
    for (Nodo*& actual : carril) {
      if (actual == nullptr) {
        for (Nodo* otro : carril) {
          if (otro != nullptr && Rasgos::der(*otro) != nullptr) {
            actual = Rasgos::enlaceDer(*otro);
            Rasgos::enlaceDer(*otro) = nullptr;
            break;
          }
        }
        if (actual == nullptr) continue;
      }
      quedan = true;
      Nodo* const arriba = actual;
      if (Rasgos::izq(*arriba) != nullptr) {
        Nodo* const hijo = Rasgos::enlaceIzq(*arriba);
        Rasgos::enlaceIzq(*arriba) = Rasgos::enlaceDer(*hijo);
        Rasgos::enlaceDer(*hijo) = arriba;
        actual = hijo;
        recorrido::anticipar(Rasgos::izq(*hijo));
      } else {
        actual = Rasgos::enlaceDer(*arriba);
        liberar(arriba);
        recorrido::anticipar(actual);
      }
    }
  }
}

// The least height of a binary tree of that many nodes: floor(log2(nodos)) + 1, 0 for none. O(1).
inline std::size_t alturaMinima(std::size_t nodos) {
  // Level k holds at most 2^(k-1) nodes: a tree of height h has fewer than 2^h.
  std::size_t alto = 0;
  for (; nodos != 0; nodos >>= 1) ++alto;
  return alto;
}

}  // namespace abb

#endif
