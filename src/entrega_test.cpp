#include "entrega.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "codificacion.h"
#include "ejercicio.h"

namespace {

using entrega::Referencia;
using entrega::Respuesta;
using Estado = entrega::Respuesta::Estado;

Respuesta dada(std::vector<int> valores, bool izquierdo = false) {
  Respuesta r;
  r.estado = Estado::dada;
  r.valores = std::move(valores);
  r.izquierdo = izquierdo;
  return r;
}

// Answers of every form: a listing reordered, one with values the tree lacks, numbers far from
// the right one, the extremes of 32 bits, a side, and answers not given.
TEST(Entrega, ElCodigoDevuelveLaSemillaYLasRespuestas) {
  const std::vector<Referencia> referencias = {{{5, 3, 8, 3, 9}, false},
                                               {{5, 3, 8, 3, 9}, false},
                                               {{4}, false},
                                               {{62}, true},
                                               {{0}, false},
                                               {{7}, false},
                                               {{1, 2}, false}};
  const std::vector<std::vector<Respuesta>> casos = {
      {dada({9, 8, 5, 3, 3}), dada({3, 3, 5, 8, 9}), dada({4}), dada({62}, true), dada({0}),
       dada({7}), dada({2, 1})},
      {dada({9, 8, 5, 3, 4}),
       dada({-2147483647 - 1, 2147483647, 0, -1, 3}),
       dada({-2147483647 - 1}),
       dada({2147483647}, false),
       dada({-5}),
       {},
       dada({1, 1})},
      {{}, {}, {}, {}, {}, {}, {}},
  };
  for (const std::uint64_t semilla :
       {std::uint64_t{0}, std::uint64_t{2026}, std::uint64_t{18446744073709551615u}}) {
    for (std::vector<Respuesta> respuestas : casos) {
      respuestas[5].estado = respuestas[5].estado == Estado::dada ? Estado::dada : Estado::noValida;
      const std::string codigo = entrega::codificar(semilla, referencias, respuestas);
      ASSERT_EQ(codigo.find_first_not_of("0123456789ABCDEFGHJKMNPQRSTVWXYZ-"), std::string::npos)
          << codigo;
      entrega::Lector lector(codigo);
      ASSERT_TRUE(lector.valido()) << codigo;
      EXPECT_EQ(lector.semilla(), semilla);
      std::vector<Respuesta> leidas;
      ASSERT_TRUE(lector.respuestas(referencias, leidas)) << codigo;
      ASSERT_EQ(leidas.size(), respuestas.size());
      for (std::size_t i = 0; i < leidas.size(); ++i) {
        EXPECT_EQ(leidas[i].estado, respuestas[i].estado) << codigo << " #" << i;
        EXPECT_EQ(leidas[i].valores,
                  respuestas[i].estado == Estado::dada ? respuestas[i].valores : std::vector<int>{})
            << codigo << " #" << i;
        EXPECT_EQ(leidas[i].izquierdo, respuestas[i].izquierdo) << codigo << " #" << i;
      }
      // Read back as a person may copy it: in small letters, without dashes, O for 0, L for 1.
      std::string copiado;
      for (const char c : codigo) {
        if (c == '-') continue;
        copiado += c == '0' ? 'o' : c == '1' ? 'l' : static_cast<char>(std::tolower(c));
      }
      EXPECT_TRUE(entrega::Lector(copiado).valido()) << copiado;
    }
  }
}

// Every code of a few exams, with any one character changed into any other and any two
// neighbours swapped, is refused; so are codes cut short, lengthened, or of another exam's
// questions.
TEST(Entrega, UnCaracterMalCopiadoSeDetecta) {
  for (const std::uint64_t semilla : {1u, 2026u, 777777u}) {
    const std::vector<ejercicio::Pregunta> preguntas = ejercicio::preparar(semilla);
    std::vector<Respuesta> respuestas;
    for (const ejercicio::Pregunta& p : preguntas) {
      respuestas.push_back(
          dada(p.listado.empty() ? std::vector<int>{p.numero} : p.listado, p.izquierdo));
    }
    const std::vector<Referencia> referencias = ejercicio::referencias(preguntas);
    std::string codigo = entrega::codificar(semilla, referencias, respuestas);
    codigo.erase(std::remove(codigo.begin(), codigo.end(), '-'), codigo.end());
    const std::string alfabeto = "0123456789ABCDEFGHJKMNPQRSTVWXYZ";
    for (std::size_t i = 0; i < codigo.size(); ++i) {
      for (const char c : alfabeto) {
        if (c == codigo[i]) continue;
        std::string mal = codigo;
        mal[i] = c;
        std::vector<Respuesta> leidas;
        entrega::Lector lector(mal);
        EXPECT_FALSE(lector.valido() && lector.respuestas(referencias, leidas)) << mal;
      }
      if (i + 1 < codigo.size() && codigo[i] != codigo[i + 1]) {
        std::string mal = codigo;
        std::swap(mal[i], mal[i + 1]);
        EXPECT_FALSE(entrega::Lector(mal).valido()) << mal;
      }
    }
    std::vector<Respuesta> leidas;
    EXPECT_FALSE(entrega::Lector(codigo.substr(0, codigo.size() - 1)).valido());
    EXPECT_FALSE(entrega::Lector(codigo + "0").valido());
    EXPECT_FALSE(entrega::Lector("").valido());
    EXPECT_FALSE(entrega::Lector(codigo + "!").valido());
    entrega::Lector otro(codigo);
    ASSERT_TRUE(otro.valido());
    EXPECT_FALSE(
        otro.respuestas(ejercicio::referencias(ejercicio::preparar(semilla + 1)), leidas) &&
        leidas.size() == 10 && otro.semilla() != semilla);
  }
}

// Text as editors save it: UTF-8 with or without its mark, UTF-16 either way round with its
// mark (surrogate pairs joined, a lone one or a last odd byte made U+FFFD), and bytes that only
// start like a mark given as they are.
TEST(Codificacion, LaEntradaSeLeeEnUtf8) {
  const std::vector<std::pair<std::string, std::string>> casos = {
      {"5\n1 2\n", "5\n1 2\n"},
      {"\xEF\xBB\xBF"
       "5\r\n",
       "5\r\n"},
      {"\xEF\xBB\xBF", ""},
      {"\xEF\xBB"
       "5",
       "\xEF\xBB"
       "5"},
      {"\xEF", "\xEF"},
      {"\xFF", "\xFF"},
      {"\xFE"
       "5",
       "\xFE"
       "5"},
      {std::string("\xFF\xFE"
                   "5\0\r\0\n\0",
                   8),
       "5\r\n"},
      {std::string("\xFE\xFF\0"
                   "5\0\n",
                   6),
       "5\n"},
      {std::string("\xFF\xFE\xE1\0\x3D\xD8\x33\xDF", 8), "\xC3\xA1\xF0\x9F\x9C\xB3"},
      {std::string("\xFF\xFE\x3D\xD8"
                   "5\0",
                   6),
       "\xEF\xBF\xBD"
       "5"},
      {std::string("\xFF\xFE\x33\xDF", 4), "\xEF\xBF\xBD"},
      {std::string("\xFF\xFE"
                   "5\0"
                   "6",
                   5),
       "5\xEF\xBF\xBD"},
      {"", ""},
  };
  for (const auto& [crudo, esperado] : casos) {
    EXPECT_EQ(enUtf8(crudo), esperado) << ::testing::PrintToString(crudo);
  }
  // Past one buffer's worth.
  std::string largo = "\xFF\xFE";
  for (int i = 0; i < 5000; ++i) largo += std::string("7\0 \0", 4);
  EXPECT_EQ(enUtf8(largo).size(), 10000u);
}

}  // namespace
