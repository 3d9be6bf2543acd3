// The platform layer's terminal on POSIX systems: what a descriptor is, the locale's character
// set, reads and writes that survive signals and non-blocking descriptors, and the pause.
#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string>

#include "plataforma.h"

namespace plataforma {

bool esTerminal(int fd) { return isatty(fd) != 0; }

bool seVeAlEscribir(int fd) { return esTerminal(fd); }

bool localeEnUtf8() {
  // The variable that decides the character set, as setlocale takes them; its name tells UTF-8
  // also where that locale is not installed and setlocale would fail.
  for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    const char* valor = std::getenv(variable);
    if (valor == nullptr || *valor == '\0') continue;
    std::string nombre(valor);
    for (char& c : nombre) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (nombre.find(".utf-8") != std::string::npos || nombre.find(".utf8") != std::string::npos)
      return true;
    break;
  }
  // Only the character set is asked for; the program's own texts and numbers stay in "C".
  if (std::setlocale(LC_CTYPE, "") == nullptr) return false;
  const bool utf8 = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
  std::setlocale(LC_CTYPE, "C");
  return utf8;
}

bool terminalEnUtf8(int fd) { return esTerminal(fd) && localeEnUtf8(); }

bool mismaTerminal(int a, int b) {
  if (!esTerminal(a) || !esTerminal(b)) return false;
  struct stat ea;
  struct stat eb;
  return fstat(a, &ea) == 0 && fstat(b, &eb) == 0 && ea.st_rdev == eb.st_rdev;
}

namespace {

// A descriptor left non-blocking by whoever handed it over: wait until it is ready, as a
// blocking one would. False if the wait itself fails.
bool esperarA(int fd, short evento) {
  pollfd espera{fd, evento, 0};
  for (;;) {
    if (poll(&espera, 1, -1) >= 0) return true;
    if (errno != EINTR) return false;
  }
}

bool hayQueEsperar(int error) { return error == EAGAIN || error == EWOULDBLOCK; }

}  // namespace

// Lines typed ahead into a terminal (a paste) wait in its queue: in canonical mode poll says
// so only for a whole line (or Ctrl-D), which a read takes at once.
bool entradaEnCola(int fd) {
  if (isatty(fd) == 0) return false;
  pollfd espera{fd, POLLIN, 0};
  return poll(&espera, 1, 0) == 1 && (espera.revents & POLLIN) != 0;
}

bool entradaLista(int fd) {
  struct stat datos;
  if (fstat(fd, &datos) != 0) return false;
  if (S_ISREG(datos.st_mode)) {
    const off_t donde = lseek(fd, 0, SEEK_CUR);
    return donde >= 0 && donde < datos.st_size;
  }
  if (isatty(fd) != 0) return false;
  pollfd espera{fd, POLLIN, 0};
  return poll(&espera, 1, 0) == 1 && (espera.revents & POLLIN) != 0;
}

long leer(int fd, char* destino, std::size_t cuantos) {
  for (;;) {
    const ssize_t leidos = read(fd, destino, cuantos);
    if (leidos >= 0) return static_cast<long>(leidos);
    if (errno == EINTR) continue;
    if (!hayQueEsperar(errno) || !esperarA(fd, POLLIN)) return -1;
  }
}

bool escribir(int fd, const char* datos, std::size_t cuantos) {
  while (cuantos > 0) {
    const ssize_t escritos = write(fd, datos, cuantos);
    if (escritos < 0) {
      if (errno == EINTR) continue;
      if (hayQueEsperar(errno) && esperarA(fd, POLLOUT)) continue;
      return false;
    }
    if (escritos == 0) return false;
    datos += escritos;
    cuantos -= static_cast<std::size_t>(escritos);
  }
  return true;
}

namespace {

// The pause's state, for its signal handlers: the terminal mode to put back, the one-key mode
// to set again after a stop, and where the prompt shows.
termios modoOriginal;
termios modoUnaTecla;
const char avisoPausa[] = "Presione una tecla para continuar . . .";
bool avisoEnSalida = false;   // standard output is a terminal
bool avisoEnErrores = false;  // standard error is the input's terminal and output is not

const int senalesQueTerminan[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
constexpr std::size_t kSenalesQueTerminan = sizeof senalesQueTerminan / sizeof(int);

extern "C" void restaurarYTerminar(int senal) {
  tcsetattr(STDIN_FILENO, TCSANOW, &modoOriginal);
  std::signal(senal, SIG_DFL);
  std::raise(senal);
}

// Ctrl-Z: the terminal as it was while the program is stopped; one-key mode and the prompt
// again when it goes on (or at once, where the stop is not allowed: an orphaned group).
extern "C" void restaurarYDetener(int) {
  const int error = errno;
  tcsetattr(STDIN_FILENO, TCSANOW, &modoOriginal);
  struct sigaction detener {};
  detener.sa_handler = SIG_DFL;
  sigemptyset(&detener.sa_mask);
  sigaction(SIGTSTP, &detener, nullptr);
  sigset_t tstp;
  sigemptyset(&tstp);
  sigaddset(&tstp, SIGTSTP);
  std::raise(SIGTSTP);
  // Unblocked, the pending stop takes effect here; the program goes on from here when continued.
  sigprocmask(SIG_UNBLOCK, &tstp, nullptr);
  struct sigaction volver {};
  volver.sa_handler = restaurarYDetener;
  sigemptyset(&volver.sa_mask);
  sigaction(SIGTSTP, &volver, nullptr);
  tcsetattr(STDIN_FILENO, TCSANOW, &modoUnaTecla);
  // Nothing to do if the prompt cannot be shown again; the key is waited for all the same.
  ssize_t escrito = 0;
  if (avisoEnSalida) escrito = write(STDOUT_FILENO, avisoPausa, sizeof avisoPausa - 1);
  if (avisoEnErrores) escrito = write(STDERR_FILENO, avisoPausa, sizeof avisoPausa - 1);
  static_cast<void>(escrito);
  errno = error;
}

// After the key's first byte, the rest of what that one key sends (an arrow or a function key
// sends several bytes at once, or nearly); bounded, so that a key held down cannot keep the
// pause going.
void leerRestoDeLaTecla() {
  char resto[64];
  for (int vueltas = 0; vueltas < 8; ++vueltas) {
    pollfd espera{STDIN_FILENO, POLLIN, 0};
    if (poll(&espera, 1, 30) <= 0) return;
    if (read(STDIN_FILENO, resto, sizeof resto) <= 0) return;
  }
}

}  // namespace

void pausar() {
  if (!esTerminal(STDIN_FILENO) || tcgetattr(STDIN_FILENO, &modoOriginal) != 0) return;
  avisoEnSalida = esTerminal(STDOUT_FILENO);
  avisoEnErrores = !avisoEnSalida && mismaTerminal(STDIN_FILENO, STDERR_FILENO);
  struct sigaction restaurar {
  }, anteriores[kSenalesQueTerminan], detener{}, anteriorDetener{};
  restaurar.sa_handler = restaurarYTerminar;
  sigemptyset(&restaurar.sa_mask);
  for (std::size_t i = 0; i < kSenalesQueTerminan; ++i) {
    sigaction(senalesQueTerminan[i], &restaurar, &anteriores[i]);
    // A signal the process was told to ignore stays ignored.
    if (anteriores[i].sa_handler == SIG_IGN)
      sigaction(senalesQueTerminan[i], &anteriores[i], nullptr);
  }
  detener.sa_handler = restaurarYDetener;
  sigemptyset(&detener.sa_mask);
  detener.sa_flags = SA_RESTART;
  sigaction(SIGTSTP, &detener, &anteriorDetener);
  if (anteriorDetener.sa_handler == SIG_IGN) sigaction(SIGTSTP, &anteriorDetener, nullptr);

  // One key, no Enter, no echo. TCSANOW keeps a key typed ahead; TCSAFLUSH would drop it.
  modoUnaTecla = modoOriginal;
  modoUnaTecla.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
  modoUnaTecla.c_cc[VMIN] = 1;
  modoUnaTecla.c_cc[VTIME] = 0;
  // The prompt comes only once the key will not be echoed: a key pressed the moment it
  // shows must not land on the screen.
  const bool enUnaTecla = tcsetattr(STDIN_FILENO, TCSANOW, &modoUnaTecla) == 0;
  escribir(STDOUT_FILENO, avisoPausa, sizeof avisoPausa - 1);
  // Output to a file or a pipe keeps its bytes; the person at the terminal sees the prompt too.
  if (avisoEnErrores) escribir(STDERR_FILENO, avisoPausa, sizeof avisoPausa - 1);
  if (enUnaTecla) {
    char tecla;
    if (leer(STDIN_FILENO, &tecla, 1) == 1) leerRestoDeLaTecla();
    // Nothing typed at the pause is left for the next program to read from the terminal.
    tcflush(STDIN_FILENO, TCIFLUSH);
    tcsetattr(STDIN_FILENO, TCSANOW, &modoOriginal);
  }

  sigaction(SIGTSTP, &anteriorDetener, nullptr);
  for (std::size_t i = 0; i < kSenalesQueTerminan; ++i) {
    sigaction(senalesQueTerminan[i], &anteriores[i], nullptr);
  }
  escribir(STDOUT_FILENO, "\n", 1);
  if (avisoEnErrores) escribir(STDERR_FILENO, "\n", 1);
}

}  // namespace plataforma
