// What the command line asks of a run, once read: the menu's session, an exercise with its
// sheets or exports, or a class graded. The program and the recorded sessions' tests run it
// alike.
#ifndef ARBOLES_ORDENES_H
#define ARBOLES_ORDENES_H

class Consola;
struct Opciones;

// Does what opciones ask on the console, the graph file of --dot made here, and gives the exit
// status.
int ejecutarOrdenes(Consola& consola, const Opciones& opciones);

#endif
