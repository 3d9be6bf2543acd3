#include "carboles.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <memory>
#include <new>
#include <string_view>
#include <utility>

#include "almacen.h"
#include "consola.h"
#include "plataforma.h"

using recorrido::anticipar;

namespace {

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
// Whoever waited for the console before (the views of the entry) is told after them.
class carboles::Grupo final : public Consola::AlEsperar {
 public:
  explicit Grupo(carboles& arbol) : arbol_(arbol), previo_(arbol.consola.alEsperar()) {
    arbol_.consola.alEsperar(this);
  }
  Grupo(const Grupo&) = delete;
  Grupo& operator=(const Grupo&) = delete;
  ~Grupo() {
    colocar();
    arbol_.consola.alEsperar(previo_);
  }

  void anadir(int valor) {
    // The value that makes the root goes in alone, with its message.
    if (arbol_.arbol == nullptr) {
      arbol_.incluir(valor);
      return;
    }
    // The room to sort one more value comes before its node, or the held ones go in first.
    if (cuantos_ == capacidad() && !crecer()) colocar();
    nodo* const nuevo = nuevoNodo(valor);
    lotes::Dedo& dedo = arbol_.dedo_;
    if (cuantos_ == 0 && dedo.intervalo.contiene(valor)) {
      arbol_.padre =
          lotes::colgar(dedo.nodo, dedo.intervalo, dedo.nivel, nuevo, dedo, arbol_.pasos_);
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
    if (++cuantos_ == kTope) colocar();
  }

  void antesDeEsperar() override {
    colocar();
    if (previo_ != nullptr) previo_->antesDeEsperar();
  }

 private:
  // The held values go in.
  void colocar() {
    if (cuantos_ == 0) return;
    const lotes::Forma forma = creciente_     ? lotes::Forma::creciente
                               : noCreciente_ ? lotes::Forma::noCreciente
                                              : lotes::Forma::otra;
    std::uint64_t* const orden = capacidad_ != 0 ? reserva_.get() : fija_.data();
    lotes::colocarGrupo(arbol_.arbol, arbol_.nodos_ - cuantos_, primero_, cuantos_, forma, orden,
                        orden + capacidad(), arbol_.dedo_, arbol_.pasos_);
    cuantos_ = 0;
  }

  std::size_t capacidad() const { return std::max(capacidad_, lotes::kGrupo); }

  // Twice the room, if memory allows it and it is still asked for. O(1).
  bool crecer() {
    if (sinReserva_ || capacidad() == kTope) return false;
    const std::size_t nueva = std::min(2 * capacidad(), kTope);
    std::unique_ptr<std::uint64_t[]> mas(new (std::nothrow) std::uint64_t[2 * nueva]);
    if (mas == nullptr) {
      sinReserva_ = true;
      return false;
    }
    plataforma::usarPaginasGrandes(mas.get(), 2 * nueva * sizeof(std::uint64_t));
    reserva_ = std::move(mas);
    capacidad_ = nueva;
    return true;
  }

  // A node for the value. If memory is short, the held values go in and their room is given
  // back first, so that memory runs out at the value where nodes alone would exhaust it.
  nodo* nuevoNodo(int valor) {
    nodo* nuevo = new (std::nothrow) nodo{valor, 0, nullptr, nullptr};
    if (nuevo == nullptr) {
      colocar();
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
  Consola::AlEsperar* const previo_;
  nodo* primero_ = nullptr;
  nodo* ultimo_ = nullptr;
  std::size_t cuantos_ = 0;
  // Whether the held values were read in increasing order, or never increasing.
  bool creciente_ = true;
  bool noCreciente_ = true;
  // Room to sort the held values: kGrupo of them in fija_, more in reserva_ (2 * capacidad_
  // keys). After memory ran short none is asked for again in this entry.
  std::array<std::uint64_t, 2 * lotes::kGrupo> fija_;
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
          observador_->incluido(*this, *aux, padre, dedo_.nivel);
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
    dedo_ = {arbol, Intervalo{}, 1};
    consola.escribirLinea("Se incluyo un nuevo nodo en el arbol vacio.", arbol->info);
    return;
  }
  // From the finger when the value falls inside its interval, unless the level must be told and
  // a group left it unknown.
  if (dedo_.intervalo.contiene(valor) && (dedo_.nivel != 0 || observador_ == nullptr)) {
    padre = lotes::colgar(dedo_.nodo, dedo_.intervalo, dedo_.nivel, aux, dedo_, pasos_);
  } else {
    padre = lotes::colgar(arbol, Intervalo{}, 1, aux, dedo_, pasos_);
  }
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
  // The value the input holds no more after tells its removal: the tree as it is, and for two
  // children the predecessor's way down, counted here where a descent done ahead skips it.
  if (alCambiar_ != nullptr && !consola.quedanValores()) {
    const nodo* queda = aux->izq != nullptr ? aux->izq : aux->der;
    if (aux->izq != nullptr && aux->der != nullptr) {
      for (e.haciaPredecesor = 1; queda->der != nullptr; ++e.haciaPredecesor) queda = queda->der;
    }
    alCambiar_->antesDeQuitar(*this, *aux, queda);
  }
  // A descent done ahead that still serves found the predecessor: no removal since has touched
  // that spine.
  const bool conPredecesor = adelanto != nullptr && adelanto->predecesor != nullptr;
  hijo = abb::quitar<rasgos>(
      enlace, e, [this](nodo*&) { ++pasosAlEliminar_; },
      conPredecesor ? adelanto->predecesor : nullptr,
      conPredecesor ? adelanto->enlacePredecesor : nullptr);
  delete aux;
  aux = nullptr;
  --nodos_;
  // The finger's interval may no longer be its own, or the finger gone: insertion starts from
  // the root again, and a group from the root.
  dedo_ = {};
  return e;
}

void carboles::anotarBajada(int valor, std::size_t pasos) {
  pasados_ = 0;
  cambios_n_ = 0;
  recorrido::descender<rasgos>(arbol, valor, pasos,
                               [&](const nodo& n, bool) { bajada_[pasados_++] = &n; });
}

void carboles::anotarCambio(const Cambio& cambio) {
  // The tree before each change is drawn for the value the input holds no more after: at most
  // once for every wait, not at every end of what the input buffers. The input does not move
  // while an operation's changes are made: asked at the first, it holds for them all.
  if (cambios_n_ == 0) figuras_ = alCambiar_ != nullptr && !consola.quedanValores();
  if (cambios_n_ < cambios_.size()) cambios_[cambios_n_++] = cambio;
  if (figuras_) alCambiar_->antes(*this, cambio);
}

void carboles::incluirEquilibrado(nodo* nuevo) {
  conQuitado_ = false;
  const auto colgado = [&](nodo* arriba, std::size_t nivel) {
    padre = arriba;
    // The way down is on the stack no more: it is walked again, as the tree still is.
    anotarBajada(nuevo->info, nivel - 1);
    if (nivel == 1)
      consola.escribirLinea("Se incluyo un nuevo nodo en el arbol vacio.", nuevo->info);
    if (observador_ != nullptr) observador_->incluido(*this, *nuevo, arriba, nivel);
  };
  const auto cambio = [this](const Cambio& c) { anotarCambio(c); };
  if (equilibrio_ == Equilibrio::avl) {
    equilibrio::avl::incluir<rasgos>(arbol, nuevo, colgado, cambio);
  } else {
    equilibrio::rojinegro::incluir<rasgos>(arbol, nuevo, colgado, cambio);
  }
  ultimo_ = nuevo;
  if (observador_ != nullptr) observador_->terminado(*this);
}

carboles::Eliminacion carboles::eliminarEquilibrado(int valor, bool linea, bool conCamino) {
  Eliminacion e;
  conQuitado_ = false;
  // The value the input holds no more after tells its removal while the tree is whole, as the
  // tree without balance does; the search for the predecessor is kept as it went, for the
  // rotations after it may move its nodes. O(depth) for that value only.
  const auto antes = [&](const nodo& fuera) {
    if (alCambiar_ == nullptr || consola.quedanValores()) return;
    const nodo* queda = fuera.izq != nullptr ? fuera.izq : fuera.der;
    if (fuera.izq != nullptr && fuera.der != nullptr) {
      for (e.haciaPredecesor = 1;; ++e.haciaPredecesor) {
        predecesor_[e.haciaPredecesor - 1] = queda;
        if (queda->der == nullptr) break;
        queda = queda->der;
      }
    }
    conQuitado_ = true;
    alCambiar_->antesDeQuitar(*this, fuera, queda);
  };
  // Once the node is out and before any rotation, or once it is known not to be there: the way
  // down above it is still the one its value took, to record and to write.
  const auto quitado = [&](const Eliminacion& hecha) {
    anotarBajada(valor, hecha.comparaciones);
    if (!linea) return;
    empezarLineaDe(valor, hecha.ultimo, hecha.comparaciones, conCamino);
    escribirEliminado(consola, hecha);
  };
  const auto cambio = [this](const Cambio& c) { anotarCambio(c); };
  nodo* const fuera =
      equilibrio_ == Equilibrio::avl
          ? equilibrio::avl::eliminar<rasgos>(arbol, valor, e, antes, quitado, cambio)
          : equilibrio::rojinegro::eliminar<rasgos>(arbol, valor, e, antes, quitado, cambio);
  pasosAlEliminar_ += e.comparaciones + (fuera != nullptr ? 1 : 0);
  if (fuera == nullptr) quitado(e);
  if (linea) {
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

void carboles::buscar_valor(Rastro& rastro) {
  int vr = 0;
  lotes::Adelantos adelantos(true, consola, pasosAlEliminar_);
  for (;;) {
    consola.escribir("Digite el valor a buscar (0 = Terminar): ");
    switch (consola.leerEntero(vr, "valor rechazado")) {
      case Consola::Lectura::fin:
        return;
      case Consola::Lectura::rechazada:
        continue;
      case Consola::Lectura::entero:
        break;
    }
    if (vr == 0) return;
    const Busqueda b = buscar(vr, adelantos.para(vr, arbol));
    empezarLineaDe(vr, b.ultimo, b.comparaciones, true);
    escribirHallazgo(consola, b);
    consola.finLinea();
    rastro.pedido = true;
    ++rastro.valores;
    rastro.valor = vr;
    rastro.busqueda = b;
    if (b.hallado != nullptr) {
      rastro.hallado = true;
      rastro.marcado = b.hallado;
    }
    rastro.camino = b.hallado != nullptr ? b.hallado : b.ultimo;
  }
}

void carboles::eliminar_valor(Rastro& rastro, bool conCamino) {
  int vr = 0;
  lotes::Adelantos adelantos(false, consola, pasosAlEliminar_);
  for (;;) {
    consola.escribir("Digite el valor a eliminar (0 = Terminar): ");
    switch (consola.leerEntero(vr, "valor rechazado")) {
      case Consola::Lectura::fin:
        return;
      case Consola::Lectura::rechazada:
        continue;
      case Consola::Lectura::entero:
        break;
    }
    if (vr == 0) return;
    rastro.pedido = true;
    Eliminacion e;
    if (equilibrio_ != Equilibrio::ninguno) {
      e = eliminarEquilibrado(vr, true, conCamino);
    } else {
      Intervalo intervalo;
      e = eliminar(vr, adelantos.para(vr, arbol), intervalo);
      if (e.caso != Eliminacion::Caso::noEsta) adelantos.quitado(intervalo);
      // The nodes above the one removed are where they were: its way down is still there to
      // tell.
      empezarLineaDe(vr, e.ultimo, e.comparaciones, conCamino);
      escribirEliminado(consola, e);
      consola.finLinea();
    }
    ++rastro.valores;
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
  // Where the tree holds every node there is, their blocks go back whole.
  if (!almacen::devolverTodos(nodos_)) {
    plataforma::antesDeLiberarMuchos();
    eliminarnodo(arbol);
    delete arbol;
  }
  arbol = nullptr;
}

void carboles::eliminarnodo(nodo* raiz) {
  // The finger may be below raiz; insertion starts from the root again.
  dedo_ = {};
  ultimo_ = nullptr;
  abb::liberarBajo<rasgos>(*raiz, [](nodo* n) { delete n; });
}
