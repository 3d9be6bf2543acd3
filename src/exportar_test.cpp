#include "exportar.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "ejercicio.h"
#include "prueba_consola.h"

namespace {

// Every character a format reserves, and text around it, escaped as the format says.
TEST(Exportar, CadaCaracterReservadoSeEscapa) {
  struct Caso {
    std::string texto, html, gift, xml;
  };
  const std::vector<Caso> casos = {
      {"a<b>&c", "a&lt;b&gt;&amp;c", "a<b>&c", "a&lt;b&gt;&amp;c"},
      {"~=#{}:\\", "~=#{}:\\", "\\~\\=\\#\\{\\}\\:\\\\", "~=#{}:\\"},
      {"\"'", "\"'", "\"'", "&quot;&apos;"},
      {"l1\nl2", "l1\nl2", "l1\\nl2", "l1\nl2"},
      {"\xc3\xa1rbol -> 5", "\xc3\xa1rbol -&gt; 5", "\xc3\xa1rbol -> 5", "\xc3\xa1rbol -&gt; 5"},
      {"", "", "", ""},
  };
  for (const Caso& c : casos) {
    EXPECT_EQ(exportar::html(c.texto), c.html) << c.texto;
    EXPECT_EQ(exportar::gift(c.texto), c.gift) << c.texto;
    EXPECT_EQ(exportar::xml(c.texto), c.xml) << c.texto;
  }
}

// Variants: the seed first, all different, the same every time, short enough to say aloud;
// the export holds each kind's category with one question of that kind from each.
TEST(Exportar, LasVariantesSonEjerciciosDistintosEnCategoriasPorTipo) {
  const std::vector<std::uint64_t> semillas = ejercicio::variantes(2026, 30);
  ASSERT_EQ(semillas.size(), 30u);
  EXPECT_EQ(semillas.front(), 2026u);
  EXPECT_EQ(std::set<std::uint64_t>(semillas.begin(), semillas.end()).size(), 30u);
  EXPECT_EQ(semillas, ejercicio::variantes(2026, 30));
  for (std::size_t i = 1; i < semillas.size(); ++i) {
    EXPECT_TRUE(semillas[i] >= 1 && semillas[i] <= 999999) << semillas[i];
  }
  ConsolaDePrueba prueba("");
  ASSERT_EQ(exportar::escribir(prueba.consola, semillas, exportar::Formato::gift), 0);
  const std::string texto = prueba.salida();
  EXPECT_EQ(contar(texto, "\n$CATEGORY: $course$/top/arboles/ejercicio 2026/"), 10u);
  EXPECT_EQ(contar(texto, "\n::"), 300u);
  for (const std::uint64_t s : semillas) {
    // Each variant's ten questions name its seed, and how to replay it.
    EXPECT_EQ(contar(texto, ", semilla " + std::to_string(s) + "::"), 10u) << s;
    EXPECT_EQ(contar(texto, "--ejercicio\\=" + std::to_string(s) + " la repite"), 10u) << s;
  }
}

}  // namespace
