// The tree in Graphviz's dot language, and the file that keeps it up to date.
#ifndef ARBOLES_GRAFO_H
#define ARBOLES_GRAFO_H

#include <cstddef>
#include <streambuf>
#include <string>
#include <vector>

#include "carboles.h"

// The orders of the listings.
enum class Orden : unsigned char { preorden, posorden, enorden, niveles };

// The tree's last operation, which the graph tells a step at a time for whoever plays it back.
struct Operacion {
  enum class Tipo : unsigned char { ninguna, inclusion, recorrido, busqueda, eliminacion };
  Tipo tipo = Tipo::ninguna;
  const carboles::nodo* nodo = nullptr;  // inclusion: the node inserted (of an entry, the last)
  Orden orden = Orden::preorden;         // recorrido: the listing's order
  int valor = 0;                         // busqueda, eliminacion: the value asked for
  carboles::Busqueda busqueda;           // busqueda: what it found
  carboles::Eliminacion eliminacion;     // eliminacion: what it did
  // A balanced tree's insertion or delete: its way down as it was, and its changes (the tree's
  // record, which stays good until its next insertion or delete).
  bool conRegistro = false;
  carboles::Registro registro{};

  // Of a balanced tree, with what it recorded of its last insertion or delete.
  Operacion conRegistroDe(const carboles& arbol) const {
    Operacion o = *this;
    if (arbol.equilibrio() == Equilibrio::ninguno) return o;
    o.conRegistro = tipo == Tipo::inclusion || tipo == Tipo::eliminacion;
    o.registro = arbol.registro();
    return o;
  }

  static Operacion deInclusion(const carboles::nodo* nuevo) {
    Operacion o;
    o.tipo = Tipo::inclusion;
    o.nodo = nuevo;
    return o;
  }
  static Operacion deRecorrido(Orden orden) {
    Operacion o;
    o.tipo = Tipo::recorrido;
    o.orden = orden;
    return o;
  }
  static Operacion deBusqueda(int valor, const carboles::Busqueda& busqueda) {
    Operacion o;
    o.tipo = Tipo::busqueda;
    o.valor = valor;
    o.busqueda = busqueda;
    return o;
  }
  static Operacion deEliminacion(int valor, const carboles::Eliminacion& eliminacion) {
    Operacion o;
    o.tipo = Tipo::eliminacion;
    o.valor = valor;
    o.eliminacion = eliminacion;
    return o;
  }
};

// What a graph tells of how the tree got where it is, besides its shape.
struct Relato {
  Operacion ultima;
  // Since a listing, until an entry changes the tree: that listing's order, which numbers the
  // nodes.
  bool numerado = false;
  Orden numeracion = Orden::preorden;
  // A balanced tree's nodes show their balance.
  Equilibrio equilibrio = Equilibrio::ninguno;
  // With the last operation's changes, the graph of the tree before each, if taken: one a change
  // (a delete's removal in a tree without balance is one).
  const std::vector<std::string>* figuras = nullptr;
  // Of the graph of a tree before a delete's removal: the node about to go, drawn as going and
  // named nx, the nodes after it in in-order named one less, as the graph after it names them.
  const carboles::nodo* quitado = nullptr;
};

// Writes the tree under raiz (none if null) as a dot digraph: one node per tree node, named by
// its place in in-order and labelled with its value, an edge to each child, and invisible
// placeholders that put every left child left of its parent and every right child right of it;
// the graph attributes arboles_altura and arboles_altura_minima give its height and the least
// possible for as many nodes.
// With antes, the nodes inserted since then are filled; with camino, the edges of that node's way
// down from the root are bold and coloured. With relato: when numerado, each node's number in
// that listing's order beside it (xlabel) and the listing's heading as the graph's title; and
// its last operation's steps as comments at the end (see escribirPasos). Plain ASCII. Returns
// false as soon as salida refuses a write. O(n) time, O(height) heap memory, no recursion; each
// node's edges need its children and its parent's number, which the listings' threaded walk
// cannot give while the links are threads; a file of a tree that deep is far larger than that
// memory anyway. Numbering the nodes, or telling a listing's steps, takes O(n log n) time and
// O(n) memory more, to know each node's name.
bool escribirGrafo(const carboles::nodo* raiz, std::streambuf& salida,
                   const carboles::Instantanea* antes = nullptr,
                   const carboles::nodo* camino = nullptr, const Relato* relato = nullptr);

// Writes, in place of the graph of a tree of nodos nodes, more than limite, a dot digraph of one
// node whose label says so, with nodos in the graph attribute arboles_nodos for whoever reads
// the file, and with relato, its last operation's steps (of the tree under raiz), the nodes
// unnamed. Plain ASCII. Returns false as soon as salida refuses a write. O(1) time and memory,
// and the steps: O(depth) time and no memory for an insertion's way down; O(n) time and
// O(height) heap memory for a listing's order, which the listing itself took.
bool escribirGrafoOmitido(std::size_t nodos, std::size_t limite, std::streambuf& salida,
                          const carboles::nodo* raiz = nullptr, const Relato* relato = nullptr);

// The steps of an operation, as the graph's last lines, for a page to play back:
//   // operacion: incluir 35
//   // paso n4: 50 izquierda
//   // paso n1: 30 derecha
//   // paso n2: 40 izquierda
//   // paso n3: hijo izquierdo de 40, nivel 4
// An insertion's steps are the last value's way down in the words of --camino: each node passed
// with its comparison, then where the value was hung (joined by ", " and " -> ", they are its
// --camino line, never shortened). A search's ("operacion: buscar 35") and a delete's
// ("operacion: eliminar 35") are the same for the way down, then what became of the value, as
// its line ends: the node found, or the one that took the removed one's place (none if there is
// none). A listing's ("operacion: RECORRIDO EN PREORDEN"), each node's value in the listing's
// order. "paso nK" names the node of the step in the graph; past the graph's limit there are no
// nodes to name, and the line is "paso: ...". Every line is a dot comment: Graphviz reads the
// graph as it would without them.
// A balanced tree's insertion or delete tells its way down as it went, before any rotation, then
// each change as a step of its own, naming the node where it is made:
//   // figura: digraph arbol { ... }
//   // paso n3: rotacion simple a la izquierda en 10
// where the figure, when given, is the whole graph of the tree just before that change, on one
// line (its nodes named as in the graph itself: a rotation keeps the in-order places).
// A delete in a tree without balance that removed its node tells, for two children, after the
// way down, the search for the predecessor, then the removal with the figure of the tree before
// it, when taken:
//   // operacion: eliminar 50
//   // paso nx: 50 tiene dos hijos: ...
//   // paso n1: 30 derecha
//   // paso n2: 40 no tiene hijo derecho: es el predecesor
//   // figura: digraph arbol { ... }
//   // paso n2: eliminado del nivel 1, tenia dos hijos: su predecesor, 40, ocupa su lugar
// where nx is the node removed, in the figure only (a leaf's removal step names it there too),
// and the figure's other nodes are named as in the graph after the removal.

// Where the graph goes each time the tree changes.
class DestinoGrafo {
 public:
  // Writes a graph into the stream it is handed; false as soon as the stream refuses a write.
  // It refers to a callable that must outlive it, as a lambda passed straight to a call does:
  // it neither copies nor allocates, where std::function may do both.
  class Escritura {
   public:
    template <typename Funcion>
    Escritura(const Funcion& funcion)  // not explicit: a lambda is passed as it is
        : funcion_(&funcion), llamar_([](const void* f, std::streambuf& salida) -> bool {
            return (*static_cast<const Funcion*>(f))(salida);
          }) {}
    bool operator()(std::streambuf& salida) const { return llamar_(funcion_, salida); }

   private:
    const void* funcion_;
    bool (*llamar_)(const void*, std::streambuf&);
  };

  virtual ~DestinoGrafo() = default;
  // Replaces the graph with what escribir writes. On failure, says why in Spanish in porque.
  virtual bool reemplazar(const Escritura& escribir, std::string& porque) = 0;
  // Replaces it with the whole graph of the tree under raiz, the nodes inserted since antes (if
  // given) filled, the way down to camino (if given) drawn: escribirGrafo's.
  bool publicar(const carboles::nodo* raiz, const carboles::Instantanea* antes,
                const carboles::nodo* camino, std::string& porque, const Relato* relato = nullptr) {
    return reemplazar(
        [&](std::streambuf& salida) { return escribirGrafo(raiz, salida, antes, camino, relato); },
        porque);
  }
  // What the user calls it, for messages.
  virtual const std::string& nombre() const = 0;
};

// A file replaced whole: the graph is written beside it under another name and renamed over it,
// so that a reader finds the old graph or the new one, never part of one, however many runs
// write it at once. A failed write leaves the old file as it was and no temporary file behind;
// the first rewrite removes what runs killed outright left beside it.
class FicheroGrafo : public DestinoGrafo {
 public:
  explicit FicheroGrafo(std::string nombre) : nombre_(std::move(nombre)) {}
  bool reemplazar(const Escritura& escribir, std::string& porque) override;
  const std::string& nombre() const override { return nombre_; }

 private:
  std::string nombre_;
  bool restosQuitados_ = false;
};

#endif
