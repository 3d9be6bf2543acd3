#include "menu.h"

#include <gtest/gtest.h>

#include <string>

#include "prueba_consola.h"

namespace {

const char kCierre[] =
    "Digite su opcion: \nPrograma terminado... \nElimnando nodos del \xE1rbol...\n";

bool terminaEn(const std::string& texto, const std::string& final) {
  return texto.size() >= final.size() &&
         texto.compare(texto.size() - final.size(), final.size(), final) == 0;
}

TEST(Sesion, TerminaConLaOpcion5OAlFinDeLaEntrada) {
  for (const char* entrada : {"5", "5 1 7 0", "", "1 7", "0 6 -3 abc 5"}) {
    SCOPED_TRACE(entrada);
    ConsolaDePrueba prueba(entrada);
    const std::size_t antes = asignacionesVivas();
    EXPECT_EQ(sesion(prueba.consola), 0);
    EXPECT_EQ(asignacionesVivas(), antes);
    const std::string salida = prueba.salida();
    EXPECT_EQ(salida.find("*** OPCIONES DISPONIBLES ***\n\n1.  Insertar un nodo\n"), 0u);
    EXPECT_TRUE(terminaEn(salida, std::string(entrada) == "1 7"
                                      ? "Digite el valor a incluir (0 = Terminar): \nPrograma "
                                        "terminado... \nElimnando nodos del \xE1rbol...\n"
                                      : kCierre));
  }
}

// An input that never ends: only the loss of the output can stop the run.
class EntradaSinFin : public std::streambuf {
 protected:
  int_type underflow() override {
    setg(trozo_, trozo_, trozo_ + sizeof trozo_ - 1);
    return trozo_[0];
  }

 private:
  char trozo_[5] = "2 4\n";
};

class SalidaQueSeCierra : public std::streambuf {
 public:
  explicit SalidaQueSeCierra(std::streamsize capacidad) : capacidad_(capacidad) {}

 protected:
  std::streamsize xsputn(const char*, std::streamsize cuantos) override {
    if (cuantos > capacidad_) return 0;
    capacidad_ -= cuantos;
    return cuantos;
  }

 private:
  std::streamsize capacidad_;
};

TEST(Sesion, LaSalidaPerdidaTerminaLaSesionConError) {
  EntradaSinFin in;
  SalidaQueSeCierra out(1000);
  std::stringbuf err;
  Consola consola(in, out, err);
  EXPECT_EQ(sesion(consola), 1);
  EXPECT_EQ(err.str(), "arboles: no se pudo escribir en la salida estandar\n");
}

TEST(Sesion, MemoriaAgotadaAlIncluirTerminaConErrorYSinFugas) {
  ConsolaDePrueba prueba("1 5 3 8 1 9 0 5");
  const std::size_t antes = asignacionesVivas();
  fallarAsignacionesTras(3);
  const int estado = sesion(prueba.consola);
  fallarAsignacionesTras(-1);
  EXPECT_EQ(estado, 1);
  EXPECT_EQ(asignacionesVivas(), antes);
  EXPECT_EQ(prueba.err.str(), "arboles: memoria agotada\n");
  // Nothing after the failed insertion is read or written but the teardown.
  EXPECT_TRUE(terminaEn(prueba.salida(),
                        "Digite el valor a incluir (0 = Terminar): "
                        "Elimnando nodos del \xE1rbol...\n"));
}

}  // namespace
