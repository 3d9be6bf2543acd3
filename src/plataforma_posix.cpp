// The platform layer on POSIX systems, but for the terminal (terminal_posix.cpp): the process's
// signals and the replacement of a file.
#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "plataforma.h"

namespace plataforma {

// A page's terminal has the same keys and pause as a POSIX terminal.
const char kAyudaPausa[] =
    "tras una pausa hasta que se pulse una tecla (si la entrada es una terminal),\n"
    "se libera cada nodo.\n";
const char kAyudaDot[] =
    "                     Un enlace simbolico se sigue hasta el fichero que nombra\n"
    "                     (en una carpeta con bit sticky, si es de este usuario o\n"
    "                     del dueno de la carpeta); no se reemplaza lo que no es un\n"
    "                     fichero regular, ni un fichero que no se podria escribir\n"
    "                     o con otros enlaces duros\n";
const char kAyudaFin[] =
    "errores, y la lectura sigue. El fin de la entrada (Ctrl-D, el final de un\n"
    "fichero) termina como la opcion 5.\n";

std::vector<std::string> argumentos(int argc, char** argv) { return {argv, argv + argc}; }

bool nombresEnUtf8() { return localeEnUtf8(); }

bool escribirMensaje(int fd, const char* datos, std::size_t cuantos) {
  return escribir(fd, datos, cuantos);
}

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

std::size_t paginaGrande() {
#if defined(__linux__) && defined(MADV_HUGEPAGE)
  return std::size_t{1} << 21;
#else
  return 0;
#endif
}

void usarPaginasGrandes(void* memoria, std::size_t bytes) {
#if defined(__linux__) && defined(MADV_HUGEPAGE)
  // Where the system gives them only when asked (the usual setting), or not at all: a hint,
  // for the whole huge pages inside.
  const std::uintptr_t pagina = paginaGrande();
  const auto desde = (reinterpret_cast<std::uintptr_t>(memoria) + pagina - 1) & ~(pagina - 1);
  const auto hasta = (reinterpret_cast<std::uintptr_t>(memoria) + bytes) & ~(pagina - 1);
  if (desde < hasta) madvise(reinterpret_cast<void*>(desde), hasta - desde, MADV_HUGEPAGE);
#else
  (void)memoria;
  (void)bytes;
#endif
}

namespace {

#ifdef O_PATH
// A folder held for lookups only needs no permission to read it.
constexpr int kSoloRuta = O_PATH;
#else
constexpr int kSoloRuta = O_RDONLY;
#endif

// A descriptor closed when it goes out of scope.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  ~Descriptor() {
    if (fd_ >= 0) close(fd_);
  }
  int fd() const { return fd_; }
  void cambiar(int fd) {
    if (fd_ >= 0) close(fd_);
    fd_ = fd;
  }
  int soltar() {
    const int fd = fd_;
    fd_ = -1;
    return fd;
  }

 private:
  int fd_;
};

int abrir(int carpeta, const char* nombre, int banderas, mode_t modo = 0) {
  int fd;
  do {
    fd = openat(carpeta, nombre, banderas | O_CLOEXEC, modo);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

// A user's name, or its number where it has none.
std::string nombreDeUsuario(uid_t uid) {
  std::vector<char> memoria(1024);
  struct passwd datos {};
  struct passwd* hallado = nullptr;
  while (getpwuid_r(uid, &datos, memoria.data(), memoria.size(), &hallado) == ERANGE &&
         memoria.size() < (1u << 20)) {
    memoria.resize(2 * memoria.size());
  }
  return hallado != nullptr ? std::string(hallado->pw_name) : std::to_string(uid);
}

// Where the symbolic link nombre in carpeta points.
int leerEnlace(int carpeta, const std::string& nombre, std::size_t tamano, std::string& destino) {
  destino.assign(tamano > 0 ? tamano + 1 : 256, '\0');
  for (;;) {
    const ssize_t n = readlinkat(carpeta, nombre.c_str(), destino.data(), destino.size());
    if (n < 0) return errno;
    if (static_cast<std::size_t>(n) < destino.size()) {
      destino.resize(static_cast<std::size_t>(n));
      return 0;
    }
    destino.resize(2 * destino.size());
  }
}

// The rule of the kernel's fs.protected_symlinks, whatever this machine's setting: in a sticky
// folder that anyone may write, a link is followed only by its owner, or when it is the folder
// owner's, so that no other user can plant there a link to a file of ours.
bool enlaceSeguible(const struct stat& enlace, const struct stat& carpeta) {
  const bool compartida = (carpeta.st_mode & (S_ISVTX | S_IWOTH)) == (S_ISVTX | S_IWOTH);
  return !compartida || enlace.st_uid == geteuid() || enlace.st_uid == carpeta.st_uid;
}

std::size_t largoMaximo(int carpeta) {
  const long maximo = fpathconf(carpeta, _PC_NAME_MAX);
  return maximo > 0 ? static_cast<std::size_t>(maximo) : 255;
}

// A mark for this run's next temporary file.
unsigned long marca() {
  struct timespec ahora {};
  clock_gettime(CLOCK_REALTIME, &ahora);
  return nuevaMarca(static_cast<unsigned long long>(ahora.tv_sec) * 1000000000ull +
                    static_cast<unsigned long long>(ahora.tv_nsec));
}

// The temporary file that a signal takes with it, once it has a name.
volatile int carpetaEnCurso = -1;
const char* volatile temporalEnCurso = nullptr;
const int senalesDelTemporal[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
constexpr std::size_t kSenalesDelTemporal = sizeof senalesDelTemporal / sizeof(int);
struct sigaction anterioresSenales[kSenalesDelTemporal];

// Async-signal-safe: the name was prepared before the file got it.
extern "C" void quitarTemporalYTerminar(int senal) {
  const char* temporal = temporalEnCurso;
  if (temporal != nullptr) unlinkat(carpetaEnCurso, temporal, 0);
  std::signal(senal, SIG_DFL);
  std::raise(senal);
}

void vigilarTemporal(const Reemplazo& reemplazo) {
  carpetaEnCurso = reemplazo.carpetaFd;
  temporalEnCurso = nullptr;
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

// Holds the signals back while the temporary file gets or loses its name, so that a name is
// never left without a handler that knows it. Keeps errno.
class SenalesRetenidas {
 public:
  SenalesRetenidas() {
    const int error = errno;
    sigset_t retenidas;
    sigemptyset(&retenidas);
    for (const int senal : senalesDelTemporal) sigaddset(&retenidas, senal);
    sigprocmask(SIG_BLOCK, &retenidas, &antes_);
    errno = error;
  }
  SenalesRetenidas(const SenalesRetenidas&) = delete;
  SenalesRetenidas& operator=(const SenalesRetenidas&) = delete;
  ~SenalesRetenidas() {
    const int error = errno;
    sigprocmask(SIG_SETMASK, &antes_, nullptr);
    errno = error;
  }

 private:
  sigset_t antes_;
};

// How many names are tried when another file already has the one chosen.
constexpr int kIntentos = 100;

// Where a file with no name can be given one: through its descriptor's entry in /proc (linking
// the descriptor itself takes a privilege).
const char kDescriptores[] = "/proc/self/fd";

// Links the unnamed temporary file into its folder under this run's name: 0 or errno.
int nombrar(int fd, Reemplazo& reemplazo) {
  char propio[sizeof kDescriptores + 16];
  std::snprintf(propio, sizeof propio, "%s/%d", kDescriptores, fd);
  for (int intento = 0;; ++intento) {
    if (linkat(AT_FDCWD, propio, reemplazo.carpetaFd, reemplazo.temporal.c_str(),
               AT_SYMLINK_FOLLOW) == 0) {
      return 0;
    }
    if (errno != EEXIST || intento == kIntentos) return errno;
    cambiarMarca(reemplazo.temporal, marca());
  }
}

// Removes the file nombre in carpeta, a temporary file of the process proceso, if a run that is
// gone left it: no process has that number, and none holds the lock that its maker keeps until
// the name is gone.
void quitarSiAbandonado(int carpeta, const char* nombre, unsigned long proceso) {
  if (proceso == 0 || proceso > static_cast<unsigned long>(std::numeric_limits<pid_t>::max())) {
    return;
  }
  if (kill(static_cast<pid_t>(proceso), 0) == 0 || errno != ESRCH) return;
  struct stat visto {};
  if (fstatat(carpeta, nombre, &visto, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(visto.st_mode)) {
    return;
  }
  const Descriptor fd(abrir(carpeta, nombre, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY));
  struct stat abierto {};
  if (fd.fd() < 0 || fstat(fd.fd(), &abierto) != 0 || abierto.st_dev != visto.st_dev ||
      abierto.st_ino != visto.st_ino || flock(fd.fd(), LOCK_EX | LOCK_NB) != 0) {
    return;
  }
  // Still the file that was locked.
  if (fstatat(carpeta, nombre, &visto, AT_SYMLINK_NOFOLLOW) == 0 &&
      abierto.st_dev == visto.st_dev && abierto.st_ino == visto.st_ino) {
    unlinkat(carpeta, nombre, 0);
  }
}

}  // namespace

Reemplazo::~Reemplazo() {
  if (carpetaFd >= 0) close(carpetaFd);
}

int abrirParaLeer(const std::string& nombre) {
  int fd = -1;
  do {
    fd = open(nombre.c_str(), O_RDONLY | O_CLOEXEC);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

void cerrar(int fd) { close(fd); }

int prepararReemplazo(const std::string& nombre, Reemplazo& reemplazo) {
  if (nombre.empty()) return ENOENT;
  // The kernel's own limit on links followed in one path.
  constexpr int kMaxEnlaces = 40;
  const bool absoluto = nombre[0] == '/';
  Descriptor carpeta(abrir(AT_FDCWD, absoluto ? "/" : ".", kSoloRuta | O_DIRECTORY));
  if (carpeta.fd() < 0) return errno;
  // The folder as the user's name and the links spell it, with its last slash.
  std::string texto = absoluto ? "/" : "";
  // What is left to walk: resto from donde on.
  std::string resto = nombre;
  std::size_t donde = 0;
  std::string parte;
  std::string destino;
  struct stat datos {};
  bool existe = false;
  // One part of the path at a time, each link read here and its target walked in its place.
  for (int enlaces = 0;;) {
    const std::size_t inicio = resto.find_first_not_of('/', donde);
    // The name ends at a folder: "carpeta/", "/", "..".
    if (inicio == std::string::npos) return EISDIR;
    const std::size_t fin = resto.find('/', inicio);
    parte.assign(resto, inicio, fin == std::string::npos ? std::string::npos : fin - inicio);
    donde = fin == std::string::npos ? resto.size() : fin;
    const bool ultima = resto.find_first_not_of('/', donde) == std::string::npos;
    const bool barra = donde < resto.size();  // "nombre/" names a folder
    if (fstatat(carpeta.fd(), parte.c_str(), &datos, AT_SYMLINK_NOFOLLOW) != 0) {
      // A missing folder, with a slash after it or not, is an error; a missing file is created.
      if (errno != ENOENT || !ultima || barra) return errno;
      break;
    }
    if (S_ISLNK(datos.st_mode)) {
      if (++enlaces > kMaxEnlaces) return ELOOP;
      struct stat suya {};
      if (fstat(carpeta.fd(), &suya) != 0) return errno;
      if (!enlaceSeguible(datos, suya)) {
        reemplazo.ajeno = texto + parte;
        reemplazo.usuario = nombreDeUsuario(datos.st_uid);
        return kEnlaceAjeno;
      }
      const auto tamano = static_cast<std::size_t>(datos.st_size);
      if (const int error = leerEnlace(carpeta.fd(), parte, tamano, destino)) return error;
      if (destino.empty()) return ENOENT;
      if (destino[0] == '/') {
        const int raiz = abrir(AT_FDCWD, "/", kSoloRuta | O_DIRECTORY);
        if (raiz < 0) return errno;
        carpeta.cambiar(raiz);
        texto = "/";
      }
      resto.replace(0, donde, destino);
      donde = 0;
      continue;
    }
    if (ultima && !barra) {
      existe = true;
      break;
    }
    if (!S_ISDIR(datos.st_mode)) return ENOTDIR;
    if (ultima) return EISDIR;
    // Not a link: if it became one since, it is not followed, and this fails.
    const int dentro = abrir(carpeta.fd(), parte.c_str(), kSoloRuta | O_DIRECTORY | O_NOFOLLOW);
    if (dentro < 0) return errno;
    carpeta.cambiar(dentro);
    texto += parte + "/";
  }
  reemplazo.base = parte;
  reemplazo.destino = texto + parte;
  reemplazo.carpeta = texto.empty()      ? "."
                      : texto.size() > 1 ? texto.substr(0, texto.size() - 1)
                                         : texto;
  if (existe) {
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
    if (faccessat(carpeta.fd(), parte.c_str(), W_OK, AT_EACCESS) != 0) return errno;
    // In a sticky folder only the file's owner, the folder's, or root may rename over it.
    struct stat suya {};
    if (fstat(carpeta.fd(), &suya) != 0) return errno;
    const uid_t yo = geteuid();
    if ((suya.st_mode & S_ISVTX) != 0 && datos.st_uid != yo && suya.st_uid != yo && yo != 0) {
      reemplazo.ajeno = reemplazo.destino;
      reemplazo.usuario = nombreDeUsuario(datos.st_uid);
      return kFicheroAjeno;
    }
    reemplazo.existe = true;
    reemplazo.modo = static_cast<unsigned>(datos.st_mode & 07777);
    reemplazo.dueno = static_cast<long>(datos.st_uid);
    reemplazo.grupo = static_cast<long>(datos.st_gid);
  }
  reemplazo.temporal =
      nombreTemporal("", parte, static_cast<unsigned long>(getpid()), 0, largoMaximo(carpeta.fd()));
  reemplazo.carpetaFd = carpeta.soltar();
  return 0;
}

void quitarRestos(const Reemplazo& reemplazo) {
  const int fd = abrir(reemplazo.carpetaFd, ".", O_RDONLY | O_DIRECTORY);
  if (fd < 0) return;
  DIR* const lista = fdopendir(fd);
  if (lista == nullptr) {
    close(fd);
    return;
  }
  const std::unique_ptr<DIR, int (*)(DIR*)> cerrar(lista, closedir);
  const std::size_t maximo = largoMaximo(reemplazo.carpetaFd);
  std::string nombre;
  unsigned long proceso = 0;
  while (const dirent* entrada = readdir(lista)) {
    nombre = entrada->d_name;
    if (esTemporalDe(nombre, reemplazo.base, maximo, proceso)) {
      quitarSiAbandonado(reemplazo.carpetaFd, nombre.c_str(), proceso);
    }
  }
}

int crearTemporal(Reemplazo& reemplazo) {
  vigilarTemporal(reemplazo);
  cambiarMarca(reemplazo.temporal, marca());
  // Readable by others only once it has the old file's bits.
  const mode_t modo = reemplazo.existe ? 0600 : 0666;
  int fd = -1;
#ifdef O_TMPFILE
  // A file with no name, which nothing can reach and which vanishes with this process however
  // it ends, until it is linked under this run's name just before the rename.
  static const bool conDescriptores = access(kDescriptores, X_OK) == 0;
  if (conDescriptores) {
    fd = abrir(reemplazo.carpetaFd, ".", O_TMPFILE | O_WRONLY, modo);
    // Only a file system, or a kernel, that has no such files goes on to a named one.
    if (fd < 0 && errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) {
      dejarDeVigilar();
      return -1;
    }
  }
#endif
  if (fd < 0) {
    // Named at once, exclusively: the handlers take it away if a signal ends the run, and a
    // run killed outright leaves it to the next run, which knows it by its lock and number.
    const SenalesRetenidas retenidas;
    for (int intento = 0;; ++intento) {
      fd = abrir(reemplazo.carpetaFd, reemplazo.temporal.c_str(),
                 O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, modo);
      if (fd >= 0 || errno != EEXIST || intento == kIntentos) break;
      cambiarMarca(reemplazo.temporal, marca());
    }
    if (fd >= 0) {
      reemplazo.nombrado = true;
      temporalEnCurso = reemplazo.temporal.c_str();
    }
  }
  if (fd < 0) {
    dejarDeVigilar();
    return -1;
  }
  // Held for as long as the file is this run's, so that no other run takes it for a leftover.
  flock(fd, LOCK_EX | LOCK_NB);
  return fd;
}

bool completarReemplazo(int fd, Reemplazo& reemplazo) {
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
  {
    const SenalesRetenidas retenidas;
    if (error == 0 && !reemplazo.nombrado) {
      error = nombrar(fd, reemplazo);
      if (error == 0) {
        reemplazo.nombrado = true;
        temporalEnCurso = reemplazo.temporal.c_str();
      }
    }
    // Closed before the rename: a file system that writes late (NFS) reports its errors here.
    if (close(fd) != 0 && errno != EINTR && error == 0) error = errno;
    if (error == 0 && renameat(reemplazo.carpetaFd, reemplazo.temporal.c_str(), reemplazo.carpetaFd,
                               reemplazo.base.c_str()) != 0) {
      error = errno;
    }
    if (error != 0 && reemplazo.nombrado)
      unlinkat(reemplazo.carpetaFd, reemplazo.temporal.c_str(), 0);
    reemplazo.nombrado = false;
    // A signal held back meanwhile ends the run as it would have, with nothing left behind.
    dejarDeVigilar();
  }
  errno = error;
  return error == 0;
}

void abandonarReemplazo(int fd, Reemplazo& reemplazo) {
  {
    const SenalesRetenidas retenidas;
    // The name goes before the lock, so that no other run finds it unlocked.
    if (reemplazo.nombrado) unlinkat(reemplazo.carpetaFd, reemplazo.temporal.c_str(), 0);
    reemplazo.nombrado = false;
    close(fd);
    dejarDeVigilar();
  }
}

}  // namespace plataforma
