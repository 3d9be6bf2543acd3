#include "consola.h"
#include "menu.h"

int main(int argc, char** argv) {
  static_cast<void>(argc);
  static_cast<void>(argv);
  return sesion(Consola::estandar());
}
