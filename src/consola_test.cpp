#include "consola.h"

#include <gtest/gtest.h>

#include <climits>
#include <random>
#include <string>
#include <vector>

#include "prueba_consola.h"

namespace {

// What successive reads give: a value, "rechazada" or "fin".
std::vector<std::string> leerTodo(Consola& consola) {
  std::vector<std::string> leido;
  for (int i = 0; i < 20; ++i) {
    int valor = -1;
    switch (consola.leerEntero(valor, "valor rechazado")) {
      case Consola::Lectura::entero:
        leido.push_back(std::to_string(valor));
        break;
      case Consola::Lectura::rechazada:
        leido.push_back("rechazada");
        break;
      case Consola::Lectura::fin:
        leido.push_back("fin");
        return leido;
    }
  }
  return leido;
}

// One chunk a read, the rest said to be ready (showmanyc) while there is any.
class Trozos : public std::streambuf {
 public:
  explicit Trozos(std::vector<std::string> t) : trozos_(std::move(t)) {}

 protected:
  std::streamsize showmanyc() override { return siguiente_ < trozos_.size() ? 1 : -1; }
  int_type underflow() override {
    if (siguiente_ == trozos_.size()) return traits_type::eof();
    std::string& trozo = trozos_[siguiente_++];
    setg(trozo.data(), trozo.data(), trozo.data() + trozo.size());
    return traits_type::to_int_type(trozo[0]);
  }

 private:
  std::vector<std::string> trozos_;
  std::size_t siguiente_ = 0;
};

struct CasoDeLectura {
  const char* entrada;
  std::vector<std::string> leido;
  const char* errores;
};

TEST(Consola, LeeEnterosComoUnaExtraccionConFormato) {
  const CasoDeLectura casos[] = {
      {"", {"fin"}, ""},
      {" \n\t\r\v\f ", {"fin"}, ""},
      {"12", {"12", "fin"}, ""},
      {"\n\n  -7\n+7 007 -0", {"-7", "7", "7", "0", "fin"}, ""},
      {"2147483647 -2147483648", {"2147483647", "-2147483648", "fin"}, ""},
      {"2147483648 -2147483649 99999999999999999999999",
       {"rechazada", "rechazada", "rechazada", "fin"},
       "arboles: valor rechazado, fuera del rango de 32 bits: '2147483648'\n"
       "arboles: valor rechazado, fuera del rango de 32 bits: '-2147483649'\n"
       "arboles: valor rechazado, fuera del rango de 32 bits: '99999999999999999999999'\n"},
      // A number ends at the first non-digit; junk goes up to the next white space.
      {"8x 5",
       {"8", "rechazada", "5", "fin"},
       "arboles: valor rechazado, no es un numero entero: 'x'\n"},
      {"3000000000x",
       {"rechazada", "rechazada", "fin"},
       "arboles: valor rechazado, fuera del rango de 32 bits: '3000000000'\n"
       "arboles: valor rechazado, no es un numero entero: 'x'\n"},
      {"x8 -- + -\n4",
       {"rechazada", "rechazada", "rechazada", "rechazada", "4", "fin"},
       "arboles: valor rechazado, no es un numero entero: 'x8'\n"
       "arboles: valor rechazado, no es un numero entero: '--'\n"
       "arboles: valor rechazado, no es un numero entero: '+'\n"
       "arboles: valor rechazado, no es un numero entero: '-'\n"},
      // Messages stay plain ASCII and short, whatever was typed.
      {"\xE1rbol\x01 1",
       {"rechazada", "1", "fin"},
       "arboles: valor rechazado, no es un numero entero: '\\xe1rbol\\x01'\n"},
      {"abcdefghijklmnopqrstuvwxyzabcdefghijklmnopqrstuvwxyz 2",
       {"rechazada", "2", "fin"},
       "arboles: valor rechazado, no es un numero entero: "
       "'abcdefghijklmnopqrstuvwxyzabcdefghijklmn...'\n"},
      // Ten digits and more, as the digits come four at a time where they are all there.
      {"1234567890 -0000000002147483648 +000000000000012\t1234\n5678 90123",
       {"1234567890", "-2147483648", "12", "1234", "5678", "90123", "fin"},
       ""},
      {"4294967296 12345678901 -12345678901 1234:5 99999x",
       {"rechazada", "rechazada", "rechazada", "1234", "rechazada", "99999", "rechazada", "fin"},
       "arboles: valor rechazado, fuera del rango de 32 bits: '4294967296'\n"
       "arboles: valor rechazado, fuera del rango de 32 bits: '12345678901'\n"
       "arboles: valor rechazado, fuera del rango de 32 bits: '-12345678901'\n"
       "arboles: valor rechazado, no es un numero entero: ':5'\n"
       "arboles: valor rechazado, no es un numero entero: 'x'\n"},
  };
  for (const CasoDeLectura& caso : casos) {
    ConsolaDePrueba prueba(caso.entrada);
    EXPECT_EQ(leerTodo(prueba.consola), caso.leido) << caso.entrada;
    EXPECT_EQ(prueba.err.str(), caso.errores) << caso.entrada;
    // The end of input is final.
    int valor = 0;
    EXPECT_EQ(prueba.consola.leerEntero(valor, ""), Consola::Lectura::fin) << caso.entrada;
    EXPECT_TRUE(prueba.consola.terminada()) << caso.entrada;
    // The same, whatever the reads of the input give at a time.
    const std::string entrada = caso.entrada;
    for (std::size_t trozo = 1; trozo <= 5; ++trozo) {
      std::vector<std::string> trozos;
      for (std::size_t i = 0; i < entrada.size(); i += trozo)
        trozos.push_back(entrada.substr(i, trozo));
      Trozos enTrozos(trozos);
      std::stringbuf salida, errores;
      Consola consola(enTrozos, salida, errores);
      EXPECT_EQ(leerTodo(consola), caso.leido)
          << caso.entrada << ", de " << trozo << " en " << trozo;
      EXPECT_EQ(errores.str(), caso.errores) << caso.entrada << ", de " << trozo << " en " << trozo;
    }
  }
}

// After the first read, the integers that the input holds after it, as the next reads give
// them, up to three; nothing is taken from the input.
TEST(Consola, AsomaLosEnterosQueDaranLasLecturasSiguientes) {
  const std::pair<const char*, std::vector<int>> casos[] = {
      {"1 2 +3\n-4 5 6\n", {2, 3, -4}},
      {"1 2 0 3\n", {2}},                          // 0 ends an entry
      {"1 2 x 3\n", {2}},                          // as does anything that is no integer
      {"1 2147483647 2147483648 5\n", {INT_MAX}},  // or one out of range
      {"1 -2147483648 -2147483649\n", {INT_MIN}},
      {"1 2 3", {2}},  // the last number may go on past what is there
      {"1\n", {}},
  };
  for (const auto& [entrada, asomados] : casos) {
    ConsolaDePrueba prueba(entrada);
    int valor = 0;
    ASSERT_EQ(prueba.consola.leerEntero(valor, ""), Consola::Lectura::entero) << entrada;
    std::vector<int> dados(3);
    dados.resize(prueba.consola.asomar(dados.data(), dados.size()));
    EXPECT_EQ(dados, asomados) << entrada;
    const std::vector<std::string> resto = leerTodo(prueba.consola);
    for (std::size_t i = 0; i < dados.size(); ++i) {
      EXPECT_EQ(resto[i], std::to_string(dados[i])) << entrada;
    }
  }
}

TEST(Consola, UnNulNoEsBlancoNiCifra) {
  ConsolaDePrueba prueba(std::string("1\0 2", 4));
  EXPECT_EQ(leerTodo(prueba.consola), (std::vector<std::string>{"1", "rechazada", "2", "fin"}));
  EXPECT_EQ(prueba.err.str(), "arboles: valor rechazado, no es un numero entero: '\\x00'\n");
}

TEST(Consola, EscribeEnterosEnDecimalExacto) {
  ConsolaDePrueba prueba;
  const int valores[] = {0,          7,          -5,         10,         -10,       99,
                         100,        99999999,   100000000,  -100000001, 123456789, 999999999,
                         1000000000, 1000000001, 2000000009, INT_MAX,    INT_MIN,   INT_MIN + 1};
  std::string esperado;
  for (const int v : valores) {
    prueba.consola.escribir(v);
    prueba.consola.finLinea();
    esperado += std::to_string(v) + "\n";
  }
  // Every length, at its bounds and between them, each sign, and as a listing's line writes it.
  std::mt19937 azar(5);
  for (long long potencia = 1; potencia <= 1000000000; potencia *= 10) {
    for (const long long v :
         {potencia - 1, potencia, potencia + 1, potencia * 2 + 3,
          potencia + static_cast<long long>(azar() % static_cast<unsigned long long>(potencia))}) {
      for (const long long conSigno : {v, -v}) {
        if (conSigno < INT_MIN || conSigno > INT_MAX) continue;
        prueba.consola.escribirLinea("Info: ", static_cast<int>(conSigno));
        esperado += "Info: " + std::to_string(conSigno) + "\n";
      }
    }
  }
  EXPECT_EQ(prueba.salida(), esperado);
}

// A stream that notes what the output held at each of its reads and writes. As an input it hands
// out one chunk per read, and says of none that it is ready: every read may wait.
class Testigo : public Trozos {
 public:
  Testigo(std::vector<std::string> trozos, const std::stringbuf& salida)
      : Trozos(std::move(trozos)), salida_(salida) {}
  std::vector<std::string> visto;

 protected:
  std::streamsize xsputn(const char*, std::streamsize cuantos) override {
    visto.push_back(salida_.str());
    return cuantos;
  }
  std::streamsize showmanyc() override { return 0; }
  int_type underflow() override {
    visto.push_back(salida_.str());
    return Trozos::underflow();
  }

 private:
  const std::stringbuf& salida_;
};

// Whether another value follows the one just read without a wait: the end of what one read
// handed over is not the end of the values while the stream says more is ready.
TEST(Consola, QuedanValoresMiraMasAllaDeLoLeido) {
  // The chunks, and whether a value is said to follow the first.
  const std::pair<std::vector<std::string>, bool> casos[] = {
      {{"1 2 3\n"}, true},    {{"1 ", "2\n"}, true},  // the next chunk is ready
      {{"1 2", "3\n"}, true},                         // a word cut by the chunk's end
      {{"1 0 4\n"}, false},                           // 0 ends the values
      {{"1 x\n"}, false},                             // as does a word that is no number
      {{"1\n"}, false},                               // the end of input
  };
  for (const auto& [trozos, quedan] : casos) {
    std::stringbuf salida, errores;
    Trozos entrada(trozos);
    Consola consola(entrada, salida, errores);
    int valor = 0;
    ASSERT_EQ(consola.leerEntero(valor, ""), Consola::Lectura::entero);
    EXPECT_EQ(consola.quedanValores(), quedan) << trozos[0];
  }
}

TEST(Consola, VaciaLaSalidaAntesDeCadaLecturaYNoAntes) {
  std::stringbuf out, err;
  Testigo in({"1 2", "\n"}, out);
  Consola consola(in, out, err);
  int valor = 0;
  consola.escribir("a: ");
  EXPECT_EQ(consola.leerEntero(valor, ""), Consola::Lectura::entero);
  consola.escribir("b: ");
  EXPECT_EQ(consola.leerEntero(valor, ""), Consola::Lectura::entero);
  consola.escribir("c: ");
  EXPECT_EQ(consola.leerEntero(valor, ""), Consola::Lectura::fin);
  // "b: " is written while "2" is still in hand: it waits for the next read from the input.
  EXPECT_EQ(in.visto, (std::vector<std::string>{"a: ", "a: b: ", "a: b: c: "}));
}

TEST(Consola, UnMensajeDeErrorVaDetrasDeLoYaEscrito) {
  std::stringbuf in("zz"), out;
  Testigo err({}, out);
  Consola consola(in, out, err);
  consola.escribir("antes");
  consola.avisar("algo");
  int valor = 0;
  consola.escribir("despues");
  consola.leerEntero(valor, "valor rechazado");
  EXPECT_EQ(err.visto, (std::vector<std::string>{"antes", "antesdespues"}));
}

// A stream that refuses every write, as a full disk or a closed pipe does.
class SalidaRota : public std::streambuf {
 protected:
  std::streamsize xsputn(const char*, std::streamsize) override { return 0; }
  int_type overflow(int_type) override { return traits_type::eof(); }
};

TEST(Consola, LaSalidaPerdidaTerminaLasLecturasYSeInforma) {
  std::stringbuf in("1 2 3"), err;
  SalidaRota out;
  Consola consola(in, out, err);
  int valor = 0;
  consola.escribir("x");
  consola.vaciar();
  EXPECT_EQ(consola.leerEntero(valor, ""), Consola::Lectura::fin);
  EXPECT_TRUE(consola.terminada());
  EXPECT_EQ(consola.terminar(), 1);
  EXPECT_EQ(err.str(), "arboles: no se pudo escribir en la salida estandar\n");
}

}  // namespace
