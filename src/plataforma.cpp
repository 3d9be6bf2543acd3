#include "plataforma.h"

#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>
#else
#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <clocale>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#endif

namespace plataforma {

namespace {

// A hidden name beside the file, made from its name and cut to the system's limit for a name
// (at a character's start, so that a UTF-8 name stays valid); always the same for one file, so
// a leftover of an interrupted run is found and reused.
std::string nombreTemporal(const std::string& carpeta, const std::string& base,
                           std::size_t maximo) {
  static const char prefijo[] = ".";
  static const char sufijo[] = ".arboles-tmp";
  const std::size_t fijo = sizeof prefijo - 1 + sizeof sufijo - 1;
  std::size_t largo = base.size();
  if (fijo + largo > maximo) {
    largo = maximo > fijo ? maximo - fijo : 0;
    while (largo > 0 && (static_cast<unsigned char>(base[largo]) & 0xC0) == 0x80) --largo;
  }
  return carpeta + prefijo + base.substr(0, largo) + sufijo;
}

}  // namespace

#ifdef _WIN32

void prepararProceso() {}

void antesDeLiberarMuchos() {}

bool esTerminal(int fd) { return _isatty(fd) != 0; }

bool localeEnUtf8() { return false; }

bool terminalEnUtf8(int) { return false; }

bool mismaTerminal(int, int) { return false; }

namespace {

// errno's value for what Windows said.
int errorDeWindows(DWORD error) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
      return ENOENT;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
      return EACCES;
    case ERROR_WRITE_PROTECT:
      return EROFS;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return ENOSPC;
    case ERROR_FILENAME_EXCED_RANGE:
    case ERROR_BUFFER_OVERFLOW:
      return ENAMETOOLONG;
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
    case ERROR_DIRECTORY:
      return EINVAL;
    default:
      return EIO;
  }
}

const char* volatile temporalEnCurso = nullptr;
void (*anterioresSenales[2])(int);
const int senalesDelTemporal[] = {SIGINT, SIGTERM};

extern "C" void quitarTemporalYTerminar(int senal) {
  const char* temporal = temporalEnCurso;
  if (temporal != nullptr) _unlink(temporal);
  std::signal(senal, SIG_DFL);
  std::raise(senal);
}

void vigilarTemporal(const char* temporal) {
  temporalEnCurso = temporal;
  for (int i = 0; i < 2; ++i) {
    anterioresSenales[i] = std::signal(senalesDelTemporal[i], quitarTemporalYTerminar);
    if (anterioresSenales[i] == SIG_IGN) std::signal(senalesDelTemporal[i], SIG_IGN);
  }
}

// Keeps errno as it was, for the caller to report.
void dejarDeVigilar() {
  const int error = errno;
  for (int i = 0; i < 2; ++i) std::signal(senalesDelTemporal[i], anterioresSenales[i]);
  temporalEnCurso = nullptr;
  errno = error;
}

}  // namespace

// Links are not followed here: the name is replaced as it stands. A directory, a device, a
// pipe, a read-only file and a file with other hard links are refused.
int prepararReemplazo(const std::string& nombre, Reemplazo& reemplazo) {
  reemplazo = Reemplazo{};
  if (nombre.empty()) return ENOENT;
  reemplazo.destino = nombre;
  const std::size_t barra = nombre.find_last_of("/\\:");
  const std::string prefijo = barra == std::string::npos ? "" : nombre.substr(0, barra + 1);
  const std::string base = nombre.substr(prefijo.size());
  reemplazo.carpeta = prefijo.empty() ? "." : prefijo;
  if (base.empty()) return EISDIR;
  // Opened for nothing but a look: a folder too, and a pipe without waiting for its other end.
  const HANDLE h =
      CreateFileA(nombre.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                  nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    if (error != ERROR_FILE_NOT_FOUND) return errorDeWindows(error);
  } else {
    BY_HANDLE_FILE_INFORMATION datos{};
    const bool disco = GetFileType(h) == FILE_TYPE_DISK;
    const bool conDatos = disco && GetFileInformationByHandle(h, &datos) != 0;
    const DWORD error = GetLastError();
    CloseHandle(h);
    if (!disco) return kNoRegular;
    if (!conDatos) return errorDeWindows(error);
    if (datos.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) return EISDIR;
    if (datos.dwFileAttributes & FILE_ATTRIBUTE_READONLY) return EACCES;
    if (datos.nNumberOfLinks > 1) return kOtrosNombres;
    reemplazo.existe = true;
  }
  reemplazo.temporal = nombreTemporal(prefijo, base, 255);
  return 0;
}

int crearTemporal(const Reemplazo& reemplazo) {
  vigilarTemporal(reemplazo.temporal.c_str());
  _unlink(reemplazo.temporal.c_str());
  const int fd = _open(reemplazo.temporal.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY,
                       _S_IREAD | _S_IWRITE);
  if (fd < 0) {
    dejarDeVigilar();
  }
  return fd;
}

bool completarReemplazo(int fd, const Reemplazo& reemplazo) {
  int error = 0;
  if (_close(fd) != 0) error = errno;
  if (error == 0 && MoveFileExA(reemplazo.temporal.c_str(), reemplazo.destino.c_str(),
                                MOVEFILE_REPLACE_EXISTING) == 0) {
    error = errorDeWindows(GetLastError());
  }
  if (error != 0) _unlink(reemplazo.temporal.c_str());
  dejarDeVigilar();
  errno = error;
  return error == 0;
}

void abandonarReemplazo(int fd, const Reemplazo& reemplazo) {
  _close(fd);
  _unlink(reemplazo.temporal.c_str());
  dejarDeVigilar();
}

bool entradaLista(int fd) {
  const auto manejador = reinterpret_cast<HANDLE>(_get_osfhandle(fd));
  switch (GetFileType(manejador)) {
    case FILE_TYPE_DISK: {
      const long long donde = _telli64(fd);
      return donde >= 0 && donde < _filelengthi64(fd);
    }
    case FILE_TYPE_PIPE: {
      DWORD hay = 0;
      return PeekNamedPipe(manejador, nullptr, 0, nullptr, &hay, nullptr) != 0 && hay > 0;
    }
    default:
      return false;  // the console, or a device
  }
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

void prepararProceso() {
  std::signal(SIGPIPE, SIG_IGN);
  std::signal(SIGXFSZ, SIG_IGN);
}

void antesDeLiberarMuchos() {
#ifdef __GLIBC__
  // glibc keeps small released blocks apart, unmerged, until a large one is released (at exit,
  // a buffer): then it merges them all in one sweep, a tenth of a session of 10^7 random
  // values. Merged as each is released, in the teardown's order of addresses, they cost less.
  mallopt(M_MXFAST, 0);
#endif
}

bool esTerminal(int fd) { return isatty(fd) != 0; }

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

// The folder part of a path, with its last slash ("" when there is none).
std::string carpetaDe(const std::string& ruta) {
  const std::size_t barra = ruta.rfind('/');
  return barra == std::string::npos ? std::string() : ruta.substr(0, barra + 1);
}

// Where the symbolic link at ruta points: the target, relative to the link's own folder.
int seguirEnlace(std::string& ruta, std::size_t tamano) {
  std::string destino(tamano > 0 ? tamano + 1 : 256, '\0');
  for (;;) {
    const ssize_t n = readlink(ruta.c_str(), destino.data(), destino.size());
    if (n < 0) return errno;
    if (static_cast<std::size_t>(n) < destino.size()) {
      destino.resize(static_cast<std::size_t>(n));
      break;
    }
    destino.resize(2 * destino.size());
  }
  ruta = !destino.empty() && destino[0] == '/' ? destino : carpetaDe(ruta) + destino;
  return 0;
}

const char* volatile temporalEnCurso = nullptr;
const int senalesDelTemporal[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
constexpr std::size_t kSenalesDelTemporal = sizeof senalesDelTemporal / sizeof(int);
struct sigaction anterioresSenales[kSenalesDelTemporal];

// Async-signal-safe: the name was prepared before the file was made.
extern "C" void quitarTemporalYTerminar(int senal) {
  const char* temporal = temporalEnCurso;
  if (temporal != nullptr) unlink(temporal);
  std::signal(senal, SIG_DFL);
  std::raise(senal);
}

void vigilarTemporal(const char* temporal) {
  temporalEnCurso = temporal;
  struct sigaction quitar {};
  quitar.sa_handler = quitarTemporalYTerminar;
  sigemptyset(&quitar.sa_mask);
  for (std::size_t i = 0; i < kSenalesDelTemporal; ++i) {
    sigaction(senalesDelTemporal[i], &quitar, &anterioresSenales[i]);
    // A signal the process was told to ignore stays ignored.
    if (anterioresSenales[i].sa_handler == SIG_IGN)
      sigaction(senalesDelTemporal[i], &anterioresSenales[i], nullptr);
  }
}

// Keeps errno as it was, for the caller to report.
void dejarDeVigilar() {
  const int error = errno;
  for (std::size_t i = 0; i < kSenalesDelTemporal; ++i) {
    sigaction(senalesDelTemporal[i], &anterioresSenales[i], nullptr);
  }
  temporalEnCurso = nullptr;
  errno = error;
}

}  // namespace

int prepararReemplazo(const std::string& nombre, Reemplazo& reemplazo) {
  reemplazo = Reemplazo{};
  if (nombre.empty()) return ENOENT;
  std::string ruta = nombre;
  struct stat datos {};
  // The kernel's own limit on links followed in one path.
  constexpr int kMaxEnlaces = 40;
  bool existe = true;
  for (int enlaces = 0;; ++enlaces) {
    if (lstat(ruta.c_str(), &datos) != 0) {
      if (errno != ENOENT) return errno;
      existe = false;
      break;
    }
    if (!S_ISLNK(datos.st_mode)) break;
    if (enlaces == kMaxEnlaces) return ELOOP;
    if (const int error = seguirEnlace(ruta, static_cast<std::size_t>(datos.st_size))) return error;
  }
  reemplazo.destino = ruta;
  const std::string prefijo = carpetaDe(ruta);
  const std::string base = ruta.substr(prefijo.size());
  reemplazo.carpeta = prefijo.empty()      ? "."
                      : prefijo.size() > 1 ? prefijo.substr(0, prefijo.size() - 1)
                                           : prefijo;
  if (!existe) {
    // Nothing there yet: a file to create, in a folder that must exist.
    if (base.empty()) return EISDIR;
    struct stat carpeta {};
    if (stat(reemplazo.carpeta.c_str(), &carpeta) != 0) return errno;
    if (!S_ISDIR(carpeta.st_mode)) return ENOTDIR;
  } else {
    if (S_ISDIR(datos.st_mode)) return EISDIR;
    if (!S_ISREG(datos.st_mode)) return kNoRegular;
    if (datos.st_nlink > 1) return kOtrosNombres;
    // Replaced, it would take with it what the session reads or writes (--dot=/dev/stdout).
    for (int fd = 0; fd <= 2; ++fd) {
      struct stat estandar {};
      if (fstat(fd, &estandar) == 0 && estandar.st_dev == datos.st_dev &&
          estandar.st_ino == datos.st_ino) {
        return kEstandar;
      }
    }
    if (faccessat(AT_FDCWD, ruta.c_str(), W_OK, AT_EACCESS) != 0) return errno;
    reemplazo.existe = true;
    reemplazo.modo = static_cast<unsigned>(datos.st_mode & 07777);
    reemplazo.dueno = static_cast<long>(datos.st_uid);
    reemplazo.grupo = static_cast<long>(datos.st_gid);
  }
  const long maximo = pathconf(reemplazo.carpeta.c_str(), _PC_NAME_MAX);
  reemplazo.temporal =
      nombreTemporal(prefijo, base, maximo > 0 ? static_cast<std::size_t>(maximo) : 255);
  return 0;
}

int crearTemporal(const Reemplazo& reemplazo) {
  vigilarTemporal(reemplazo.temporal.c_str());
  // A leftover of an interrupted run goes; so would anything else of that name, a hidden one
  // that only this program makes.
  if (unlink(reemplazo.temporal.c_str()) != 0 && errno != ENOENT) {
    dejarDeVigilar();
    return -1;
  }
  // Readable by others only once it has the old file's bits.
  const mode_t modo = reemplazo.existe ? 0600 : 0666;
  int fd;
  do {
    fd = open(reemplazo.temporal.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
              modo);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) {
    dejarDeVigilar();
  }
  return fd;
}

bool completarReemplazo(int fd, const Reemplazo& reemplazo) {
  int error = 0;
  if (reemplazo.existe) {
    // The owner first: a change of owner clears the set-user and set-group bits.
    struct stat propio {};
    fstat(fd, &propio);
    const auto dueno = static_cast<uid_t>(reemplazo.dueno);
    const auto grupo = static_cast<gid_t>(reemplazo.grupo);
    bool mismoDueno = propio.st_uid == dueno && propio.st_gid == grupo;
    if (!mismoDueno) {
      mismoDueno = fchown(fd, dueno, grupo) == 0;
      // Not allowed to give the file away: the group, at least, if this user is in it; else it
      // stays this user's, as a new file would be.
      const bool mismoGrupo = mismoDueno || fchown(fd, static_cast<uid_t>(-1), grupo) == 0;
      static_cast<void>(mismoGrupo);
    }
    // Bits that would give this process's rights to whoever runs the file are not kept for a
    // file that changed hands.
    const mode_t modo = static_cast<mode_t>(reemplazo.modo) &
                        (mismoDueno ? 07777 : static_cast<mode_t>(~(S_ISUID | S_ISGID)) & 07777);
    if (fchmod(fd, modo) != 0) error = errno;
  }
  if (close(fd) != 0 && errno != EINTR && error == 0) error = errno;
  if (error == 0 && std::rename(reemplazo.temporal.c_str(), reemplazo.destino.c_str()) != 0) {
    error = errno;
  }
  if (error != 0) unlink(reemplazo.temporal.c_str());
  dejarDeVigilar();
  errno = error;
  return error == 0;
}

void abandonarReemplazo(int fd, const Reemplazo& reemplazo) {
  close(fd);
  unlink(reemplazo.temporal.c_str());
  dejarDeVigilar();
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

#endif

}  // namespace plataforma
