#include "almacen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <new>
#include <vector>

#include "abb.h"
#include "prueba_consola.h"

namespace {

using abb::nodo;

TEST(Almacen, DaNodosDeBloquesLosReusaYDevuelveLosBloquesConElUltimo) {
  NodosEnBloques enBloques;
  constexpr int kNodos = 100000;
  std::vector<nodo*> nodos, ordenados, devueltos, retomados;
  for (auto* v : {&nodos, &ordenados, &devueltos, &retomados}) v->reserve(kNodos);
  const std::size_t antes = asignacionesVivas();
  for (int i = 0; i < kNodos; ++i) nodos.push_back(new nodo{i, 0, nullptr, nullptr});
  // A few blocks, not an allocation a node, and little room left over.
  const almacen::Cuenta cuenta = almacen::cuenta();
  EXPECT_EQ(cuenta.nodos, std::size_t{kNodos});
  EXPECT_EQ(asignacionesVivas() - antes, cuenta.bloques);
  EXPECT_LT(cuenta.bloques, 10u);
  EXPECT_LT(cuenta.bytes, 2 * kNodos * sizeof(nodo));
  // Each node aligned, apart from every other, and keeping its value.
  ordenados = nodos;
  std::sort(ordenados.begin(), ordenados.end());
  for (std::size_t i = 0; i < ordenados.size(); ++i) {
    ASSERT_EQ(reinterpret_cast<std::uintptr_t>(ordenados[i]) % alignof(nodo), 0u) << i;
    if (i > 0) {
      ASSERT_GE(ordenados[i] - ordenados[i - 1], 1) << i;
    }
  }
  for (int i = 0; i < kNodos; ++i) ASSERT_EQ(nodos[static_cast<std::size_t>(i)]->info, i);

  // A node given back is taken again before any new room.
  for (std::size_t i = 0; i < nodos.size(); i += 2) {
    devueltos.push_back(nodos[i]);
    delete nodos[i];
  }
  for (std::size_t i = 0; i < devueltos.size(); ++i) {
    retomados.push_back(new nodo{0, 0, nullptr, nullptr});
    nodos[2 * i] = retomados.back();
  }
  std::sort(devueltos.begin(), devueltos.end());
  std::sort(retomados.begin(), retomados.end());
  EXPECT_EQ(retomados, devueltos);
  EXPECT_EQ(almacen::cuenta().bloques, cuenta.bloques);

  for (nodo* n : nodos) delete n;
  EXPECT_EQ(asignacionesVivas(), antes);
  EXPECT_EQ(almacen::cuenta().bloques, 0u);
  EXPECT_EQ(almacen::cuenta().bytes, 0u);
}

// Memory short: blocks are asked for smaller, down to one node, so that nearly all of what is
// left holds nodes; then new throws and the nothrow form gives null.
TEST(Almacen, SinMemoriaPideBloquesMenoresHastaUnNodo) {
  NodosEnBloques enBloques;
  for (const std::size_t limite : {std::size_t{1000}, std::size_t{100000}, std::size_t{1000003}}) {
    std::vector<nodo*> nodos;
    nodos.reserve(limite / sizeof(nodo));
    const std::size_t antes = asignacionesVivas();
    limitarMemoria(memoriaViva() + limite);
    while (nodo* n = new (std::nothrow) nodo{0, 0, nullptr, nullptr}) nodos.push_back(n);
    EXPECT_THROW(delete new nodo{}, std::bad_alloc) << limite;
    limitarMemoria(SIZE_MAX);
    EXPECT_GE(nodos.size() * sizeof(nodo), limite * 3 / 4) << limite;
    EXPECT_EQ(almacen::cuenta().nodos, nodos.size()) << limite;
    for (nodo* n : nodos) delete n;
    EXPECT_EQ(asignacionesVivas(), antes) << limite;
  }
}

TEST(Almacen, DevuelveTodosDeUnaVezSoloSiSonTodosLosTomados) {
  const std::size_t antes = asignacionesVivas();
  {
    NodosEnBloques enBloques;
    nodo* const nodos[] = {new nodo{1, 0, nullptr, nullptr}, new nodo{2, 0, nullptr, nullptr},
                           new nodo{3, 0, nullptr, nullptr}};
    EXPECT_FALSE(almacen::devolverTodos(2));
    EXPECT_EQ(almacen::cuenta().nodos, 3u);
    EXPECT_EQ(nodos[1]->info, 2);
    EXPECT_TRUE(almacen::devolverTodos(3));
    EXPECT_EQ(almacen::cuenta().nodos, 0u);
    EXPECT_EQ(asignacionesVivas(), antes);
  }
  // Nodes of their own, as the tests and the sanitizer have them, are each deleted.
  nodo* const solo = new nodo{1, 0, nullptr, nullptr};
  EXPECT_FALSE(almacen::devolverTodos(1));
  delete solo;
  EXPECT_EQ(asignacionesVivas(), antes);
}

}  // namespace
