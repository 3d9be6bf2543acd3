// Feeds arbitrary bytes as the standard input of a whole session, then checks what it wrote:
// the run ended, each listing has one line per value inserted so far, the in-order listing is
// sorted, pre- and post-order start and end at the root, and every node was released.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <streambuf>
#include <string_view>

#include "consola.h"
#include "menu.h"
#include "prueba_consola.h"

namespace {

// Standard output and standard error in one growing buffer, in the order they were written
// (the console flushes its output before each message). Error text is put between \x01 and \x02,
// bytes the program never writes to standard output. malloc, not new, keeps the buffer out of
// the count of live allocations.
class Registro {
 public:
  ~Registro() { std::free(datos_); }
  void anadir(const char* texto, std::size_t cuantos) {
    if (usados_ + cuantos > capacidad_) {
      capacidad_ = (usados_ + cuantos) * 2;
      datos_ = static_cast<char*>(std::realloc(datos_, capacidad_));
      if (datos_ == nullptr) std::abort();
    }
    std::memcpy(datos_ + usados_, texto, cuantos);
    usados_ += cuantos;
  }
  std::string_view texto() const { return {datos_, usados_}; }
  void vaciar() { usados_ = 0; }

 private:
  char* datos_ = nullptr;
  std::size_t usados_ = 0, capacidad_ = 0;
};

class Hacia : public std::streambuf {
 public:
  Hacia(Registro& registro, bool esError) : registro_(registro), esError_(esError) {}

 protected:
  std::streamsize xsputn(const char* texto, std::streamsize cuantos) override {
    if (esError_) registro_.anadir("\x01", 1);
    registro_.anadir(texto, static_cast<std::size_t>(cuantos));
    if (esError_) registro_.anadir("\x02", 1);
    return cuantos;
  }
  int_type overflow(int_type c) override {
    const char byte = traits_type::to_char_type(c);
    xsputn(&byte, 1);
    return c;
  }

 private:
  Registro& registro_;
  const bool esError_;
};

void exigir(bool condicion, const char* que) {
  if (condicion) return;
  std::fprintf(stderr, "check failed: %s\n", que);
  std::abort();
}

const std::string_view kMenu =
    "*** OPCIONES DISPONIBLES ***\n\n1.  Insertar un nodo\n2.  Recorrer en preorden\n"
    "3.  Recorrer en posorden\n4.  Recorrer en orden\n5.  Terminar\nDigite su opcion: ";
const std::string_view kValor = "Digite el valor a incluir (0 = Terminar): ";
const std::string_view kPrimerNodo = "Se incluyo un nuevo nodo en el arbol vacio.";
const std::string_view kEncabezados[] = {"\nRECORRIDO EN PREORDEN\n", "\nRECORRIDO EN POSORDEN\n",
                                         "\nRECORRIDO EN ENORDEN\n"};
const std::string_view kFinal = "\nPrograma terminado... \nElimnando nodos del \xE1rbol...\n";

// Reads the output left to right; every byte must belong to a known piece of the dialogue.
class Lector {
 public:
  explicit Lector(std::string_view texto) : resto_(texto) {}
  bool toma(std::string_view literal) {
    if (resto_.substr(0, literal.size()) != literal) return false;
    resto_.remove_prefix(literal.size());
    return true;
  }
  bool vacio() const { return resto_.empty(); }
  // An integer and the line break after it.
  long long entero() {
    std::size_t i = resto_.size() > 0 && resto_[0] == '-' ? 1 : 0;
    const std::size_t inicioCifras = i;
    long long valor = 0;
    while (i < resto_.size() && resto_[i] >= '0' && resto_[i] <= '9' && i < 12) {
      valor = valor * 10 + (resto_[i++] - '0');
    }
    exigir(i > inicioCifras && i < resto_.size() && resto_[i] == '\n', "an integer line");
    resto_.remove_prefix(i + 1);
    return inicioCifras == 1 ? -valor : valor;
  }
  void mensajeDeError() {
    const std::size_t fin = resto_.find('\x02');
    exigir(fin != std::string_view::npos && resto_.substr(0, 9) == "arboles: ", "an error message");
    resto_.remove_prefix(fin + 1);
  }

 private:
  std::string_view resto_;
};

void comprobarDialogo(std::string_view salida) {
  Lector lector(salida);
  long long insertados = 0, raiz = 0;
  // A value prompt answered by an insertion is followed by the next prompt or the first-node
  // message; by a rejection, by an error message; by 0 or the end of input, by anything else.
  bool pendienteDeValor = false;
  for (;;) {
    const bool eraValor = pendienteDeValor;
    pendienteDeValor = false;
    if (lector.toma(kValor)) {
      if (eraValor) ++insertados;
      pendienteDeValor = true;
    } else if (lector.toma(kPrimerNodo)) {
      exigir(eraValor && insertados == 0, "first-node message only for the first value");
      raiz = lector.entero();
      ++insertados;
    } else if (lector.toma("\x01")) {
      lector.mensajeDeError();
      pendienteDeValor = eraValor;  // the prompt comes again; the rejected value counts for none
      if (eraValor) exigir(lector.toma(kValor), "prompt again after a rejected value");
    } else if (lector.toma(kMenu)) {
    } else if (lector.toma(kFinal)) {
      exigir(lector.vacio(), "teardown message is the last text");
      return;
    } else {
      int orden = -1;
      for (int i = 0; i < 3 && orden < 0; ++i) {
        if (lector.toma(kEncabezados[i])) orden = i;
      }
      exigir(orden >= 0, "only known texts in the output");
      long long lineas = 0, anterior = INT64_MIN, ultimo = 0;
      while (lector.toma("Info: ")) {
        ultimo = lector.entero();
        if (lineas == 0 && orden == 0) exigir(ultimo == raiz, "pre-order starts at the root");
        if (orden == 2) exigir(anterior <= ultimo, "in-order listing is sorted");
        anterior = ultimo;
        ++lineas;
      }
      exigir(lineas == insertados, "one line per value inserted");
      if (orden == 1 && lineas > 0) exigir(ultimo == raiz, "post-order ends at the root");
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t tamano) {
  static Registro registro;
  registro.vaciar();
  std::stringbuf entrada(std::string(reinterpret_cast<const char*>(datos), tamano));
  Hacia salida(registro, false), errores(registro, true);
  const std::size_t antes = asignacionesVivas();
  {
    Consola consola(entrada, salida, errores);
    exigir(sesion(consola) == 0, "the run ends with status 0");
  }
  exigir(asignacionesVivas() == antes, "every node released");
  comprobarDialogo(registro.texto());
  return 0;
}
