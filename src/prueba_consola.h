// Test fakes: a console over in-memory streams, and a count of the program's live allocations.
// The tests name a failing case in the assertion's message rather than with SCOPED_TRACE: on
// Windows that starts a GoogleTest thread to watch the test's own, and under wine through qemu a
// 32-bit process with that second thread blocked for ever, now and then, on its next file call.
#ifndef ARBOLES_PRUEBA_CONSOLA_H
#define ARBOLES_PRUEBA_CONSOLA_H

#include <cstddef>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>

#include "almacen.h"
#include "consola.h"

// Allocations made through operator new and not yet released, over the whole test binary.
std::size_t asignacionesVivas();
// Lets n more allocations succeed, then makes every later one throw bad_alloc; a negative n
// turns failures off again.
void fallarAsignacionesTras(long n);
// The bytes asked for by the allocations still live.
std::size_t memoriaViva();
// Makes any allocation fail that would take the bytes live past the limit, as memory that runs
// out does; SIZE_MAX lifts it.
void limitarMemoria(std::size_t bytes);
// Notes the address of each of the next cuantas allocations in destino, in the order they are
// made; asignacionesAnotadas() says how many so far.
void anotarAsignaciones(const void** destino, std::size_t cuantas);
std::size_t asignacionesAnotadas();

// The tree's nodes from the store's blocks, as in the program, for as long as it lives; the
// test binary otherwise takes each node through operator new, to count it. No node may be
// taken when it starts or ends.
struct NodosEnBloques {
  NodosEnBloques() { almacen::nodoPorNodo(false); }
  ~NodosEnBloques() { almacen::nodoPorNodo(true); }
  NodosEnBloques(const NodosEnBloques&) = delete;
  NodosEnBloques& operator=(const NodosEnBloques&) = delete;
};

// How many times trozo stands in texto.
inline std::size_t contar(std::string_view texto, std::string_view trozo) {
  std::size_t veces = 0;
  for (std::size_t i = texto.find(trozo); i != std::string_view::npos;
       i = texto.find(trozo, i + 1)) {
    ++veces;
  }
  return veces;
}

// The whole content of a file, as bytes.
inline std::string leerFichero(const std::string& ruta) {
  std::ifstream f(ruta, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

// An output stream whose room is reserved up front, so that writing to it allocates nothing and
// counts of live allocations see only the program's own. The room is left uninitialized: the
// tests make thousands of consoles, and zeroing 4 MiB for each took most of their time.
class Memoria : public std::streambuf {
 public:
  static constexpr std::size_t kTamano = std::size_t{1} << 22;
  Memoria() : texto_(new char[kTamano]) { setp(texto_.get(), texto_.get() + kTamano); }
  std::string str() const { return std::string(pbase(), pptr()); }

 private:
  std::unique_ptr<char[]> texto_;
};

struct ConsolaDePrueba {
  explicit ConsolaDePrueba(const std::string& entrada = "") : in(entrada) {}
  std::string salida() {
    consola.vaciar();
    return out.str();
  }

  std::stringbuf in;
  Memoria out, err;
  Consola consola{in, out, err};
};

#endif
