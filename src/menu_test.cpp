#include "menu.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "grafo.h"
#include "opciones.h"
#include "ordenes.h"
#include "prueba_consola.h"

namespace {

const char kCierre[] =
    "Digite su opcion: \nPrograma terminado... \nElimnando nodos del \xE1rbol...\n";

bool terminaEn(const std::string& texto, const std::string& final) {
  return texto.size() >= final.size() &&
         texto.compare(texto.size() - final.size(), final.size(), final) == 0;
}

TEST(Sesion, TerminaConLaOpcion5OAlFinDeLaEntrada) {
  for (const char* entrada : {"5", "5 1 7 0", "", "1 7", "0 6 -3 abc 5"}) {
    ConsolaDePrueba prueba(entrada);
    const std::size_t antes = asignacionesVivas();
    EXPECT_EQ(sesion(prueba.consola), 0) << entrada;
    EXPECT_EQ(asignacionesVivas(), antes) << entrada;
    const std::string salida = prueba.salida();
    EXPECT_EQ(salida.find("*** OPCIONES DISPONIBLES ***\n\n1.  Insertar un nodo\n"), 0u) << entrada;
    EXPECT_TRUE(terminaEn(salida, std::string(entrada) == "1 7"
                                      ? "Digite el valor a incluir (0 = Terminar): \nPrograma "
                                        "terminado... \nElimnando nodos del \xE1rbol...\n"
                                      : kCierre))
        << entrada;
  }
}

// Every recorded session, run in this process on in-memory streams; a build whose processes are
// costly to start checks them here rather than one process each. Those in con_opciones/ run
// with the options of their .argumentos file, read as the command line is.
TEST(Sesion, CadaSesionGrabada) {
  std::size_t sesiones = 0;
  const std::filesystem::path carpeta = ARBOLES_SESIONES;
  for (const auto& dentro : {carpeta, carpeta / "con_opciones"}) {
    for (const auto& fichero : std::filesystem::directory_iterator(dentro)) {
      std::filesystem::path caso = fichero.path();
      if (caso.extension() != ".entrada") continue;
      const std::string nombre = caso.stem().string();
      ++sesiones;
      caso.replace_extension(".argumentos");
      std::vector<std::string> argumentos = {"arboles"};
      std::istringstream palabras(std::filesystem::exists(caso) ? leerFichero(caso.string()) : "");
      for (std::string palabra; palabras >> palabra;) argumentos.push_back(palabra);
      std::vector<char*> argv;
      for (std::string& argumento : argumentos) argv.push_back(argumento.data());
      argv.push_back(nullptr);
      const LineaDeOrdenes linea =
          leerLineaDeOrdenes(static_cast<int>(argumentos.size()), argv.data());
      ASSERT_TRUE(linea.que == LineaDeOrdenes::Que::sesion && !linea.opciones.grafo) << nombre;
      caso.replace_extension(".entrada");
      ConsolaDePrueba prueba(leerFichero(caso.string()));
      // What the program itself does with those options.
      const int estado = ejecutarOrdenes(prueba.consola, linea.opciones);
      caso.replace_extension(".estado");
      EXPECT_EQ(estado, std::filesystem::exists(caso) ? std::stoi(leerFichero(caso.string())) : 0)
          << nombre;
      caso.replace_extension(".salida");
      EXPECT_EQ(prueba.salida(), leerFichero(caso.string())) << nombre;
      caso.replace_extension(".errores");
      EXPECT_EQ(prueba.err.str(), std::filesystem::exists(caso) ? leerFichero(caso.string()) : "")
          << nombre;
    }
  }
  EXPECT_GE(sesiones, 17u);
}

// An input that never ends: only the loss of the output can stop the run.
class EntradaSinFin : public std::streambuf {
 protected:
  int_type underflow() override {
    setg(trozo_, trozo_, trozo_ + sizeof trozo_ - 1);
    return trozo_[0];
  }

 private:
  char trozo_[5] = "2 4\n";
};

class SalidaQueSeCierra : public std::streambuf {
 public:
  explicit SalidaQueSeCierra(std::streamsize capacidad) : capacidad_(capacidad) {}

 protected:
  std::streamsize xsputn(const char*, std::streamsize cuantos) override {
    if (cuantos > capacidad_) return 0;
    capacidad_ -= cuantos;
    return cuantos;
  }

 private:
  std::streamsize capacidad_;
};

TEST(Sesion, LaSalidaPerdidaTerminaLaSesionConError) {
  EntradaSinFin in;
  SalidaQueSeCierra out(1000);
  std::stringbuf err;
  Consola consola(in, out, err);
  EXPECT_EQ(sesion(consola), 1);
  EXPECT_EQ(err.str(), "arboles: no se pudo escribir en la salida estandar\n");
}

TEST(Sesion, MemoriaAgotadaAlIncluirTerminaConErrorYSinFugas) {
  ConsolaDePrueba prueba("1 5 3 8 1 9 0 5");
  const std::size_t antes = asignacionesVivas();
  fallarAsignacionesTras(3);
  const int estado = sesion(prueba.consola);
  fallarAsignacionesTras(-1);
  EXPECT_EQ(estado, 1);
  EXPECT_EQ(asignacionesVivas(), antes);
  EXPECT_EQ(prueba.err.str(), "arboles: memoria agotada\n");
  // Nothing after the failed insertion is read or written but the teardown.
  EXPECT_TRUE(terminaEn(prueba.salida(),
                        "Digite el valor a incluir (0 = Terminar): "
                        "Elimnando nodos del \xE1rbol...\n"));
}

// A graph kept in memory, or refused, as the run goes.
class GrafoDePrueba : public DestinoGrafo {
 public:
  bool reemplazar(const Escritura& escribir, std::string& porque) override {
    ++publicados;
    if (rechazar) {
      porque = "no queda espacio en el dispositivo";
      return false;
    }
    Memoria texto;
    EXPECT_TRUE(escribir(texto));
    ultimo = texto.str();
    textos.push_back(ultimo);
    return true;
  }
  const std::string& nombre() const override { return nombre_; }

  int publicados = 0;
  bool rechazar = false;
  std::string ultimo;
  std::vector<std::string> textos;  // every graph written, in order

 private:
  std::string nombre_ = "arbol.dot";
};

TEST(Sesion, DibujaYPublicaTrasCadaEntradaQueIncluyeAlgo) {
  // Three entries: two values, none, one ended by the end of input.
  ConsolaDePrueba prueba("1 5 3 0 1 0 1 8");
  GrafoDePrueba grafo;
  Vistas vistas;
  vistas.dibujar = true;
  vistas.grafo = &grafo;
  EXPECT_EQ(sesion(prueba.consola, vistas), 0);
  const std::string valor = "Digite el valor a incluir (0 = Terminar): ";
  const std::string salida = prueba.salida();
  EXPECT_NE(
      salida.find(
          valor +
          "\nFORMA DEL ARBOL\n/-- 3 *\n5 *\n2 nodos, altura 2 (minima posible: 2)\n*** OPCIONES"),
      std::string::npos);
  EXPECT_NE(
      salida.find(valor +
                  "\nFORMA DEL ARBOL\n/-- 3\n5\n\\-- 8 *\n3 nodos, altura 2 (minima posible: 2)\n"
                  "\nPrograma terminado... \n"),
      std::string::npos);
  EXPECT_EQ(contar(salida, "FORMA DEL ARBOL"), 2u);
  // At the start, then after the two entries that inserted something.
  EXPECT_EQ(grafo.publicados, 3);
  EXPECT_EQ(contar(grafo.ultimo, "[label="), 3u);
  // Only the last entry's node is filled.
  EXPECT_EQ(contar(grafo.ultimo, "style=filled"), 1u);
  EXPECT_NE(grafo.ultimo.find("[label=\"8\", style=filled"), std::string::npos);
}

// A balanced tree's graph holds the tree before each change of the last value of a block only
// (one before each value would cost the whole tree a value), with every balance as it stands
// then: above an AVL rotation too, where the walk back up has not yet put the heights right.
TEST(Sesion, LasFigurasDeUnBloqueSonLasDeSuUltimoValor) {
  ConsolaDePrueba prueba("1 1 2 3 5 6 4 7 8 0 5");
  GrafoDePrueba grafo;
  Vistas vistas;
  vistas.grafo = &grafo;
  EXPECT_EQ(sesion(prueba.consola, vistas, false, Equilibrio::avl), 0);
  // 8 rotates once, at 6; 3 above it leans by 2 at that moment.
  EXPECT_EQ(contar(grafo.ultimo, "// figura: "), 1u);
  const std::size_t figura = grafo.ultimo.find("// figura: ");
  const std::string linea = grafo.ultimo.substr(figura, grafo.ultimo.find('\n', figura) - figura);
  for (const char* nodo : {"\"3\\n+2\"", "\"5\\n+2\"", "\"6\\n+2\""}) {
    EXPECT_NE(linea.find(std::string("label=") + nodo), std::string::npos)
        << nodo << " in " << linea;
  }
}

// With -a, each search entry redraws the tree if it found something and rewrites the graph with
// the last search's way down; each delete entry that removed something does both, marking the
// node that took the last removed one's place, and with -c drawing the way down to it (for a
// leaf, to its parent).
TEST(Sesion, LasBusquedasYLasEliminacionesSeMuestranComoLaInclusion) {
  const char kColor[] = " [color=\"#d9480f\", penwidth=3]";
  for (const bool conCamino : {true, false}) {
    GrafoDePrueba grafo;
    Vistas vistas;
    vistas.dibujar = true;
    vistas.camino = conCamino;
    vistas.grafo = &grafo;
    ConsolaDePrueba prueba("1 50 30 70 20 40 0 6 99 0 6 40 0 7 99 0 7 30 0 7 40 0 5");
    EXPECT_EQ(sesion(prueba.consola, vistas, true), 0);
    const std::string salida = prueba.salida();
    // After the insertions, the search of 40 and the delete of 30.
    EXPECT_EQ(contar(salida, "FORMA DEL ARBOL"), 4u);
    EXPECT_NE(salida.find("/-- 30\n|   \\-- 40 *\n50\n"), std::string::npos);
    EXPECT_NE(salida.find("/-- 20 *\n|   \\-- 40\n50\n\\-- 70\n4 nodos"), std::string::npos);
    // At the start, the insertions, both searches, the deletes of 99 (which removes nothing:
    // the graph only tells its steps), 30 and 40.
    ASSERT_EQ(grafo.textos.size(), 7u) << conCamino;
    const std::string& nada = grafo.textos[4];
    EXPECT_EQ(contar(nada, "style=filled") + contar(nada, "penwidth"), 0u) << nada;
    EXPECT_NE(nada.find(": no esta en el arbol, no se elimino nada\n}\n"), std::string::npos);
    grafo.textos.erase(grafo.textos.begin() + 4);
    const std::vector<std::string>& g = grafo.textos;
    // In-order, 20 30 40 50 70 are n0 to n4: 99 went down by 50 and 70, 40 by 50 and 30.
    EXPECT_EQ(contar(g[2], "style=filled"), 0u);
    EXPECT_NE(g[2].find(std::string("n3 -> n4") + kColor), std::string::npos);
    EXPECT_EQ(contar(g[2], "penwidth"), 1u);
    EXPECT_NE(g[3].find("n2 [label=\"40\", style=filled"), std::string::npos);
    EXPECT_NE(g[3].find(std::string("n3 -> n1") + kColor), std::string::npos);
    EXPECT_NE(g[3].find(std::string("n1 -> n2") + kColor), std::string::npos);
    // Then 20 40 50 70: 20 took 30's place.
    EXPECT_NE(g[4].find("n0 [label=\"20\", style=filled"), std::string::npos);
    EXPECT_EQ(g[4].find(std::string("n2 -> n0") + kColor) != std::string::npos, conCamino);
    // Then 20 50 70: the leaf 40 hung from 20.
    EXPECT_EQ(contar(g[5], "style=filled"), 0u);
    EXPECT_EQ(g[5].find(std::string("n1 -> n0") + kColor) != std::string::npos, conCamino);
    // The figures of the trees before the deletes mark the nodes removed: not counted.
    const auto arbol = [](const std::string& texto) { return texto.substr(0, texto.find("  //")); };
    EXPECT_EQ(contar(arbol(g[4]) + arbol(g[5]), "penwidth"), conCamino ? 2u : 0u);
  }
}

TEST(Sesion, UnGrafoQueNoSePuedeEscribir) {
  // At the start: nothing but the message, status 2.
  {
    ConsolaDePrueba prueba("1 5 0 5");
    GrafoDePrueba grafo;
    grafo.rechazar = true;
    Vistas vistas;
    vistas.grafo = &grafo;
    EXPECT_EQ(sesion(prueba.consola, vistas), 2);
    EXPECT_EQ(prueba.salida(), "");
    EXPECT_EQ(prueba.err.str(),
              "arboles: no se pudo escribir 'arbol.dot': no queda espacio en el dispositivo\n");
  }
  // Later: the same message at each rewrite (after each entry that inserted something and after
  // the listing), the same dialogue as without a graph, status 1.
  {
    struct SoloElPrimero : GrafoDePrueba {
      bool reemplazar(const Escritura& escribir, std::string& porque) override {
        rechazar = publicados > 0;
        return GrafoDePrueba::reemplazar(escribir, porque);
      }
    } grafo;
    Vistas vistas;
    vistas.grafo = &grafo;
    ConsolaDePrueba prueba("1 5 0 1 3 0 4 5"), sinGrafo("1 5 0 1 3 0 4 5");
    EXPECT_EQ(sesion(prueba.consola, vistas), 1);
    EXPECT_EQ(sesion(sinGrafo.consola), 0);
    EXPECT_EQ(prueba.salida(), sinGrafo.salida());
    const std::string aviso =
        "arboles: no se pudo escribir 'arbol.dot': no queda espacio en el dispositivo\n";
    EXPECT_EQ(prueba.err.str(), aviso + aviso + aviso);
  }
}

// The graph is whole up to its limit and says only how many nodes the tree has past it; the
// dialogue is the same as without it. Either way it ends with the last operation's steps, named
// after the graph's nodes while it is whole. Graphs of 0, 3, 4 and 4 nodes (after two entries and
// a listing) against limits around them.
TEST(Sesion, PasadoSuLimiteElGrafoSoloDiceCuantosNodosTiene) {
  const char* const entrada = "1 5 3 8 0 1 9 0 4 5";
  const std::size_t nodos[] = {0, 3, 4, 4};
  // The steps of each graph, the nodes unnamed, and the names they take in the whole graph.
  const char* const pasos[] = {
      "",
      "  // operacion: incluir 8\n  // paso: 5 derecha\n  // paso: hijo derecho de 5, nivel 2\n",
      "  // operacion: incluir 9\n  // paso: 5 derecha\n  // paso: 8 derecha\n"
      "  // paso: hijo derecho de 8, nivel 3\n",
      "  // operacion: RECORRIDO EN ENORDEN\n  // paso: 3\n  // paso: 5\n  // paso: 8\n"
      "  // paso: 9\n",
  };
  const std::vector<std::vector<int>> nombres = {{}, {1, 2}, {1, 2, 3}, {0, 1, 2, 3}};
  for (const std::size_t limite : {std::size_t{0}, std::size_t{2}, std::size_t{3}, SIZE_MAX}) {
    ConsolaDePrueba prueba(entrada), sinGrafo(entrada);
    GrafoDePrueba grafo;
    Vistas vistas;
    vistas.camino = true;
    vistas.grafo = &grafo;
    vistas.limiteGrafo = limite;
    EXPECT_EQ(sesion(prueba.consola, vistas), 0) << limite;
    vistas.grafo = nullptr;
    EXPECT_EQ(sesion(sinGrafo.consola, vistas), 0) << limite;
    EXPECT_EQ(prueba.salida(), sinGrafo.salida()) << limite;
    ASSERT_EQ(grafo.textos.size(), 4u) << limite;
    for (std::size_t i = 0; i < 4; ++i) {
      const std::string& texto = grafo.textos[i];
      if (nodos[i] <= limite) {
        EXPECT_EQ(contar(texto, "[label="), nodos[i]) << limite << " " << texto;
        EXPECT_EQ(contar(texto, "arboles_nodos"), 0u) << limite << " " << texto;
        std::string nombrados = pasos[i];
        std::size_t donde = 0;
        for (const int nombre : nombres[i]) {
          donde = nombrados.find("paso:", donde) + 4;
          nombrados.insert(donde, " n" + std::to_string(nombre));
        }
        EXPECT_EQ(texto.substr(texto.size() - nombrados.size() - 2), nombrados + "}\n") << limite;
      } else {
        const std::string n = std::to_string(nodos[i]), m = std::to_string(limite);
        EXPECT_EQ(texto, "digraph arbol {\n  arboles_nodos=" + n +
                             ";\n  aviso [shape=box, label=\"El arbol tiene " + n +
                             " nodos, mas de los " + m + "\\nque se dibujan (--limite-dot=" + m +
                             ")\"];\n" + pasos[i] + "}\n")
            << limite;
      }
    }
  }
}

// A graph that allocates nothing to keep its text, and that lets memory run short once it has
// written one past its limit: at most margen bytes beyond what is live then.
class GrafoOmitido : public DestinoGrafo {
 public:
  explicit GrafoOmitido(std::size_t margen) : margen_(margen) {}
  bool reemplazar(const Escritura& escribir, std::string&) override {
    Fijo texto;
    if (!escribir(texto)) return false;
    ultimo.assign(texto.pbase(), static_cast<std::size_t>(texto.pptr() - texto.pbase()));
    if (ultimo.find("arboles_nodos=") != std::string::npos) {
      limitarMemoria(memoriaViva() + margen_);
    }
    return true;
  }
  const std::string& nombre() const override { return nombre_; }

  std::string ultimo = std::string(256, ' ');  // room made before memory is short

 private:
  // Keeps the first 256 bytes, and takes the rest (a long way down's steps) without a word.
  struct Fijo : std::streambuf {
    Fijo() { setp(texto, texto + sizeof texto); }
    using std::streambuf::pbase;
    using std::streambuf::pptr;
    std::streamsize xsputn(const char* datos, std::streamsize cuantos) override {
      const std::streamsize caben = std::min<std::streamsize>(cuantos, epptr() - pptr());
      std::memcpy(pptr(), datos, static_cast<std::size_t>(caben));
      pbump(static_cast<int>(caben));
      return cuantos;
    }
    int_type overflow(int_type c) override { return traits_type::not_eof(c); }
    char texto[256];
  };
  std::size_t margen_;
  std::string nombre_ = "arbol.dot";
};

// An entry into a tree past the graph's limit, without the drawing, copies nothing of the tree
// to mark its new nodes by: with memory for a few of them but not for a pointer to each node,
// it goes through.
TEST(Sesion, PasadoSuLimiteUnaEntradaNoCopiaLosNodosDelArbol) {
  constexpr int kValores = 50000;  // their prompts fit a test console's room
  std::string entrada = "1";
  for (int v = 1; v <= kValores; ++v) entrada += " " + std::to_string(v);
  entrada += " 0 1 -7 0 5";
  ConsolaDePrueba prueba(entrada);
  // Room for the graph's writing, not for a pointer to each node (200 or 400 KB).
  GrafoOmitido grafo(128 * 1024);
  Vistas vistas;
  vistas.grafo = &grafo;
  vistas.limiteGrafo = 100;
  const int estado = sesion(prueba.consola, vistas);
  limitarMemoria(SIZE_MAX);
  EXPECT_EQ(estado, 0);
  EXPECT_EQ(prueba.err.str(), "");
  EXPECT_NE(grafo.ultimo.find("arboles_nodos=50001;"), std::string::npos) << grafo.ultimo;
}

}  // namespace
