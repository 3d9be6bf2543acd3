#include "lotes.h"

#include <algorithm>
#include <utility>

#include "consola.h"
#include "recorrido.h"

namespace lotes {

using recorrido::anticipar;

namespace {

// A held value and where it was read, as one word whose order is the listing order: the value
// made unsigned in the upper half, the reading place in the lower one, inverted so that a later
// equal value (which goes left) comes first.
std::uint64_t clave(int valor, std::size_t leido) {
  const auto sinSigno = static_cast<std::uint32_t>(valor) ^ 0x80000000u;
  return std::uint64_t{sinSigno} << 32 | (0xFFFFFFFFu - static_cast<std::uint32_t>(leido));
}
int valorDe(std::uint64_t clave) {
  return static_cast<int>(static_cast<std::uint32_t>(clave >> 32) ^ 0x80000000u);
}
std::uint32_t leidoDe(std::uint64_t clave) {
  return 0xFFFFFFFFu - static_cast<std::uint32_t>(clave);
}

// A node's address kept in a key's room, and back.
std::uint64_t comoClave(const void* nodo) {
  return static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(nodo));
}
template <typename Nodo>
Nodo* comoNodo(std::uint64_t clave) {
  return reinterpret_cast<Nodo*>(static_cast<std::uintptr_t>(clave));
}

// The parent of the place a held value falls in, with the side of it in the lowest bit of the
// address (a node's is even): the pass that hangs the values need not load the parent again.
Nodo* conLado(Nodo* padre, bool derecha) {
  return reinterpret_cast<Nodo*>(reinterpret_cast<std::uintptr_t>(padre) | derecha);
}
bool lado(const Nodo* marcado) { return (reinterpret_cast<std::uintptr_t>(marcado) & 1) != 0; }
Nodo* sinLado(Nodo* marcado) {
  return reinterpret_cast<Nodo*>(reinterpret_cast<std::uintptr_t>(marcado) & ~std::uintptr_t{1});
}

// Sorts a few keys in place. O(cuantos^2) time.
void ordenarPocos(std::uint64_t* claves, std::size_t cuantos) {
  for (std::size_t i = 1; i < cuantos; ++i) {
    const std::uint64_t c = claves[i];
    std::size_t j = i;
    for (; j > 0 && claves[j - 1] > c; --j) claves[j] = claves[j - 1];
    claves[j] = c;
  }
}

// Sorts keys by their upper half, equal ones kept in the order they come in: a pass for each
// digit of 11, 11 and 10 bits, skipped where every key has the same one. Returns where the keys
// ended up, datos or aparte. O(cuantos) time, 24 KiB of stack.
std::uint64_t* ordenarPorValor(std::uint64_t* datos, std::uint64_t* aparte, std::size_t cuantos) {
  constexpr unsigned kDesde[] = {32, 43, 54};
  constexpr std::size_t kCubos = 2048;
  // The digit from bit desde: the 11 bits there, or the 10 left at the top.
  auto cifra = [](std::uint64_t clave, unsigned desde) {
    return static_cast<std::size_t>((clave >> desde) & (kCubos - 1));
  };
  std::array<std::array<std::uint32_t, kCubos>, 3> cuenta{};
  for (std::size_t i = 0; i < cuantos; ++i) {
    for (std::size_t pasada = 0; pasada < 3; ++pasada)
      ++cuenta[pasada][cifra(datos[i], kDesde[pasada])];
  }
  for (std::size_t pasada = 0; pasada < 3; ++pasada) {
    auto& cubos = cuenta[pasada];
    const unsigned desde = kDesde[pasada];
    if (cubos[cifra(datos[0], desde)] == cuantos) continue;
    std::uint32_t antes = 0;
    for (std::uint32_t& cubo : cubos) antes += std::exchange(cubo, antes);
    for (std::size_t i = 0; i < cuantos; ++i) aparte[cubos[cifra(datos[i], desde)]++] = datos[i];
    std::swap(datos, aparte);
  }
  return datos;
}

}  // namespace

Nodo* colgar(Nodo* desde, Intervalo dentro, std::size_t nivel, Nodo* nuevo, Dedo& dedo,
             std::size_t& pasados) {
  // Descend until the link the value falls on is absent; equal values go left. Each step narrows
  // the interval by the node passed.
  const int valor = nuevo->info;
  std::size_t pasos = 0;
  Nodo* padre;
  Nodo* hijo = desde;
  do {
    ++pasos;
    padre = hijo;
    const bool derecha = padre->info < valor;
    (derecha ? dentro.bajo : dentro.alto) = padre->info;
    hijo = derecha ? padre->der : padre->izq;
  } while (hijo != nullptr);
  (padre->info < valor ? padre->der : padre->izq) = nuevo;
  dedo = {nuevo, dentro, nivel == 0 ? 0 : nivel + pasos};
  pasados += pasos;
  return padre;
}

namespace {

// The nodes that a value's descent passed, each with its interval, the deepest kRecuerdo of them:
// greater values, taken in order, descend from the deepest one whose interval holds them, and
// failing that from the finger or the root. Values near each other in the tree so start near
// where they fall.
class Camino {
 public:
  // A node and its interval, where a descent starts.
  struct Paso {
    Nodo* n;
    Intervalo intervalo;
  };

  Camino(Nodo* raiz, const Dedo& dedo) : raiz_(raiz), dedo_(dedo) {}

  // Where the descent of valor starts: each valor given must be at least the one given before
  // and at least the value whose descent is kept; the tree must not have changed where they
  // fall. O(1) amortized over the values given.
  Paso desde(int valor) {
    while (saltados_ < guardados_ && !guardado(saltados_).intervalo.contiene(valor)) ++saltados_;
    if (saltados_ < guardados_) return guardado(saltados_);
    return dedo_.intervalo.contiene(valor) ? Paso{dedo_.nodo, dedo_.intervalo}
                                           : Paso{raiz_, Intervalo{}};
  }

  // Keeps the descent of valor, the last value given to desde, instead. O(the nodes passed).
  void seguir(int valor) {
    Paso paso = desde(valor);
    guardados_ -= saltados_;
    ultimo_ = (ultimo_ + kRecuerdo - saltados_) % kRecuerdo;
    saltados_ = 0;
    if (guardados_ == 0) guardar(paso);
    for (;;) {
      const bool derecha = paso.n->info < valor;
      (derecha ? paso.intervalo.bajo : paso.intervalo.alto) = paso.n->info;
      paso.n = derecha ? paso.n->der : paso.n->izq;
      if (paso.n == nullptr) return;
      guardar(paso);
    }
  }

  // The interval of the place where valor falls, from a start that holds it. O(the nodes
  // passed).
  static Intervalo hueco(Paso paso, int valor) {
    for (const Nodo* n = paso.n; n != nullptr;) {
      const bool derecha = n->info < valor;
      (derecha ? paso.intervalo.bajo : paso.intervalo.alto) = n->info;
      n = derecha ? n->der : n->izq;
    }
    return paso.intervalo;
  }

 private:
  static constexpr std::size_t kRecuerdo = 128;

  // The node kept arriba places above the deepest one.
  const Paso& guardado(std::size_t arriba) const {
    return nodos_[(ultimo_ + kRecuerdo - arriba) % kRecuerdo];
  }
  void guardar(const Paso& paso) {
    ultimo_ = (ultimo_ + 1) % kRecuerdo;
    nodos_[ultimo_] = paso;
    guardados_ = std::min(guardados_ + 1, kRecuerdo);
  }

  Nodo* const raiz_;
  const Dedo& dedo_;
  std::array<Paso, kRecuerdo> nodos_;
  std::size_t ultimo_ = 0;
  std::size_t guardados_ = 0;
  // How many of the nodes kept, from the deepest, hold none of the values given since.
  std::size_t saltados_ = 0;
};

// The places of the sorted values of orden by their descents, kGrupo at a time, each turn
// taking each one a level down and asking for the next node's load at once, so that the loads
// overlap; each starts from the deepest node that the last value before them passed and whose
// interval holds it. Returns the nodes passed. O(the descents).
std::size_t huecosPorDescensos(Nodo* raiz, Nodo* primero, const std::uint64_t* orden,
                               std::size_t cuantos, const Dedo& dedo, Intervalo& huecoDelUltimo) {
  Camino camino(raiz, dedo);
  Nodo* n = primero;
  std::size_t pasos = 0;
  for (std::size_t lote = 0; lote < cuantos; lote += kGrupo) {
    const std::size_t m = std::min(kGrupo, cuantos - lote);
    const std::uint64_t* const claves = orden + lote;
    std::array<Nodo*, kGrupo> cursor;
    std::array<std::size_t, kGrupo> activos;
    for (std::size_t i = 0; i < m; ++i) {
      const Camino::Paso desde = camino.desde(valorDe(claves[i]));
      cursor[i] = desde.n;
      activos[i] = i;
      if (leidoDe(claves[i]) == cuantos - 1) {
        huecoDelUltimo = Camino::hueco(desde, valorDe(claves[i]));
      }
    }
    for (std::size_t quedan = m; quedan > 0;) {
      pasos += quedan;
      for (std::size_t k = 0; k < quedan;) {
        const std::size_t i = activos[k];
        Nodo* const siguiente =
            cursor[i]->info < valorDe(claves[i]) ? cursor[i]->der : cursor[i]->izq;
        if (siguiente == nullptr) {
          activos[k] = activos[--quedan];
          continue;
        }
        cursor[i] = siguiente;
        anticipar(siguiente);
        ++k;
      }
    }
    for (std::size_t i = 0; i < m; ++i, n = n->izq) {
      n->info = valorDe(claves[i]);
      n->der = conLado(cursor[i], cursor[i]->info < n->info);
    }
    camino.seguir(valorDe(claves[m - 1]));
  }
  return pasos;
}

// The same by one walk of the tree in order beside the sorted values: the values from just
// above one node's value up to the next one's fall between the two, under the left link of the
// later one if it has none, else under the right link of the earlier one, the last node of the
// later one's left subtree, which then has none. A walk in order meets each group's nodes
// forward in memory. Returns the nodes passed. O(the tree's nodes + cuantos).
std::size_t huecosPorRecorrido(Nodo* raiz, Nodo* primero, const std::uint64_t* orden,
                               std::size_t cuantos, Intervalo& huecoDelUltimo) {
  Nodo* n = primero;
  std::size_t s = 0, pasos = 0;
  Nodo* anterior = nullptr;
  auto caen = [&](Nodo* padre, bool derecha, std::int64_t alto) {
    for (; s < cuantos && valorDe(orden[s]) <= alto; ++s, n = n->izq) {
      n->info = valorDe(orden[s]);
      n->der = conLado(padre, derecha);
      if (leidoDe(orden[s]) == cuantos - 1) {
        huecoDelUltimo = {anterior != nullptr ? anterior->info : Intervalo{}.bajo, alto};
      }
    }
  };
  // The walk's visit may look at the left link of the node it is given: only right links are
  // ever threaded.
  recorrido::enOrdenAcotado<abb::RasgosNodo>(raiz, [&](Nodo& siguiente) {
    ++pasos;
    if (s == cuantos) return;
    const bool conIzquierdo = siguiente.izq != nullptr;
    caen(conIzquierdo ? anterior : &siguiente, conIzquierdo, siguiente.info);
    anterior = &siguiente;
  });
  caen(anterior, true, Intervalo{}.alto);
  return pasos;
}

}  // namespace

void colocarGrupo(Nodo* raiz, std::size_t enElArbol, Nodo* primero, std::size_t cuantos,
                  Forma forma, std::uint64_t* orden, std::uint64_t* aparte, Dedo& dedo,
                  std::size_t& pasados) {
  // The keys in listing order: values read in order already are, values never increasing are
  // in reverse; others are sorted.
  Nodo* n = primero;
  for (std::size_t i = 0; i < cuantos; ++i, n = n->izq) {
    orden[forma == Forma::creciente ? i : cuantos - 1 - i] = clave(n->info, i);
  }
  if (forma == Forma::otra) {
    if (cuantos <= kGrupo) {
      ordenarPocos(orden, cuantos);
    } else if (ordenarPorValor(orden, aparte, cuantos) == aparte) {
      std::swap(orden, aparte);
    }
  }

  // Where each value falls in the tree as it was: the parent of the absent link it falls on,
  // kept in der (with its side) of the node that will hold the value, which the k-th node made
  // (the k-th value in listing order) takes at once. Found by one walk of the whole tree where
  // the values are many beside it, else by their descents.
  Intervalo huecoDelUltimo;  // the interval of the place of the value read last
  pasados += 4 * cuantos >= enElArbol
                 ? huecosPorRecorrido(raiz, primero, orden, cuantos, huecoDelUltimo)
                 : huecosPorDescensos(raiz, primero, orden, cuantos, dedo, huecoDelUltimo);

  // The values that fall in one place are next to each other in listing order; one insertion
  // after another hangs them there as their Cartesian tree: each below the nearest earlier-read
  // one of those beside it. It is built from left to right with its right spine on a stack: the
  // nodes in aparte, where they were read in orden, whose first entries are read by then.
  Nodo* padreHueco = nullptr;
  bool derechaHueco = false;
  std::size_t tope = 0;
  auto colgarHueco = [&] {
    (derechaHueco ? padreHueco->der : padreHueco->izq) = comoNodo<Nodo>(aparte[0]);
  };
  Nodo* siguiente = primero;
  bool faltaAlto = false;
  int anterior = 0;
  for (std::size_t s = 0; s < cuantos; ++s) {
    Nodo* const nuevo = siguiente;
    siguiente = nuevo->izq;
    const int valor = nuevo->info;
    const std::uint32_t leido = leidoDe(orden[s]);
    const bool derecha = lado(nuevo->der);
    Nodo* const padre = sinLado(nuevo->der);
    const bool primeroDelHueco = padre != padreHueco || derecha != derechaHueco;
    if (primeroDelHueco) {
      if (tope != 0) colgarHueco();
      padreHueco = padre;
      derechaHueco = derecha;
      tope = 0;
    }
    if (faltaAlto) {
      dedo.intervalo.alto = primeroDelHueco ? huecoDelUltimo.alto : valor;
      faltaAlto = false;
    }
    // The later-read values of the spine go below this one, on its left.
    Nodo* izquierdo = nullptr;
    while (tope != 0 && orden[tope - 1] > leido) izquierdo = comoNodo<Nodo>(aparte[--tope]);
    nuevo->izq = izquierdo;
    nuevo->der = nullptr;
    if (tope != 0) comoNodo<Nodo>(aparte[tope - 1])->der = nuevo;
    aparte[tope] = comoClave(nuevo);
    orden[tope] = leido;
    ++tope;
    if (leido == cuantos - 1) {
      // The value read last becomes the finger: a leaf, between its neighbours in listing order.
      dedo.nodo = nuevo;
      dedo.intervalo.bajo = primeroDelHueco ? huecoDelUltimo.bajo : anterior;
      faltaAlto = true;
    }
    anterior = valor;
  }
  colgarHueco();
  if (faltaAlto) dedo.intervalo.alto = huecoDelUltimo.alto;
  dedo.nivel = 0;
}

const Adelanto* Adelantos::para(int valor, Nodo* raiz) {
  if (siguiente_ == cuantos_ || hechos_[siguiente_].valor != valor) {
    std::array<int, kAdelantos> valores;
    valores[0] = valor;
    descender(raiz, valores.data(), 1 + entrada_.asomar(valores.data() + 1, kAdelantos - 1));
  }
  const Adelanto& hecho = hechos_[siguiente_++];
  if (hecho.cortado) return nullptr;
  for (std::size_t i = 0; i < quitados_; ++i) {
    if (quitados_en_[i].contiene(valor)) return nullptr;
  }
  return &hecho;
}

void Adelantos::descender(Nodo* raiz, const int* valores, std::size_t cuantos) {
  cuantos_ = cuantos;
  siguiente_ = 0;
  quitados_ = 0;
  std::array<Nodo*, kAdelantos> cursor;
  std::array<std::size_t, kAdelantos> activos;
  std::size_t quedan = 0, pasados = 0;
  for (std::size_t i = 0; i < cuantos_; ++i) {
    hechos_[i] = Adelanto{valores[i], nullptr, nullptr, 0,       Intervalo{},
                          nullptr,    nullptr, nullptr, nullptr, false};
    cursor[i] = raiz;
    // A delete of a value read again removes a node on its way down, if any: no use going.
    for (std::size_t j = 0; j < i && !vecinos_; ++j) {
      hechos_[i].cortado = hechos_[i].cortado || valores[j] == valores[i];
    }
    if (cursor[i] != nullptr && !hechos_[i].cortado) activos[quedan++] = i;
  }
  // Past the node found, a search goes on as an insertion would, down its left subtree, where
  // it finds the value before it (every value there is less or equal); a delete of a node with
  // two children goes on down the right spine of that subtree to its predecessor, which it
  // moves up. Both go on in turn with the other descents, whose loads they overlap.
  std::array<bool, kAdelantos> enEspina{};
  while (quedan > 0) {
    for (std::size_t k = 0; k < quedan;) {
      const std::size_t i = activos[k];
      Adelanto& hecho = hechos_[i];
      if (hecho.cortado || (enEspina[i] && hecho.enlacePredecesor == nullptr)) {
        activos[k] = activos[--quedan];
        continue;
      }
      Nodo* const n = cursor[i];
      ++pasados;
      if (enEspina[i]) {
        hecho.predecesor = n;
        if (n->der == nullptr) {
          activos[k] = activos[--quedan];
          continue;
        }
        hecho.enlacePredecesor = &n->der;
        cursor[i] = n->der;
        anticipar(cursor[i]);
        ++k;
        continue;
      }
      // The side taken is picked by selects, not branches: a mispredicted branch would
      // throw away the loads that the other descents have under way.
      const int info = n->info;
      const bool menor = info < hecho.valor, mayor = hecho.valor < info;
      if (vecinos_) {
        hecho.anterior = menor ? n : hecho.anterior;
        hecho.siguiente = mayor ? n : hecho.siguiente;
      }
      if (hecho.hallado == nullptr) {
        if (!menor && !mayor) {
          hecho.hallado = n;
          if (!vecinos_) {
            cortarTras(i);
            sinEspinaHacia(i, n);
            if (n->izq == nullptr || n->der == nullptr) {
              activos[k] = activos[--quedan];
              continue;
            }
            enEspina[i] = true;
            hecho.enlacePredecesor = &n->izq;
            cursor[i] = n->izq;
            anticipar(cursor[i]);
            ++k;
            continue;
          }
        } else {
          hecho.ultimo = n;
          ++hecho.comparaciones;
          hecho.intervalo.bajo = menor ? info : hecho.intervalo.bajo;
          hecho.intervalo.alto = mayor ? info : hecho.intervalo.alto;
        }
      }
      Nodo* const siguiente = abb::hijoHacia<abb::RasgosNodo>(n, hecho.valor);
      if (siguiente == nullptr) {
        activos[k] = activos[--quedan];
        continue;
      }
      cursor[i] = siguiente;
      anticipar(siguiente);
      ++k;
    }
  }
  if (vecinos_) {
    siguientes(cursor, activos);
  } else {
    pasados_ += pasados;
  }
}

// The least greater than each value found, if its right subtree has any: at the far left of
// that subtree, past any equal value a balanced tree's rotation put there.
void Adelantos::siguientes(std::array<Nodo*, kAdelantos>& cursor,
                           std::array<std::size_t, kAdelantos>& activos) {
  std::size_t quedan = 0;
  for (std::size_t i = 0; i < cuantos_; ++i) {
    if (hechos_[i].hallado == nullptr || hechos_[i].hallado->der == nullptr) continue;
    cursor[i] = hechos_[i].hallado->der;
    activos[quedan++] = i;
  }
  while (quedan > 0) {
    for (std::size_t k = 0; k < quedan;) {
      const std::size_t i = activos[k];
      // In a balanced tree a rotation may have put an equal value there too.
      const bool mayor = hechos_[i].valor < cursor[i]->info;
      if (mayor) hechos_[i].siguiente = cursor[i];
      Nodo* const siguiente = mayor ? cursor[i]->izq : cursor[i]->der;
      if (siguiente == nullptr) {
        activos[k] = activos[--quedan];
        continue;
      }
      cursor[i] = siguiente;
      anticipar(siguiente);
      ++k;
    }
  }
}

// The delete of the i-th value will remove the node it found, n: a later delete of the node
// above it, whose right child n is, may find it with one child, and its predecessor is not
// to be looked for ahead (nor taken from here if it was).
void Adelantos::sinEspinaHacia(std::size_t i, const Nodo* n) {
  for (std::size_t j = i + 1; j < cuantos_; ++j) {
    if (hechos_[j].hallado == nullptr || hechos_[j].hallado->der != n) continue;
    hechos_[j].predecesor = nullptr;
    hechos_[j].enlacePredecesor = nullptr;
  }
}

// The delete of the i-th value will remove the node it found: the descents of the values read
// after it that pass through that node stop, to be done again once they are read.
void Adelantos::cortarTras(std::size_t i) {
  for (std::size_t j = i + 1; j < cuantos_; ++j) {
    if (hechos_[i].intervalo.contiene(hechos_[j].valor)) hechos_[j].cortado = true;
  }
}

}  // namespace lotes
