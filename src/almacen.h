// Where the tree's nodes live: large blocks of memory handed out a node at a time, with the
// nodes released kept for the next ones. One heap call and no chunk header a node would cost a
// third of a large session's time and a quarter of its memory.
#ifndef ARBOLES_ALMACEN_H
#define ARBOLES_ALMACEN_H

#include <cstddef>

namespace almacen {

// Room for one abb::nodo: null when memory runs out, and only then (a block too large for what
// is left is asked for again smaller, down to one node). O(1) amortized; a block is one heap
// allocation.
void* tomar() noexcept;
// Gives back what tomar gave. When the last node still taken is given back, every block goes
// back to the heap. O(1), or O(blocks) then.
void devolver(void* nodo) noexcept;

// Gives back at once, without a visit to each, the nodos nodes still taken, when they are all
// that are (a tree that holds every node, torn down) and come from blocks: true then, and every
// block goes back to the heap. False otherwise, with nothing done: each node is to be deleted.
// O(blocks).
bool devolverTodos(std::size_t nodos) noexcept;

// Each node its own heap allocation, as the tests that count allocations and the address
// sanitizer (which then sees each node freed and each node leaked) need. Only while no node is
// taken. Blocks, the default, are the program's.
void nodoPorNodo(bool si);

// What is taken from the heap for nodes now: blocks, and nodes still taken. O(blocks).
struct Cuenta {
  std::size_t bloques;
  std::size_t bytes;
  std::size_t nodos;
};
Cuenta cuenta();

}  // namespace almacen

#endif
