#include "dibujo.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>
#include <string_view>

#include "consola.h"
#include "recorrido.h"

namespace {

using recorrido::Lado;

constexpr std::size_t kAncho = 4;      // bytes of one level's step
constexpr std::size_t kColumnas = 16;  // steps drawn in full: a line fits 80 columns
constexpr char kBarra[] = "|   ";      // a parent's line runs past this line to its child
constexpr char kHueco[] = "    ";
constexpr std::string_view kIzquierdo = "/-- ";  // a left child, above its parent
constexpr std::string_view kDerecho = "\\-- ";   // a right child, below it

template <typename Destino>
void escribirCuenta(Destino& destino, std::size_t n) {
  std::array<char, 20> cifras;
  const char* fin = std::to_chars(cifras.data(), cifras.data() + cifras.size(), n).ptr;
  destino.escribir(std::string_view(cifras.data(), static_cast<std::size_t>(fin - cifras.data())));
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

  // Writes the line of a node: its margin, its connector, its value, " *" if it is new, and a
  // line break.
  void escribir(Consola& consola, const carboles::nodo& n, std::size_t nivel, Lado lado, bool nuevo,
                Equilibrio equilibrio) {
    std::string_view antes = "";
    if (nivel > 1) {
      const std::size_t pasos = nivel - 2;
      const std::string_view conector = lado == Lado::izquierdo ? kIzquierdo : kDerecho;
      if (pasos < kColumnas) {
        consola.escribir({texto_.data(), pasos * kAncho});
        antes = conector;
      } else {
        consola.escribir({texto_.data(), (kColumnas - 1) * kAncho});
        antes = marca(nivel, conector);
      }
    }
    const std::string_view marca = marcaDeEquilibrio(n, equilibrio);
    if (nuevo || !marca.empty()) {
      consola.escribir(antes);
      consola.escribir(n.info);
      if (!marca.empty()) {
        consola.escribir(" [");
        consola.escribir(marca);
        consola.escribir("]");
      }
      if (nuevo) consola.escribir(" *");
      consola.finLinea();
    } else {
      consola.escribirLinea(antes, n.info);
    }
    // A left child's line stays open down to its parent; a right child's ends here.
    if (nivel > 1) poner(nivel - 2, lado == Lado::izquierdo);
    // Below its own line, a node's step is open while its right child is still to come.
    poner(nivel - 1, n.der != nullptr);
  }

 private:
  void poner(std::size_t paso, bool barra) {
    if (paso < kColumnas) std::memcpy(&texto_[paso * kAncho], barra ? kBarra : kHueco, kAncho);
  }

  // "(nivel N) " and the connector, for a line past the steps drawn in full.
  std::string_view marca(std::size_t nivel, std::string_view conector) {
    char* p = marca_.data();
    std::memcpy(p, "(nivel ", 7);
    p = std::to_chars(p + 7, p + 27, nivel).ptr;
    std::memcpy(p, ") ", 2);
    std::memcpy(p + 2, conector.data(), kAncho);
    return {marca_.data(), static_cast<std::size_t>(p + 2 + kAncho - marca_.data())};
  }

  std::array<char, kColumnas * kAncho> texto_;
  std::array<char, 7 + 20 + 2 + kAncho> marca_;
};

}  // namespace

std::string_view marcaDeEquilibrio(const carboles::nodo& n, Equilibrio equilibrio) {
  switch (equilibrio) {
    case Equilibrio::avl: {
      // -2 and +2 only while a rotation is still to come.
      constexpr std::string_view kFactores[] = {"-2", "-1", "0", "+1", "+2"};
      const int factor = std::clamp(equilibrio::avl::factor<carboles::rasgos>(n), -2, 2);
      return kFactores[factor + 2];
    }
    case Equilibrio::rojinegro:
      return equilibrio::rojinegro::rojo<carboles::rasgos>(&n) ? "R" : "N";
    default:
      return {};
  }
}

void dibujar(const carboles::nodo* raiz, Consola& consola, const carboles::Instantanea* antes,
             bool resumen, Equilibrio equilibrio) {
  // An empty tree has no shape: the words of the tree's figures for it.
  if (raiz == nullptr) {
    consola.escribir("\nEl arbol esta vacio.");
    consola.finLinea();
    return;
  }
  consola.escribir("\nFORMA DEL ARBOL");
  consola.finLinea();
  Margen margen;
  std::size_t nodos = 0, altura = 0;
  recorrido::enOrden<carboles::rasgos>(
      raiz, [&](const carboles::nodo& n, std::size_t nivel, Lado lado) {
        margen.escribir(consola, n, nivel, lado, antes != nullptr && antes->esNuevo(n), equilibrio);
        ++nodos;
        if (nivel > altura) altura = nivel;
      });
  if (!resumen) return;
  escribirResumen(consola, nodos, altura);
  consola.finLinea();
}

void escribirCamino(const carboles::nodo* raiz, int valor, const carboles::nodo* padre,
                    std::size_t nivel, Consola& consola) {
  consola.empezarLinea();
  consola.escribir("  ");
  consola.escribir(valor);
  consola.escribir(": ");
  if (nivel > 1) {
    // The comparisons are those of the nodes above the new one.
    carboles::escribirDescenso(consola, raiz, valor, padre, nivel - 1);
    consola.escribir(" -> ");
  }
  escribirColgado(consola, padre, valor, nivel);
}

void CaminoEnConsola::terminado(const carboles& arbol) {
  carboles::escribirCambios(consola_, arbol.registro());
  consola_.finLinea();
}

template <typename Destino>
void escribirColgado(Destino& destino, const carboles::nodo* padre, int valor, std::size_t nivel) {
  if (padre == nullptr) {
    destino.escribir("raiz del arbol, nivel 1");
    return;
  }
  destino.escribir(padre->info < valor ? "hijo derecho de " : "hijo izquierdo de ");
  destino.escribir(padre->info);
  destino.escribir(", nivel ");
  escribirCuenta(destino, nivel);
}

template void escribirColgado(Consola&, const carboles::nodo*, int, std::size_t);
template void escribirColgado(Salida&, const carboles::nodo*, int, std::size_t);
