// The tree's shape drawn sideways on the console, in plain ASCII.
#ifndef ARBOLES_DIBUJO_H
#define ARBOLES_DIBUJO_H

#include "carboles.h"

class Consola;

// Writes a heading, one line per node in in-order (a left child above its parent, a right child
// below it, each level one step further right) and a line with the number of nodes and the
// height. Past a fixed level the indentation stops growing and the line names its level. No line
// is longer than 200 bytes. O(n) time, O(height) heap memory, no recursion.
void dibujar(const carboles::nodo* raiz, Consola& consola);

#endif
