// An unbalanced binary search tree of ints that writes its own console dialogue.
#ifndef ARBOLES_CARBOLES_H
#define ARBOLES_CARBOLES_H

#include <cstddef>
#include <cstdint>

class Consola;

class carboles {
 public:
  struct nodo {
    int info;
    nodo* izq;
    nodo* der;
  };

  // An empty tree talking to the process's console.
  carboles();
  // An empty tree talking to the given console, which must outlive it.
  explicit carboles(Consola& consola);
  carboles(const carboles&) = delete;
  carboles& operator=(const carboles&) = delete;

  // Prompts for values and inserts each until 0 or the end of input; rejected input is reported
  // and prompted for again. Values already typed are inserted as a group whose descents
  // interleave, with the same tree as one insertion after another. Returns 0.
  int leer_valor();
  // Adds one node, equal values to the left. O(depth) time, one allocation; throws bad_alloc.
  // O(1) when the value falls right beside the node inserted last (sorted input, runs of equal
  // values, zigzags that close in).
  void incluir(int valor);

  // Heading, then one line per node. O(n) time, O(height) heap memory, no recursion.
  void recorrerPre();
  void recorrerPos();
  void recorrerOrd();
  void preorden(nodo* raiz);
  void posorden(nodo* raiz);
  void enorden(nodo* raiz);

  // The root, null while the tree is empty; for the views that walk the tree.
  const nodo* raiz() const { return arbol; }
  // With si, the value entry inserts each value alone and writes the way it went down (see
  // escribirCamino).
  void mostrarCamino(bool si) { camino_ = si; }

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
  // Descents at once: 16 took 20% longer at 10^7 values, 64 saved 4% there and nothing at 10^6.
  static constexpr std::size_t kGrupo = 32;

  // Subtrees released at once by the teardown.
  static constexpr std::size_t kCarriles = 8;

  // The values whose path from the root passes through a node: above bajo (the value of the
  // nearest ancestor the path went right of), at most alto (of the nearest it went left of).
  // Wide enough for the bounds of the 32-bit range, which have no ancestor.
  struct Intervalo {
    std::int64_t bajo = std::int64_t{INT32_MIN} - 1;
    std::int64_t alto = INT32_MAX;
    bool contiene(int valor) const { return bajo < valor && valor <= alto; }
    // For a node whose interval is not known: bounds that no node can give (a value above
    // INT32_MAX, none at most INT32_MIN - 1), which contain nothing.
    static constexpr Intervalo desconocido() { return {INT32_MAX, std::int64_t{INT32_MIN} - 1}; }
  };

  // Hangs the node below desde, a present node on its value's path whose interval is dentro
  // (or not known), where its value falls, and makes it the finger. O(depth below desde) time.
  void colgar(nodo* desde, Intervalo dentro, nodo* nuevo);
  // Hangs the nodes, made for values read in this order, where one insertion after another would.
  // The tree must not be empty. O(total depth + cuantos^2) time, no allocation.
  void incluirGrupo(nodo* const* nuevos, std::size_t cuantos);
  void escribirNodo(const nodo* n);

  nodo* arbol;
  nodo* aux;
  nodo* hijo;
  nodo* padre;
  Consola& consola;
  std::size_t nodos_ = 0;
  std::size_t pasos_ = 0;
  bool camino_ = false;
  // The node inserted last, and its interval: a value inside it descends from there to the
  // place the descent from the root would reach. Null while the tree is empty.
  nodo* dedo_ = nullptr;
  Intervalo intervaloDedo_;
};

#endif
