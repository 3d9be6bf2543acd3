#include "dibujo.h"

#include <array>
#include <charconv>
#include <cstring>
#include <string_view>

#include "consola.h"
#include "entero.h"
#include "recorrido.h"

namespace {

using recorrido::Lado;

constexpr std::size_t kAncho = 4;      // bytes of one level's step
constexpr std::size_t kColumnas = 31;  // steps drawn in full; deeper lines name their level
constexpr char kBarra[] = "|   ";      // a parent's line runs past this line to its child
constexpr char kHueco[] = "    ";
constexpr char kIzquierdo[] = "/-- ";  // a left child, above its parent
constexpr char kDerecho[] = "\\-- ";   // a right child, below it

// Writes a count in decimal at p, at most 20 bytes, and returns its end.
char* ponerCuenta(char* p, std::size_t n) { return std::to_chars(p, p + 20, n).ptr; }

void escribirCuenta(Consola& consola, std::size_t n) {
  std::array<char, 20> cifras;
  const char* fin = ponerCuenta(cifras.data(), n);
  consola.escribir({cifras.data(), static_cast<std::size_t>(fin - cifras.data())});
}

// The steps to the left of every line, kept up to date as lines are written: one step per level,
// a bar where a line from a parent to its child crosses. Lines from a left child go down to its
// parent, those to a right child go down from its parent, so each line written opens or closes at
// most two of them.
class Margen {
 public:
  Margen() {
    for (std::size_t i = 0; i < kColumnas; ++i) std::memcpy(&texto_[i * kAncho], kHueco, kAncho);
  }

  // The line of a node, without its line break: its margin, its connector and its value.
  std::string_view linea(const carboles::nodo& n, std::size_t nivel, Lado lado) {
    char* p = linea_.data();
    if (nivel > 1) {
      const std::size_t pasos = nivel - 2;
      if (pasos < kColumnas) {
        p = copiar(p, texto_.data(), pasos * kAncho);
      } else {
        p = copiar(p, texto_.data(), (kColumnas - 1) * kAncho);
        p = copiar(p, "(nivel ", 7);
        p = ponerCuenta(p, nivel);
        p = copiar(p, ") ", 2);
      }
      p = copiar(p, lado == Lado::izquierdo ? kIzquierdo : kDerecho, kAncho);
    }
    p = entero::ponerEntero(p, n.info);
    // A left child's line stays open down to its parent; a right child's ends here. Below its
    // own line, a node's step is open while its right child is still to come.
    if (nivel > 1) poner(nivel - 2, lado == Lado::izquierdo);
    poner(nivel - 1, n.der != nullptr);
    return {linea_.data(), static_cast<std::size_t>(p - linea_.data())};
  }

 private:
  static char* copiar(char* p, const char* desde, std::size_t cuantos) {
    std::memcpy(p, desde, cuantos);
    return p + cuantos;
  }
  void poner(std::size_t paso, bool barra) {
    if (paso < kColumnas) std::memcpy(&texto_[paso * kAncho], barra ? kBarra : kHueco, kAncho);
  }

  std::array<char, kColumnas * kAncho> texto_;
  // The margin, "(nivel " + 20 digits + ") ", a connector and a value.
  std::array<char, kColumnas * kAncho + 9 + 20 + kAncho + entero::kMaxCifras> linea_;
};

}  // namespace

void dibujar(const carboles::nodo* raiz, Consola& consola) {
  consola.escribir("\nFORMA DEL ARBOL");
  consola.finLinea();
  Margen margen;
  std::size_t nodos = 0, altura = 0;
  recorrido::enOrden(raiz, [&](const carboles::nodo& n, std::size_t nivel, Lado lado) {
    consola.escribir(margen.linea(n, nivel, lado));
    consola.finLinea();
    ++nodos;
    if (nivel > altura) altura = nivel;
  });
  escribirCuenta(consola, nodos);
  consola.escribir(nodos == 1 ? " nodo, altura " : " nodos, altura ");
  escribirCuenta(consola, altura);
  consola.finLinea();
}
