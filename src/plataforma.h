// The only code that differs between platforms: raw descriptors, terminals, the pause and the
// replacement of a file. Declared once here; the build picks one source per platform
// (plataforma_posix.cpp with terminal_posix.cpp, or plataforma_windows.cpp).
#ifndef ARBOLES_PLATAFORMA_H
#define ARBOLES_PLATAFORMA_H

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace plataforma {

// Makes a write to a closed pipe, or past the limit of a file's size, fail with an error instead
// of killing the process, so that the loss of output is reported like any other write error;
// on Windows, has standard input read byte for byte unless it is the console. Call once, before
// the first read or write.
void prepararProceso();

// Before a great many small blocks are released one after another (a tree's teardown): where
// the C library would keep them apart to merge them later, has each merged as it goes, which
// costs less in all. Nothing where there is no such difference.
void antesDeLiberarMuchos();

// The size of the huge pages that memory asked for may be given in, aligned to it; 0 where it
// cannot be asked for.
std::size_t paginaGrande();
// Asks for huge pages for the whole ones inside memory from the heap: fewer misses of the
// address cache for a large tree walked at random. A hint; nothing where there is none.
void usarPaginasGrandes(void* memoria, std::size_t bytes);

// The program's arguments, its name first, in UTF-8: on POSIX the bytes given; on Windows the
// command line that the system keeps in UTF-16, split by the C runtime's rules, so that a name
// in any script arrives whole. A few allocations per argument.
std::vector<std::string> argumentos(int argc, char** argv);

// True when the descriptor is an interactive terminal: on Windows a console, which alone answers
// GetConsoleMode (NUL, a printer port or a serial line are character devices too, and are not).
bool esTerminal(int fd);

// True when what is written to the descriptor is seen as it is written, as on a terminal: the
// output then goes out a line at a time. A web page's terminal shows nothing until the program
// waits, so there it goes out only then.
bool seVeAlEscribir(int fd);

// True when the locale of the environment writes UTF-8: the first of LC_ALL, LC_CTYPE and LANG
// that is set names it (".UTF-8", ".utf8"), installed or not, or its character set is UTF-8.
// Always false on Windows, whose console keeps the program's own code page.
bool localeEnUtf8();
// True when the descriptor is a terminal and the locale writes UTF-8.
bool terminalEnUtf8(int fd);

// True when both descriptors are the same terminal (always false on Windows).
bool mismaTerminal(int a, int b);

// True when a message shows a name the user gave as it is where it is printable: where the
// locale writes UTF-8 (POSIX); always on Windows, whose arguments are read as UTF-16 and whose
// messages reach a console as UTF-16 (escribirMensaje) and anything else as UTF-8.
bool nombresEnUtf8();

// True when the descriptor holds input that a read takes without waiting: the rest of a file,
// or what a pipe or a socket holds. Never for a console's terminal, whose typed lines are each
// dealt with before the next is read; in a web page, the lines already typed. A few system
// calls.
bool entradaLista(int fd);
// True when input already handed over waits beyond what a read takes now, to be read as typed
// after the prompt that the next wait shows: a web page's pieces queued (a replayed session);
// on POSIX, whole lines typed ahead into a terminal (a paste). Never on a Windows console, nor
// for a file or a pipe (entradaLista tells those). A few calls.
bool entradaEnCola(int fd);

// One read from the descriptor: the bytes read, 0 at end of input, -1 on an error (errno set;
// retried on interruption, and waited out on a descriptor left non-blocking). Blocks only until
// some input is there, so a terminal yields one line at a time.
long leer(int fd, char* destino, std::size_t cuantos);

// Opens the named file for reading, in binary: its descriptor, or -1 with errno set. A name in
// UTF-8 on every platform. cerrar closes it.
int abrirParaLeer(const std::string& nombre);
void cerrar(int fd);

// Writes all the bytes, looping over partial writes and waiting on a non-blocking descriptor;
// false (errno set) if the descriptor refuses any of them.
bool escribir(int fd, const char* datos, std::size_t cuantos);

// Writes a message's UTF-8 text as escribir does; but to a Windows console, which would show
// bytes in its code page, as UTF-16, each line break as CR LF.
bool escribirMensaje(int fd, const char* datos, std::size_t cuantos);

// Reasons, beside errno's, why a file is not replaced.
constexpr int kNoRegular = -1;     // the name leads to a device, a pipe, a socket...
constexpr int kOtrosNombres = -2;  // the file has other hard links, which would keep the old one
constexpr int kEstandar = -3;      // the file is this process's standard input, output or error
// A symbolic link in a sticky folder that anyone may write, owned neither by this user nor by
// the folder's owner: not followed, as the kernel's fs.protected_symlinks would not (POSIX).
constexpr int kEnlaceAjeno = -4;
// Another user's file in a sticky folder that is not this user's: only its owner, the folder's
// or root may replace it (POSIX).
constexpr int kFicheroAjeno = -5;
// Another program has the file open and lets no one replace it (Windows).
constexpr int kEnUso = -6;

// A file to be replaced whole: its next version is written beside it, then renamed over it.
// Each run's temporary file has a name of its own, made exclusively, that no other run uses.
struct Reemplazo {
  Reemplazo() = default;
  Reemplazo(const Reemplazo&) = delete;
  Reemplazo& operator=(const Reemplazo&) = delete;
  ~Reemplazo();  // closes the folder (POSIX)

  std::string destino;   // the file the user's name leads to, symbolic links followed
  std::string carpeta;   // destino's folder, where the temporary file goes
  std::string base;      // destino's name within its folder
  std::string temporal;  // the temporary file's name, within the system's limit for a name
  bool existe = false;   // destino exists (a regular file)
  // What the new version keeps of the old one (POSIX): permission bits, owner and group.
  unsigned modo = 0;
  long dueno = -1;
  long grupo = -1;
  // For kEnlaceAjeno the link, for kFicheroAjeno the file; and its owner's name.
  std::string ajeno;
  std::string usuario;
  // POSIX: the folder, held open from the name's resolution to the rename, so that what the
  // checks saw is what is written; and whether the temporary file has a name there yet.
  int carpetaFd = -1;
  bool nombrado = false;
};

// Finds the file that nombre leads to (each symbolic link followed, in every part of the path,
// to the end of the chain; a link to nothing names the file to create) and checks that it may be
// replaced: a regular file that this process could write in place and that has no other hard
// link, or nothing yet in an existing folder. 0, or an errno value or one of the reasons above.
// A few system calls for each part of the path.
int prepararReemplazo(const std::string& nombre, Reemplazo& reemplazo);
// Removes what runs that ended without cleaning up (SIGKILL) left beside the destination: the
// temporary files of its name whose process is gone and that no process holds. One pass over
// the folder; anything it cannot prove abandoned stays.
void quitarRestos(const Reemplazo& reemplazo);
// Creates this run's temporary file for writing: its descriptor, or -1 with errno set. Until it
// is renamed or dropped, SIGINT, SIGTERM, SIGHUP or SIGQUIT take it with them.
int crearTemporal(Reemplazo& reemplazo);
// Gives the written temporary file the old file's permission bits, and its owner and group where
// the process may, closes it and renames it over the destination. On failure (errno set, to an
// errno value or to kEnUso) the temporary file is removed and the destination left as it was.
bool completarReemplazo(int fd, Reemplazo& reemplazo);
// Closes and removes the temporary file; the destination stays as it was.
void abandonarReemplazo(int fd, Reemplazo& reemplazo);

// For the platforms' files: a hidden name beside the file for one run's temporary file,
// "." base "." process "-" mark ".arboles-tmp", in folder carpeta (which ends with its
// separator or is empty), base cut at a character's start so that the name fits in maximo
// bytes and a UTF-8 name stays valid. The process's number takes ten digits, the mark eight
// hexadecimal ones.
std::string nombreTemporal(const std::string& carpeta, const std::string& base,
                           unsigned long proceso, unsigned long marca, std::size_t maximo);
// For the Windows file layer: UTF-8 and UTF-16, each unit sequence to the one that gives it back,
// an unpaired surrogate too (in the three-byte form that UTF-8 proper leaves out, as WTF-8
// does), so that any name Windows keeps makes the trip. A byte that starts no character
// becomes U+FFFD. O(length).
std::string utf8DeUtf16(std::u16string_view texto);
std::u16string utf16DeUtf8(std::string_view texto);

// The parts of --help that differ between platforms, each whole lines of at most 79 columns:
// the end-of-run pause, what --dot follows and refuses, and the end of input.
extern const char kAyudaPausa[];
extern const char kAyudaDot[];
extern const char kAyudaFin[];

// Puts another mark in a name made by nombreTemporal, in place.
void cambiarMarca(std::string& temporal, unsigned long marca);
// A mark for a temporary file's name, another at each call, made from a clock's reading. The
// name also holds the process's number: the mark tells apart the names of one process, and
// those of processes that share a number (other machines, other process namespaces), whose clash
// the exclusive creation detects anyway.
unsigned long nuevaMarca(unsigned long long reloj);
// True when nombre (without a folder) is a temporary file's name that nombreTemporal makes for
// base and maximo, whatever its process and mark; proceso gets its process's number.
bool esTemporalDe(const std::string& nombre, const std::string& base, std::size_t maximo,
                  unsigned long& proceso);

// The end-of-run pause of the console, which waits for a key only when standard input is the
// terminal. On Windows the command interpreter's PAUSE, whose line is written to standard output
// whatever it is: its key comes from the console, or at once from NUL when standard input is a
// file or a pipe; when standard output is not the console, the console shows the prompt too.
// Elsewhere, only when standard input is a terminal, the same prompt (also on standard error
// when that is the terminal and standard output is not) and a wait for one key: the whole of
// what that key sends, with whatever else was typed ahead dropped. The terminal is restored
// afterwards, while the program is stopped (Ctrl-Z), and if a signal ends the wait. Standard
// output must be flushed first.
void pausar();

}  // namespace plataforma

#endif
