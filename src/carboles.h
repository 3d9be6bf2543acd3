// An unbalanced binary search tree of ints that writes its own console dialogue.
#ifndef ARBOLES_CARBOLES_H
#define ARBOLES_CARBOLES_H

#include <cstddef>
#include <cstdint>

#include "recorrido.h"

class Consola;

class carboles {
 public:
  struct nodo {
    int info;
    nodo* izq;
    nodo* der;
  };

  // How the walks of recorrido.h reach a node's value and children.
  struct rasgos {
    using nodo = carboles::nodo;
    static const nodo* izq(const nodo& n) { return n.izq; }
    static const nodo* der(const nodo& n) { return n.der; }
    static int info(const nodo& n) { return n.info; }
    static nodo*& enlaceIzq(nodo& n) { return n.izq; }
    static nodo*& enlaceDer(nodo& n) { return n.der; }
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

   protected:
    ~AlIncluir() = default;
  };

  // An empty tree talking to the process's console.
  carboles();
  // An empty tree talking to the given console, which must outlive it.
  explicit carboles(Consola& consola);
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
  // values, zigzags that close in).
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

  // The root, null while the tree is empty; for the views that walk the tree.
  const nodo* raiz() const { return arbol; }
  // From now until it is called with null, the value entry inserts each value alone and tells
  // observador (which must outlive that) where it went. O(1) a value more.
  void alIncluir(AlIncluir* observador) { observador_ = observador; }

  // The node inserted last, null while the tree is empty. O(1).
  const nodo* ultimo() const { return dedo_; }

  // How many values have been inserted. O(1).
  std::size_t nodos() const { return nodos_; }
  // How many nodes the descents of insertion have passed so far: what insertion costs, for the
  // tests that check that sorted input costs O(1) a value. O(1).
  std::size_t pasos() const { return pasos_; }

  // Writes the teardown message, then releases every node.
  ~carboles();
  // Releases every node below raiz, leaving it with no children. O(n) time, O(1) memory, no
  // recursion.
  void eliminarnodo(nodo* raiz);

 private:
  class Grupo;
  class Camino;
  // Values held with no memory but their nodes', and how many descents go down the tree
  // together.
  static constexpr std::size_t kGrupo = 64;
  // The most values held at once: their sorting room is 16 MiB.
  static constexpr std::size_t kTope = std::size_t{1} << 20;

  // Subtrees released at once by the teardown.
  static constexpr std::size_t kCarriles = 8;

  // The values whose path from the root passes through a node: above bajo (the value of the
  // nearest ancestor the path went right of), at most alto (of the nearest it went left of).
  // Wide enough for the bounds of the 32-bit range, which have no ancestor.
  struct Intervalo {
    std::int64_t bajo = std::int64_t{INT32_MIN} - 1;
    std::int64_t alto = INT32_MAX;
    bool contiene(int valor) const { return bajo < valor && valor <= alto; }
    // Holds no value: for a finger that is gone.
    static constexpr Intervalo vacio() { return {INT32_MAX, std::int64_t{INT32_MIN} - 1}; }
  };

  // How the values of a held group stand in reading order: then no sort is needed.
  enum class Forma { creciente, noCreciente, otra };

  // Hangs the node below desde, a present node on its value's path whose interval is dentro
  // and whose level is nivel (0 if not known), where its value falls, and makes it the finger.
  // O(depth below desde) time.
  void colgar(nodo* desde, Intervalo dentro, std::size_t nivel, nodo* nuevo);
  // Hangs the nodes of a list through izq, made for values read in this order, where one
  // insertion after another would, laid out in listing order: the values, sorted, go into the
  // nodes in the order the nodes were made. The tree must not be empty; orden and aparte have
  // room for cuantos keys each. O(cuantos + the descents to where the values fall) time, no
  // allocation.
  void colocarGrupo(nodo* primero, std::size_t cuantos, Forma forma, std::uint64_t* orden,
                    std::uint64_t* aparte);
  void escribirNodo(const nodo* n);

  nodo* arbol;
  nodo* aux;
  nodo* hijo;
  nodo* padre;
  Consola& consola;
  std::size_t nodos_ = 0;
  std::size_t pasos_ = 0;
  AlIncluir* observador_ = nullptr;
  // The node inserted last, and its interval: a value inside it descends from there to the
  // place the descent from the root would reach. Null while the tree is empty. Its level, 0
  // where a group hung it and it is not known.
  nodo* dedo_ = nullptr;
  Intervalo intervaloDedo_;
  std::size_t nivelDedo_ = 0;
};

#endif
