// The unbalanced tree's own ways to go fast, apart from its dialogue: insertion from the node
// inserted last (the finger), values read together placed as a group, and the descents of
// searches and deletes done ahead, a batch at a time. A rotation would undo what each relies on
// (the finger's interval, the shape a group is placed into, a way down found ahead), so the
// balanced trees do without them. No console, no I/O.
#ifndef ARBOLES_LOTES_H
#define ARBOLES_LOTES_H

#include <array>
#include <cstddef>
#include <cstdint>

#include "abb.h"

class Consola;

namespace lotes {

using abb::Intervalo;
using Nodo = abb::nodo;

// The node inserted last, and its interval: a value inside it descends from there to the place
// the descent from the root would reach. Null while the tree is empty or after a delete. Its
// level, 0 where a group hung it and it is not known.
struct Dedo {
  Nodo* nodo = nullptr;
  Intervalo intervalo = Intervalo::vacio();
  std::size_t nivel = 0;
};

// Hangs nuevo below desde, a present node on its value's path whose interval is dentro and
// whose level is nivel (0 if not known), where its value falls, and makes it the finger. Returns
// its parent; adds the nodes passed to pasados. O(depth below desde) time.
Nodo* colgar(Nodo* desde, Intervalo dentro, std::size_t nivel, Nodo* nuevo, Dedo& dedo,
             std::size_t& pasados);

// How the values of a held group stand in reading order: then no sort is needed.
enum class Forma { creciente, noCreciente, otra };

// Values held with no memory but their nodes', and how many descents go down the tree together.
constexpr std::size_t kGrupo = 64;

// Hangs the nodes of a list through izq, made for values read in this order, into the tree under
// raiz (not empty, enElArbol nodes) where one insertion after another would, laid out in listing
// order: the values, sorted, go into the nodes in the order the nodes were made; the value read
// last becomes the finger. orden and aparte have room for cuantos keys each. Adds the nodes
// passed to pasados. O(cuantos + enElArbol) time where cuantos is at least a quarter of
// enElArbol, else O(cuantos + the descents to where the values fall); no allocation.
void colocarGrupo(Nodo* raiz, std::size_t enElArbol, Nodo* primero, std::size_t cuantos,
                  Forma forma, std::uint64_t* orden, std::uint64_t* aparte, Dedo& dedo,
                  std::size_t& pasados);

// A value's descent, done ahead with those of the values read after it.
struct Adelanto {
  int valor;
  Nodo* hallado;  // the first node that holds it, or null
  Nodo* ultimo;   // the node above hallado, or the last one passed
  std::size_t comparaciones;
  Intervalo intervalo;  // hallado's: the values whose descent passes through it
  // For a search, the nodes that hold the greatest value less than it and the least greater, or
  // null. For a delete of a node with two children, its predecessor and the link to it.
  const Nodo* anterior;
  const Nodo* siguiente;
  Nodo* predecesor;
  Nodo** enlacePredecesor;
  // Left unfinished: a delete read before it removes the node it reached.
  bool cortado;
};

// The descents of the values that searches and deletes read one after another, done ahead,
// kGrupo at a time, all going down together a level each in turn: a tree larger than the cache
// is waited for many nodes at a time, rather than one after another. The values are those that
// the input already holds (Consola::asomar). A delete changes no way down that does not pass
// through the node it removes: a descent done ahead serves while its value lies outside the
// interval of every node removed since. Nor does a descent go on through a node that a delete
// read before it will remove: an entry of deletes passes at most about twice the nodes that
// deleting each value from the root would (n equal values: O(n), not O(n^2)).
class Adelantos {
 public:
  // With vecinos, the descents also find each value's neighbours in order, for a search. The
  // values come from entrada, which must outlive it; the nodes the descents pass are added to
  // pasados (deletes only).
  Adelantos(bool vecinos, const Consola& entrada, std::size_t& pasados)
      : vecinos_(vecinos), entrada_(entrada), pasados_(pasados) {}

  // The descent of valor, just read, in the tree under raiz: done ahead and still good, or null.
  // When those done ahead are used up, or the input did not give what was expected, it does the
  // next ones, valor's and those of the values the input holds after it (Consola::asomar). O(1)
  // a value, and the descents' nodes.
  const Adelanto* para(int valor, Nodo* raiz);
  // A node whose interval was this one has been removed.
  void quitado(const Intervalo& intervalo) {
    if (quitados_ < kAdelantos) {
      quitados_en_[quitados_++] = intervalo;
    } else {
      siguiente_ = cuantos_;  // too many to check: the rest are done again
    }
  }

 private:
  static constexpr std::size_t kAdelantos = 32;

  // The descents of the cuantos values, from raiz.
  void descender(Nodo* raiz, const int* valores, std::size_t cuantos);
  // The least greater than each value found, past the node found.
  void siguientes(std::array<Nodo*, kAdelantos>& cursor,
                  std::array<std::size_t, kAdelantos>& activos);
  // Of deletes: the i-th removes the node it found, n, whose parent a later one may find with
  // one child; and the later descents through n stop.
  void sinEspinaHacia(std::size_t i, const Nodo* n);
  void cortarTras(std::size_t i);

  const bool vecinos_;
  const Consola& entrada_;
  std::size_t& pasados_;
  std::array<Adelanto, kAdelantos> hechos_;
  std::size_t cuantos_ = 0, siguiente_ = 0;
  // The intervals of the nodes removed since the descents were done.
  std::array<Intervalo, kAdelantos> quitados_en_;
  std::size_t quitados_ = 0;
};

}  // namespace lotes

#endif
