// Holds a file open as an editor does, letting others read it but neither write nor remove it,
// until its standard input ends: another program that has the graph file open, for the Windows
// tests. Says "abierto" once the file is open.
#include <windows.h>

#include <cstdio>

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("uso: retener FICHERO\n", stderr);
    return 2;
  }
  const HANDLE h = CreateFileA(argv[1], GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    std::fprintf(stderr, "retener: no se pudo abrir '%s': error %lu\n", argv[1], GetLastError());
    return 1;
  }
  std::puts("abierto");
  std::fflush(stdout);
  while (std::getchar() != EOF) {
  }
  CloseHandle(h);
  return 0;
}
