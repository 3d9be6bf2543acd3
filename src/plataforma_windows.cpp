// The platform layer on Windows: the console through the C runtime, files through the Win32 API,
// and the command interpreter's pause.
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "plataforma.h"

namespace plataforma {

void prepararProceso() {}

void antesDeLiberarMuchos() {}

bool esTerminal(int fd) { return _isatty(fd) != 0; }

bool seVeAlEscribir(int fd) { return esTerminal(fd); }

bool localeEnUtf8() { return false; }

bool terminalEnUtf8(int) { return false; }

bool mismaTerminal(int, int) { return false; }

namespace {

// The longest name of a file that a path may hold.
constexpr std::size_t kMaximoNombre = 255;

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
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
      return EEXIST;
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

// The temporary file that a signal takes with it: its descriptor is closed first, as Windows
// removes no file that is open without leave to delete it.
const char* volatile temporalEnCurso = nullptr;
volatile int descriptorEnCurso = -1;
void (*anterioresSenales[2])(int);
const int senalesDelTemporal[] = {SIGINT, SIGTERM};

extern "C" void quitarTemporalYTerminar(int senal) {
  const char* temporal = temporalEnCurso;
  if (temporal != nullptr) {
    const int fd = descriptorEnCurso;
    if (fd >= 0) _close(fd);
    _unlink(temporal);
  }
  std::signal(senal, SIG_DFL);
  std::raise(senal);
}

void vigilarTemporal() {
  temporalEnCurso = nullptr;
  for (int i = 0; i < 2; ++i) {
    anterioresSenales[i] = std::signal(senalesDelTemporal[i], quitarTemporalYTerminar);
    if (anterioresSenales[i] == SIG_IGN) std::signal(senalesDelTemporal[i], SIG_IGN);
  }
}

// Keeps errno as it was, for the caller to report.
void dejarDeVigilar() {
  const int error = errno;
  temporalEnCurso = nullptr;
  for (int i = 0; i < 2; ++i) std::signal(senalesDelTemporal[i], anterioresSenales[i]);
  errno = error;
}

// A mark for this run's next temporary file.
unsigned long marca() {
  LARGE_INTEGER ahora{};
  QueryPerformanceCounter(&ahora);
  return nuevaMarca(static_cast<unsigned long long>(ahora.QuadPart));
}

// True while a process of that number runs.
bool procesoVivo(unsigned long numero) {
  const HANDLE proceso =
      OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, static_cast<DWORD>(numero));
  if (proceso == nullptr) return GetLastError() != ERROR_INVALID_PARAMETER;
  DWORD estado = 0;
  const bool vivo = GetExitCodeProcess(proceso, &estado) == 0 || estado == STILL_ACTIVE;
  CloseHandle(proceso);
  return vivo;
}

}  // namespace

Reemplazo::~Reemplazo() = default;

// Links are not followed here: the name is replaced as it stands. A directory, a device, a
// pipe, a read-only file and a file with other hard links are refused.
int prepararReemplazo(const std::string& nombre, Reemplazo& reemplazo) {
  if (nombre.empty()) return ENOENT;
  reemplazo.destino = nombre;
  const std::size_t barra = nombre.find_last_of("/\\:");
  const std::string prefijo = barra == std::string::npos ? "" : nombre.substr(0, barra + 1);
  const std::string base = nombre.substr(prefijo.size());
  reemplazo.carpeta = prefijo.empty() ? "." : prefijo;
  reemplazo.base = base;
  if (base.empty()) {
    // A name that ends with a separator names a folder, which may not be there at all.
    const DWORD atributos = GetFileAttributesA(nombre.c_str());
    if (atributos == INVALID_FILE_ATTRIBUTES) return errorDeWindows(GetLastError());
    return (atributos & FILE_ATTRIBUTE_DIRECTORY) != 0 ? EISDIR : ENOTDIR;
  }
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
  reemplazo.temporal = nombreTemporal(prefijo, base, GetCurrentProcessId(), 0, kMaximoNombre);
  return 0;
}

// A leftover is removed only if its process is gone and Windows lets it go: the run that made it
// keeps it open without leave to delete it, up to the moment before the rename.
void quitarRestos(const Reemplazo& reemplazo) {
  const std::string prefijo =
      reemplazo.destino.substr(0, reemplazo.destino.size() - reemplazo.base.size());
  WIN32_FIND_DATAA hallado{};
  const HANDLE busqueda = FindFirstFileA((prefijo + "*.arboles-tmp").c_str(), &hallado);
  if (busqueda == INVALID_HANDLE_VALUE) return;
  unsigned long proceso = 0;
  do {
    if ((hallado.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0 &&
        esTemporalDe(hallado.cFileName, reemplazo.base, kMaximoNombre, proceso) &&
        !procesoVivo(proceso)) {
      DeleteFileA((prefijo + hallado.cFileName).c_str());
    }
  } while (FindNextFileA(busqueda, &hallado) != 0);
  FindClose(busqueda);
}

int crearTemporal(Reemplazo& reemplazo) {
  vigilarTemporal();
  // Created exclusively, and open to others for reading only: no other run can remove it.
  HANDLE h = INVALID_HANDLE_VALUE;
  for (int intento = 0; h == INVALID_HANDLE_VALUE; ++intento) {
    cambiarMarca(reemplazo.temporal, marca());
    h = CreateFileA(reemplazo.temporal.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_NEW,
                    FILE_ATTRIBUTE_NORMAL, nullptr);
    const DWORD error = GetLastError();
    if (h == INVALID_HANDLE_VALUE &&
        ((error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) || intento == 100)) {
      errno = errorDeWindows(error);
      dejarDeVigilar();
      return -1;
    }
  }
  const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(h), _O_WRONLY | _O_BINARY);
  if (fd < 0) {
    CloseHandle(h);
    DeleteFileA(reemplazo.temporal.c_str());
    errno = EMFILE;
    dejarDeVigilar();
    return -1;
  }
  reemplazo.nombrado = true;
  descriptorEnCurso = fd;
  temporalEnCurso = reemplazo.temporal.c_str();
  return fd;
}

bool completarReemplazo(int fd, Reemplazo& reemplazo) {
  int error = 0;
  descriptorEnCurso = -1;
  if (_close(fd) != 0) error = errno;
  // Windows replaces no file that some process has open, be it only for a look: another run
  // that checks the file, or reads or replaces it, holds it for a moment. Tried again for up to
  // about two seconds; a file held longer is reported.
  for (DWORD espera = 1; error == 0; espera *= 2) {
    if (MoveFileExA(reemplazo.temporal.c_str(), reemplazo.destino.c_str(),
                    MOVEFILE_REPLACE_EXISTING) != 0) {
      break;
    }
    const DWORD motivo = GetLastError();
    if ((motivo != ERROR_ACCESS_DENIED && motivo != ERROR_SHARING_VIOLATION) || espera > 1024) {
      error = errorDeWindows(motivo);
    } else {
      Sleep(espera);
    }
  }
  if (error != 0) _unlink(reemplazo.temporal.c_str());
  reemplazo.nombrado = false;
  dejarDeVigilar();
  errno = error;
  return error == 0;
}

void abandonarReemplazo(int fd, Reemplazo& reemplazo) {
  descriptorEnCurso = -1;
  _close(fd);
  _unlink(reemplazo.temporal.c_str());
  reemplazo.nombrado = false;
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

}  // namespace plataforma
