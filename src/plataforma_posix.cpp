// The platform layer on POSIX systems, but for the terminal (terminal_posix.cpp): the process's
// signals and the replacement of a file.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <string>

#include "plataforma.h"

namespace plataforma {

void prepararProceso() {
  std::signal(SIGPIPE, SIG_IGN);
  std::signal(SIGXFSZ, SIG_IGN);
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

}  // namespace plataforma
