// Preloaded into the program by the tests of a system without unnamed files: an openat that
// refuses O_TMPFILE as a file system without them does (many network ones, older kernels).
#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>

namespace {

int abrir(int carpeta, const char* nombre, int banderas, va_list resto) {
  // The mode is there only when a file may be made.
  const mode_t modo = (banderas & (O_CREAT | O_TMPFILE)) != 0 ? va_arg(resto, mode_t) : 0;
  if ((banderas & O_TMPFILE) == O_TMPFILE) {
    errno = EOPNOTSUPP;
    return -1;
  }
  return static_cast<int>(syscall(SYS_openat, carpeta, nombre, banderas, modo));
}

}  // namespace

extern "C" int openat(int carpeta, const char* nombre, int banderas, ...) {
  va_list resto;
  va_start(resto, banderas);
  const int fd = abrir(carpeta, nombre, banderas, resto);
  va_end(resto);
  return fd;
}

extern "C" int openat64(int carpeta, const char* nombre, int banderas, ...) {
  va_list resto;
  va_start(resto, banderas);
  const int fd = abrir(carpeta, nombre, banderas, resto);
  va_end(resto);
  return fd;
}
