// The menu of a whole run, from the empty tree to its teardown.
#ifndef ARBOLES_MENU_H
#define ARBOLES_MENU_H

#include <cstddef>
#include <cstdint>

#include "equilibrio.h"

class Consola;
class DestinoGrafo;

// What the run shows of the tree besides its dialogue; nothing unless asked for.
struct Vistas {
  bool dibujar = false;  // the shape on the console after each value entry
  bool camino = false;   // the way each value went down, as it is inserted
  // The Graphviz graph, at the start, after each value entry that inserted something and after
  // each listing.
  DestinoGrafo* grafo = nullptr;
  // Past this many nodes the graph says only how many the tree has, and the last operation's
  // steps: it costs what the empty tree's costs and what the operation's way down or listing
  // cost, where the whole graph would cost a walk of the tree at every entry.
  std::size_t limiteGrafo = SIZE_MAX;
};

// Runs the menu on the console until option 5 or the end of input, then closes, pauses and
// releases the tree. With ampliado the menu offers options 6 to 9 too: search, delete, the
// level-order listing and the tree's figures. After a value entry that inserted something, draws
// the tree and rewrites its graph if asked to; after a listing, a search or a delete, rewrites the
// graph with the listing's order or the way down. Past vistas.limiteGrafo nodes, what an entry is
// marked against costs O(1) unless the tree is drawn, and the graph O(1) beside its steps (the
// last way down, or the listing's order). Returns the exit status: 0; 1 after lost output,
// exhausted memory or a graph that could not be rewritten; 2, before the menu, if the graph
// cannot be written at all.
// The tree is kept balanced as equilibrio says.
int sesion(Consola& consola, const Vistas& vistas = {}, bool ampliado = false,
           Equilibrio equilibrio = Equilibrio::ninguno);

#endif
