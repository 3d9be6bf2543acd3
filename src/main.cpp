#include <memory>

#include "consola.h"
#include "grafo.h"
#include "menu.h"
#include "opciones.h"

int main(int argc, char** argv) {
  const LineaDeOrdenes linea = leerLineaDeOrdenes(argc, argv);
  Consola& consola = Consola::estandar();
  switch (linea.que) {
    case LineaDeOrdenes::Que::ayuda:
      consola.escribir(kAyuda);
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
  Vistas vistas;
  vistas.dibujar = linea.opciones.dibujar;
  vistas.camino = linea.opciones.camino;
  std::unique_ptr<FicheroGrafo> fichero;
  if (linea.opciones.grafo) {
    fichero = std::make_unique<FicheroGrafo>(linea.opciones.ficheroGrafo);
    vistas.grafo = fichero.get();
  }
  return sesion(consola, vistas, linea.opciones.ampliado);
}
