// The platform layer on Windows: the console through the C runtime, files through the Win32 API,
// and the command interpreter's pause.
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <string>

#include "plataforma.h"

namespace plataforma {

void prepararProceso() {}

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
