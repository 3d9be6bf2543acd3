// The balanced trees' algorithms: AVL and red-black insertion and delete, over node traits, on
// top of the search, the descent and the three-case delete of abb.h.
//
// Besides abb.h's traits, Rasgos gives
//   static std::uint8_t& equilibrio(nodo&);   one byte of the node for the balance data
// which AVL uses as the height of the node's subtree (1 for a leaf) and red-black as its colour
// (1 red, 0 black). Neither keeps parent links: the way down is kept on a fixed stack, as deep
// as a balanced tree of 2^64 nodes can be. Equal values go left, as in the unbalanced tree; a
// rotation keeps the in-order sequence, so that a value's equal ones may end up on either side
// of it, and a search still finds the shallowest.
#ifndef ARBOLES_EQUILIBRIO_H
#define ARBOLES_EQUILIBRIO_H

#include <array>
#include <cstddef>
#include <cstdint>

#include "abb.h"

// How a tree keeps its shape: not at all (the tree of the menu), or balanced by rotations.
enum class Equilibrio : unsigned char { ninguno, avl, rojinegro };

namespace equilibrio {

// A step of rebalancing, told before it is done: a rotation at a node (its top before it), or a
// change of colours at a node.
enum class Tipo : unsigned char {
  simpleIzquierda,        // the node's right child goes up
  simpleDerecha,          // its left child goes up
  dobleIzquierdaDerecha,  // its left child's right child goes up, by two rotations
  dobleDerechaIzquierda,  // its right child's left child goes up
  recoloreo,              // red-black: the node and those around it change colour
};
template <typename Nodo>
struct Cambio {
  Tipo tipo;
  const Nodo* en;
};

// The way down from the root: the link to each node passed, the root's first.
template <typename Nodo>
class Pila {
 public:
  // A balanced tree of fewer than 2^64 nodes is at most 128 levels deep (red-black: twice the
  // black height), and a delete's way down goes one level further at most.
  static constexpr std::size_t kHondo = 130;
  void poner(Nodo** enlace) { enlaces_[cuantos_++] = enlace; }
  Nodo**& operator[](std::size_t i) { return enlaces_[i]; }
  std::size_t size() const { return cuantos_; }
  void cortar(std::size_t cuantos) { cuantos_ = cuantos; }

 private:
  std::array<Nodo**, kHondo> enlaces_;
  std::size_t cuantos_ = 0;
};

// Rotations at the node a link leads to, which the link then leads to its new top. O(1).
template <typename Rasgos>
void rotarIzquierda(typename Rasgos::nodo*& enlace) {
  auto* const x = enlace;
  auto* const y = Rasgos::enlaceDer(*x);
  Rasgos::enlaceDer(*x) = Rasgos::enlaceIzq(*y);
  Rasgos::enlaceIzq(*y) = x;
  enlace = y;
}
template <typename Rasgos>
void rotarDerecha(typename Rasgos::nodo*& enlace) {
  auto* const x = enlace;
  auto* const y = Rasgos::enlaceIzq(*x);
  Rasgos::enlaceIzq(*x) = Rasgos::enlaceDer(*y);
  Rasgos::enlaceDer(*y) = x;
  enlace = y;
}

// A rotation at the node a link leads to, its right child going up (izquierda) or its left one;
// doble first rotates that child the other way, so that its inner grandchild goes up. The link
// then leads to the new top. O(1).
template <typename Rasgos>
void girar(typename Rasgos::nodo*& enlace, bool izquierda, bool doble) {
  if (izquierda) {
    if (doble) rotarDerecha<Rasgos>(Rasgos::enlaceDer(*enlace));
    rotarIzquierda<Rasgos>(enlace);
  } else {
    if (doble) rotarIzquierda<Rasgos>(Rasgos::enlaceIzq(*enlace));
    rotarDerecha<Rasgos>(enlace);
  }
}
// How the change of that rotation is named.
constexpr Tipo tipoDeGiro(bool izquierda, bool doble) {
  return izquierda ? (doble ? Tipo::dobleDerechaIzquierda : Tipo::simpleIzquierda)
                   : (doble ? Tipo::dobleIzquierdaDerecha : Tipo::simpleDerecha);
}

// The way down to valor's place as an insertion takes it, onto pila, the link where it falls last;
// its level is pila's size. O(depth).
template <typename Rasgos>
void bajarAlHueco(typename Rasgos::nodo*& raiz, int valor, Pila<typename Rasgos::nodo>& pila) {
  pila.poner(&raiz);
  for (auto* n = raiz; n != nullptr; n = *pila[pila.size() - 1]) {
    pila.poner(&abb::enlaceHacia<Rasgos>(*n, valor));
  }
}

// The way down to the first node that holds valor, onto pila, the link to that node last (null
// if none does). O(depth).
template <typename Rasgos>
abb::Lugar<typename Rasgos::nodo> bajarA(typename Rasgos::nodo*& raiz, int valor,
                                         Pila<typename Rasgos::nodo>& pila) {
  auto lugar = abb::hallar<Rasgos>(raiz, valor, [&](typename Rasgos::nodo*& e) { pila.poner(&e); });
  pila.poner(lugar.enlace);
  return lugar;
}

// Takes the node that the last link of pila leads to out of the tree, by the three cases of
// abb::quitar, its balance data passed to whatever takes its place; pila goes on to the link of
// the place left empty. Returns the balance data that place had (its node's, or for two
// children the predecessor's). O(the predecessor's spine).
template <typename Rasgos>
std::uint8_t quitarDePila(Pila<typename Rasgos::nodo>& pila,
                          abb::Eliminacion<typename Rasgos::nodo>& e) {
  using Nodo = typename Rasgos::nodo;
  const std::size_t d = pila.size() - 1;
  Nodo* const quitado = *pila[d];
  const std::uint8_t suyo = Rasgos::equilibrio(*quitado);
  abb::quitar<Rasgos>(pila[d], e, [&](Nodo*& enlace) { pila.poner(&enlace); });
  if (e.caso != abb::Eliminacion<Nodo>::Caso::dosHijos) return suyo;
  // The predecessor is where the node was: the link to its left child was the node's.
  Nodo* const predecesor = *pila[d];
  const std::uint8_t delPredecesor = Rasgos::equilibrio(*predecesor);
  Rasgos::equilibrio(*predecesor) = suyo;
  pila[d + 1] = &Rasgos::enlaceIzq(*predecesor);
  return delPredecesor;
}

namespace avl {

template <typename Rasgos>
int alturaDe(const typename Rasgos::nodo* n) {
  return n == nullptr ? 0 : Rasgos::equilibrio(*n);
}
// The height of its right subtree less that of its left one: -1 to 1 in a balanced tree.
template <typename Rasgos>
int factor(const typename Rasgos::nodo& n) {
  return alturaDe<Rasgos>(Rasgos::der(n)) - alturaDe<Rasgos>(Rasgos::izq(n));
}
template <typename Rasgos>
void medir(typename Rasgos::nodo& n) {
  const int izq = alturaDe<Rasgos>(Rasgos::izq(n)), der = alturaDe<Rasgos>(Rasgos::der(n));
  Rasgos::equilibrio(n) = static_cast<std::uint8_t>(1 + (izq > der ? izq : der));
}
// Tells cambio of a change at the node of pila's i-th link with the heights above it put right
// for that moment (whoever draws the tree then sees them as they are) and put back after: the
// walk up puts them right for good. O(i).
template <typename Rasgos, typename AlCambiar>
void alCambiar(Pila<typename Rasgos::nodo>& pila, std::size_t i, AlCambiar&& cambio,
               const Cambio<typename Rasgos::nodo>& hecho) {
  std::array<std::uint8_t, Pila<typename Rasgos::nodo>::kHondo> alturas;
  for (std::size_t j = i; j-- > 0;) {
    alturas[j] = Rasgos::equilibrio(**pila[j]);
    medir<Rasgos>(**pila[j]);
  }
  cambio(hecho);
  for (std::size_t j = 0; j < i; ++j) Rasgos::equilibrio(**pila[j]) = alturas[j];
}

// Walks pila's links back up from the index desde, each node's height put right and the node
// rotated where its factor reaches 2 or -2, until a subtree's height is what it was. O(depth).
template <typename Rasgos, typename AlCambiar>
void reequilibrar(Pila<typename Rasgos::nodo>& pila, std::size_t desde, AlCambiar&& cambio) {
  using Nodo = typename Rasgos::nodo;
  for (std::size_t i = desde + 1; i-- > 0;) {
    Nodo*& enlace = *pila[i];
    Nodo* const n = enlace;
    const int antes = alturaDe<Rasgos>(n);
    medir<Rasgos>(*n);
    const int f = factor<Rasgos>(*n);
    if (f == 2 || f == -2) {
      // The heavy side's child goes up; if it leans the other way, its inner child does.
      const bool izquierda = f == 2;
      const int g = factor<Rasgos>(*(izquierda ? Rasgos::der(*n) : Rasgos::izq(*n)));
      const bool doble = izquierda ? g < 0 : g > 0;
      alCambiar<Rasgos>(pila, i, cambio, Cambio<Nodo>{tipoDeGiro(izquierda, doble), n});
      girar<Rasgos>(enlace, izquierda, doble);
      // The nodes that moved: the new top's children, then the top.
      for (Nodo* hijo : {Rasgos::enlaceIzq(*enlace), Rasgos::enlaceDer(*enlace)}) {
        if (hijo != nullptr) medir<Rasgos>(*hijo);
      }
      medir<Rasgos>(*enlace);
    }
    if (alturaDe<Rasgos>(enlace) == antes) return;
  }
}

// Hangs nuevo (whose links are null) where an insertion falls, calls colgado(padre, nivel) (padre
// null for the root, nivel 1 there) while the tree is as the descent found it, then rebalances,
// calling cambio(Cambio) before each rotation: at most one, single or double. O(log n) time, no
// memory.
template <typename Rasgos, typename AlColgar, typename AlCambiar>
void incluir(typename Rasgos::nodo*& raiz, typename Rasgos::nodo* nuevo, AlColgar&& colgado,
             AlCambiar&& cambio) {
  Pila<typename Rasgos::nodo> pila;
  bajarAlHueco<Rasgos>(raiz, Rasgos::info(*nuevo), pila);
  const std::size_t d = pila.size() - 1;
  *pila[d] = nuevo;
  Rasgos::equilibrio(*nuevo) = 1;
  colgado(d == 0 ? nullptr : *pila[d - 1], d + 1);
  if (d > 0) reequilibrar<Rasgos>(pila, d - 1, cambio);
}

// Removes the first node met that holds valor, the shallowest, by the three cases (two children:
// the predecessor takes its place), calls antes(nodo) with it while the tree is still whole,
// quitado(e) once it is out while the nodes above it are as the descent found them, then
// rebalances up to the root, calling cambio(Cambio) before each rotation. Returns the node taken
// out, for the caller to release, or null. O(log n) time, no memory.
template <typename Rasgos, typename AntesDeQuitar, typename AlQuitar, typename AlCambiar>
typename Rasgos::nodo* eliminar(typename Rasgos::nodo*& raiz, int valor,
                                abb::Eliminacion<typename Rasgos::nodo>& e, AntesDeQuitar&& antes,
                                AlQuitar&& quitado, AlCambiar&& cambio) {
  using Nodo = typename Rasgos::nodo;
  Pila<Nodo> pila;
  const abb::Lugar<Nodo> lugar = bajarA<Rasgos>(raiz, valor, pila);
  e.ultimo = lugar.padre;
  e.comparaciones = lugar.comparaciones;
  Nodo* const fuera = *lugar.enlace;
  if (fuera == nullptr) return nullptr;
  antes(static_cast<const Nodo&>(*fuera));
  quitarDePila<Rasgos>(pila, e);
  quitado(e);
  // From the parent of the place left empty.
  if (pila.size() >= 2) reequilibrar<Rasgos>(pila, pila.size() - 2, cambio);
  return fuera;
}

}  // namespace avl

namespace rojinegro {

template <typename Rasgos>
bool rojo(const typename Rasgos::nodo* n) {
  return n != nullptr && Rasgos::equilibrio(*n) != 0;
}
template <typename Rasgos>
void pintar(typename Rasgos::nodo* n, bool esRojo) {
  Rasgos::equilibrio(*n) = esRojo ? 1 : 0;
}

// The same for red-black: the new node red (black at the root), then while its parent is red,
// either a change of colours two levels up (the uncle red) or one rotation, single or double,
// that ends it. O(log n) time, no memory.
template <typename Rasgos, typename AlColgar, typename AlCambiar>
void incluir(typename Rasgos::nodo*& raiz, typename Rasgos::nodo* nuevo, AlColgar&& colgado,
             AlCambiar&& cambio) {
  using Nodo = typename Rasgos::nodo;
  Pila<Nodo> pila;
  bajarAlHueco<Rasgos>(raiz, Rasgos::info(*nuevo), pila);
  std::size_t i = pila.size() - 1;
  *pila[i] = nuevo;
  pintar<Rasgos>(nuevo, i != 0);
  colgado(i == 0 ? nullptr : *pila[i - 1], i + 1);
  // The root is black: a red parent has a parent.
  while (i >= 2 && rojo<Rasgos>(*pila[i - 1])) {
    Nodo* const x = *pila[i];
    Nodo* const p = *pila[i - 1];
    Nodo*& enlaceAbuelo = *pila[i - 2];
    Nodo* const g = enlaceAbuelo;
    const bool padreIzq = Rasgos::izq(*g) == p;
    Nodo* const tio = padreIzq ? Rasgos::enlaceDer(*g) : Rasgos::enlaceIzq(*g);
    if (rojo<Rasgos>(tio)) {
      cambio(Cambio<Nodo>{Tipo::recoloreo, g});
      pintar<Rasgos>(p, false);
      pintar<Rasgos>(tio, false);
      pintar<Rasgos>(g, i - 2 != 0);
      i -= 2;
      continue;
    }
    // The parent goes up, or x if it is the parent's inner child.
    const bool doble = padreIzq != (Rasgos::izq(*p) == x);
    cambio(Cambio<Nodo>{tipoDeGiro(!padreIzq, doble), g});
    girar<Rasgos>(enlaceAbuelo, !padreIzq, doble);
    pintar<Rasgos>(enlaceAbuelo, false);
    pintar<Rasgos>(g, true);
    return;
  }
}

// The same for deletes: when the place left empty lost a black node, the black missing on its
// side is made up by changes of colour up the tree and at most three rotations. O(log n) time,
// no memory.
template <typename Rasgos, typename AntesDeQuitar, typename AlQuitar, typename AlCambiar>
typename Rasgos::nodo* eliminar(typename Rasgos::nodo*& raiz, int valor,
                                abb::Eliminacion<typename Rasgos::nodo>& e, AntesDeQuitar&& antes,
                                AlQuitar&& quitado, AlCambiar&& cambio) {
  using Nodo = typename Rasgos::nodo;
  Pila<Nodo> pila;
  const abb::Lugar<Nodo> lugar = bajarA<Rasgos>(raiz, valor, pila);
  e.ultimo = lugar.padre;
  e.comparaciones = lugar.comparaciones;
  Nodo* const fuera = *lugar.enlace;
  if (fuera == nullptr) return nullptr;
  antes(static_cast<const Nodo&>(*fuera));
  const bool negroQuitado = quitarDePila<Rasgos>(pila, e) == 0;
  quitado(e);
  if (!negroQuitado) return fuera;
  // x, at the place left empty (perhaps null), carries one black too few on its side.
  std::size_t i = pila.size() - 1;
  while (i > 0 && !rojo<Rasgos>(*pila[i])) {
    Nodo*& enlacePadre = *pila[i - 1];
    Nodo* const p = enlacePadre;
    const bool xIzq = pila[i] == &Rasgos::enlaceIzq(*p);
    Nodo* const s = xIzq ? Rasgos::enlaceDer(*p) : Rasgos::enlaceIzq(*p);
    if (rojo<Rasgos>(s)) {
      // A red sibling goes up: x's new sibling is black, its parent red, one level further down.
      cambio(Cambio<Nodo>{tipoDeGiro(xIzq, false), p});
      pintar<Rasgos>(s, false);
      pintar<Rasgos>(p, true);
      girar<Rasgos>(enlacePadre, xIzq, false);
      pila[i] = xIzq ? &Rasgos::enlaceIzq(*s) : &Rasgos::enlaceDer(*s);
      pila.poner(xIzq ? &Rasgos::enlaceIzq(*p) : &Rasgos::enlaceDer(*p));
      ++i;
      continue;
    }
    Nodo* const cerca = xIzq ? Rasgos::enlaceIzq(*s) : Rasgos::enlaceDer(*s);
    Nodo* const lejos = xIzq ? Rasgos::enlaceDer(*s) : Rasgos::enlaceIzq(*s);
    if (!rojo<Rasgos>(cerca) && !rojo<Rasgos>(lejos)) {
      // The sibling turns red: the parent's subtree lacks a black, one level up.
      cambio(Cambio<Nodo>{Tipo::recoloreo, s});
      pintar<Rasgos>(s, true);
      --i;
      pila.cortar(i + 1);
      continue;
    }
    // A red nephew: one rotation (the far one red) or two (the near one) make it up.
    const bool pRojo = rojo<Rasgos>(p);
    const bool doble = !rojo<Rasgos>(lejos);
    cambio(Cambio<Nodo>{tipoDeGiro(xIzq, doble), p});
    if (!doble) pintar<Rasgos>(lejos, false);
    girar<Rasgos>(enlacePadre, xIzq, doble);
    pintar<Rasgos>(enlacePadre, pRojo);
    pintar<Rasgos>(p, false);
    return fuera;
  }
  // A red node where the black was missing turns black.
  if (Nodo* const x = *pila[i]; rojo<Rasgos>(x)) {
    cambio(Cambio<Nodo>{Tipo::recoloreo, x});
    pintar<Rasgos>(x, false);
  }
  return fuera;
}

}  // namespace rojinegro

}  // namespace equilibrio

#endif
