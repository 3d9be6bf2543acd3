// The only code that differs between POSIX and Windows: raw descriptors, terminals and the pause.
#ifndef ARBOLES_PLATAFORMA_H
#define ARBOLES_PLATAFORMA_H

#include <cstddef>

namespace plataforma {

// Makes a write to a closed pipe fail with an error instead of killing the process, so that the
// loss of output is reported like any other write error. Call once, before the first write.
void prepararProceso();

// True when the descriptor is an interactive terminal (a console on Windows).
bool esTerminal(int fd);

// True when the descriptor is a terminal whose locale (LC_CTYPE from the environment) writes
// UTF-8. Always false on Windows, whose console keeps the program's own code page.
bool terminalEnUtf8(int fd);

// True when both descriptors are the same terminal (always false on Windows).
bool mismaTerminal(int a, int b);

// One read from the descriptor: the bytes read, 0 at end of input, -1 on an error (retried on
// interruption). Blocks only until some input is there, so a terminal yields one line at a time.
long leer(int fd, char* destino, std::size_t cuantos);

// Writes all the bytes, looping over partial writes; false if the descriptor refuses any of them.
bool escribir(int fd, const char* datos, std::size_t cuantos);

// Creates a file that did not exist, for writing (binary on Windows): its descriptor, or -1 with
// errno set.
int crearNuevo(const char* nombre);
// Closes a descriptor; false (errno set) if the data may not have reached the file.
bool cerrar(int fd);
// Renames desde to hacia, replacing hacia if it exists, in one step for its readers; false with
// errno set on failure.
bool reemplazar(const char* desde, const char* hacia);

// The end-of-run pause of the console. On Windows the command interpreter's PAUSE; elsewhere, when
// standard input is a terminal, the same prompt and a wait for one key with the terminal restored
// afterwards (also if a signal ends the wait). Standard output must be flushed before the call.
void pausar();

}  // namespace plataforma

#endif
