/*
 * Turns the parsed options into one run and returns that run's exit status. The modes are tried in
 * a fixed order and the first that applies returns: grading, then an exercise (exported, as
 * several sheets or as one), and last the session. The graph file is owned here, so the raw
 * pointer passed on stays good until the call that takes it returns.
 */
#include "ordenes.h"

#include <cstdint>
#include <memory>
#include <vector>

#include "consola.h"
#include "ejercicio.h"
#include "exportar.h"
#include "grafo.h"
#include "menu.h"
#include "notas.h"
#include "opciones.h"

int ejecutarOrdenes(Consola& consola, const Opciones& opciones) {
  if (opciones.notas) return notas::calificar(consola, opciones.ficheroNotas);
  std::unique_ptr<FicheroGrafo> fichero;
  // Without a graph option fichero stays null, and fichero.get() hands that null on.
  if (opciones.grafo) fichero = std::make_unique<FicheroGrafo>(opciones.ficheroGrafo);
  if (opciones.ejercicio) {
    const std::uint64_t semilla =
        opciones.semillaDada ? opciones.semilla : ejercicio::semillaNueva();
    // Variants of one seed, or the seeds listed.
    const std::vector<std::uint64_t> semillas =
        opciones.variantes != 0        ? ejercicio::variantes(semilla, opciones.variantes)
        : opciones.semillas.size() > 1 ? opciones.semillas
                                       : std::vector<std::uint64_t>{semilla};
    // Tested before the number of seeds, so an export takes one seed or many alike.
    if (opciones.exportar != Opciones::Exportar::nada) {
      return exportar::escribir(consola, semillas,
                                opciones.exportar == Opciones::Exportar::gift
                                    ? exportar::Formato::gift
                                    : exportar::Formato::moodle);
    }
    const ejercicio::Modo modo =
        ejercicio::modoDe(opciones.prueba, opciones.hoja, opciones.soluciones);
    if (semillas.size() > 1) return ejercicio::escribirHojas(consola, semillas, modo);
    return ejercicio::ejecutar(consola, semilla, modo, fichero.get(), opciones.limiteGrafo);
  }
  Vistas vistas;
  vistas.dibujar = opciones.dibujar;
  vistas.camino = opciones.camino;
  vistas.grafo = fichero.get();
  vistas.limiteGrafo = opciones.limiteGrafo;
  return sesion(consola, vistas, opciones.ampliado, opciones.equilibrio);
}
