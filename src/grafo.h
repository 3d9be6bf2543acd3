// The tree in Graphviz's dot language, and the file that keeps it up to date.
#ifndef ARBOLES_GRAFO_H
#define ARBOLES_GRAFO_H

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

// Where the graph goes each time the tree changes.
class DestinoGrafo {
 public:
  virtual ~DestinoGrafo() = default;
  // Writes the whole graph of the tree under raiz, the nodes inserted since antes (if given)
  // filled, the way down to camino (if given) drawn. On failure, says why in Spanish in porque.
  virtual bool publicar(const carboles::nodo* raiz, const carboles::Instantanea* antes,
                        const carboles::nodo* camino, std::string& porque) = 0;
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
  bool publicar(const carboles::nodo* raiz, const carboles::Instantanea* antes,
                const carboles::nodo* camino, std::string& porque) override;
  const std::string& nombre() const override { return nombre_; }

 private:
  std::string nombre_;
  bool restosQuitados_ = false;
};

#endif
