// The menu of a whole run, from the empty tree to its teardown.
#ifndef ARBOLES_MENU_H
#define ARBOLES_MENU_H

class Consola;

// Runs the menu on the console until option 5 or the end of input, then closes, pauses and
// releases the tree. Returns the exit status: 0, or 1 after lost output or exhausted memory.
int sesion(Consola& consola);

#endif
