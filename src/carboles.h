// An unbalanced binary search tree of ints that writes its own console dialogue.
#ifndef ARBOLES_CARBOLES_H
#define ARBOLES_CARBOLES_H

#include <array>
#include <cstddef>
#include <cstdint>

#include "abb.h"
#include "equilibrio.h"
#include "lotes.h"
#include "recorrido.h"

class Consola;

class carboles {
 public:
  // A value, a byte of balance data and two children: abb.h's node.
  using nodo = abb::nodo;
  // How the walks and the algorithms reach a node's value, children and balance.
  using rasgos = abb::RasgosNodo;
  // A step of a balanced tree's rebalancing: a rotation or a change of colours at a node.
  using Cambio = equilibrio::Cambio<nodo>;
  // Of a balanced tree's last insertion or delete: the nodes its way down passed before the node
  // it hung or found, from the root, as they were; and its changes, in order. Of a delete whose
  // removal was told (antesDeQuitar) before its changes: conQuitado, and for two children the
  // nodes of the search for the predecessor as it went, the predecessor last (as many as its
  // Eliminacion's haciaPredecesor): rotations may have moved them since.
  struct Registro {
    const nodo* const* bajada;
    std::size_t pasados;
    const Cambio* cambios;
    std::size_t cuantos;
    bool conQuitado;
    const nodo* const* haciaPredecesor;
  };
  // The nodes the tree had at one moment, to tell those inserted since.
  using Instantanea = recorrido::Instantanea<rasgos>;

  // Told of each value the value entry inserts, right after it is hung: whoever shows the way
  // values go down.
  class AlIncluir {
   public:
    // nuevo hangs below padre (null when it is the root), at level nivel (1 at the root).
    virtual void incluido(const carboles& arbol, const nodo& nuevo, const nodo* padre,
                          std::size_t nivel) = 0;
    // Then, once a balanced tree has rebalanced (arbol.cambios() says how), the value is done.
    virtual void terminado(const carboles& arbol) = 0;

   protected:
    ~AlIncluir() = default;
  };

  // Told of each change of a balanced tree's rebalancing before it is made, while the tree is
  // as it was: whoever draws the tree before each step.
  class AlCambiar {
   public:
    // It must not throw: the rebalancing is under way.
    virtual void antes(const carboles& arbol, const Cambio& cambio) noexcept = 0;
    // Of a delete, the removal it makes, before any change of a balanced tree's: before quitado
    // is taken out, queda to take its place (its only child or its predecessor; null for a leaf).
    virtual void antesDeQuitar(const carboles& arbol, const nodo& quitado,
                               const nodo* queda) noexcept = 0;

   protected:
    ~AlCambiar() = default;
  };

  // An empty tree talking to the process's console.
  carboles();
  // An empty tree talking to the given console, which must outlive it, kept balanced as asked.
  explicit carboles(Consola& consola, Equilibrio equilibrio = Equilibrio::ninguno);
  carboles(const carboles&) = delete;
  carboles& operator=(const carboles&) = delete;

  // Prompts for values and inserts each until 0 or the end of input; rejected input is reported
  // and prompted for again. Values read from input that is already there go in together, with
  // the same tree as one insertion after another, each entry's nodes holding its values in
  // listing order; they go in before the console waits for more. Returns 0.
  // O(1) a value for values in order, in reverse order, in runs of equal values and in zigzags
  // that close in; otherwise O(depth) a value at most. Memory: one node a value, and while values
  // are held, 16 bytes each (at most kTope of them); when memory runs short the held values go in
  // and only the nodes are asked for, so it runs out at the same value as without grouping.
  int leer_valor();
  // Adds one node, equal values to the left. O(depth) time, one allocation; throws bad_alloc.
  // O(1) when the value falls right beside the node inserted last (sorted input, runs of equal
  // values, zigzags that close in). A balanced tree then rebalances: O(log n) in all.
  void incluir(int valor);

  // Heading, then one line per node. O(n) time, O(1) memory whatever the tree's shape (a fixed
  // stack, then links threaded and restored: see recorrido.h), no recursion, no allocation. The
  // walk goes on to the end even once the output is lost, so that every link is put back.
  void recorrerPre();
  void recorrerPos();
  void recorrerOrd();
  void preorden(nodo* raiz);
  void posorden(nodo* raiz);
  void enorden(nodo* raiz);
  // Heading, then one line per node, level by level from the root, left to right. O(n) time, no
  // recursion; O(widest level) heap memory: its queue never holds more nodes than that level.
  void recorrerNiv();
  void porniveles(nodo* raiz);

  // What a search finds of a value: abb.h's.
  using Busqueda = abb::Busqueda<nodo>;
  // Looks valor up, and its neighbours in order. O(depth) time, no allocation.
  Busqueda buscar(int valor) const;

  // Which node a delete removed, and what stands in its place: abb.h's.
  using Eliminacion = abb::Eliminacion<nodo>;
  // Removes the first node met that holds valor, the shallowest, and releases it at once, by the
  // three cases of abb::quitar (two children: the predecessor takes its place); a balanced tree
  // then rebalances. O(depth) time, no allocation. The next insertion starts from the root.
  Eliminacion eliminar(int valor);

  // What an entry of searches or of deletes leaves for the views to show.
  struct Rastro {
    bool pedido = false;      // some value was asked for
    std::size_t valores = 0;  // how many values were asked for
    bool hallado = false;     // some value was found (deleting: removed)
    // The node the last search that found its value found, or the one that took the place of
    // the last node removed (null for a leaf).
    const nodo* marcado = nullptr;
    // Where the way down of that search or that delete ends: the node found, or the last node
    // compared; the node that took the removed one's place, or for a leaf its parent.
    const nodo* camino = nullptr;
    // The last value asked for, found or not, and what became of it: its search, or its delete.
    int valor = 0;
    Busqueda busqueda;
    Eliminacion eliminacion;
  };
  // Prompts for values and searches each, until 0 or the end of input, as leer_valor reads them;
  // for each a line: its way down from the root, where it was found or that it is not there,
  // and its neighbours in order. O(depth) a value, no allocation.
  Rastro buscar_valor() {
    Rastro rastro;
    buscar_valor(rastro);
    return rastro;
  }
  // The same into rastro, which holds the entry so far as each value is done: for whoever shows
  // it before the console waits for the next.
  void buscar_valor(Rastro& rastro);
  // The same for deletes: for each value a line with the level of the node removed and which of
  // the three cases it was, or that it is not there; with conCamino, its way down too.
  Rastro eliminar_valor(bool conCamino = false) {
    Rastro rastro;
    eliminar_valor(rastro, conCamino);
    return rastro;
  }
  void eliminar_valor(Rastro& rastro, bool conCamino);
  // One line: the number of nodes, the height and the least possible, the least and the greatest
  // value; or that the tree is empty. O(n) time, O(height) heap memory, no recursion.
  void escribirDatos();

  // The words of a line of search or delete, for the console and for the graph's steps alike
  // (Destino: Consola or Salida). Of one comparison on valor's way down, with a node that holds
  // info: "50 izquierda", "30 derecha", "40 izquierda (igual)". O(1).
  template <typename Destino>
  static void escribirComparacion(Destino& destino, int info, int valor);
  // Of what a search found, as its line ends: "encontrado en el nivel 3; anterior: 30,
  // siguiente: 40", or "no esta en el arbol" and the neighbours there are. O(1).
  template <typename Destino>
  static void escribirHallazgo(Destino& destino, const Busqueda& busqueda);
  // Of what a delete did, as its line ends: "eliminado del nivel 2, era una hoja", and the
  // other cases. O(1).
  template <typename Destino>
  static void escribirEliminado(Destino& destino, const Eliminacion& eliminacion);

  // Of a change of a balanced tree: "rotacion simple a la derecha en 50", "rotacion doble
  // izquierda-derecha en 30", "recoloreo en 40". O(1).
  template <typename Destino>
  static void escribirCambio(Destino& destino, const Cambio& cambio);
  // The changes of an insertion or a delete, as its line ends: "; " and each change, joined by
  // ", "; past four, the first two, how many are left out and the last one: never more than 160
  // bytes. Nothing if there were none. O(1).
  static void escribirCambios(Consola& consola, const Registro& registro);

  // Writes the comparisons of valor's way down from raiz, the last of them with ultimo, the
  // comparaciones-th node passed (at least one): each value and the side taken (an equal value,
  // which goes left, marked "(igual)"). Past four, the first two, how many are left out and the
  // last one: never more than 125 bytes. O(1) time and memory.
  static void escribirDescenso(Consola& consola, const nodo* raiz, int valor, const nodo* ultimo,
                               std::size_t comparaciones);

  // The root, null while the tree is empty; for the views that walk the tree.
  const nodo* raiz() const { return arbol; }
  // From now until it is called with null, the value entry inserts each value alone and tells
  // observador (which must outlive that) where it went. O(1) a value more.
  void alIncluir(AlIncluir* observador) { observador_ = observador; }

  // From now until it is called with null, the tree tells observador (which must outlive that)
  // of each change before it makes it (a delete's removal, then a balanced tree's rotations and
  // recolourings), for the value that the input holds no more after (a
  // value typed alone, the last of a block): drawing the tree at each costs O(n). O(1); a
  // removal that gives its place to the predecessor counts that one's way down then, O(depth).
  void alCambiar(AlCambiar* observador) { alCambiar_ = observador; }

  // The node inserted last, null while the tree is empty. O(1).
  const nodo* ultimo() const { return equilibrio_ == Equilibrio::ninguno ? dedo_.nodo : ultimo_; }

  Equilibrio equilibrio() const { return equilibrio_; }
  // Of a balanced tree's last insertion or delete, as registro() gives it. O(1).
  Registro registro() const {
    return {bajada_.data(), pasados_, cambios_.data(), cambios_n_, conQuitado_, predecesor_.data()};
  }

  // How many values have been inserted. O(1).
  std::size_t nodos() const { return nodos_; }
  // How many nodes the descents of insertion have passed so far: what insertion costs, for the
  // tests that check that sorted input costs O(1) a value. O(1).
  std::size_t pasos() const { return pasos_; }
  // How many nodes deletes have passed so far, in their descents and in those done ahead for
  // them, for the tests that check what an entry of deletes costs. O(1).
  std::size_t pasosAlEliminar() const { return pasosAlEliminar_; }

  // Writes the teardown message, then releases every node.
  ~carboles();
  // Releases every node below raiz, leaving it with no children. O(n) time, O(1) memory, no
  // recursion.
  void eliminarnodo(nodo* raiz);

 private:
  class Grupo;
  using Adelanto = lotes::Adelanto;
  // The most values held at once: their sorting room is 64 MiB (16 bytes a value, beside its
  // node's 24), within the memory that 10^7 nodes took from the heap before they had a store of
  // their own. The first 2^22 values of an entry go in with no descent at all.
  static constexpr std::size_t kTope = std::size_t{1} << 22;

  // The values whose path from the root passes through a node: abb.h's.
  using Intervalo = abb::Intervalo;

  void escribirNodo(const nodo* n);
  // What buscar finds, from a descent done ahead if not null.
  Busqueda buscar(int valor, const Adelanto* adelanto) const;
  // Removes the first node that holds valor, found by a descent done ahead (adelanto, if not
  // null) or from the root, and gives the interval of the node removed. O(depth), no allocation.
  Eliminacion eliminar(int valor, const Adelanto* adelanto, Intervalo& intervalo);
  // Starts the line of a searched or deleted value: "  valor: " and, with conCamino, its way
  // down and " -> ".
  void empezarLineaDe(int valor, const nodo* ultimo, std::size_t comparaciones, bool conCamino);

  // Incluir and eliminar for a balanced tree.
  void incluirEquilibrado(nodo* nuevo);
  // With linea, writes the delete's line as eliminar_valor does.
  Eliminacion eliminarEquilibrado(int valor, bool linea, bool conCamino);
  // Starts the record of a balanced tree's operation with valor's way down from the root, the
  // first pasos nodes.
  void anotarBajada(int valor, std::size_t pasos);
  // Records a change and tells it, before it is made.
  void anotarCambio(const Cambio& cambio);

  nodo* arbol;
  nodo* aux;
  nodo* hijo;
  nodo* padre;
  Consola& consola;
  std::size_t nodos_ = 0;
  std::size_t pasos_ = 0;
  std::size_t pasosAlEliminar_ = 0;
  AlIncluir* observador_ = nullptr;
  AlCambiar* alCambiar_ = nullptr;
  const Equilibrio equilibrio_;
  nodo* ultimo_ = nullptr;
  // The balanced tree's last operation: its way down (at most a balanced tree's depth) and its
  // changes (one a level at most, and a few rotations).
  std::array<const nodo*, equilibrio::Pila<nodo>::kHondo> bajada_{};
  std::size_t pasados_ = 0;
  std::array<Cambio, 2 * equilibrio::Pila<nodo>::kHondo> cambios_{};
  std::size_t cambios_n_ = 0;
  bool figuras_ = false;     // whether the tree is drawn before each of this operation's changes
  bool conQuitado_ = false;  // whether this operation told a delete's removal before its changes
  // Its search for the predecessor, when told: within a balanced tree's depth.
  std::array<const nodo*, equilibrio::Pila<nodo>::kHondo> predecesor_{};
  // The unbalanced tree's finger: where an insertion starts.
  lotes::Dedo dedo_;
};

// The least height of a binary tree of that many nodes: floor(log2(nodos)) + 1, 0 for none. O(1).
std::size_t alturaMinima(std::size_t nodos);
// Writes "N nodos, altura H (minima posible: M)", "1 nodo" for one, with no line break: how the
// drawing and the tree's figures sum a tree up. O(1).
void escribirResumen(Consola& consola, std::size_t nodos, std::size_t altura);

#endif
