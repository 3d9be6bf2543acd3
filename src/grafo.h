// The tree in Graphviz's dot language, and the file that keeps it up to date.
#ifndef ARBOLES_GRAFO_H
#define ARBOLES_GRAFO_H

#include <cstddef>
#include <streambuf>
#include <string>

#include "carboles.h"

// Writes the tree under raiz (none if null) as a dot digraph: one node per tree node, named by
// its place in in-order and labelled with its value, an edge to each child, and invisible
// placeholders that put every left child left of its parent and every right child right of it.
// With antes, the nodes inserted since then are filled; with camino, the edges of that node's way
// down from the root are bold and coloured. Plain ASCII. Returns false as soon as salida refuses
// a write. O(n) time, O(height) heap memory, no recursion: each node's edges need its children
// and its parent's number, which the listings' threaded walk cannot give while the links are
// threads; a file of a tree that deep is far larger than that memory anyway.
bool escribirGrafo(const carboles::nodo* raiz, std::streambuf& salida,
                   const carboles::Instantanea* antes = nullptr,
                   const carboles::nodo* camino = nullptr);

// Writes, in place of the graph of a tree of nodos nodes, more than limite, a dot digraph of one
// node whose label says so, with nodos in the graph attribute arboles_nodos for whoever reads
// the file. Plain ASCII. Returns false as soon as salida refuses a write. O(1).
bool escribirGrafoOmitido(std::size_t nodos, std::size_t limite, std::streambuf& salida);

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
                const carboles::nodo* camino, std::string& porque) {
    return reemplazar(
        [&](std::streambuf& salida) { return escribirGrafo(raiz, salida, antes, camino); }, porque);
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
