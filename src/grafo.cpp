#include "grafo.h"

#include <algorithm>
#include <cerrno>
#include <functional>
#include <utility>
#include <vector>

#include "consola.h"
#include "dibujo.h"
#include "plataforma.h"
#include "recorrido.h"
#include "salida.h"

namespace {

using recorrido::Lado;

// Why a file could not be written, in Spanish.
std::string explicar(int error, const plataforma::Reemplazo& reemplazo) {
  switch (error) {
    case plataforma::kEnlaceAjeno:
      return "no se sigue el enlace simbolico '" + legible(reemplazo.ajeno) +
             "': es del usuario '" + legible(reemplazo.usuario) +
             "' y esta en una carpeta con bit sticky donde todos pueden escribir";
    case plataforma::kFicheroAjeno:
      return "el fichero es del usuario '" + legible(reemplazo.usuario) +
             "' y esta en una carpeta con bit sticky: solo su dueno o el de la carpeta pueden "
             "reemplazarlo";
    case plataforma::kNoRegular:
      return "no es un fichero regular";
    case plataforma::kOtrosNombres:
      return "el fichero tiene otros enlaces duros";
    case plataforma::kEstandar:
      return "es la entrada o la salida de este programa";
    case plataforma::kEnUso:
      return "otro programa tiene abierto el fichero";
    default:
      return explicarError(error);
  }
}

using Nodo = carboles::nodo;

// The graph's names of some of the tree's nodes: their places in in-order, noted as the walk
// that writes the graph passes them, then sorted by address to be looked up. O(log n) a look-up.
class Nombres {
 public:
  void anotar(const Nodo* n, std::size_t numero) { pares_.emplace_back(n, numero); }
  void ordenar() { std::sort(pares_.begin(), pares_.end(), porNodo); }
  // The name of a node noted.
  std::size_t numero(const Nodo* n) const {
    return std::lower_bound(pares_.begin(), pares_.end(), Par{n, 0}, porNodo)->second;
  }

 private:
  using Par = std::pair<const Nodo*, std::size_t>;
  static bool porNodo(const Par& a, const Par& b) {
    return std::less<const Nodo*>()(a.first, b.first);
  }
  std::vector<Par> pares_;
};

// The heading each listing writes above its lines.
const char* encabezado(Orden orden) {
  switch (orden) {
    case Orden::preorden:
      return "RECORRIDO EN PREORDEN";
    case Orden::posorden:
      return "RECORRIDO EN POSORDEN";
    case Orden::enorden:
      return "RECORRIDO EN ENORDEN";
    default:
      return "RECORRIDO POR NIVELES";
  }
}

// Calls visita(nodo) for every node under raiz in the listing's order. O(n) time, O(height) heap
// memory (by levels, O(widest level)).
template <typename Visita>
void recorrer(const Nodo* raiz, Orden orden, Visita&& visita) {
  switch (orden) {
    case Orden::preorden:
      recorrido::preorden<carboles::rasgos>(raiz, visita);
      break;
    case Orden::posorden:
      recorrido::posorden<carboles::rasgos>(raiz, visita);
      break;
    case Orden::enorden:
      recorrido::enOrden<carboles::rasgos>(raiz,
                                           [&](const Nodo& n, std::size_t, Lado) { visita(n); });
      break;
    case Orden::niveles:
      recorrido::porNiveles<carboles::rasgos>(raiz, visita);
      break;
  }
}

// Calls paso(nodo) for each node of the way down from raiz to nuevo, a node of the tree, nuevo
// last. O(depth of nuevo).
template <typename Paso>
void bajarHasta(const Nodo* raiz, const Nodo* nuevo, Paso&& paso) {
  for (const Nodo* n = raiz; n != nullptr; n = n->info < nuevo->info ? n->der : n->izq) {
    paso(*n);
    if (n == nuevo) return;
  }
}

// Calls paso(nodo) for each node that the way down of a value's operation (an insertion, a
// search, a delete) passes, in order, then fin(nodo) with the node that its last step names, or
// null. O(depth).
template <typename Paso, typename Fin>
void bajar(const Nodo* raiz, const Operacion& operacion, Paso&& paso, Fin&& fin) {
  const auto pasar = [&](const Nodo& n, bool) { paso(n); };
  if (operacion.conRegistro) {
    // The way down as it went: rotations may have moved its nodes since.
    const carboles::Registro& r = operacion.registro;
    for (std::size_t i = 0; i < r.pasados; ++i) paso(*r.bajada[i]);
    fin(operacion.tipo == Operacion::Tipo::inclusion ? operacion.nodo
                                                     : operacion.eliminacion.sucesor);
    return;
  }
  switch (operacion.tipo) {
    case Operacion::Tipo::inclusion: {
      const Nodo* const nuevo = operacion.nodo;
      bajarHasta(raiz, nuevo, [&](const Nodo& n) {
        if (&n != nuevo) paso(n);
      });
      fin(nuevo);
      return;
    }
    case Operacion::Tipo::busqueda:
      // The nodes above the one found, or the nodes passed: none of them holds the value.
      recorrido::descender<carboles::rasgos>(raiz, operacion.valor,
                                             operacion.busqueda.comparaciones, pasar);
      fin(operacion.busqueda.hallado);
      return;
    case Operacion::Tipo::eliminacion:
      // The nodes above the one removed are where they were.
      recorrido::descender<carboles::rasgos>(raiz, operacion.valor,
                                             operacion.eliminacion.comparaciones, pasar);
      fin(operacion.eliminacion.sucesor);
      return;
    default:
      return;
  }
}

// Calls visita(nodo, ultimo) for each node of a two-children delete's search for the
// predecessor, as told in the operation, the predecessor last (ultimo true). Without balance
// they are in the tree after it: the predecessor, moved into the place of the node removed, and
// before it its new left child and that one's right spine; a balanced tree recorded them, as
// rotations may have moved them since. Nothing where the search was not told. O(its length).
template <typename Visita>
void haciaPredecesor(const Operacion& operacion, Visita&& visita) {
  const carboles::Eliminacion& e = operacion.eliminacion;
  if (operacion.tipo != Operacion::Tipo::eliminacion ||
      e.caso != carboles::Eliminacion::Caso::dosHijos || e.haciaPredecesor == 0) {
    return;
  }
  if (operacion.conRegistro) {
    const Nodo* const* const nodos = operacion.registro.haciaPredecesor;
    for (std::size_t i = 0; i < e.haciaPredecesor; ++i) {
      visita(*nodos[i], i + 1 == e.haciaPredecesor);
    }
    return;
  }
  const Nodo* n = e.sucesor->izq;
  for (std::size_t i = 1; i < e.haciaPredecesor; ++i, n = n->der) visita(*n, false);
  visita(*e.sucesor, true);
}

// The operation's steps, as escribirPasos' comments; each node named by nombres, or unnamed.
void escribirPasos(Salida& dot, const Nodo* raiz, const Operacion& operacion,
                   const Nombres* nombres, const std::vector<std::string>* figuras) {
  const auto paso = [&](const Nodo* n) {
    dot << "  // paso";
    if (nombres != nullptr && n != nullptr) dot << " n" << nombres->numero(n);
    dot << ": ";
  };
  switch (operacion.tipo) {
    case Operacion::Tipo::ninguna:
      return;
    case Operacion::Tipo::recorrido:
      dot << "  // operacion: " << encabezado(operacion.orden) << "\n";
      recorrer(raiz, operacion.orden, [&](const Nodo& n) {
        paso(&n);
        dot << n.info << "\n";
      });
      return;
    default:
      break;
  }
  const bool inclusion = operacion.tipo == Operacion::Tipo::inclusion;
  const int valor = inclusion ? operacion.nodo->info : operacion.valor;
  dot << "  // operacion: "
      << (inclusion                                     ? "incluir "
          : operacion.tipo == Operacion::Tipo::busqueda ? "buscar "
                                                        : "eliminar ")
      << valor << "\n";
  // A delete's removal, with the figure of the tree before it (the node removed is nx there);
  // a balanced tree's has its changes' figures after it.
  const carboles::Eliminacion& e = operacion.eliminacion;
  const carboles::Registro& r = operacion.registro;
  const bool quita = operacion.tipo == Operacion::Tipo::eliminacion &&
                     e.caso != carboles::Eliminacion::Caso::noEsta;
  const bool conFiguraAlQuitar =
      quita && figuras != nullptr &&
      (operacion.conRegistro ? r.conQuitado && figuras->size() == r.cuantos + 1
                             : figuras->size() == 1);
  const std::string* const figura = conFiguraAlQuitar ? &figuras->front() : nullptr;
  const auto pasoQuitado = [&] { dot << (figura != nullptr ? "  // paso nx: " : "  // paso: "); };
  const Nodo* padre = nullptr;
  std::size_t pasados = 0;
  bajar(
      raiz, operacion,
      [&](const Nodo& n) {
        paso(&n);
        carboles::escribirComparacion(dot, n.info, valor);
        dot << "\n";
        padre = &n;
        ++pasados;
      },
      [&](const Nodo* ultimo) {
        if (quita && e.haciaPredecesor != 0) {
          pasoQuitado();
          dot << valor
              << " tiene dos hijos: se busca su predecesor, una vez a la izquierda y luego a la "
                 "derecha hasta el final\n";
          haciaPredecesor(operacion, [&](const Nodo& n, bool predecesor) {
            paso(&n);
            dot << n.info << (predecesor ? " no tiene hijo derecho: es el predecesor" : " derecha")
                << "\n";
          });
        }
        if (figura != nullptr) dot << "  // figura: " << *figura << "\n";
        if (quita && ultimo == nullptr) {
          pasoQuitado();
        } else {
          paso(ultimo);
        }
        if (inclusion) {
          escribirColgado(dot, padre, valor, pasados + 1);
        } else if (operacion.tipo == Operacion::Tipo::busqueda) {
          carboles::escribirHallazgo(dot, operacion.busqueda);
        } else {
          carboles::escribirEliminado(dot, operacion.eliminacion);
        }
        dot << "\n";
      });
  if (!operacion.conRegistro) return;
  // Figures that are not one a change (after the removal's) are of another value's changes: none
  // is shown.
  const std::size_t primera = figura != nullptr ? 1 : 0;
  const bool conFiguras = figuras != nullptr && figuras->size() == r.cuantos + primera;
  for (std::size_t i = 0; i < r.cuantos; ++i) {
    if (conFiguras) dot << "  // figura: " << (*figuras)[primera + i] << "\n";
    paso(r.cambios[i].en);
    carboles::escribirCambio(dot, r.cambios[i]);
    dot << "\n";
  }
}

}  // namespace

bool escribirGrafo(const carboles::nodo* raiz, std::streambuf& salida,
                   const carboles::Instantanea* antes, const carboles::nodo* camino,
                   const Relato* relato) {
  // The nodes on camino's way down from the root, sorted, to tell the edges that lead to them.
  std::vector<const carboles::nodo*> enCamino;
  if (camino != nullptr) {
    recorrido::descender<carboles::rasgos>(raiz, camino->info, SIZE_MAX,
                                           [&](const carboles::nodo& n, bool) {
                                             if (enCamino.empty() || enCamino.back() != camino)
                                               enCamino.push_back(&n);
                                           });
    std::sort(enCamino.begin(), enCamino.end(), std::less<const carboles::nodo*>());
  }
  const auto arista = [&](const carboles::nodo* hijo) {
    return std::binary_search(enCamino.begin(), enCamino.end(), hijo,
                              std::less<const carboles::nodo*>())
               ? " [color=\"#d9480f\", penwidth=3]"
               : "";
  };
  // The nodes that the steps and the numbers name: a listing's, every node; a value's operation,
  // those of its way down, sorted.
  const Operacion ninguna;
  const Operacion& ultima = relato != nullptr ? relato->ultima : ninguna;
  const bool numerado = relato != nullptr && relato->numerado && raiz != nullptr;
  const bool todos = numerado || ultima.tipo == Operacion::Tipo::recorrido;
  const Equilibrio equilibrio = relato != nullptr ? relato->equilibrio : Equilibrio::ninguno;
  std::vector<const carboles::nodo*> pasados;
  bajar(
      raiz, ultima, [&](const carboles::nodo& n) { pasados.push_back(&n); },
      [&](const carboles::nodo* n) {
        if (n != nullptr) pasados.push_back(n);
      });
  haciaPredecesor(ultima, [&](const carboles::nodo& n, bool) { pasados.push_back(&n); });
  if (ultima.conRegistro) {
    for (std::size_t i = 0; i < ultima.registro.cuantos; ++i) {
      pasados.push_back(ultima.registro.cambios[i].en);
    }
  }
  std::sort(pasados.begin(), pasados.end(), std::less<const carboles::nodo*>());
  Nombres nombres;
  const auto nombrar = [&](const carboles::nodo& n, std::size_t numero) {
    if (todos || std::binary_search(pasados.begin(), pasados.end(), &n,
                                    std::less<const carboles::nodo*>())) {
      nombres.anotar(&n, numero);
    }
  };
  Salida dot(salida);
  dot << "digraph arbol {\n";
  if (raiz != nullptr) {
    // ordering=out keeps each node's edges in the order written: left, middle, right.
    dot << "  ordering=out;\n";
  }
  if (numerado) {
    // forcelabels places every number, even where it overlaps something.
    dot << "  label=\"" << encabezado(relato->numeracion)
        << "\";\n  labelloc=t;\n  forcelabels=true;\n";
  }
  // The in-order place of the node last visited on each level. A left child is the last node of
  // the level below its parent visited before it; a right child's parent is the last one of the
  // level above.
  std::vector<std::size_t> ultimo;
  std::size_t numero = 0, altura = 0;
  // The in-order place of the node about to be removed (named x), once the walk has passed it;
  // the places after it are named one less.
  const carboles::nodo* const quitado = relato != nullptr ? relato->quitado : nullptr;
  std::size_t enQuitado = SIZE_MAX;
  const auto nombre = [&](const char* prefijo, std::size_t k) -> Salida& {
    dot << prefijo;
    if (k == enQuitado) return dot << "x";
    return dot << (k > enQuitado ? k - 1 : k);
  };
  recorrido::enOrden<carboles::rasgos>(
      raiz, [&](const carboles::nodo& n, std::size_t nivel, Lado lado) {
        if (ultimo.size() <= nivel) ultimo.resize(2 * nivel);
        altura = std::max(altura, nivel);
        ultimo[nivel] = numero;
        if (&n == quitado) enQuitado = numero;
        nombrar(n, numero);
        const bool nuevo = antes != nullptr && antes->esNuevo(n);
        nombre("  n", numero) << " [label=\"" << n.info;
        // A balanced tree's balance on a line of its own; a red-black node filled with its
        // colour too, so that a new one is told by a thick blue outline instead.
        const std::string_view marca = marcaDeEquilibrio(n, equilibrio);
        if (!marca.empty()) dot << "\\n" << marca;
        dot << "\"";
        if (equilibrio == Equilibrio::rojinegro) {
          // The node about to be removed keeps its colour, dashed and outlined in amber.
          dot << (&n == quitado ? ", style=\"filled,dashed\"" : ", style=filled")
              << (marca == "R" ? ", fillcolor=\"#c62828\", fontcolor=white"
                               : ", fillcolor=\"#212121\", fontcolor=white");
          if (&n == quitado) dot << ", penwidth=4, color=\"#f59f00\"";
          if (nuevo) dot << ", penwidth=4, color=\"#339af0\"";
        } else if (&n == quitado) {
          dot << ", style=\"filled,dashed\", fillcolor=\"#ffc9c9\", color=\"#c92a2a\", penwidth=3";
        } else if (nuevo) {
          dot << ", style=filled, fillcolor=\"#cfe8ff\"";
        }
        dot << "];\n";
        if (lado == Lado::derecho) {
          nombre("  n", ultimo[nivel - 1]) << " -> ";
          nombre("n", numero) << arista(&n) << ";\n";
        }
        if (n.izq != nullptr) {
          nombre("  n", numero) << " -> ";
          nombre("n", ultimo[nivel + 1]) << arista(n.izq) << ";\n";
        } else if (n.der != nullptr) {
          // An invisible left placeholder keeps a lone right child on the right.
          nombre("  i", numero) << " [style=invis];\n";
          nombre("  n", numero) << " -> ";
          nombre("i", numero) << " [style=invis];\n";
        }
        // An invisible middle child, between the left and the right one, that the parent stands
        // straight above: its edge outweighs everything else the layout pulls by.
        if (n.izq != nullptr || n.der != nullptr) {
          nombre("  m", numero) << " [style=invis, width=0.1];\n";
          nombre("  n", numero) << " -> ";
          nombre("m", numero) << " [style=invis, weight=1000];\n";
        }
        // An invisible right placeholder keeps a lone left child on the left.
        if (n.izq != nullptr && n.der == nullptr) {
          nombre("  d", numero) << " [style=invis];\n";
          nombre("  n", numero) << " -> ";
          nombre("d", numero) << " [style=invis];\n";
        }
        ++numero;
      });
  nombres.ordenar();
  if (raiz != nullptr) {
    // For whoever reads the file: a page that sets two trees side by side, each with its
    // height against the least possible.
    dot << "  arboles_altura=" << altura << ";\n  arboles_altura_minima=" << alturaMinima(numero)
        << ";\n";
  }
  if (numerado) {
    std::size_t orden = 0;
    recorrer(raiz, relato->numeracion, [&](const carboles::nodo& n) {
      dot << "  n" << nombres.numero(&n) << " [xlabel=\"" << ++orden << "\"];\n";
    });
  }
  escribirPasos(dot, raiz, ultima, &nombres, relato != nullptr ? relato->figuras : nullptr);
  dot << "}\n";
  return dot.vaciar();
}

bool escribirGrafoOmitido(std::size_t nodos, std::size_t limite, std::streambuf& salida,
                          const carboles::nodo* raiz, const Relato* relato) {
  Salida dot(salida);
  dot << "digraph arbol {\n  arboles_nodos=" << nodos << ";\n";
  dot << "  aviso [shape=box, label=\"El arbol tiene " << nodos << " nodos, mas de los " << limite
      << "\\nque se dibujan (--limite-dot=" << limite << ")\"];\n";
  if (relato != nullptr) escribirPasos(dot, raiz, relato->ultima, nullptr, nullptr);
  dot << "}\n";
  return dot.vaciar();
}

bool FicheroGrafo::reemplazar(const Escritura& escribir, std::string& porque) {
  // Checked at every rewrite: what the name leads to may have changed since the last one.
  plataforma::Reemplazo reemplazo;
  if (const int error = plataforma::prepararReemplazo(nombre_, reemplazo)) {
    porque = explicar(error, reemplazo);
    return false;
  }
  if (!restosQuitados_) {
    plataforma::quitarRestos(reemplazo);
    restosQuitados_ = true;
  }
  const int fd = plataforma::crearTemporal(reemplazo);
  if (fd < 0) {
    const int error = errno;
    porque = "no se pudo crear el fichero temporal en la carpeta '" + legible(reemplazo.carpeta) +
             "': " + explicar(error, reemplazo);
    return false;
  }
  Descriptor salida(fd);
  int error = 0;
  try {
    if (!escribir(salida)) error = salida.error();
  } catch (...) {
    // Memory ran out while writing: no temporary file is left behind.
    plataforma::abandonarReemplazo(fd, reemplazo);
    throw;
  }
  if (error != 0) {
    plataforma::abandonarReemplazo(fd, reemplazo);
  } else if (!plataforma::completarReemplazo(fd, reemplazo)) {
    error = errno;
  }
  if (error == 0) return true;
  porque = explicar(error, reemplazo);
  return false;
}
