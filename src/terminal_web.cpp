// The platform layer's terminal in a web page (Emscripten): standard input, output and error are
// the page's, which says whether they are its terminal pane or plain bytes; other descriptors are
// files of the in-memory file system, read and written as on POSIX. A read of standard input, and
// the pause, wait for the page without blocking it (Asyncify).
#include <emscripten.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <new>

#include "plataforma.h"

// The page hands these to the module it creates (see web/pagina.js):
// - arbolesTerminal: true when the three standard streams are its terminal, a UTF-8 one;
// - arbolesLeer(cuantos): at most cuantos bytes of standard input, as a terminal gives them (at
//   most one piece the user handed over: a line, or what Ctrl-D ended), none at its end, or null
//   when nothing has come yet;
// - arbolesHayEntrada(): true when a read would give something (or the end) without waiting;
// - arbolesHayCola(): true when pieces handed over wait to be read, each after its prompt;
// - arbolesEsperar(): a promise kept when standard input has something, or has ended;
// - arbolesEscribir(fd, bytes): shows or keeps bytes written to standard output (1) or error (2),
//   a view of the program's memory that it copies;
// - arbolesTecla(): a promise kept when one key has been pressed in the terminal.
// Only the waits unwind the program's stack (Asyncify): input that is there is read at once.

EM_JS(int, arboles_es_terminal, (), { return Module["arbolesTerminal"] ? 1 : 0; });

EM_JS(int, arboles_leer, (char* destino, int cuantos), {
  const bytes = Module["arbolesLeer"](cuantos);
  if (!bytes) return -1;  // nothing has come yet
  HEAPU8.set(bytes, destino);
  return bytes.length;
});

EM_JS(int, arboles_hay_entrada, (), { return Module["arbolesHayEntrada"]() ? 1 : 0; });

EM_JS(int, arboles_hay_cola, (), { return Module["arbolesHayCola"]() ? 1 : 0; });

EM_ASYNC_JS(void, arboles_esperar, (), { await Module["arbolesEsperar"](); });

EM_JS(void, arboles_escribir, (int fd, const char* datos, int cuantos),
      { Module["arbolesEscribir"](fd, HEAPU8.subarray(datos, datos + cuantos)); });

EM_ASYNC_JS(void, arboles_tecla, (), { await Module["arbolesTecla"](); });

namespace plataforma {

namespace {

// Emscripten allocates a thrown exception with malloc: when memory has run out, bad_alloc itself
// would find none, and end the run with no word instead of 'memoria agotada'. A reserve is kept
// for it, and freed at the first allocation that fails, just before bad_alloc is thrown.
void* reserva = nullptr;

void sinMemoria() {
  std::free(reserva);
  reserva = nullptr;
  std::set_new_handler(nullptr);
  throw std::bad_alloc();
}

const bool reservada = [] {
  reserva = std::malloc(4096);
  std::set_new_handler(sinMemoria);
  return true;
}();

bool estandar(int fd) { return fd >= 0 && fd <= 2; }

// The largest piece handed to the page at once, which an int must hold.
constexpr int kPieza = 1 << 20;
constexpr std::size_t kTamanoPieza = kPieza;

}  // namespace

bool esTerminal(int fd) { return estandar(fd) && arboles_es_terminal() != 0; }

bool seVeAlEscribir(int) { return false; }

// The page's terminal shows UTF-8; bytes that go elsewhere are written as in the "C" locale.
bool localeEnUtf8() { return arboles_es_terminal() != 0; }

bool terminalEnUtf8(int fd) { return esTerminal(fd); }

bool mismaTerminal(int a, int b) { return esTerminal(a) && esTerminal(b); }

// Lines the page holds are there to be read, as a pipe's are: a pasted block is read as a
// file's lines are, not a line at a time. Unlike a console's terminal, the page shows nothing
// while the program runs, so no line's answer is seen any sooner for being written before the
// next line is read; and the page echoed the whole block before any of it, so its messages are
// placed as the screen shows it.
bool entradaLista(int fd) { return fd == 0 && arboles_hay_entrada() != 0; }

bool entradaEnCola(int fd) { return fd == 0 && arboles_hay_cola() != 0; }

long leer(int fd, char* destino, std::size_t cuantos) {
  if (fd == 0) {
    const int pieza = cuantos < kTamanoPieza ? static_cast<int>(cuantos) : kPieza;
    for (;;) {
      const int leidos = arboles_leer(destino, pieza);
      if (leidos >= 0) return leidos;
      arboles_esperar();
    }
  }
  for (;;) {
    const ssize_t leidos = read(fd, destino, cuantos);
    if (leidos >= 0 || errno != EINTR) return static_cast<long>(leidos);
  }
}

bool escribir(int fd, const char* datos, std::size_t cuantos) {
  if (fd == 1 || fd == 2) {
    for (; cuantos > kTamanoPieza; datos += kPieza, cuantos -= kTamanoPieza) {
      arboles_escribir(fd, datos, kPieza);
    }
    arboles_escribir(fd, datos, static_cast<int>(cuantos));
    return true;
  }
  while (cuantos > 0) {
    const ssize_t escritos = write(fd, datos, cuantos);
    if (escritos < 0 && errno == EINTR) continue;
    if (escritos <= 0) return false;
    datos += escritos;
    cuantos -= static_cast<std::size_t>(escritos);
  }
  return true;
}

void pausar() {
  // As on a POSIX terminal: the prompt, one key that is neither echoed nor kept, a line break.
  if (!esTerminal(0)) return;
  static const char aviso[] = "Presione una tecla para continuar . . .";
  escribir(1, aviso, sizeof aviso - 1);
  arboles_tecla();
  escribir(1, "\n", 1);
}

}  // namespace plataforma

// An allocation that may fail without an exception is asked of malloc alone: were it to run the
// handler above, a failure that the program expects and gets over (a sort's room it can do
// without) would spend the reserve, and the next bad_alloc would end the run with no word.
void* operator new(std::size_t tamano, const std::nothrow_t&) noexcept {
  return std::malloc(tamano == 0 ? 1 : tamano);
}
void* operator new[](std::size_t tamano, const std::nothrow_t&) noexcept {
  return std::malloc(tamano == 0 ? 1 : tamano);
}
