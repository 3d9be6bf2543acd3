#include "plataforma.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>
#else
#include <fcntl.h>
#include <langinfo.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <clocale>
#endif

namespace plataforma {

#ifdef _WIN32

void prepararProceso() {}

bool esTerminal(int fd) { return _isatty(fd) != 0; }

bool terminalEnUtf8(int) { return false; }

bool mismaTerminal(int, int) { return false; }

int crearNuevo(const char* nombre) {
  return _open(nombre, _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY, _S_IREAD | _S_IWRITE);
}

bool cerrar(int fd) { return _close(fd) == 0; }

bool reemplazar(const char* desde, const char* hacia) {
  if (MoveFileExA(desde, hacia, MOVEFILE_REPLACE_EXISTING) != 0) return true;
  errno = GetLastError() == ERROR_ACCESS_DENIED ? EACCES : EIO;
  return false;
}

long leer(int fd, char* destino, std::size_t cuantos) {
  // _read takes an unsigned count; a console read returns far less than this anyway.
  const unsigned pedido = cuantos > (1u << 30) ? (1u << 30) : static_cast<unsigned>(cuantos);
  return _read(fd, destino, pedido);
}

bool escribir(int fd, const char* datos, std::size_t cuantos) {
  while (cuantos > 0) {
    const unsigned pedido = cuantos > (1u << 30) ? (1u << 30) : static_cast<unsigned>(cuantos);
    const int escritos = _write(fd, datos, pedido);
    if (escritos <= 0) return false;
    datos += escritos;
    cuantos -= static_cast<std::size_t>(escritos);
  }
  return true;
}

void pausar() { static_cast<void>(std::system("PAUSE")); }

#else

void prepararProceso() { std::signal(SIGPIPE, SIG_IGN); }

bool esTerminal(int fd) { return isatty(fd) != 0; }

bool terminalEnUtf8(int fd) {
  if (!esTerminal(fd)) return false;
  // Only the character set is asked for; the program's own texts and numbers stay in "C".
  if (std::setlocale(LC_CTYPE, "") == nullptr) return false;
  const bool utf8 = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
  std::setlocale(LC_CTYPE, "C");
  return utf8;
}

bool mismaTerminal(int a, int b) {
  if (!esTerminal(a) || !esTerminal(b)) return false;
  struct stat ea;
  struct stat eb;
  return fstat(a, &ea) == 0 && fstat(b, &eb) == 0 && ea.st_rdev == eb.st_rdev;
}

int crearNuevo(const char* nombre) {
  for (;;) {
    const int fd = open(nombre, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EINTR) return fd;
  }
}

bool cerrar(int fd) { return close(fd) == 0 || errno == EINTR; }

bool reemplazar(const char* desde, const char* hacia) { return std::rename(desde, hacia) == 0; }

long leer(int fd, char* destino, std::size_t cuantos) {
  for (;;) {
    const ssize_t leidos = read(fd, destino, cuantos);
    if (leidos >= 0 || errno != EINTR) return static_cast<long>(leidos);
  }
}

bool escribir(int fd, const char* datos, std::size_t cuantos) {
  while (cuantos > 0) {
    const ssize_t escritos = write(fd, datos, cuantos);
    if (escritos < 0 && errno == EINTR) continue;
    if (escritos <= 0) return false;
    datos += escritos;
    cuantos -= static_cast<std::size_t>(escritos);
  }
  return true;
}

namespace {

// The terminal mode to put back if a signal ends the pause; only read by the handler.
termios modoOriginal;

const int senalesQueTerminan[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

extern "C" void restaurarYTerminar(int senal) {
  tcsetattr(STDIN_FILENO, TCSANOW, &modoOriginal);
  std::signal(senal, SIG_DFL);
  std::raise(senal);
}

}  // namespace

void pausar() {
  if (!esTerminal(STDIN_FILENO) || tcgetattr(STDIN_FILENO, &modoOriginal) != 0) return;
  struct sigaction restaurar {
  }, anteriores[sizeof senalesQueTerminan / sizeof(int)];
  restaurar.sa_handler = restaurarYTerminar;
  sigemptyset(&restaurar.sa_mask);
  for (std::size_t i = 0; i < sizeof senalesQueTerminan / sizeof(int); ++i) {
    sigaction(senalesQueTerminan[i], &restaurar, &anteriores[i]);
    // A signal the process was told to ignore stays ignored.
    if (anteriores[i].sa_handler == SIG_IGN)
      sigaction(senalesQueTerminan[i], &anteriores[i], nullptr);
  }

  // One key, no Enter, no echo. TCSANOW keeps a key typed ahead; TCSAFLUSH would drop it.
  termios crudo = modoOriginal;
  crudo.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
  crudo.c_cc[VMIN] = 1;
  crudo.c_cc[VTIME] = 0;
  // The prompt comes only once the key will not be echoed: a key pressed the moment it
  // shows must not land on the screen.
  const bool enCrudo = tcsetattr(STDIN_FILENO, TCSANOW, &crudo) == 0;
  static const char aviso[] = "Presione una tecla para continuar . . .";
  escribir(STDOUT_FILENO, aviso, sizeof aviso - 1);
  if (enCrudo) {
    char tecla;
    static_cast<void>(leer(STDIN_FILENO, &tecla, 1));
    tcsetattr(STDIN_FILENO, TCSANOW, &modoOriginal);
  }

  for (std::size_t i = 0; i < sizeof senalesQueTerminan / sizeof(int); ++i) {
    sigaction(senalesQueTerminan[i], &anteriores[i], nullptr);
  }
  escribir(STDOUT_FILENO, "\n", 1);
}

#endif

}  // namespace plataforma
