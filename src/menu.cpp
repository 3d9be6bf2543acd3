#include "menu.h"

#include <new>
#include <sstream>
#include <string>
#include <vector>

#include "carboles.h"
#include "consola.h"
#include "dibujo.h"
#include "grafo.h"

namespace {

// The options of the plain menu, then the ones that ampliado adds.
const char* const kLineas[] = {
    "*** OPCIONES DISPONIBLES ***\n",
    "1.  Insertar un nodo",
    "2.  Recorrer en preorden",
    "3.  Recorrer en posorden",
    "4.  Recorrer en orden",
    "5.  Terminar",
    "6.  Buscar un valor",
    "7.  Eliminar un valor",
    "8.  Recorrer por niveles",
    "9.  Datos del arbol",
};
constexpr int kOpciones = 5;
constexpr int kOpcionesAmpliado = 9;

void escribirMenu(Consola& consola, int opciones) {
  for (int i = 0; i <= opciones; ++i) {
    consola.escribir(kLineas[i]);
    consola.finLinea();
  }
  consola.escribir("Digite su opcion: ");
}

// Numbers outside 1 to opciones are passed over without a word; the end of input counts as
// option 5.
int leerOpcion(Consola& consola, int opciones) {
  int opc = 0;
  for (;;) {
    switch (consola.leerEntero(opc, "opcion descartada")) {
      case Consola::Lectura::fin:
        return 5;
      case Consola::Lectura::rechazada:
        break;
      case Consola::Lectura::entero:
        if (opc >= 1 && opc <= opciones) return opc;
        break;
    }
  }
}

// Replaces the graph with what escribir writes; says why on standard error if it cannot.
bool publicarGrafo(Consola& consola, DestinoGrafo& grafo, const DestinoGrafo::Escritura& escribir) {
  std::string porque;
  if (grafo.reemplazar(escribir, porque)) return true;
  consola.avisar("no se pudo escribir ", grafo.nombre(), ": " + porque);
  return false;
}

// Whether the graph of a tree of this many nodes shows every node.
bool grafoEntero(const Vistas& vistas, std::size_t nodos) {
  return vistas.grafo != nullptr && nodos <= vistas.limiteGrafo;
}

// Rewrites the graph: the whole tree while it has at most vistas.limiteGrafo nodes, the nodes
// inserted since antes (if given) filled and the way down to camino (if given) drawn; past it,
// only its number of nodes (antes is not read for it). Either tells relato. False if it could
// not be rewritten.
bool publicar(Consola& consola, const Vistas& vistas, const carboles& arbol,
              const carboles::Instantanea* antes, const carboles::nodo* camino,
              const Relato& relato) {
  const std::size_t nodos = arbol.nodos();
  if (!grafoEntero(vistas, nodos)) {
    return publicarGrafo(consola, *vistas.grafo, [&](std::streambuf& salida) {
      return escribirGrafoOmitido(nodos, vistas.limiteGrafo, salida, arbol.raiz(), &relato);
    });
  }
  return publicarGrafo(consola, *vistas.grafo, [&](std::streambuf& salida) {
    return escribirGrafo(arbol.raiz(), salida, antes, camino, &relato);
  });
}

// The graph of an entry under way, rewritten by publicar() before every read of the entry that
// may wait: the picture is current whenever the user can type, and values that the input
// already holds (a pasted block, the rest of a file) are drawn once, after the last of them.
// publicar rewrites it only if the entry did something since it last did. Nothing without a
// graph.
template <typename Publicar>
class GrafoAlEsperar final : public Consola::AlEsperar {
 public:
  GrafoAlEsperar(Consola& consola, const Vistas& vistas, const Publicar& publicar)
      : consola_(consola), publicar_(publicar) {
    if (vistas.grafo != nullptr) consola_.alEsperar(this);
  }
  GrafoAlEsperar(const GrafoAlEsperar&) = delete;
  GrafoAlEsperar& operator=(const GrafoAlEsperar&) = delete;
  ~GrafoAlEsperar() { consola_.alEsperar(nullptr); }
  // A page replaying a session, or a terminal given a paste, waits before each piece or line
  // only to show it after its prompt: the graph waits for the last one.
  void antesDeEsperar() override {
    if (!consola_.entradaEnCola()) publicar_();
  }

 private:
  Consola& consola_;
  const Publicar& publicar_;
};

// What a search or delete entry shows, if asked for: the drawing, if dibujo, and the graph, if
// grafo, with the node it left in view marked, the way down to camino drawn, and relato. False
// if the graph could not be rewritten.
bool mostrarRastro(Consola& consola, const Vistas& vistas, const carboles& arbol,
                   const carboles::Rastro& rastro, bool dibujo, bool grafo,
                   const carboles::nodo* camino, const Relato& relato) {
  const auto marcado = carboles::Instantanea::soloNuevo(rastro.marcado);
  if (dibujo && vistas.dibujar) dibujar(arbol.raiz(), consola, &marcado, true, arbol.equilibrio());
  if (!grafo || vistas.grafo == nullptr) return true;
  return publicar(consola, vistas, arbol, &marcado, camino, relato);
}

// The graph of the tree before each change of its last insertion or delete, on one line each,
// while the graph shows every node: for a page to play back a delete's removal (the node removed
// drawn as going, the one that takes its place filled) and a balanced tree's rotations.
class Figuras final : public carboles::AlCambiar {
 public:
  Figuras(const Vistas& vistas, Equilibrio equilibrio) : vistas_(vistas), equilibrio_(equilibrio) {}
  const std::vector<std::string>* figuras() const { return &figuras_; }

  // Called between the steps of a rebalancing, which must not be left half done: memory that
  // runs out here costs the figures, not the tree.
  void antes(const carboles& arbol, const carboles::Cambio&) noexcept override {
    // A delete's first change follows the figure of its removal.
    const carboles::Registro r = arbol.registro();
    if (r.cuantos == 1 && !r.conQuitado) figuras_.clear();
    if (!grafoEntero(vistas_, arbol.nodos())) return;
    tomar(arbol, nullptr, nullptr);
  }
  void antesDeQuitar(const carboles& arbol, const carboles::nodo& quitado,
                     const carboles::nodo* queda) noexcept override {
    figuras_.clear();
    if (grafoEntero(vistas_, arbol.nodos())) tomar(arbol, &quitado, queda);
  }

 private:
  // Memory that runs out costs the figures.
  void tomar(const carboles& arbol, const carboles::nodo* quitado,
             const carboles::nodo* queda) noexcept {
    try {
      tomarSinFallo(arbol, quitado, queda);
    } catch (const std::bad_alloc&) {
      figuras_.clear();
    }
  }
  void tomarSinFallo(const carboles& arbol, const carboles::nodo* quitado,
                     const carboles::nodo* queda) {
    Relato soloForma;
    soloForma.equilibrio = equilibrio_;
    soloForma.quitado = quitado;
    const auto marcado = carboles::Instantanea::soloNuevo(queda);
    std::stringbuf texto;
    escribirGrafo(arbol.raiz(), texto, queda != nullptr ? &marcado : nullptr, nullptr, &soloForma);
    // One line: each line break and the indentation after it become one blank.
    const std::string grafo = texto.str();
    std::string figura;
    for (std::size_t i = 0; i < grafo.size(); ++i) {
      if (grafo[i] != '\n') {
        figura += grafo[i];
        continue;
      }
      if (i + 1 < grafo.size()) figura += ' ';
      while (i + 1 < grafo.size() && grafo[i + 1] == ' ') ++i;
    }
    figuras_.push_back(std::move(figura));
  }

  const Vistas& vistas_;
  const Equilibrio equilibrio_;
  std::vector<std::string> figuras_;
};

}  // namespace

int sesion(Consola& consola, const Vistas& vistas, bool ampliado, Equilibrio equilibrio) {
  const int opciones = ampliado ? kOpcionesAmpliado : kOpciones;
  const auto arbolVacio = [](std::streambuf& salida) { return escribirGrafo(nullptr, salida); };
  if (vistas.grafo != nullptr && !publicarGrafo(consola, *vistas.grafo, arbolVacio)) return 2;
  bool grafoPerdido = false;
  try {
    carboles arbolBin(consola, equilibrio);
    CaminoEnConsola camino(consola);
    if (vistas.camino) arbolBin.alIncluir(&camino);
    // What the graph tells besides the tree: the last operation, and a listing's numbers.
    Relato relato;
    relato.equilibrio = equilibrio;
    Figuras figuras(vistas, equilibrio);
    if (vistas.grafo != nullptr) {
      arbolBin.alCambiar(&figuras);
      relato.figuras = figuras.figuras();
    }
    // A listing, then the graph with its order, which stays until the tree changes.
    const auto listar = [&](Orden orden) {
      if (vistas.grafo == nullptr) return;
      relato.ultima = Operacion::deRecorrido(orden);
      relato.numerado = true;
      relato.numeracion = orden;
      if (!publicar(consola, vistas, arbolBin, nullptr, nullptr, relato)) grafoPerdido = true;
    };
    int opc = 0;
    do {
      escribirMenu(consola, opciones);
      opc = leerOpcion(consola, opciones);
      switch (opc) {
        case 1: {
          // The tree as it was, only where a view will mark what the entry adds: the drawing,
          // or a graph that still shows every node (a tree only grows, so one past its limit
          // stays past it).
          const bool marcar = vistas.dibujar || grafoEntero(vistas, arbolBin.nodos());
          const carboles::Instantanea antes(marcar ? arbolBin.raiz() : nullptr);
          const std::size_t nodos = arbolBin.nodos();
          // The graph, the nodes inserted since antes marked, with camino the last value's way
          // down drawn, and its steps.
          std::size_t publicados = nodos;
          const auto grafo = [&] {
            if (vistas.grafo == nullptr || arbolBin.nodos() == publicados) return;
            publicados = arbolBin.nodos();
            relato.ultima = Operacion::deInclusion(arbolBin.ultimo()).conRegistroDe(arbolBin);
            relato.numerado = false;
            const carboles::nodo* bajada = vistas.camino ? arbolBin.ultimo() : nullptr;
            if (!publicar(consola, vistas, arbolBin, &antes, bajada, relato)) grafoPerdido = true;
          };
          {
            const GrafoAlEsperar alEsperar(consola, vistas, grafo);
            arbolBin.leer_valor();
          }
          if (arbolBin.nodos() == nodos) break;
          if (vistas.dibujar)
            dibujar(arbolBin.raiz(), consola, &antes, true, arbolBin.equilibrio());
          grafo();
          break;
        }
        case 2:
          arbolBin.recorrerPre();
          listar(Orden::preorden);
          break;
        case 3:
          arbolBin.recorrerPos();
          listar(Orden::posorden);
          break;
        case 4:
          arbolBin.recorrerOrd();
          listar(Orden::enorden);
          break;
        case 6: {
          // A search shows its way down in the graph whether it found the value or not, and
          // leaves a listing's numbers where they are: the tree has not changed.
          carboles::Rastro rastro;
          std::size_t publicados = 0;
          const auto grafo = [&] {
            if (rastro.valores == publicados) return;
            publicados = rastro.valores;
            relato.ultima = Operacion::deBusqueda(rastro.valor, rastro.busqueda);
            if (!mostrarRastro(consola, vistas, arbolBin, rastro, false, true, rastro.camino,
                               relato)) {
              grafoPerdido = true;
            }
          };
          {
            const GrafoAlEsperar alEsperar(consola, vistas, grafo);
            arbolBin.buscar_valor(rastro);
          }
          mostrarRastro(consola, vistas, arbolBin, rastro, rastro.hallado, false, nullptr, relato);
          grafo();
          break;
        }
        case 7: {
          // The graph is rewritten after every entry that asked for a value, for its steps; its
          // picture changes only where something was removed.
          carboles::Rastro rastro;
          std::size_t publicados = 0;
          const auto grafo = [&] {
            if (rastro.valores == publicados) return;
            publicados = rastro.valores;
            relato.ultima =
                Operacion::deEliminacion(rastro.valor, rastro.eliminacion).conRegistroDe(arbolBin);
            if (rastro.hallado) relato.numerado = false;
            if (!mostrarRastro(consola, vistas, arbolBin, rastro, false, true,
                               vistas.camino ? rastro.camino : nullptr, relato)) {
              grafoPerdido = true;
            }
          };
          {
            const GrafoAlEsperar alEsperar(consola, vistas, grafo);
            arbolBin.eliminar_valor(rastro, vistas.camino);
          }
          mostrarRastro(consola, vistas, arbolBin, rastro, rastro.hallado, false, nullptr, relato);
          grafo();
          break;
        }
        case 8:
          arbolBin.recorrerNiv();
          listar(Orden::niveles);
          break;
        case 9:
          arbolBin.escribirDatos();
          break;
      }
    } while (opc != 5 && !consola.terminada());
    consola.escribir("\nPrograma terminado... ");
    consola.finLinea();
    consola.pausa();
  } catch (const std::bad_alloc&) {
    // The tree has been released on the way out; what was written stays written.
    consola.avisar("memoria agotada");
    consola.terminar();
    return 1;
  }
  const int estado = consola.terminar();
  return estado == 0 && grafoPerdido ? 1 : estado;
}
