/*
 * Turns the command line into one of four outcomes: help or version text, a usage error with
 * status 2, or a session whose status becomes the program's.
 */
#include <string>
#include <vector>

#include "consola.h"
#include "opciones.h"
#include "ordenes.h"
#include "plataforma.h"

int main(int argc, char** argv) {
  std::vector<std::string> argumentos = plataforma::argumentos(argc, argv);
  std::vector<char*> punteros;
  // These pointers borrow the strings' own storage, so argumentos must stay alive and unchanged
  // while they are used.
  for (std::string& argumento : argumentos) punteros.push_back(argumento.data());
  // Ends the list as argv ends, uncounted below: two arguments make three pointers.
  punteros.push_back(nullptr);
  const LineaDeOrdenes linea =
      leerLineaDeOrdenes(static_cast<int>(argumentos.size()), punteros.data());
  Consola& consola = Consola::estandar();
  switch (linea.que) {
    case LineaDeOrdenes::Que::ayuda:
      consola.escribir(ayuda());
      return consola.terminar();
    case LineaDeOrdenes::Que::version:
      consola.escribir(kVersion);
      return consola.terminar();
    case LineaDeOrdenes::Que::error:
      consola.avisar(linea.antes, linea.citado, linea.despues);
      consola.avisarLinea("Pruebe 'arboles --help' para mas informacion.");
      return 2;
    case LineaDeOrdenes::Que::sesion:
      break;
  }
  return ejecutarOrdenes(consola, linea.opciones);
}
