#include "grafo.h"

#include <algorithm>
#include <cerrno>
#include <functional>
#include <vector>

#include "consola.h"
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

}  // namespace

bool escribirGrafo(const carboles::nodo* raiz, std::streambuf& salida,
                   const carboles::Instantanea* antes, const carboles::nodo* camino) {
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
  Salida dot(salida);
  dot << "digraph arbol {\n";
  if (raiz != nullptr) {
    // ordering=out keeps each node's edges in the order written: left, middle, right.
    dot << "  ordering=out;\n";
  }
  // The in-order place of the node last visited on each level. A left child is the last node of
  // the level below its parent visited before it; a right child's parent is the last one of the
  // level above.
  std::vector<std::size_t> ultimo;
  std::size_t numero = 0;
  recorrido::enOrden<carboles::rasgos>(raiz, [&](const carboles::nodo& n, std::size_t nivel,
                                                 Lado lado) {
    if (ultimo.size() <= nivel) ultimo.resize(2 * nivel);
    ultimo[nivel] = numero;
    dot << "  n" << numero << " [label=\"" << n.info << "\""
        << (antes != nullptr && antes->esNuevo(n) ? ", style=filled, fillcolor=\"#cfe8ff\"" : "")
        << "];\n";
    if (lado == Lado::derecho) {
      dot << "  n" << ultimo[nivel - 1] << " -> n" << numero << arista(&n) << ";\n";
    }
    if (n.izq != nullptr) {
      dot << "  n" << numero << " -> n" << ultimo[nivel + 1] << arista(n.izq) << ";\n";
    } else if (n.der != nullptr) {
      // An invisible left placeholder keeps a lone right child on the right.
      dot << "  i" << numero << " [style=invis];\n  n" << numero << " -> i" << numero
          << " [style=invis];\n";
    }
    // An invisible middle child, between the left and the right one, that the parent stands
    // straight above: its edge outweighs everything else the layout pulls by.
    if (n.izq != nullptr || n.der != nullptr) {
      dot << "  m" << numero << " [style=invis, width=0.1];\n  n" << numero << " -> m" << numero
          << " [style=invis, weight=1000];\n";
    }
    // An invisible right placeholder keeps a lone left child on the left.
    if (n.izq != nullptr && n.der == nullptr) {
      dot << "  d" << numero << " [style=invis];\n  n" << numero << " -> d" << numero
          << " [style=invis];\n";
    }
    ++numero;
  });
  dot << "}\n";
  return dot.vaciar();
}

bool escribirGrafoOmitido(std::size_t nodos, std::size_t limite, std::streambuf& salida) {
  Salida dot(salida);
  dot << "digraph arbol {\n  arboles_nodos=" << nodos << ";\n";
  dot << "  aviso [shape=box, label=\"El arbol tiene " << nodos << " nodos, mas de los " << limite
      << "\\nque se dibujan (--limite-dot=" << limite << ")\"];\n}\n";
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
