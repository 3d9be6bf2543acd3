#include "carboles.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <memory>
#include <new>
#include <string_view>
#include <utility>

#include "consola.h"
#include "plataforma.h"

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

template <typename Destino>
void escribirCuenta(Destino& destino, std::size_t n) {
  std::array<char, 20> cifras;
  const char* fin = std::to_chars(cifras.data(), cifras.data() + cifras.size(), n).ptr;
  destino.escribir(std::string_view(cifras.data(), static_cast<std::size_t>(fin - cifras.data())));
}

}  // namespace

carboles::carboles() : carboles(Consola::estandar()) {}

carboles::carboles(Consola& salidaYEntrada, Equilibrio equilibrio)
    : arbol(nullptr),
      aux(nullptr),
      hijo(nullptr),
      padre(nullptr),
      consola(salidaYEntrada),
      equilibrio_(equilibrio) {}

// Values read from input that is already there, whose nodes wait to be inserted together, linked
// through izq in reading order. They go in when kTope are held, before the console waits for
// more input, and when the entry ends, also by an exception: the values read before a failed
// allocation stay in the tree.
// A value that would hang right below the node inserted last goes in at once instead, as values
// in order, in reverse order, runs of equal values and zigzags that close in all do.
class carboles::Grupo final : public Consola::AlEsperar {
 public:
  explicit Grupo(carboles& arbol) : arbol_(arbol) { arbol_.consola.alEsperar(this); }
  Grupo(const Grupo&) = delete;
  Grupo& operator=(const Grupo&) = delete;
  ~Grupo() {
    antesDeEsperar();
    arbol_.consola.alEsperar(nullptr);
  }

  void anadir(int valor) {
    // The value that makes the root goes in alone, with its message.
    if (arbol_.arbol == nullptr) {
      arbol_.incluir(valor);
      return;
    }
    // The room to sort one more value comes before its node, or the held ones go in first.
    if (cuantos_ == capacidad() && !crecer()) antesDeEsperar();
    nodo* const nuevo = nuevoNodo(valor);
    if (cuantos_ == 0 && arbol_.intervaloDedo_.contiene(valor)) {
      arbol_.colgar(arbol_.dedo_, arbol_.intervaloDedo_, arbol_.nivelDedo_, nuevo);
      return;
    }
    if (cuantos_ == 0) {
      primero_ = nuevo;
      creciente_ = noCreciente_ = true;
    } else {
      ultimo_->izq = nuevo;
      creciente_ = creciente_ && ultimo_->info < valor;
      noCreciente_ = noCreciente_ && ultimo_->info >= valor;
    }
    ultimo_ = nuevo;
    if (++cuantos_ == kTope) antesDeEsperar();
  }

  void antesDeEsperar() override {
    if (cuantos_ == 0) return;
    const Forma forma = creciente_     ? Forma::creciente
                        : noCreciente_ ? Forma::noCreciente
                                       : Forma::otra;
    std::uint64_t* const orden = capacidad_ != 0 ? reserva_.get() : fija_.data();
    arbol_.colocarGrupo(primero_, cuantos_, forma, orden, orden + capacidad());
    cuantos_ = 0;
  }

 private:
  std::size_t capacidad() const { return std::max(capacidad_, kGrupo); }

  // Twice the room, if memory allows it and it is still asked for. O(1).
  bool crecer() {
    if (sinReserva_ || capacidad() == kTope) return false;
    const std::size_t nueva = std::min(2 * capacidad(), kTope);
    std::unique_ptr<std::uint64_t[]> mas(new (std::nothrow) std::uint64_t[2 * nueva]);
    if (mas == nullptr) {
      sinReserva_ = true;
      return false;
    }
    reserva_ = std::move(mas);
    capacidad_ = nueva;
    return true;
  }

  // A node for the value. If memory is short, the held values go in and their room is given
  // back first, so that memory runs out at the value where nodes alone would exhaust it.
  nodo* nuevoNodo(int valor) {
    nodo* nuevo = new (std::nothrow) nodo{valor, 0, nullptr, nullptr};
    if (nuevo == nullptr) {
      antesDeEsperar();
      reserva_.reset();
      capacidad_ = 0;
      sinReserva_ = true;
      nuevo = new nodo{valor, 0, nullptr, nullptr};
    }
    ++arbol_.nodos_;
    arbol_.aux = nuevo;
    return nuevo;
  }

  carboles& arbol_;
  nodo* primero_ = nullptr;
  nodo* ultimo_ = nullptr;
  std::size_t cuantos_ = 0;
  // Whether the held values were read in increasing order, or never increasing.
  bool creciente_ = true;
  bool noCreciente_ = true;
  // Room to sort the held values: kGrupo of them in fija_, more in reserva_ (2 * capacidad_
  // keys). After memory ran short none is asked for again in this entry.
  std::array<std::uint64_t, 2 * kGrupo> fija_;
  std::unique_ptr<std::uint64_t[]> reserva_;
  std::size_t capacidad_ = 0;
  bool sinReserva_ = false;
};

int carboles::leer_valor() {
  Grupo grupo(*this);
  int vr = 0;
  for (;;) {
    consola.escribir("Digite el valor a incluir (0 = Terminar): ");
    switch (consola.leerEntero(vr, "valor rechazado")) {
      case Consola::Lectura::fin:
        return 0;
      case Consola::Lectura::rechazada:
        break;
      case Consola::Lectura::entero:
        if (vr == 0) return 0;
        if (equilibrio_ != Equilibrio::ninguno) {
          incluir(vr);
        } else if (observador_ != nullptr) {
          incluir(vr);
          observador_->incluido(*this, *aux, padre, nivelDedo_);
          observador_->terminado(*this);
        } else {
          grupo.anadir(vr);
        }
        break;
    }
  }
}

void carboles::incluir(int valor) {
  aux = new nodo{valor, 0, nullptr, nullptr};
  ++nodos_;
  if (equilibrio_ != Equilibrio::ninguno) {
    incluirEquilibrado(aux);
    return;
  }
  if (arbol == nullptr) {
    arbol = aux;
    padre = nullptr;
    dedo_ = arbol;
    intervaloDedo_ = Intervalo{};
    nivelDedo_ = 1;
    consola.escribirLinea("Se incluyo un nuevo nodo en el arbol vacio.", arbol->info);
    return;
  }
  // From the finger when the value falls inside its interval, unless the level must be told and
  // a group left it unknown.
  if (intervaloDedo_.contiene(valor) && (nivelDedo_ != 0 || observador_ == nullptr)) {
    colgar(dedo_, intervaloDedo_, nivelDedo_, aux);
  } else {
    colgar(arbol, Intervalo{}, 1, aux);
  }
}

void carboles::colgar(nodo* desde, Intervalo dentro, std::size_t nivel, nodo* nuevo) {
  // Descend until the link the value falls on is absent; equal values go left. Each step narrows
  // the interval by the node passed.
  const int valor = nuevo->info;
  std::size_t pasos = 0;
  hijo = desde;
  do {
    ++pasos;
    padre = hijo;
    const bool derecha = padre->info < valor;
    (derecha ? dentro.bajo : dentro.alto) = padre->info;
    hijo = derecha ? padre->der : padre->izq;
  } while (hijo != nullptr);
  (padre->info < valor ? padre->der : padre->izq) = nuevo;
  dedo_ = nuevo;
  intervaloDedo_ = dentro;
  nivelDedo_ = nivel == 0 ? 0 : nivel + pasos;
  pasos_ += pasos;
}

// The nodes that a value's descent passed, each with its interval, the deepest kRecuerdo of them:
// greater values, taken in order, descend from the deepest one whose interval holds them, and
// failing that from the finger or the root. Values near each other in the tree so start near
// where they fall.
class carboles::Camino {
 public:
  // A node and its interval, where a descent starts.
  struct Paso {
    nodo* n;
    Intervalo intervalo;
  };

  explicit Camino(const carboles& arbol) : arbol_(arbol) {}

  // Where the descent of valor starts: each valor given must be at least the one given before
  // and at least the value whose descent is kept; the tree must not have changed where they
  // fall. O(1) amortized over the values given.
  Paso desde(int valor) {
    while (saltados_ < guardados_ && !guardado(saltados_).intervalo.contiene(valor)) ++saltados_;
    if (saltados_ < guardados_) return guardado(saltados_);
    const Intervalo& dedo = arbol_.intervaloDedo_;
    return dedo.contiene(valor) ? Paso{arbol_.dedo_, dedo} : Paso{arbol_.arbol, Intervalo{}};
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
    for (const nodo* n = paso.n; n != nullptr;) {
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

  const carboles& arbol_;
  std::array<Paso, kRecuerdo> nodos_;
  std::size_t ultimo_ = 0;
  std::size_t guardados_ = 0;
  // How many of the nodes kept, from the deepest, hold none of the values given since.
  std::size_t saltados_ = 0;
};

void carboles::colocarGrupo(nodo* primero, std::size_t cuantos, Forma forma, std::uint64_t* orden,
                            std::uint64_t* aparte) {
  // The keys in listing order: values read in order already are, values never increasing are
  // in reverse; others are sorted.
  nodo* n = primero;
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
  // kept in der of the node that will hold the value, which the k-th node made (the k-th value
  // in listing order) takes at once. The values descend kGrupo at a time, each turn taking each
  // one a level down and asking for the next node's load at once, so that the loads overlap; each
  // starts from the deepest node that the last value before them passed and whose interval holds
  // it.
  Camino camino(*this);
  Intervalo huecoDelUltimo;  // the interval of the place of the value read last
  n = primero;
  std::size_t pasos = 0;
  for (std::size_t lote = 0; lote < cuantos; lote += kGrupo) {
    const std::size_t m = std::min(kGrupo, cuantos - lote);
    const std::uint64_t* const claves = orden + lote;
    std::array<nodo*, kGrupo> cursor;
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
        nodo* const siguiente =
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
      n->der = cursor[i];
    }
    camino.seguir(valorDe(claves[m - 1]));
  }
  pasos_ += pasos;

  // The values that fall in one place are next to each other in listing order; one insertion
  // after another hangs them there as their Cartesian tree: each below the nearest earlier-read
  // one of those beside it. It is built from left to right with its right spine on a stack: the
  // nodes in aparte, where they were read in orden, whose first entries are read by then.
  nodo* padreHueco = nullptr;
  bool derechaHueco = false;
  std::size_t tope = 0;
  auto colgarHueco = [&] {
    (derechaHueco ? padreHueco->der : padreHueco->izq) = comoNodo<nodo>(aparte[0]);
  };
  nodo* siguiente = primero;
  bool faltaAlto = false;
  int anterior = 0;
  for (std::size_t s = 0; s < cuantos; ++s) {
    nodo* const nuevo = siguiente;
    siguiente = nuevo->izq;
    const int valor = nuevo->info;
    const std::uint32_t leido = leidoDe(orden[s]);
    const bool derecha = nuevo->der->info < valor;
    const bool primeroDelHueco = nuevo->der != padreHueco || derecha != derechaHueco;
    if (primeroDelHueco) {
      if (tope != 0) colgarHueco();
      padreHueco = nuevo->der;
      derechaHueco = derecha;
      tope = 0;
    }
    if (faltaAlto) {
      intervaloDedo_.alto = primeroDelHueco ? huecoDelUltimo.alto : valor;
      faltaAlto = false;
    }
    // The later-read values of the spine go below this one, on its left.
    nodo* izquierdo = nullptr;
    while (tope != 0 && orden[tope - 1] > leido) izquierdo = comoNodo<nodo>(aparte[--tope]);
    nuevo->izq = izquierdo;
    nuevo->der = nullptr;
    if (tope != 0) comoNodo<nodo>(aparte[tope - 1])->der = nuevo;
    aparte[tope] = comoClave(nuevo);
    orden[tope] = leido;
    ++tope;
    if (leido == cuantos - 1) {
      // The value read last becomes the finger: a leaf, between its neighbours in listing order.
      dedo_ = nuevo;
      intervaloDedo_.bajo = primeroDelHueco ? huecoDelUltimo.bajo : anterior;
      faltaAlto = true;
    }
    anterior = valor;
  }
  colgarHueco();
  if (faltaAlto) intervaloDedo_.alto = huecoDelUltimo.alto;
  nivelDedo_ = 0;
}

void carboles::recorrerPre() {
  consola.escribir("\nRECORRIDO EN PREORDEN");
  consola.finLinea();
  if (arbol != nullptr) preorden(arbol);
}

void carboles::recorrerPos() {
  consola.escribir("\nRECORRIDO EN POSORDEN");
  consola.finLinea();
  if (arbol != nullptr) posorden(arbol);
}

void carboles::recorrerOrd() {
  consola.escribir("\nRECORRIDO EN ENORDEN");
  consola.finLinea();
  if (arbol != nullptr) enorden(arbol);
}

void carboles::preorden(nodo* raiz) {
  recorrido::preordenAcotado<rasgos>(raiz, [this](const nodo& n) { escribirNodo(&n); });
}

void carboles::posorden(nodo* raiz) {
  recorrido::posordenAcotado<rasgos>(raiz, [this](const nodo& n) { escribirNodo(&n); });
}

void carboles::enorden(nodo* raiz) {
  recorrido::enOrdenAcotado<rasgos>(raiz, [this](const nodo& n) { escribirNodo(&n); });
}

void carboles::recorrerNiv() {
  consola.escribir("\nRECORRIDO POR NIVELES");
  consola.finLinea();
  if (arbol != nullptr) porniveles(arbol);
}

void carboles::porniveles(nodo* raiz) {
  // A node's children are written when it leaves the queue, and only a node with children goes
  // in. Each node in the queue so stands for a node of the level below it that is still to be
  // written (its first child) or one already written (itself): never more than that level holds.
  // The queue is a ring whose room doubles when full.
  escribirNodo(raiz);
  std::vector<const nodo*> cola(64);
  std::size_t mascara = cola.size() - 1, primero = 0, cuantos = 0;
  auto poner = [&](const nodo* n) {
    if (cuantos == cola.size()) {
      std::vector<const nodo*> mayor(2 * cola.size());
      for (std::size_t i = 0; i < cuantos; ++i) mayor[i] = cola[(primero + i) & mascara];
      cola.swap(mayor);
      mascara = cola.size() - 1;
      primero = 0;
    }
    cola[(primero + cuantos++) & mascara] = n;
  };
  if (raiz->izq != nullptr || raiz->der != nullptr) poner(raiz);
  // The nodes further on in the queue are asked for ahead, and then their children: a level's
  // nodes lie anywhere in memory.
  constexpr std::size_t kAdelanto = 16;
  while (cuantos != 0) {
    const nodo* const n = cola[primero];
    primero = (primero + 1) & mascara;
    --cuantos;
    if (cuantos > kAdelanto) anticipar(cola[(primero + kAdelanto) & mascara]);
    if (cuantos > kAdelanto / 2) {
      const nodo* const luego = cola[(primero + kAdelanto / 2) & mascara];
      anticipar(luego->izq);
      anticipar(luego->der);
    }
    for (const nodo* hijoDeN : {n->izq, n->der}) {
      if (hijoDeN == nullptr) continue;
      escribirNodo(hijoDeN);
      if (hijoDeN->izq != nullptr || hijoDeN->der != nullptr) poner(hijoDeN);
    }
  }
}

void carboles::escribirNodo(const nodo* n) { consola.escribirLinea("Info: ", n->info); }

// A value's descent, done ahead with those of the values read after it.
struct carboles::Adelanto {
  int valor;
  nodo* hallado;  // the first node that holds it, or null
  nodo* ultimo;   // the node above hallado, or the last one passed
  std::size_t comparaciones;
  Intervalo intervalo;  // hallado's: the values whose descent passes through it
  // For a search, the nodes that hold the greatest value less than it and the least greater, or
  // null. For a delete of a node with two children, its predecessor and the link to it.
  const nodo* anterior;
  const nodo* siguiente;
  nodo* predecesor;
  nodo** enlacePredecesor;
  // Left unfinished: a delete read before it removes the node it reached.
  bool cortado;
};

// The descents of the values that searches and deletes read one after another, done ahead,
// kGrupo at a time, all going down together a level each in turn: a tree larger than the cache
// is waited for many nodes at a time, rather than one after another. The values are those that
// the input already holds (Consola::asomar). A delete changes no way down that does not pass
// through the node it removes: a descent done ahead serves while its value lies outside the
// interval of every node removed since. Nor does a descent go on through a node that a delete
// read before it will remove: an entry of deletes passes at most about twice the nodes that
// deleting each value from the root would (n equal values: O(n), not O(n^2)).
class carboles::Adelantos {
 public:
  // With vecinos, the descents also find each value's neighbours in order, for a search.
  Adelantos(carboles& arbol, bool vecinos) : arbol_(arbol), vecinos_(vecinos) {}

  // The descent of valor, just read: done ahead and still good, or null. When those done ahead
  // are used up, or the input did not give what was expected, it does the next ones, valor's
  // and those of the values the input holds after it. O(1) a value, and the descents' nodes.
  const Adelanto* para(int valor) {
    if (siguiente_ == cuantos_ || hechos_[siguiente_].valor != valor) descender(valor);
    const Adelanto& hecho = hechos_[siguiente_++];
    if (hecho.cortado) return nullptr;
    for (std::size_t i = 0; i < quitados_; ++i) {
      if (quitados_en_[i].contiene(valor)) return nullptr;
    }
    return &hecho;
  }
  // A node whose interval was this one has been removed.
  void quitado(const Intervalo& intervalo) {
    if (quitados_ < kAdelantos) {
      quitados_en_[quitados_++] = intervalo;
    } else {
      siguiente_ = cuantos_;  // too many to check: the rest are done again
    }
  }

 private:
  static constexpr std::size_t kAdelantos = 32;

  void descender(int valor) {
    std::array<int, kAdelantos> valores;
    valores[0] = valor;
    cuantos_ = 1 + arbol_.consola.asomar(valores.data() + 1, kAdelantos - 1);
    siguiente_ = 0;
    quitados_ = 0;
    std::array<nodo*, kAdelantos> cursor;
    std::array<std::size_t, kAdelantos> activos;
    std::size_t quedan = 0, pasados = 0;
    for (std::size_t i = 0; i < cuantos_; ++i) {
      hechos_[i] = Adelanto{valores[i], nullptr, nullptr, 0,       Intervalo{},
                            nullptr,    nullptr, nullptr, nullptr, false};
      cursor[i] = arbol_.arbol;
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
        nodo* const n = cursor[i];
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
        nodo* const siguiente = abb::hijoHacia<rasgos>(n, hecho.valor);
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
      arbol_.pasosAlEliminar_ += pasados;
    }
  }

  // The least greater than each value found, if its right subtree has any: at the far left of
  // that subtree, past any equal value a balanced tree's rotation put there.
  void siguientes(std::array<nodo*, kAdelantos>& cursor,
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
        nodo* const siguiente = mayor ? cursor[i]->izq : cursor[i]->der;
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
  void sinEspinaHacia(std::size_t i, const nodo* n) {
    for (std::size_t j = i + 1; j < cuantos_; ++j) {
      if (hechos_[j].hallado == nullptr || hechos_[j].hallado->der != n) continue;
      hechos_[j].predecesor = nullptr;
      hechos_[j].enlacePredecesor = nullptr;
    }
  }

  // The delete of the i-th value will remove the node it found: the descents of the values read
  // after it that pass through that node stop, to be done again once they are read.
  void cortarTras(std::size_t i) {
    for (std::size_t j = i + 1; j < cuantos_; ++j) {
      if (hechos_[i].intervalo.contiene(hechos_[j].valor)) hechos_[j].cortado = true;
    }
  }

  carboles& arbol_;
  const bool vecinos_;
  std::array<Adelanto, kAdelantos> hechos_;
  std::size_t cuantos_ = 0, siguiente_ = 0;
  // The intervals of the nodes removed since the descents were done.
  std::array<Intervalo, kAdelantos> quitados_en_;
  std::size_t quitados_ = 0;
};

carboles::Busqueda carboles::buscar(int valor) const { return buscar(valor, nullptr); }

carboles::Busqueda carboles::buscar(int valor, const Adelanto* adelanto) const {
  if (adelanto != nullptr) {
    Busqueda b;
    b.hallado = adelanto->hallado;
    b.ultimo = adelanto->ultimo;
    b.comparaciones = adelanto->comparaciones;
    b.hayAnterior = adelanto->anterior != nullptr;
    b.anterior = b.hayAnterior ? adelanto->anterior->info : 0;
    b.haySiguiente = adelanto->siguiente != nullptr;
    b.siguiente = b.haySiguiente ? adelanto->siguiente->info : 0;
    return b;
  }
  return abb::buscar<rasgos>(arbol, valor);
}

carboles::Eliminacion carboles::eliminar(int valor) {
  Intervalo intervalo;
  return eliminar(valor, nullptr, intervalo);
}

carboles::Eliminacion carboles::eliminar(int valor, const Adelanto* adelanto,
                                         Intervalo& intervalo) {
  if (equilibrio_ != Equilibrio::ninguno) return eliminarEquilibrado(valor, false, false);
  Eliminacion e;
  nodo** enlace;
  if (adelanto != nullptr) {
    aux = adelanto->hallado;
    padre = adelanto->ultimo;
    e.comparaciones = adelanto->comparaciones;
    intervalo = adelanto->intervalo;
    enlace = padre == nullptr ? &arbol : &abb::enlaceHacia<rasgos>(*padre, valor);
  } else {
    const abb::Lugar<nodo> lugar = abb::hallar<rasgos>(arbol, valor, [](nodo*&) {});
    enlace = lugar.enlace;
    aux = *enlace;
    padre = lugar.padre;
    e.comparaciones = lugar.comparaciones;
    intervalo = lugar.intervalo;
    pasosAlEliminar_ += e.comparaciones + (aux != nullptr ? 1 : 0);
  }
  e.ultimo = padre;
  if (aux == nullptr) return e;
  // A descent done ahead that still serves found the predecessor: no removal since has touched
  // that spine.
  const bool conPredecesor = adelanto != nullptr && adelanto->predecesor != nullptr;
  abb::quitar<rasgos>(
      enlace, e, [this](nodo*&) { ++pasosAlEliminar_; },
      conPredecesor ? adelanto->predecesor : nullptr,
      conPredecesor ? adelanto->enlacePredecesor : nullptr);
  delete aux;
  aux = nullptr;
  --nodos_;
  // The finger's interval may no longer be its own, or the finger gone: insertion starts from
  // the root again, and a group from the root.
  dedo_ = nullptr;
  intervaloDedo_ = Intervalo::vacio();
  nivelDedo_ = 0;
  return e;
}

void carboles::anotarCambio(const Cambio& cambio, bool figuras) {
  if (cambios_n_ < cambios_.size()) cambios_[cambios_n_++] = cambio;
  if (figuras) alCambiar_->antes(*this, cambio);
}

void carboles::incluirEquilibrado(nodo* nuevo) {
  // The tree before each change is drawn for the value the input holds no more after.
  int despues = 0;
  const bool figuras = alCambiar_ != nullptr && consola.asomar(&despues, 1) == 0;
  const auto colgado = [&](const nodo* arriba, std::size_t nivel) {
    padre = const_cast<nodo*>(arriba);
    pasados_ = 0;
    cambios_n_ = 0;
    // The way down is on the stack no more: it is walked again, as the tree still is.
    recorrido::descender<rasgos>(arbol, nuevo->info, nivel - 1,
                                 [&](const nodo& n, bool) { bajada_[pasados_++] = &n; });
    if (nivel == 1)
      consola.escribirLinea("Se incluyo un nuevo nodo en el arbol vacio.", nuevo->info);
    if (observador_ != nullptr) observador_->incluido(*this, *nuevo, arriba, nivel);
  };
  const auto cambio = [&](const Cambio& c) { anotarCambio(c, figuras); };
  if (equilibrio_ == Equilibrio::avl) {
    equilibrio::avl::incluir<rasgos>(arbol, nuevo, colgado, cambio);
  } else {
    equilibrio::rojinegro::incluir<rasgos>(arbol, nuevo, colgado, cambio);
  }
  ultimo_ = nuevo;
  if (observador_ != nullptr) observador_->terminado(*this);
}

carboles::Eliminacion carboles::eliminarEquilibrado(int valor, bool linea, bool conCamino) {
  int despues = 0;
  const bool figuras = alCambiar_ != nullptr && consola.asomar(&despues, 1) == 0;
  Eliminacion e;
  pasados_ = 0;
  cambios_n_ = 0;
  // The line is written once the node is out and before any rotation: the way down above it is
  // still the one its value took.
  const auto quitado = [&](const Eliminacion& hecha) {
    recorrido::descender<rasgos>(arbol, valor, hecha.comparaciones,
                                 [&](const nodo& n, bool) { bajada_[pasados_++] = &n; });
    if (!linea) return;
    empezarLineaDe(valor, hecha.ultimo, hecha.comparaciones, conCamino);
    escribirEliminado(consola, hecha);
  };
  const auto cambio = [&](const Cambio& c) { anotarCambio(c, figuras); };
  nodo* const fuera =
      equilibrio_ == Equilibrio::avl
          ? equilibrio::avl::eliminar<rasgos>(arbol, valor, e, quitado, cambio)
          : equilibrio::rojinegro::eliminar<rasgos>(arbol, valor, e, quitado, cambio);
  pasosAlEliminar_ += e.comparaciones + (fuera != nullptr ? 1 : 0);
  if (fuera == nullptr) {
    // Nothing changed: the way down is still there.
    recorrido::descender<rasgos>(arbol, valor, e.comparaciones,
                                 [&](const nodo& n, bool) { bajada_[pasados_++] = &n; });
  }
  if (linea) {
    if (fuera == nullptr) {
      empezarLineaDe(valor, e.ultimo, e.comparaciones, conCamino);
      escribirEliminado(consola, e);
    }
    if (conCamino) escribirCambios(consola, registro());
    consola.finLinea();
  }
  if (fuera == nullptr) return e;
  delete fuera;
  --nodos_;
  ultimo_ = nullptr;
  return e;
}

void carboles::empezarLineaDe(int valor, const nodo* ultimo, std::size_t comparaciones,
                              bool conCamino) {
  consola.empezarLinea();
  consola.escribir("  ");
  consola.escribir(valor);
  consola.escribir(": ");
  if (!conCamino || comparaciones == 0) return;
  escribirDescenso(consola, arbol, valor, ultimo, comparaciones);
  consola.escribir(" -> ");
}

carboles::Rastro carboles::buscar_valor() {
  Rastro rastro;
  int vr = 0;
  Adelantos adelantos(*this, true);
  for (;;) {
    consola.escribir("Digite el valor a buscar (0 = Terminar): ");
    switch (consola.leerEntero(vr, "valor rechazado")) {
      case Consola::Lectura::fin:
        return rastro;
      case Consola::Lectura::rechazada:
        continue;
      case Consola::Lectura::entero:
        break;
    }
    if (vr == 0) return rastro;
    const Busqueda b = buscar(vr, adelantos.para(vr));
    empezarLineaDe(vr, b.ultimo, b.comparaciones, true);
    escribirHallazgo(consola, b);
    consola.finLinea();
    rastro.pedido = true;
    rastro.valor = vr;
    rastro.busqueda = b;
    if (b.hallado != nullptr) {
      rastro.hallado = true;
      rastro.marcado = b.hallado;
    }
    rastro.camino = b.hallado != nullptr ? b.hallado : b.ultimo;
  }
}

carboles::Rastro carboles::eliminar_valor(bool conCamino) {
  Rastro rastro;
  int vr = 0;
  Adelantos adelantos(*this, false);
  for (;;) {
    consola.escribir("Digite el valor a eliminar (0 = Terminar): ");
    switch (consola.leerEntero(vr, "valor rechazado")) {
      case Consola::Lectura::fin:
        return rastro;
      case Consola::Lectura::rechazada:
        continue;
      case Consola::Lectura::entero:
        break;
    }
    if (vr == 0) return rastro;
    rastro.pedido = true;
    Eliminacion e;
    if (equilibrio_ != Equilibrio::ninguno) {
      e = eliminarEquilibrado(vr, true, conCamino);
    } else {
      Intervalo intervalo;
      e = eliminar(vr, adelantos.para(vr), intervalo);
      if (e.caso != Eliminacion::Caso::noEsta) adelantos.quitado(intervalo);
      // The nodes above the one removed are where they were: its way down is still there to
      // tell.
      empezarLineaDe(vr, e.ultimo, e.comparaciones, conCamino);
      escribirEliminado(consola, e);
      consola.finLinea();
    }
    rastro.valor = vr;
    rastro.eliminacion = e;
    if (e.caso == Eliminacion::Caso::noEsta) continue;
    rastro.hallado = true;
    rastro.marcado = e.sucesor;
    rastro.camino = e.sucesor != nullptr ? e.sucesor : e.ultimo;
  }
}

void carboles::escribirDatos() {
  consola.escribir("\n");
  if (arbol == nullptr) {
    consola.escribir("El arbol esta vacio.");
    consola.finLinea();
    return;
  }
  escribirResumen(consola, nodos_, abb::altura<rasgos>(arbol));
  consola.escribir(", minimo ");
  consola.escribir(abb::minimo<rasgos>(arbol)->info);
  consola.escribir(", maximo ");
  consola.escribir(abb::maximo<rasgos>(arbol)->info);
  consola.finLinea();
}

template <typename Destino>
void carboles::escribirComparacion(Destino& destino, int info, int valor) {
  destino.escribir(info);
  destino.escribir(info < valor ? " derecha" : " izquierda");
  if (info == valor) destino.escribir(" (igual)");
}

template <typename Destino>
void carboles::escribirHallazgo(Destino& destino, const Busqueda& b) {
  if (b.hallado != nullptr) {
    destino.escribir("encontrado en el nivel ");
    escribirCuenta(destino, b.comparaciones + 1);
  } else {
    destino.escribir("no esta en el arbol");
  }
  if (b.hayAnterior) {
    destino.escribir("; anterior: ");
    destino.escribir(b.anterior);
  }
  if (b.haySiguiente) {
    destino.escribir(b.hayAnterior ? ", siguiente: " : "; siguiente: ");
    destino.escribir(b.siguiente);
  }
}

template <typename Destino>
void carboles::escribirEliminado(Destino& destino, const Eliminacion& e) {
  if (e.caso == Eliminacion::Caso::noEsta) {
    destino.escribir("no esta en el arbol, no se elimino nada");
    return;
  }
  destino.escribir("eliminado del nivel ");
  escribirCuenta(destino, e.comparaciones + 1);
  switch (e.caso) {
    case Eliminacion::Caso::hoja:
      destino.escribir(", era una hoja");
      return;
    case Eliminacion::Caso::unHijo:
      destino.escribir(e.izquierdo ? ", tenia un hijo: el izquierdo, "
                                   : ", tenia un hijo: el derecho, ");
      break;
    default:
      destino.escribir(", tenia dos hijos: su predecesor, ");
      break;
  }
  destino.escribir(e.sucesor->info);
  destino.escribir(", ocupa su lugar");
}

template <typename Destino>
void carboles::escribirCambio(Destino& destino, const Cambio& cambio) {
  switch (cambio.tipo) {
    case equilibrio::Tipo::simpleIzquierda:
      destino.escribir("rotacion simple a la izquierda en ");
      break;
    case equilibrio::Tipo::simpleDerecha:
      destino.escribir("rotacion simple a la derecha en ");
      break;
    case equilibrio::Tipo::dobleIzquierdaDerecha:
      destino.escribir("rotacion doble izquierda-derecha en ");
      break;
    case equilibrio::Tipo::dobleDerechaIzquierda:
      destino.escribir("rotacion doble derecha-izquierda en ");
      break;
    case equilibrio::Tipo::recoloreo:
      destino.escribir("recoloreo en ");
      break;
  }
  destino.escribir(cambio.en->info);
}

void carboles::escribirCambios(Consola& consola, const Registro& registro) {
  // Four are shown whole; more, as the first two, a count, and the last one.
  constexpr std::size_t kEnteros = 4;
  constexpr std::size_t kPrimeros = 2;
  const std::size_t n = registro.cuantos;
  for (std::size_t i = 0; i < n; ++i) {
    if (n > kEnteros && i == kPrimeros) {
      consola.escribir(", ... ");
      escribirCuenta(consola, n - kPrimeros - 1);
      consola.escribir(" mas ...");
      i = n - 1;
    }
    consola.escribir(i == 0 ? "; " : ", ");
    escribirCambio(consola, registro.cambios[i]);
  }
}

// The console writes them, and so does the graph.
template void carboles::escribirComparacion(Consola&, int, int);
template void carboles::escribirComparacion(Salida&, int, int);
template void carboles::escribirHallazgo(Consola&, const Busqueda&);
template void carboles::escribirHallazgo(Salida&, const Busqueda&);
template void carboles::escribirEliminado(Consola&, const Eliminacion&);
template void carboles::escribirEliminado(Salida&, const Eliminacion&);
template void carboles::escribirCambio(Consola&, const Cambio&);
template void carboles::escribirCambio(Salida&, const Cambio&);

void carboles::escribirDescenso(Consola& consola, const nodo* raiz, int valor, const nodo* ultimo,
                                std::size_t comparaciones) {
  // Four are shown whole; more, as the first two, a count, and the last one.
  constexpr std::size_t kEnteros = 4;
  constexpr std::size_t kPrimeros = 2;
  const bool cortado = comparaciones > kEnteros;
  // Every one but the last lies on the value's own descent from the root.
  recorrido::descender<rasgos>(raiz, valor, cortado ? kPrimeros : comparaciones - 1,
                               [&](const nodo& n, bool) {
                                 escribirComparacion(consola, n.info, valor);
                                 consola.escribir(", ");
                               });
  if (cortado) {
    consola.escribir("... ");
    escribirCuenta(consola, comparaciones - kPrimeros - 1);
    consola.escribir(" mas ..., ");
  }
  escribirComparacion(consola, ultimo->info, valor);
}

std::size_t alturaMinima(std::size_t nodos) { return abb::alturaMinima(nodos); }

void escribirResumen(Consola& consola, std::size_t nodos, std::size_t altura) {
  escribirCuenta(consola, nodos);
  consola.escribir(nodos == 1 ? " nodo, altura " : " nodos, altura ");
  escribirCuenta(consola, altura);
  // How far from balanced: the least height that any tree of as many nodes has.
  consola.escribir(" (minima posible: ");
  escribirCuenta(consola, alturaMinima(nodos));
  consola.escribir(")");
}

carboles::~carboles() {
  consola.escribir("Elimnando nodos del \xE1rbol...");
  consola.finLinea();
  if (arbol == nullptr) return;
  plataforma::antesDeLiberarMuchos();
  eliminarnodo(arbol);
  delete arbol;
  arbol = nullptr;
}

void carboles::eliminarnodo(nodo* raiz) {
  // The finger may be below raiz; insertion starts from the root again.
  dedo_ = nullptr;
  intervaloDedo_ = Intervalo::vacio();
  ultimo_ = nullptr;
  abb::liberarBajo<rasgos>(*raiz, [](nodo* n) { delete n; });
}
