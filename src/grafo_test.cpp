#include "grafo.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <new>
#include <string>

#include "prueba_consola.h"

namespace {

// Memory running out at any point of a rewrite leaves the last whole graph and nothing else.
TEST(FicheroGrafo, SinMemoriaQuedaElGrafoAnteriorYNingunTemporal) {
  const std::filesystem::path carpeta =
      std::filesystem::temp_directory_path() / "arboles_prueba_grafo";
  std::filesystem::remove_all(carpeta);
  std::filesystem::create_directories(carpeta);
  ConsolaDePrueba prueba;
  carboles arbol(prueba.consola);
  arbol.incluir(5);
  FicheroGrafo fichero((carpeta / "a.dot").string());
  std::string porque;
  ASSERT_TRUE(fichero.publicar(arbol.raiz(), porque));
  arbol.incluir(3);
  arbol.incluir(8);
  bool publicado = false;
  for (long asignaciones = 0; !publicado; ++asignaciones) {
    fallarAsignacionesTras(asignaciones);
    try {
      publicado = fichero.publicar(arbol.raiz(), porque);
    } catch (const std::bad_alloc&) {
    }
    fallarAsignacionesTras(-1);
    std::size_t ficheros = 0;
    for (const auto& entrada : std::filesystem::directory_iterator(carpeta)) {
      EXPECT_EQ(entrada.path().filename(), "a.dot");
      ++ficheros;
    }
    EXPECT_EQ(ficheros, 1u);
    EXPECT_EQ(contar(leerFichero((carpeta / "a.dot").string()), "[label="), publicado ? 3u : 1u);
  }
  std::filesystem::remove_all(carpeta);
}

}  // namespace
