// Times the drawing of a tree against the in-order listing of the same tree, each written whole
// to a new file (overwriting one makes ext4 push it to disk on close, a cost of the file system
// that grows with the bytes), and prints one line: the median seconds of each and their bytes.
// With "niveles", the level-order listing (option 8) instead of the drawing.
//
// Usage: bench_dibujo azar|ascendente N RUNS FILE [niveles]
#include "dibujo.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <type_traits>
#include <vector>

#include "carboles.h"
#include "consola.h"

namespace {

// An earlier revision built with this file for bench/run --anterior may have no level order: it
// is only asked for of today's.
template <typename Arbol, typename = void>
struct ConNiveles : std::false_type {};
template <typename Arbol>
struct ConNiveles<Arbol, std::void_t<decltype(&Arbol::recorrerNiv)>> : std::true_type {};

template <typename Arbol>
void porNiveles(Arbol& arbol) {
  if constexpr (ConNiveles<Arbol>::value) {
    arbol.recorrerNiv();
  } else {
    std::fputs("this revision has no level-order listing\n", stderr);
    std::exit(2);
  }
}

// Output that goes to whichever file is open at the time, so that one tree and its console can
// write each run to a fresh file.
class Fichero : public std::streambuf {
 public:
  // A new file each time, as a first run writes one; /dev/null and the like stay as they are.
  void abrir(const char* nombre) {
    if (std::filesystem::is_regular_file(nombre)) std::filesystem::remove(nombre);
    actual_.open(nombre, std::ios::out | std::ios::trunc | std::ios::binary);
  }
  void cerrar() { actual_.close(); }

 protected:
  std::streamsize xsputn(const char* datos, std::streamsize cuantos) override {
    return actual_.sputn(datos, cuantos);
  }
  int sync() override { return actual_.pubsync(); }

 private:
  std::filebuf actual_;
};

template <typename Escribir>
double medir(Fichero& fichero, const char* nombre, Consola& consola, int veces, Escribir escribir) {
  std::vector<double> tiempos;
  for (int i = 0; i < veces; ++i) {
    fichero.abrir(nombre);
    const auto inicio = std::chrono::steady_clock::now();
    escribir();
    consola.vaciar();
    fichero.cerrar();
    const auto fin = std::chrono::steady_clock::now();
    tiempos.push_back(std::chrono::duration<double>(fin - inicio).count());
  }
  std::sort(tiempos.begin(), tiempos.end());
  return tiempos[tiempos.size() / 2];
}

long long tamano(const char* nombre) {
  std::ifstream hecho(nombre, std::ios::binary | std::ios::ate);
  return static_cast<long long>(hecho.tellg());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5 && !(argc == 6 && std::string(argv[5]) == "niveles")) {
    std::fprintf(stderr, "usage: %s azar|ascendente N RUNS FILE [niveles]\n", argv[0]);
    return 2;
  }
  const bool niveles = argc == 6;
  const std::string forma = argv[1];
  const long n = std::atol(argv[2]);
  const int veces = std::atoi(argv[3]);

  // The tree is built as the value entry builds it from a file: its values read as one entry.
  std::string texto;
  std::mt19937 azar(2);
  std::uniform_int_distribution<int> valores(INT_MIN, INT_MAX);
  for (long i = 1; i <= n; ++i) {
    const int v = forma == "azar" ? valores(azar) : static_cast<int>(i);
    texto += std::to_string(v == 0 ? 1 : v) + " ";
  }
  Fichero fichero;
  std::stringbuf entrada(texto + "0\n"), errores;
  Consola consola(entrada, fichero, errores);
  carboles arbol(consola);
  fichero.abrir("/dev/null");
  arbol.leer_valor();
  consola.vaciar();

  // Option 4 as the menu runs it, and the drawing of the same tree, or option 8.
  const double listado = medir(fichero, argv[4], consola, veces, [&] { arbol.recorrerOrd(); });
  const long long bytesListado = tamano(argv[4]);
  const double dibujo = medir(fichero, argv[4], consola, veces, [&] {
    if (niveles) {
      porNiveles(arbol);
    } else {
      dibujar(arbol.raiz(), consola);
    }
  });
  const long long bytesDibujo = tamano(argv[4]);
  std::printf("%.4f %lld %.4f %lld\n", listado, bytesListado, dibujo, bytesDibujo);
  fichero.abrir(argv[4]);  // for the teardown message
  return 0;
}
