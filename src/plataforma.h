// The only code that differs between POSIX and Windows: raw descriptors, terminals and the pause.
#ifndef ARBOLES_PLATAFORMA_H
#define ARBOLES_PLATAFORMA_H

#include <cstddef>
#include <string>

namespace plataforma {

// Makes a write to a closed pipe, or past the limit of a file's size, fail with an error instead
// of killing the process, so that the loss of output is reported like any other write error.
// Call once, before the first write.
void prepararProceso();

// Before a great many small blocks are released one after another (a tree's teardown): where
// the C library would keep them apart to merge them later, has each merged as it goes, which
// costs less in all. Nothing where there is no such difference.
void antesDeLiberarMuchos();

// True when the descriptor is an interactive terminal (a console on Windows).
bool esTerminal(int fd);

// True when the locale of the environment writes UTF-8: the first of LC_ALL, LC_CTYPE and LANG
// that is set names it (".UTF-8", ".utf8"), installed or not, or its character set is UTF-8.
// Always false on Windows, whose console keeps the program's own code page.
bool localeEnUtf8();
// True when the descriptor is a terminal and the locale writes UTF-8.
bool terminalEnUtf8(int fd);

// True when both descriptors are the same terminal (always false on Windows).
bool mismaTerminal(int a, int b);

// True when the descriptor holds input that a read takes without waiting: the rest of a file,
// or what a pipe or a socket holds. Never for a terminal, whose typed lines are each dealt with
// before the next is read. A few system calls.
bool entradaLista(int fd);

// One read from the descriptor: the bytes read, 0 at end of input, -1 on an error (errno set;
// retried on interruption, and waited out on a descriptor left non-blocking). Blocks only until
// some input is there, so a terminal yields one line at a time.
long leer(int fd, char* destino, std::size_t cuantos);

// Writes all the bytes, looping over partial writes and waiting on a non-blocking descriptor;
// false (errno set) if the descriptor refuses any of them.
bool escribir(int fd, const char* datos, std::size_t cuantos);

// Reasons, beside errno's, why a file is not replaced.
constexpr int kNoRegular = -1;     // the name leads to a device, a pipe, a socket...
constexpr int kOtrosNombres = -2;  // the file has other hard links, which would keep the old one
constexpr int kEstandar = -3;      // the file is this process's standard input, output or error

// A file to be replaced whole: its next version is written beside it, then renamed over it.
struct Reemplazo {
  std::string destino;   // the file the user's name leads to, symbolic links followed
  std::string carpeta;   // destino's folder, where the temporary file goes
  std::string temporal;  // the temporary file's name, within the system's limit for a name
  bool existe = false;   // destino exists (a regular file)
  // What the new version keeps of the old one (POSIX): permission bits, owner and group.
  unsigned modo = 0;
  long dueno = -1;
  long grupo = -1;
};

// Finds the file that nombre leads to (each symbolic link followed, to the end of the chain; a
// link to nothing names the file to create) and checks that it may be replaced: a regular file
// that this process could write in place and that has no other hard link, or nothing yet in an
// existing folder. 0, or an errno value, kNoRegular or kOtrosNombres. A few system calls.
int prepararReemplazo(const std::string& nombre, Reemplazo& reemplazo);
// Creates reemplazo.temporal anew (a leftover of that name is removed first), for writing, and
// has it removed if SIGINT, SIGTERM, SIGHUP or SIGQUIT ends the process before it is renamed or
// dropped: its descriptor, or -1 with errno set.
int crearTemporal(const Reemplazo& reemplazo);
// Gives the written temporary file the old file's permission bits, and its owner and group where
// the process may, closes it and renames it over the destination. On failure (errno set) the
// temporary file is removed and the destination left as it was.
bool completarReemplazo(int fd, const Reemplazo& reemplazo);
// Closes and removes the temporary file; the destination stays as it was.
void abandonarReemplazo(int fd, const Reemplazo& reemplazo);

// The end-of-run pause of the console. On Windows the command interpreter's PAUSE; elsewhere, when
// standard input is a terminal, the same prompt (also on standard error when that is the terminal
// and standard output is not) and a wait for one key: the whole of what that key sends, with
// whatever else was typed ahead dropped. The terminal is restored afterwards, while the program
// is stopped (Ctrl-Z), and if a signal ends the wait. Standard output must be flushed first.
void pausar();

}  // namespace plataforma

#endif
