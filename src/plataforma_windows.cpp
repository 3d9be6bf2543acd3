// The platform layer on Windows: the console through the C runtime, files through the Win32 API
// (its wide calls, UTF-16, with the program's UTF-8 names converted at this boundary), and the
// command interpreter's pause.
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cwchar>
#include <string>
#include <vector>

#include "plataforma.h"

// The C runtime's own split of the command line, the one that gives main its argv, done on the
// UTF-16 line: the same rules, and nothing lost to the ANSI code page. msvcrt.dll exports it for
// programs that start at wmain; MinGW-w64's headers do not declare it.
extern "C" {
struct InicioDelCrt {
  int newmode;
};
int __wgetmainargs(int* argc, wchar_t*** argv, wchar_t*** entorno, int comodines,
                   InicioDelCrt* inicio);
}

namespace plataforma {

const char kAyudaPausa[] =
    "tras la pausa de PAUSE, que espera una tecla solo si la entrada es la consola\n"
    "(con la de un fichero o una tuberia sigue sin esperar), se libera cada nodo.\n";
const char kAyudaDot[] =
    "                     Un enlace se reemplaza como un fichero, sin seguirlo; no\n"
    "                     se reemplaza una carpeta, un dispositivo, un fichero de\n"
    "                     solo lectura, uno con otros enlaces duros ni uno que otro\n"
    "                     programa tenga abierto\n";
const char kAyudaFin[] =
    "errores, y la lectura sigue. El fin de la entrada (Ctrl-Z y Enter en la\n"
    "consola, el final de un fichero) termina como la opcion 5.\n";

namespace {

HANDLE manejador(int fd) { return reinterpret_cast<HANDLE>(_get_osfhandle(fd)); }

// Only a console answers GetConsoleMode: NUL, a printer port and a serial line are character
// devices too, which _isatty cannot tell from it.
bool esConsola(HANDLE h) {
  DWORD modo = 0;
  return GetConsoleMode(h, &modo) != 0;
}

std::wstring ancho(std::string_view utf8) {
  const std::u16string utf16 = utf16DeUtf8(utf8);
  return std::wstring(utf16.begin(), utf16.end());
}

std::string utf8(const wchar_t* texto) {
  std::u16string utf16;
  for (; *texto != L'\0'; ++texto) utf16 += static_cast<char16_t>(*texto);
  return utf8DeUtf16(utf16);
}

// Writes all of a wide text to a console, false if it refuses any; nothing if there is none.
bool escribirEnConsola(HANDLE consola, std::wstring_view texto) {
  while (consola != INVALID_HANDLE_VALUE && !texto.empty()) {
    DWORD escritos = 0;
    const auto pedido = static_cast<DWORD>(texto.size() < 8192 ? texto.size() : 8192);
    if (WriteConsoleW(consola, texto.data(), pedido, &escritos, nullptr) == 0 || escritos == 0) {
      return false;
    }
    texto.remove_prefix(escritos);
  }
  return true;
}

}  // namespace

// Large pages need a privilege that a user's process does not hold.
std::size_t paginaGrande() { return 0; }
void usarPaginasGrandes(void*, std::size_t) {}

std::vector<std::string> argumentos(int argc, char** argv) {
  int cuantos = 0;
  wchar_t** anchos = nullptr;
  wchar_t** entorno = nullptr;
  InicioDelCrt inicio{0};
  // No wildcard expansion, as for argv (MinGW-w64 links none by default).
  if (__wgetmainargs(&cuantos, &anchos, &entorno, 0, &inicio) != 0 || anchos == nullptr) {
    return {argv, argv + argc};
  }
  std::vector<std::string> enUtf8;
  for (int i = 0; i < cuantos; ++i) enUtf8.push_back(utf8(anchos[i]));
  return enUtf8;
}

// Standard input is read byte for byte unless it is the console, as on other systems: in the C
// runtime's text mode a Ctrl-Z (0x1A) inside a file or a pipe would end the input there, the
// rest lost and nothing said. CR LF needs no translation, as the readers take a CR for a blank
// and drop one before a line break. The console keeps text mode: Ctrl-Z and Enter end its input.
void prepararProceso() {
  const HANDLE entrada = manejador(0);
  if (entrada != INVALID_HANDLE_VALUE && !esConsola(entrada)) _setmode(0, _O_BINARY);
}

void antesDeLiberarMuchos() {}

bool esTerminal(int fd) { return esConsola(manejador(fd)); }

bool seVeAlEscribir(int fd) { return esTerminal(fd); }

bool localeEnUtf8() { return false; }

bool terminalEnUtf8(int) { return false; }

bool mismaTerminal(int, int) { return false; }

bool nombresEnUtf8() { return true; }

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
    case ERROR_SHARING_VIOLATION:
      return kEnUso;
    case ERROR_ACCESS_DENIED:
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

// A path as the wide calls take it. One of MAX_PATH characters or more once made whole, which
// they refuse as it is, becomes "\\?\" and its whole form, good up to the system's own limit
// (32,767 characters). Shorter paths keep their meaning (NUL and CON stay devices, a final dot
// goes): "\\?\" would take them literally.
std::wstring ruta(const std::string& nombre) {
  std::wstring dado = ancho(nombre);
  if (dado.compare(0, 4, L"\\\\?\\") == 0 || dado.compare(0, 4, L"\\\\.\\") == 0) return dado;
  // The length with its final null, or 0.
  const DWORD largo = GetFullPathNameW(dado.c_str(), 0, nullptr, nullptr);
  if (largo <= MAX_PATH) return dado;
  std::wstring entero(largo, L'\0');
  const DWORD escrito = GetFullPathNameW(dado.c_str(), largo, entero.data(), nullptr);
  if (escrito == 0 || escrito >= largo) return dado;
  entero.resize(escrito);
  if (entero.compare(0, 2, L"\\\\") == 0) return L"\\\\?\\UNC\\" + entero.substr(2);
  return L"\\\\?\\" + entero;
}

// The wide names of the rewrite under way, made before its temporary file exists.
std::wstring destinoAbierto;
// The temporary file that a signal takes with it: its descriptor is closed first, as Windows
// removes no file that is open without leave to delete it.
std::wstring temporalAbierto;
const wchar_t* volatile temporalEnCurso = nullptr;
volatile int descriptorEnCurso = -1;
void (*anterioresSenales[2])(int);
const int senalesDelTemporal[] = {SIGINT, SIGTERM};

extern "C" void quitarTemporalYTerminar(int senal) {
  const wchar_t* temporal = temporalEnCurso;
  if (temporal != nullptr) {
    const int fd = descriptorEnCurso;
    if (fd >= 0) _close(fd);
    DeleteFileW(temporal);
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

// True when another program holds the file open without leave to delete it: what a rename over
// it that Windows answers with "access denied" may mean, besides a lack of permission.
bool abiertoPorOtro(const std::wstring& nombre) {
  const HANDLE h =
      CreateFileW(nombre.c_str(), DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                  nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (h != INVALID_HANDLE_VALUE) {
    CloseHandle(h);
    return false;
  }
  return GetLastError() == ERROR_SHARING_VIOLATION;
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
    const DWORD atributos = GetFileAttributesW(ruta(nombre).c_str());
    if (atributos == INVALID_FILE_ATTRIBUTES) return errorDeWindows(GetLastError());
    return (atributos & FILE_ATTRIBUTE_DIRECTORY) != 0 ? EISDIR : ENOTDIR;
  }
  // Opened for nothing but a look: a folder too, and a pipe without waiting for its other end.
  const HANDLE h =
      CreateFileW(ruta(nombre).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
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
  WIN32_FIND_DATAW hallado{};
  const HANDLE busqueda = FindFirstFileW(ruta(prefijo + "*.arboles-tmp").c_str(), &hallado);
  if (busqueda == INVALID_HANDLE_VALUE) return;
  unsigned long proceso = 0;
  try {
    do {
      const std::string nombre = utf8(hallado.cFileName);
      if ((hallado.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0 &&
          esTemporalDe(nombre, reemplazo.base, kMaximoNombre, proceso) && !procesoVivo(proceso)) {
        DeleteFileW(ruta(prefijo + nombre).c_str());
      }
    } while (FindNextFileW(busqueda, &hallado) != 0);
  } catch (...) {
    FindClose(busqueda);
    throw;
  }
  FindClose(busqueda);
}

int crearTemporal(Reemplazo& reemplazo) {
  // Every wide name is made before the file exists: memory that runs out leaves nothing behind,
  // and the rename allocates nothing.
  destinoAbierto = ruta(reemplazo.destino);
  vigilarTemporal();
  // Created exclusively, and open to others for reading only: no other run can remove it.
  HANDLE h = INVALID_HANDLE_VALUE;
  std::wstring temporal;
  for (int intento = 0; h == INVALID_HANDLE_VALUE; ++intento) {
    cambiarMarca(reemplazo.temporal, marca());
    try {
      temporal = ruta(reemplazo.temporal);
    } catch (...) {
      dejarDeVigilar();
      throw;
    }
    h = CreateFileW(temporal.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_NEW,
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
    DeleteFileW(temporal.c_str());
    errno = EMFILE;
    dejarDeVigilar();
    return -1;
  }
  reemplazo.nombrado = true;
  descriptorEnCurso = fd;
  temporalAbierto = std::move(temporal);
  temporalEnCurso = temporalAbierto.c_str();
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
    if (MoveFileExW(temporalAbierto.c_str(), destinoAbierto.c_str(), MOVEFILE_REPLACE_EXISTING) !=
        0) {
      break;
    }
    const DWORD motivo = GetLastError();
    if ((motivo != ERROR_ACCESS_DENIED && motivo != ERROR_SHARING_VIOLATION) || espera > 1024) {
      error = motivo == ERROR_ACCESS_DENIED && abiertoPorOtro(destinoAbierto)
                  ? kEnUso
                  : errorDeWindows(motivo);
    } else {
      Sleep(espera);
    }
  }
  if (error != 0) DeleteFileW(temporalAbierto.c_str());
  reemplazo.nombrado = false;
  dejarDeVigilar();
  errno = error;
  return error == 0;
}

void abandonarReemplazo(int fd, Reemplazo& reemplazo) {
  descriptorEnCurso = -1;
  _close(fd);
  DeleteFileW(temporalAbierto.c_str());
  reemplazo.nombrado = false;
  dejarDeVigilar();
}

bool entradaEnCola(int) { return false; }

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

int abrirParaLeer(const std::string& nombre) {
  return _wopen(ruta(nombre).c_str(), _O_RDONLY | _O_BINARY | _O_NOINHERIT);
}

void cerrar(int fd) { _close(fd); }

long leer(int fd, char* destino, std::size_t cuantos) {
  // _read takes an unsigned count; a console read returns far less than this anyway.
  const unsigned pedido = cuantos > (1u << 30) ? (1u << 30) : static_cast<unsigned>(cuantos);
  return _read(fd, destino, pedido);
}

bool escribirMensaje(int fd, const char* datos, std::size_t cuantos) {
  const HANDLE h = manejador(fd);
  if (!esConsola(h)) return escribir(fd, datos, cuantos);
  const std::u16string texto = utf16DeUtf8(std::string_view(datos, cuantos));
  std::wstring conCrLf;
  for (const char16_t c : texto) {
    if (c == u'\n') conCrLf += L'\r';
    conCrLf += static_cast<wchar_t>(c);
  }
  if (escribirEnConsola(h, conCrLf)) return true;
  errno = EIO;
  return false;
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

void pausar() {
  // PAUSE reads its key from its standard input, which is this process's.
  if (!esConsola(GetStdHandle(STD_INPUT_HANDLE))) {
    // Its line is written as ever, and its key taken from NUL, which has ended already: no byte
    // is waited for on a pipe, nor taken from a file.
    static_cast<void>(std::system("PAUSE < NUL"));
    return;
  }
  // Output to a file or a pipe keeps PAUSE's line; the person at the console sees a prompt too.
  HANDLE consola = INVALID_HANDLE_VALUE;
  if (!esConsola(GetStdHandle(STD_OUTPUT_HANDLE))) {
    consola = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE,
                          FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
  }
  escribirEnConsola(consola, L"Presione una tecla para continuar . . .");
  static_cast<void>(std::system("PAUSE"));
  escribirEnConsola(consola, L"\r\n");
  if (consola != INVALID_HANDLE_VALUE) CloseHandle(consola);
}

}  // namespace plataforma
