#include "carboles.h"

#include <vector>

#include "consola.h"
#include "recorrido.h"

using recorrido::anticipar;

carboles::carboles() : carboles(Consola::estandar()) {}

carboles::carboles(Consola& salidaYEntrada)
    : arbol(nullptr), aux(nullptr), hijo(nullptr), padre(nullptr), consola(salidaYEntrada) {}

int carboles::leer_valor() {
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
        incluir(vr);
        break;
    }
  }
}

void carboles::incluir(int valor) {
  aux = new nodo{valor, nullptr, nullptr};
  ++nodos_;
  if (arbol == nullptr) {
    arbol = aux;
    consola.escribirLinea("Se incluyo un nuevo nodo en el arbol vacio.", arbol->info);
    return;
  }
  // Descend until the link the value falls on is absent; equal values go left.
  hijo = arbol;
  do {
    padre = hijo;
    hijo = padre->info < valor ? padre->der : padre->izq;
  } while (hijo != nullptr);
  (padre->info < valor ? padre->der : padre->izq) = aux;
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
  for (nodo** lado : {&raiz->izq, &raiz->der}) {
    // Rotate left children up until the node has none; it is then the least of what is left, so
    // it can go, and its right subtree is what remains.
    aux = *lado;
    while (aux != nullptr) {
      if (aux->izq != nullptr) {
        anticipar(aux->der);
        hijo = aux->izq;
        aux->izq = hijo->der;
        hijo->der = aux;
        aux = hijo;
      } else {
        hijo = aux->der;
        delete aux;
        aux = hijo;
      }
    }
    *lado = nullptr;
  }
}
