#include "recorrido.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "carboles.h"
#include "prueba_consola.h"

namespace {

using Nodo = carboles::nodo;
using Rasgos = carboles::rasgos;

// A tree of nodes of its own, built by the tree's insertion rule (equal values left).
struct Arbol {
  explicit Arbol(const std::vector<int>& valores) : nodos(valores.size()) {
    for (std::size_t i = 0; i < valores.size(); ++i) {
      nodos[i] = {valores[i], 0, nullptr, nullptr};
      Nodo** enlace = &raiz;
      while (*enlace != nullptr)
        enlace = valores[i] <= (*enlace)->info ? &(*enlace)->izq : &(*enlace)->der;
      *enlace = &nodos[i];
    }
  }
  // Every node's links, to tell whether a walk put them all back.
  std::vector<std::tuple<const Nodo*, const Nodo*>> enlaces() const {
    std::vector<std::tuple<const Nodo*, const Nodo*>> todos;
    for (const Nodo& n : nodos) todos.emplace_back(n.izq, n.der);
    return todos;
  }
  Nodo* raiz = nullptr;
  std::vector<Nodo> nodos;
};

enum class Orden { pre, pos, en };

// The orders as the plain stack walks give them, a stack as deep as the tree.
std::vector<int> referencia(const Nodo* raiz, Orden orden) {
  std::vector<int> visto;
  std::vector<std::pair<const Nodo*, int>> pila;  // node, and how many children were done
  if (raiz != nullptr) pila.emplace_back(raiz, 0);
  while (!pila.empty()) {
    auto& [n, hechos] = pila.back();
    if (hechos == 0 && orden == Orden::pre) visto.push_back(n->info);
    if (hechos == 1 && orden == Orden::en) visto.push_back(n->info);
    if (hechos == 2) {
      if (orden == Orden::pos) visto.push_back(n->info);
      pila.pop_back();
      continue;
    }
    const Nodo* hijo = hechos == 0 ? n->izq : n->der;
    ++hechos;
    if (hijo != nullptr) pila.emplace_back(hijo, 0);
  }
  return visto;
}

std::vector<int> recorrer(Nodo* raiz, Orden orden, std::size_t pila) {
  std::vector<int> visto;
  const auto anotar = [&](const Nodo& n) { visto.push_back(n.info); };
  switch (orden) {
    case Orden::pre:
      recorrido::preordenAcotado<Rasgos>(raiz, anotar, pila);
      break;
    case Orden::pos:
      recorrido::posordenAcotado<Rasgos>(raiz, anotar, pila);
      break;
    case Orden::en:
      recorrido::enOrdenAcotado<Rasgos>(raiz, anotar, pila);
      break;
  }
  return visto;
}

// Shapes that take each walk's stack to its bound and past it at every depth: chains both ways,
// zigzags, caterpillars (a chain with a leaf at every node), runs of equal values, random and
// full trees.
std::vector<std::pair<std::string, std::vector<int>>> formas() {
  std::vector<std::pair<std::string, std::vector<int>>> todas;
  const int n = 300;
  std::vector<int> asc, desc, zigzag, zigzagAbierto, orugaIzq, orugaDer, iguales, azar, lleno;
  for (int i = 1; i <= n; ++i) {
    asc.push_back(i);
    desc.push_back(n + 1 - i);
    zigzag.push_back(i % 2 ? i / 2 : n - i / 2);
    zigzagAbierto.push_back(i % 2 ? n / 2 - i / 2 : n / 2 + i / 2);
    orugaIzq.push_back(2 * (n + 1 - i));
    orugaIzq.push_back(2 * (n + 1 - i) + 1);
    orugaDer.push_back(2 * i + 1);
    orugaDer.push_back(2 * i);
    iguales.push_back(i % 3 == 0 ? 7 : i % 11);
  }
  std::mt19937 azar32(12345);
  for (int i = 0; i < 2 * n; ++i) azar.push_back(static_cast<int>(azar32() % 1000) - 500);
  // A full tree of 255 nodes: each level's values in the middles of the gaps of the one above.
  for (int paso = 256; paso >= 2; paso /= 2) {
    for (int v = paso / 2; v < 256; v += paso) lleno.push_back(v);
  }
  todas = {{"vacio", {}},
           {"uno", {5}},
           {"ascendente", asc},
           {"descendente", desc},
           {"zigzag", zigzag},
           {"zigzag_que_se_abre", zigzagAbierto},
           {"oruga_izquierda", orugaIzq},
           {"oruga_derecha", orugaDer},
           {"iguales", iguales},
           {"azar", azar},
           {"lleno", lleno}};
  return todas;
}

// Every walk gives the order of the plain stack walk and leaves every link as it was, whatever
// bound its stack has: none (every node threaded), a few nodes, and the listings' own.
TEST(Recorrido, LosTresOrdenesConLaPilaAcotadaDejanElArbolComoEstaba) {
  for (const auto& [nombre, valores] : formas()) {
    Arbol arbol(valores);
    const auto antes = arbol.enlaces();
    for (const Orden orden : {Orden::pre, Orden::pos, Orden::en}) {
      const std::vector<int> esperado = referencia(arbol.raiz, orden);
      for (const std::size_t pila : {std::size_t{0}, std::size_t{1}, std::size_t{2}, std::size_t{3},
                                     std::size_t{7}, std::size_t{64}, recorrido::kPilaAcotada}) {
        const std::string caso = nombre + ", orden " + std::to_string(static_cast<int>(orden)) +
                                 ", pila " + std::to_string(pila);
        EXPECT_EQ(recorrer(arbol.raiz, orden, pila), esperado) << caso;
        ASSERT_TRUE(arbol.enlaces() == antes) << caso << ": a link was left changed";
      }
    }
  }
}

// The walks that only read the tree (the graph's) give the same orders on every shape.
TEST(Recorrido, LosOrdenesQueSoloLeenElArbol) {
  for (const auto& [nombre, valores] : formas()) {
    const Arbol arbol(valores);
    std::vector<int> pre, pos;
    recorrido::preorden<Rasgos>(arbol.raiz, [&](const Nodo& n) { pre.push_back(n.info); });
    recorrido::posorden<Rasgos>(arbol.raiz, [&](const Nodo& n) { pos.push_back(n.info); });
    EXPECT_EQ(pre, referencia(arbol.raiz, Orden::pre)) << nombre;
    EXPECT_EQ(pos, referencia(arbol.raiz, Orden::pos)) << nombre;
  }
}

// A stream that takes so many bytes, then refuses every write: a disk that fills up.
class SalidaQueSeLlena : public std::streambuf {
 public:
  explicit SalidaQueSeLlena(std::streamsize capacidad) : capacidad_(capacidad) {}

 protected:
  std::streamsize xsputn(const char*, std::streamsize cuantos) override {
    if (cuantos > capacidad_) return 0;
    capacidad_ -= cuantos;
    return cuantos;
  }
  int_type overflow(int_type c) override {
    return xsputn(nullptr, 1) == 1 ? c : traits_type::eof();
  }

 private:
  std::streamsize capacidad_;
};

// The listings go on to the end of their walk when the output is lost part way, writing nothing
// more, so that every link is put back: at every point of a small tree's listings, and at
// several points of a tree deep enough to be threaded, whose listings outgrow the buffer.
TEST(Recorrido, LaSalidaPerdidaAMitadDeUnListadoDejaElArbolComoEstaba) {
  std::vector<int> oruga;
  for (int i = 3000; i >= 1; --i) {
    oruga.push_back(2 * i);
    oruga.push_back(2 * i + 1);
  }
  std::vector<int> pequeno = {50, 30, 70, 20, 40, 60, 80, 35, 30, 10};
  for (const std::vector<int>* valores : {&pequeno, &oruga}) {
    // What the run writes up to the end of its listings.
    std::size_t largo = 0;
    {
      ConsolaDePrueba prueba;
      carboles arbol(prueba.consola);
      for (const int v : *valores) arbol.incluir(v);
      arbol.recorrerPre();
      arbol.recorrerPos();
      arbol.recorrerOrd();
      largo = prueba.salida().size();
    }
    const std::size_t paso = valores == &pequeno ? 1 : 7919;
    for (std::size_t capacidad = 0; capacidad <= largo; capacidad += paso) {
      std::stringbuf in, err;
      SalidaQueSeLlena out(static_cast<std::streamsize>(capacidad));
      Consola consola(in, out, err);
      carboles arbol(consola);
      for (const int v : *valores) arbol.incluir(v);
      std::vector<std::tuple<int, const Nodo*, const Nodo*>> antes, despues;
      const auto anotar = [](auto& destino) {
        return [&destino](const Nodo& n, std::size_t, recorrido::Lado) {
          destino.emplace_back(n.info, n.izq, n.der);
        };
      };
      recorrido::enOrden<Rasgos>(arbol.raiz(), anotar(antes));
      arbol.recorrerPre();
      arbol.recorrerPos();
      arbol.recorrerOrd();
      consola.vaciar();
      recorrido::enOrden<Rasgos>(arbol.raiz(), anotar(despues));
      ASSERT_TRUE(antes == despues)
          << valores->size() << " values, output lost after " << capacidad << " bytes";
      EXPECT_EQ(consola.terminar(), capacidad < largo ? 1 : 0) << capacidad;
    }
  }
}

}  // namespace
