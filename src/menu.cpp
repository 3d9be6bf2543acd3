#include "menu.h"

#include <new>

#include "carboles.h"
#include "consola.h"

namespace {

void escribirMenu(Consola& consola) {
  static const char* const lineas[] = {
      "*** OPCIONES DISPONIBLES ***\n", "1.  Insertar un nodo",  "2.  Recorrer en preorden",
      "3.  Recorrer en posorden",       "4.  Recorrer en orden", "5.  Terminar",
  };
  for (const char* linea : lineas) {
    consola.escribir(linea);
    consola.finLinea();
  }
  consola.escribir("Digite su opcion: ");
}

// Numbers outside 1 to 5 are passed over without a word; the end of input counts as option 5.
int leerOpcion(Consola& consola) {
  int opc = 0;
  for (;;) {
    switch (consola.leerEntero(opc, "opcion descartada")) {
      case Consola::Lectura::fin:
        return 5;
      case Consola::Lectura::rechazada:
        break;
      case Consola::Lectura::entero:
        if (opc >= 1 && opc <= 5) return opc;
        break;
    }
  }
}

}  // namespace

int sesion(Consola& consola) {
  try {
    carboles arbolBin(consola);
    int opc = 0;
    do {
      escribirMenu(consola);
      opc = leerOpcion(consola);
      switch (opc) {
        case 1:
          arbolBin.leer_valor();
          break;
        case 2:
          arbolBin.recorrerPre();
          break;
        case 3:
          arbolBin.recorrerPos();
          break;
        case 4:
          arbolBin.recorrerOrd();
          break;
      }
    } while (opc != 5 && !consola.terminada());
    consola.escribir("\nPrograma terminado... ");
    consola.finLinea();
    consola.pausa();
  } catch (const std::bad_alloc&) {
    // The tree has been released on the way out; what was written stays written.
    consola.avisar("memoria agotada");
    consola.terminar();
    return 1;
  }
  return consola.terminar();
}
