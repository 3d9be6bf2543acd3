#include "carboles.h"

#include <array>
#include <vector>

#include "consola.h"
#include "dibujo.h"
#include "recorrido.h"

using recorrido::anticipar;

carboles::carboles() : carboles(Consola::estandar()) {}

carboles::carboles(Consola& salidaYEntrada)
    : arbol(nullptr), aux(nullptr), hijo(nullptr), padre(nullptr), consola(salidaYEntrada) {}

// Values read from input that is already there, whose nodes wait to be inserted together. They
// go in when the group is full, before the console waits for more input, and when the entry
// ends, also by an exception: the values read before a failed allocation stay in the tree.
class carboles::Grupo final : public Consola::AlEsperar {
 public:
  explicit Grupo(carboles& arbol) : arbol_(arbol) { arbol_.consola.alEsperar(this); }
  Grupo(const Grupo&) = delete;
  Grupo& operator=(const Grupo&) = delete;
  ~Grupo() {
    antesDeEsperar();
    arbol_.consola.alEsperar(nullptr);
  }

  // The node is made at once, so that memory runs out at the same value as without grouping.
  void anadir(int valor) {
    // The value that makes the root goes in alone, with its message.
    if (arbol_.arbol == nullptr) {
      arbol_.incluir(valor);
      return;
    }
    arbol_.aux = new nodo{valor, nullptr, nullptr};
    ++arbol_.nodos_;
    nuevos_[cuantos_++] = arbol_.aux;
    if (cuantos_ == kGrupo) antesDeEsperar();
  }

  void antesDeEsperar() override {
    if (cuantos_ == 0) return;
    arbol_.incluirGrupo(nuevos_.data(), cuantos_);
    cuantos_ = 0;
  }

 private:
  carboles& arbol_;
  std::array<nodo*, kGrupo> nuevos_;
  std::size_t cuantos_ = 0;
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
        if (camino_) {
          incluir(vr);
          escribirCamino(arbol, vr, consola);
        } else {
          grupo.anadir(vr);
        }
        break;
    }
  }
}

void carboles::incluir(int valor) {
  aux = new nodo{valor, nullptr, nullptr};
  ++nodos_;
  if (arbol == nullptr) {
    arbol = aux;
    dedo_ = arbol;
    intervaloDedo_ = Intervalo{};
    consola.escribirLinea("Se incluyo un nuevo nodo en el arbol vacio.", arbol->info);
    return;
  }
  if (intervaloDedo_.contiene(valor)) {
    colgar(dedo_, intervaloDedo_, aux);
  } else {
    colgar(arbol, Intervalo{}, aux);
  }
}

void carboles::colgar(nodo* desde, Intervalo dentro, nodo* nuevo) {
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
  // A bound that no node passed gave, from a start whose interval was not known: the value
  // itself bounds the new node's interval from within, which is narrower, so still right.
  if (dentro.bajo == Intervalo::desconocido().bajo) dentro.bajo = std::int64_t{valor} - 1;
  if (dentro.alto == Intervalo::desconocido().alto) dentro.alto = valor;
  dedo_ = nuevo;
  intervaloDedo_ = dentro;
  pasos_ += pasos;
}

void carboles::incluirGrupo(nodo* const* nuevos, std::size_t cuantos) {
  // First every value descends the tree as it was, all together: each turn moves each descent one
  // level down and asks for the load of the node it moves to at once, so that the group's loads
  // overlap; a descent that meets an absent link leaves the turns. Then the values are hung in
  // input order, each from where its descent stopped: a link filled meanwhile by an earlier value
  // of the group is descended further, which gives each value the place one insertion after
  // another would give it.
  // A descent starts from the finger, the node inserted last, when its value falls inside the
  // finger's interval; a value is hung from the node hung just before it in the same way, which
  // is then deeper than where its own descent stopped. Sorted input so costs O(1) a value. The
  // descents keep no interval of their own, which would cost random input a little on every
  // level: one that did not move keeps its start's, and one that did hangs its value with a
  // narrower interval that is still right (see colgar).
  nodo* const dedo = dedo_;
  const Intervalo intervaloDedo = intervaloDedo_;
  std::array<nodo*, kGrupo> cursor;
  std::array<std::size_t, kGrupo> activos;
  for (std::size_t i = 0; i < cuantos; ++i) {
    cursor[i] = intervaloDedo.contiene(nuevos[i]->info) ? dedo : arbol;
    activos[i] = i;
  }
  // Each turn takes every active descent a level down: the steps are counted by the turn.
  std::size_t pasos = 0;
  for (std::size_t quedan = cuantos; quedan > 0;) {
    pasos += quedan;
    for (std::size_t k = 0; k < quedan;) {
      const std::size_t i = activos[k];
      nodo* const siguiente = cursor[i]->info < nuevos[i]->info ? cursor[i]->der : cursor[i]->izq;
      if (siguiente == nullptr) {
        activos[k] = activos[--quedan];
        continue;
      }
      cursor[i] = siguiente;
      anticipar(siguiente);
      ++k;
    }
  }
  pasos_ += pasos;
  for (std::size_t i = 0; i < cuantos; ++i) {
    const int valor = nuevos[i]->info;
    if (i > 0 && intervaloDedo_.contiene(valor)) {
      colgar(dedo_, intervaloDedo_, nuevos[i]);
    } else if (cursor[i] == dedo && intervaloDedo.contiene(valor)) {
      colgar(dedo, intervaloDedo, nuevos[i]);
    } else if (cursor[i] == arbol) {
      colgar(arbol, Intervalo{}, nuevos[i]);
    } else {
      colgar(cursor[i], Intervalo::desconocido(), nuevos[i]);
    }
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
  // Pushing the right child before the left one pops the left subtree first. A slot is always
  // written and kept only for a present child, which spares a branch the tree's shape would
  // mispredict.
  std::vector<const nodo*> pila(64);
  pila[0] = raiz;
  std::size_t tope = 1;
  while (tope != 0) {
    if (pila.size() - tope < 2) pila.resize(2 * pila.size());
    const nodo* n = pila[--tope];
    escribirNodo(n);
    anticipar(n->der);
    pila[tope] = n->der;
    tope += n->der != nullptr;
    pila[tope] = n->izq;
    tope += n->izq != nullptr;
  }
}

void carboles::posorden(nodo* raiz) {
  // A node is written when its right subtree is done: when it has none, or it was just written.
  std::vector<const nodo*> pila;
  const nodo* actual = raiz;
  const nodo* escrito = nullptr;
  while (actual != nullptr || !pila.empty()) {
    if (actual != nullptr) {
      anticipar(actual->der);
      pila.push_back(actual);
      actual = actual->izq;
      continue;
    }
    const nodo* cima = pila.back();
    if (cima->der != nullptr && cima->der != escrito) {
      actual = cima->der;
      continue;
    }
    escribirNodo(cima);
    escrito = cima;
    pila.pop_back();
  }
}

void carboles::enorden(nodo* raiz) {
  recorrido::enOrden(raiz,
                     [this](const nodo& n, std::size_t, recorrido::Lado) { escribirNodo(&n); });
}

void carboles::escribirNodo(const nodo* n) { consola.escribirLinea("Info: ", n->info); }

carboles::~carboles() {
  consola.escribir("Elimnando nodos del \xE1rbol...");
  consola.finLinea();
  if (arbol == nullptr) return;
  eliminarnodo(arbol);
  delete arbol;
  arbol = nullptr;
}

void carboles::eliminarnodo(nodo* raiz) {
  // Several subtrees are released at once, a step of each in turn, so that their loads overlap.
  // Each is released by rotating left children up until its top has none; the top is then the
  // least of what is left, so it can go, and its right subtree is what remains. A lane left
  // empty takes over the right subtree of another lane's top.
  // The finger may be below raiz; insertion starts from the root again.
  dedo_ = nullptr;
  intervaloDedo_ = Intervalo::desconocido();
  std::array<nodo*, kCarriles> carril{};
  carril[0] = raiz->izq;
  carril[1] = raiz->der;
  raiz->izq = raiz->der = nullptr;
  for (bool quedan = true; quedan;) {
    quedan = false;
    for (nodo*& actual : carril) {
      if (actual == nullptr) {
        for (nodo* otro : carril) {
          if (otro != nullptr && otro->der != nullptr) {
            actual = otro->der;
            otro->der = nullptr;
            break;
          }
        }
        if (actual == nullptr) continue;
      }
      quedan = true;
      aux = actual;
      if (aux->izq != nullptr) {
        hijo = aux->izq;
        aux->izq = hijo->der;
        hijo->der = aux;
        actual = hijo;
        anticipar(hijo->izq);
      } else {
        actual = aux->der;
        delete aux;
        anticipar(actual);
      }
    }
  }
}
