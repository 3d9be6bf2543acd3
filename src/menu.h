// The menu of a whole run, from the empty tree to its teardown.
#ifndef ARBOLES_MENU_H
#define ARBOLES_MENU_H

#include <cstddef>
#include <cstdint>

class Consola;
class DestinoGrafo;

// What the run shows of the tree besides its dialogue; nothing unless asked for.
struct Vistas {
  bool dibujar = false;           // the shape on the console after each value entry
  bool camino = false;            // the way each value went down, as it is inserted
  DestinoGrafo* grafo = nullptr;  // the Graphviz graph, at the start and after each value entry
  // Past this many nodes the graph says only how many the tree has: it costs what the empty
  // tree's costs, where the whole graph would cost a walk of the tree at every entry.
  std::size_t limiteGrafo = SIZE_MAX;
};

// Runs the menu on the console until option 5 or the end of input, then closes, pauses and
// releases the tree. With ampliado the menu offers options 6 to 9 too: search, delete, the
// level-order listing and the tree's figures. After a value entry that inserted something, draws
// the tree and rewrites its graph if asked to; past vistas.limiteGrafo nodes, neither the graph
// nor what the entry is marked against costs more than O(1), unless the tree is drawn. Returns
// the exit status: 0; 1 after lost output, exhausted memory or a graph that could not be
// rewritten; 2, before the menu, if the graph cannot be written at all.
int sesion(Consola& consola, const Vistas& vistas = {}, bool ampliado = false);

#endif
