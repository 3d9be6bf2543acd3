// The tree's shape drawn sideways on the console, in plain ASCII.
#ifndef ARBOLES_DIBUJO_H
#define ARBOLES_DIBUJO_H

#include <cstddef>
#include <string_view>

#include "carboles.h"

class Consola;

// Writes a heading, one line per node in in-order (a left child above its parent, a right child
// below it, each level one step further right) and a line with the number of nodes, the height
// and the least height possible. Past a fixed level the indentation stops growing and the line
// names its level. No line is longer than 200 bytes. O(n) time, O(height) heap memory, no
// recursion: a line's margin shows a side for every level above it, so the walk keeps the way
// down that it draws (the listings' threaded walk could not: the links are not the tree's while
// it runs).
// With antes, the line of each node inserted since then ends with " *". Without resumen, no line
// of figures: for an exercise that asks for them. An empty tree is the line "El arbol esta
// vacio.", as the tree's figures say it. A balanced tree's node shows its balance after its value:
// "[+1]", its right subtree's height less its left one's (AVL), or "[R]" red, "[N]" black.
void dibujar(const carboles::nodo* raiz, Consola& consola,
             const carboles::Instantanea* antes = nullptr, bool resumen = true,
             Equilibrio equilibrio = Equilibrio::ninguno);

// That mark of a node of a balanced tree, "+1", "0", "-1", "R" or "N"; empty for the unbalanced
// tree. O(1).
std::string_view marcaDeEquilibrio(const carboles::nodo& n, Equilibrio equilibrio);

// One line for a value just inserted into the tree under raiz, hung below padre (null for the
// root) at level nivel: each comparison of its descent from the root and the side taken, where
// it was hung and its level, such as
// "  35: 50 izquierda, 30 derecha, 40 izquierda -> hijo izquierdo de 40, nivel 4". A long path
// shows its first two and its last comparison and how many lie between: never more than 200
// bytes. O(1) time and memory: the first comparisons are the root's, the last is padre's. The
// line is left open, for a balanced tree's changes.
void escribirCamino(const carboles::nodo* raiz, int valor, const carboles::nodo* padre,
                    std::size_t nivel, Consola& consola);

// The end of the line of a value just inserted, hung below padre (null for the root) at level
// nivel: "hijo izquierdo de 40, nivel 4", or "raiz del arbol, nivel 1". For the console and for
// the graph's steps alike (Destino: Consola or Salida). O(1).
template <typename Destino>
void escribirColgado(Destino& destino, const carboles::nodo* padre, int valor, std::size_t nivel);

// Writes each value's way down as the value entry inserts it (--camino), and a balanced tree's
// changes after it.
class CaminoEnConsola final : public carboles::AlIncluir {
 public:
  explicit CaminoEnConsola(Consola& consola) : consola_(consola) {}
  void incluido(const carboles& arbol, const carboles::nodo& nuevo, const carboles::nodo* padre,
                std::size_t nivel) override {
    escribirCamino(arbol.raiz(), nuevo.info, padre, nivel, consola_);
  }
  void terminado(const carboles& arbol) override;

 private:
  Consola& consola_;
};

#endif
