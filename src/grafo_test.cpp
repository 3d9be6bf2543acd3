#include "grafo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <new>
#include <random>
#include <string>
#include <utility>

#include "dibujo.h"
#include "menu.h"
#include "plataforma.h"
#include "prueba_consola.h"

namespace {

// A folder of this test's own under the system's temporary one: test runs of other builds may
// be going on beside this one.
std::filesystem::path carpetaPropia(const char* nombre) {
  const auto instante = std::chrono::steady_clock::now().time_since_epoch().count();
  return std::filesystem::temp_directory_path() /
         (std::string(nombre) + "_" + std::to_string(instante));
}

// Memory running out at any point of a rewrite leaves the last whole graph and nothing else.
TEST(FicheroGrafo, SinMemoriaQuedaElGrafoAnteriorYNingunTemporal) {
  const std::filesystem::path carpeta = carpetaPropia("arboles_prueba_grafo");
  std::filesystem::remove_all(carpeta);
  std::filesystem::create_directories(carpeta);
  ConsolaDePrueba prueba;
  carboles arbol(prueba.consola);
  arbol.incluir(5);
  FicheroGrafo fichero((carpeta / "a.dot").string());
  std::string porque;
  ASSERT_TRUE(fichero.publicar(arbol.raiz(), nullptr, nullptr, porque));
  arbol.incluir(3);
  arbol.incluir(8);
  // A rewrite of three nodes makes far fewer allocations than this.
  constexpr long kMaximo = 10000;
  bool publicado = false;
  for (long asignaciones = 0; !publicado; ++asignaciones) {
    ASSERT_LT(asignaciones, kMaximo) << "the rewrite never succeeds, however many allocations";
    fallarAsignacionesTras(asignaciones);
    try {
      publicado = fichero.publicar(arbol.raiz(), nullptr, nullptr, porque);
    } catch (const std::bad_alloc&) {
    }
    fallarAsignacionesTras(-1);
    std::size_t ficheros = 0;
    for (const auto& entrada : std::filesystem::directory_iterator(carpeta)) {
      EXPECT_EQ(entrada.path().filename(), "a.dot");
      ++ficheros;
    }
    EXPECT_EQ(ficheros, 1u);
    EXPECT_EQ(contar(leerFichero((carpeta / "a.dot").string()), "[label="), publicado ? 3u : 1u);
  }
  std::filesystem::remove_all(carpeta);
}

// What a name leads to decides whether it is replaced: a folder never is, a read-only file only
// where this process could write it in place, and a replaced file keeps its read-only bits.
TEST(FicheroGrafo, SoloSeReemplazaUnFicheroQueSePodriaEscribir) {
  namespace fs = std::filesystem;
  const fs::path carpeta = carpetaPropia("arboles_prueba_destinos");
  fs::remove_all(carpeta);
  fs::create_directories(carpeta / "dentro");
  ConsolaDePrueba prueba;
  carboles arbol(prueba.consola);
  arbol.incluir(5);
  std::string porque;

  EXPECT_FALSE(
      FicheroGrafo((carpeta / "dentro").string()).publicar(arbol.raiz(), nullptr, nullptr, porque));
  EXPECT_EQ(porque, "es un directorio");
  EXPECT_FALSE(FicheroGrafo((carpeta / "no" / "a.dot").string())
                   .publicar(arbol.raiz(), nullptr, nullptr, porque));
  EXPECT_EQ(porque, "no existe el fichero o el directorio");

  const fs::path soloLectura = carpeta / "solo_lectura.dot";
  { std::ofstream(soloLectura, std::ios::binary) << "viejo\n"; }
  fs::permissions(soloLectura,
                  fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  // Windows refuses a read-only file whoever runs the program (wine lets root open it).
  const bool enWindows = fs::path::preferred_separator == '\\';
  const bool escribible = !enWindows && std::ofstream(soloLectura, std::ios::app).is_open();
  EXPECT_EQ(FicheroGrafo(soloLectura.string()).publicar(arbol.raiz(), nullptr, nullptr, porque),
            escribible);
  if (escribible) {
    EXPECT_EQ(contar(leerFichero(soloLectura.string()), "[label="), 1u);
    EXPECT_EQ(fs::status(soloLectura).permissions() & fs::perms::owner_write, fs::perms::none);
  } else {
    EXPECT_EQ(porque, "permiso denegado");
    EXPECT_EQ(leerFichero(soloLectura.string()), "viejo\n");
  }

  // Rewritten over itself, with nothing left beside it.
  FicheroGrafo fichero((carpeta / "a.dot").string());
  EXPECT_TRUE(fichero.publicar(arbol.raiz(), nullptr, nullptr, porque));
  arbol.incluir(3);
  EXPECT_TRUE(fichero.publicar(arbol.raiz(), nullptr, nullptr, porque));
  EXPECT_EQ(contar(leerFichero((carpeta / "a.dot").string()), "[label="), 2u);
  std::size_t ficheros = 0;
  for ([[maybe_unused]] const auto& entrada : fs::directory_iterator(carpeta)) ++ficheros;
  EXPECT_EQ(ficheros, 3u);  // dentro, solo_lectura.dot, a.dot

  fs::permissions(soloLectura, fs::perms::owner_write, fs::perm_options::add);
  fs::remove_all(carpeta);
}

// A run knows the temporary files that others left beside the same graph by their names, also
// when the graph's name is cut to fit the limit (at a character's start), and no other graph's.
TEST(NombreTemporal, SeReconoceElDeCadaGraficoConSuProceso) {
  std::string enes;
  for (int i = 0; i < 150; ++i) enes += "\xc3\xb1";  // two bytes each
  constexpr std::size_t kFijo = 33;                  // ".", ".", process, "-", mark, suffix
  for (const std::string& base : {std::string("a.dot"), std::string(300, 'n'), enes}) {
    for (const std::size_t maximo : {std::size_t{255}, std::size_t{40}}) {
      std::string nombre = plataforma::nombreTemporal("", base, 4194303, 0xabcdef01, maximo);
      plataforma::cambiarMarca(nombre, 0x12345678);
      ASSERT_LE(nombre.size(), maximo);
      const std::string parte = nombre.substr(1, nombre.size() - kFijo);
      EXPECT_EQ(base.compare(0, parte.size(), parte), 0) << nombre;
      if (parte.size() < base.size()) {
        EXPECT_NE(static_cast<unsigned char>(base[parte.size()]) & 0xC0, 0x80) << nombre;
      }
      unsigned long proceso = 0;
      EXPECT_TRUE(plataforma::esTemporalDe(nombre, base, maximo, proceso)) << nombre;
      EXPECT_EQ(proceso, 4194303u);
    }
  }
  unsigned long proceso = 0;
  for (const auto& [nombre, base] : {std::pair<std::string, std::string>{
                                         plataforma::nombreTemporal("", "a", 7, 1, 255), "a.dot"},
                                     {plataforma::nombreTemporal("", "a.dot", 7, 1, 255), "a"},
                                     {".a.arboles-tmp", "a"},
                                     {".a.000000000x-00000001.arboles-tmp", "a"}}) {
    EXPECT_FALSE(plataforma::esTemporalDe(nombre, base, 255, proceso)) << nombre;
  }
}

// The last value's way down: the edges from the root to its node, and no other, bold and
// coloured; equal values go left on the way. Without it, the graph is the same but for those.
TEST(Grafo, ElCaminoDelUltimoValor) {
  ConsolaDePrueba prueba;
  carboles arbol(prueba.consola);
  for (int valor : {50, 30, 70, 40, 35, 40}) arbol.incluir(valor);
  Memoria conCamino, sinCamino;
  ASSERT_TRUE(escribirGrafo(arbol.raiz(), conCamino, nullptr, arbol.ultimo()));
  ASSERT_TRUE(escribirGrafo(arbol.raiz(), sinCamino));
  // In in-order: n0 30, n1 35, n2 the last 40, n3 the first 40, n4 50, n5 70.
  const std::string marca = " [color=\"#d9480f\", penwidth=3]";
  std::string quitado = conCamino.str();
  for (const char* arista : {"n4 -> n0", "n0 -> n3", "n3 -> n1", "n1 -> n2"}) {
    const std::string linea = std::string("  ") + arista + marca + ";\n";
    const std::size_t donde = quitado.find(linea);
    ASSERT_NE(donde, std::string::npos) << arista << " in\n" << conCamino.str();
    quitado.erase(donde + 2 + std::string(arista).size(), marca.size());
  }
  EXPECT_EQ(quitado, sinCamino.str());
}

// What a graph says: each node's value by its name, each numbered node's number, and the steps
// of its last operation (the name of each step's node, empty if none, and its words).
struct Leido {
  std::map<std::string, int> valor;
  std::map<int, std::string> numerado;  // number, node
  std::string operacion;
  std::vector<std::pair<std::string, std::string>> pasos;
};

Leido leer(const std::string& texto) {
  Leido leido;
  std::size_t fin = 0;
  for (std::size_t i = 0; i < texto.size(); i = fin + 1) {
    fin = texto.find('\n', i);
    const std::string linea = texto.substr(i, fin - i);
    const std::size_t corchete = linea.find(" [");
    if (linea.rfind("  n", 0) != 0 || corchete == std::string::npos) {
      // not a node's line
    } else if (linea.find(" [label=\"") == corchete) {
      leido.valor[linea.substr(2, corchete - 2)] = std::stoi(linea.substr(corchete + 9));
    } else if (linea.find(" [xlabel=\"") == corchete) {
      leido.numerado[std::stoi(linea.substr(corchete + 10))] = linea.substr(2, corchete - 2);
    }
    if (linea.rfind("  // operacion: ", 0) == 0) {
      leido.operacion = linea.substr(16);
    } else if (linea.rfind("  // paso", 0) == 0) {
      const std::size_t dos = linea.find(": ");
      leido.pasos.emplace_back(linea.substr(9, dos - 9), linea.substr(dos + 2));
      if (!leido.pasos.back().first.empty()) leido.pasos.back().first.erase(0, 1);
    }
  }
  return leido;
}

std::string grafoDe(const carboles& arbol, const Relato& relato) {
  Memoria dot;
  EXPECT_TRUE(escribirGrafo(arbol.raiz(), dot, nullptr, nullptr, &relato));
  return dot.str();
}

// An insertion's steps, joined as --camino joins them, are its line, shortened past four
// comparisons as --camino shortens it; each step names the node it compares with, the last the
// new node. The same whether the values went in one by one (-c) or as a group.
TEST(Grafo, LosPasosDeUnaInclusionSonSuLineaDeCamino) {
  std::string cadena;
  for (int i = 1; i <= 30; ++i) cadena += std::to_string(i) + " ";
  for (const std::string& entrada : std::vector<std::string>{
           "50 0", "50 30 0", "50 30 70 40 35 0", "50 50 0", "50 30 70 40 35 40 0",
           "-2147483648 2147483647 -2147483648 0", "1 2 3 4 5 0", "1 2 3 4 5 6 0", cadena + "0",
           "9 1 8 2 7 3 6 4 5 0"}) {
    ConsolaDePrueba conCamino(entrada), enGrupo(entrada);
    carboles arbol(conCamino.consola), otro(enGrupo.consola);
    CaminoEnConsola camino(conCamino.consola);
    arbol.alIncluir(&camino);
    arbol.leer_valor();
    otro.leer_valor();
    const std::string salida = conCamino.salida();
    const std::size_t inicio = salida.rfind("\n  ") + 3;
    const std::string linea = salida.substr(inicio, salida.find('\n', inicio) - inicio);
    const std::string texto = grafoDe(arbol, {Operacion::deInclusion(arbol.ultimo())});
    EXPECT_EQ(texto, grafoDe(otro, {Operacion::deInclusion(otro.ultimo())})) << entrada;
    const Leido leido = leer(texto);
    const int valor = arbol.ultimo()->info;
    EXPECT_EQ(leido.operacion, "incluir " + std::to_string(valor));
    ASSERT_FALSE(leido.pasos.empty()) << entrada;
    const std::size_t comparaciones = leido.pasos.size() - 1;
    std::string unida = std::to_string(valor) + ": ";
    for (std::size_t i = 0; i < comparaciones; ++i) {
      const auto& [nodo, palabras] = leido.pasos[i];
      EXPECT_EQ(leido.valor.at(nodo), std::stoi(palabras)) << palabras;
      if (comparaciones > 4 && i >= 2 && i + 1 < comparaciones) {
        if (i == 2) unida += "... " + std::to_string(comparaciones - 3) + " mas ..., ";
        continue;
      }
      unida += palabras + (i + 1 < comparaciones ? ", " : " -> ");
    }
    unida += leido.pasos.back().second;
    EXPECT_EQ(leido.valor.at(leido.pasos.back().first), valor) << entrada;
    EXPECT_EQ(unida, linea) << entrada;
  }
}

// After a listing, the graph numbers every node in the listing's order beside it, has its
// heading as the title, and tells the values in that order as steps, each naming its node: the
// same values as the listing's lines, for every order and tree.
TEST(Grafo, UnRecorridoNumeraCadaNodoEnSuOrden) {
  std::mt19937 azar(29);
  std::vector<std::string> entradas = {"0",
                                       "7 0",
                                       "50 30 70 20 40 60 80 0",
                                       "5 5 5 5 0",
                                       "1 2 3 4 5 6 0",
                                       "6 5 4 3 2 1 0",
                                       "1 100 2 99 3 98 4 0"};
  for (int i = 0; i < 5; ++i) {
    std::string entrada;
    for (int j = 0; j < 60; ++j) entrada += std::to_string(azar() % 40 + 1) + " ";
    entradas.push_back(entrada + "0");
  }
  const std::pair<Orden, void (carboles::*)()> listados[] = {
      {Orden::preorden, &carboles::recorrerPre},
      {Orden::posorden, &carboles::recorrerPos},
      {Orden::enorden, &carboles::recorrerOrd},
      {Orden::niveles, &carboles::recorrerNiv},
  };
  for (const std::string& entrada : entradas) {
    for (const auto& [orden, listar] : listados) {
      ConsolaDePrueba prueba(entrada);
      carboles arbol(prueba.consola);
      arbol.leer_valor();
      const std::size_t antes = prueba.salida().size();
      (arbol.*listar)();
      const std::string salida = prueba.salida().substr(antes);
      std::vector<int> lista;
      for (std::size_t i = salida.find("Info: "); i != std::string::npos;
           i = salida.find("Info: ", i + 1)) {
        lista.push_back(std::stoi(salida.substr(i + 6)));
      }
      Relato relato;
      relato.ultima = Operacion::deRecorrido(orden);
      relato.numerado = true;
      relato.numeracion = orden;
      const std::string texto = grafoDe(arbol, relato);
      const Leido leido = leer(texto);
      const std::string encabezado = salida.substr(1, salida.find('\n', 1) - 1);
      EXPECT_EQ(leido.operacion, encabezado);
      EXPECT_EQ(texto.find("  label=\"" + encabezado + "\";") != std::string::npos, !lista.empty());
      std::vector<int> numerados, pasos;
      for (const auto& [numero, nodo] : leido.numerado) {
        EXPECT_EQ(numero, static_cast<int>(numerados.size()) + 1);
        numerados.push_back(leido.valor.at(nodo));
      }
      for (const auto& [nodo, palabras] : leido.pasos) {
        EXPECT_EQ(leido.valor.at(nodo), std::stoi(palabras));
        pasos.push_back(std::stoi(palabras));
      }
      EXPECT_EQ(numerados, lista) << entrada << " " << encabezado;
      EXPECT_EQ(pasos, lista) << entrada << " " << encabezado;
    }
  }
}

// Every graph a run writes, kept.
class Grafos : public DestinoGrafo {
 public:
  bool reemplazar(const Escritura& escribir, std::string&) override {
    Memoria texto;
    EXPECT_TRUE(escribir(texto));
    textos.push_back(texto.str());
    return true;
  }
  const std::string& nombre() const override { return nombre_; }
  std::vector<std::string> textos;

 private:
  std::string nombre_ = "arbol.dot";
};

// After each entry of one value (an insertion, a search, a delete: every case, found and not,
// the root's), the graph's steps joined as --camino joins them are the entry's line with -c; and
// the same without -c, which does not tell a delete's way down on the console.
TEST(Grafo, LosPasosDeCadaBusquedaYEliminacionSonSuLineaDeCamino) {
  const std::string entradas[] = {"1 50 30 70 20 40 35 45 60 0",
                                  "6 45 0",
                                  "6 99 0",
                                  "6 50 0",
                                  "6 20 0",
                                  "7 30 0",
                                  "7 70 0",
                                  "7 35 0",
                                  "7 99 0",
                                  "7 50 0",
                                  "7 60 0",
                                  "6 40 0"};
  std::string entrada;
  for (const std::string& e : entradas) entrada += e + " ";
  std::vector<std::string> pasos[2];
  for (const bool conCamino : {true, false}) {
    ConsolaDePrueba prueba(entrada + "5");
    Grafos grafos;
    Vistas vistas;
    vistas.camino = conCamino;
    vistas.grafo = &grafos;
    ASSERT_EQ(sesion(prueba.consola, vistas, true), 0);
    ASSERT_EQ(grafos.textos.size(), std::size(entradas) + 1);
    // The output after each menu is an entry's.
    const std::string salida = prueba.salida();
    std::vector<std::string> bloques;
    for (std::size_t i = salida.find("*** OPCIONES"); i != std::string::npos;) {
      const std::size_t fin = salida.find("*** OPCIONES", i + 1);
      bloques.push_back(salida.substr(i, fin - i));
      i = fin;
    }
    for (std::size_t k = 0; k < std::size(entradas); ++k) {
      Leido leido = leer(grafos.textos[k + 1]);
      ASSERT_FALSE(leido.pasos.empty()) << entradas[k];
      // A delete's search for the predecessor, between its way down and its end, is no part of
      // its line (UnaEliminacionCuentaLaBusquedaDelPredecesor).
      std::vector<std::pair<std::string, std::string>>& p = leido.pasos;
      const auto quitado =
          std::find_if(p.begin(), p.end() - 1, [](const auto& x) { return x.first == "nx"; });
      p.erase(quitado, p.end() - 1);
      std::string unida = leido.operacion.substr(leido.operacion.find(' ') + 1) + ": ";
      for (std::size_t i = 0; i + 1 < leido.pasos.size(); ++i) {
        EXPECT_EQ(leido.valor.at(leido.pasos[i].first), std::stoi(leido.pasos[i].second));
        unida += leido.pasos[i].second + (i + 2 < leido.pasos.size() ? ", " : " -> ");
      }
      unida += leido.pasos.back().second;
      pasos[conCamino].push_back(unida);
      const std::size_t linea = bloques[k].rfind("\n  ") + 3;
      const std::string deLaConsola =
          bloques[k].substr(linea, bloques[k].find('\n', linea) - linea);
      // Without -c, an insertion has no line, and a delete's line tells no way down.
      if (conCamino || entradas[k][0] == '6') {
        EXPECT_EQ(unida, deLaConsola) << entradas[k];
      } else if (entradas[k][0] == '7') {
        EXPECT_EQ(
            std::to_string(std::stoi(entradas[k].substr(2))) + ": " + leido.pasos.back().second,
            deLaConsola)
            << entradas[k];
      }
    }
  }
  EXPECT_EQ(pasos[0], pasos[1]);
}

// A delete tells where its node was, for two children each step of the search for its
// predecessor (left once, then right to the end), and then the removal, with the figure of the
// tree before it: the node removed named nx and drawn as going, the one that takes its place
// filled (outlined in red-black, whose nodes are filled with their colour), every other node
// named as in the graph after the removal. A balanced tree's delete tells the same, then each of
// its changes after its own figure.
TEST(Grafo, UnaEliminacionCuentaLaBusquedaDelPredecesor) {
  const std::string kDos =
      " tiene dos hijos: se busca su predecesor, una vez a la izquierda y luego a la derecha hasta "
      "el final";
  const std::string kPredecesor = " no tiene hijo derecho: es el predecesor";
  using Pasos = std::vector<std::pair<std::string, std::string>>;
  // 40 takes 50's place and 30 is left with a left side two levels deep: 20 goes up.
  const Pasos kGira = {
      {"nx", "50" + kDos},
      {"n2", "30 derecha"},
      {"n3", "40" + kPredecesor},
      {"n3", "eliminado del nivel 1, tenia dos hijos: su predecesor, 40, ocupa su lugar"},
      {"n2", "rotacion simple a la derecha en 30"}};
  const struct {
    Equilibrio equilibrio;
    const char* entrada;
    const char* queda;  // the value of the node filled in the figure, or none
    Pasos pasos;
  } casos[] = {
      // 45's left child 43 goes to 40's right: the search is 30, 40, 45.
      {Equilibrio::ninguno,
       "1 50 30 70 20 40 35 45 43 0 7 50 0",
       "45",
       {{"nx", "50" + kDos},
        {"n1", "30 derecha"},
        {"n3", "40 derecha"},
        {"n5", "45" + kPredecesor},
        {"n5", "eliminado del nivel 1, tenia dos hijos: su predecesor, 45, ocupa su lugar"}}},
      // The left child is the predecessor.
      {Equilibrio::ninguno,
       "1 50 30 70 20 40 0 7 30 0",
       "20",
       {{"n2", "50 izquierda"},
        {"nx", "30" + kDos},
        {"n0", "20" + kPredecesor},
        {"n0", "eliminado del nivel 2, tenia dos hijos: su predecesor, 20, ocupa su lugar"}}},
      {Equilibrio::ninguno,
       "1 50 30 70 20 0 7 20 0",
       nullptr,
       {{"n1", "50 izquierda"},
        {"n0", "30 izquierda"},
        {"nx", "eliminado del nivel 3, era una hoja"}}},
      {Equilibrio::ninguno,
       "1 50 30 70 20 0 7 30 0",
       "20",
       {{"n1", "50 izquierda"},
        {"n0", "eliminado del nivel 2, tenia un hijo: el izquierdo, 20, ocupa su lugar"}}},
      // The rotation moves 30, a node of the search, below 20: the steps still name it.
      {Equilibrio::avl, "1 50 30 70 20 40 80 10 0 7 50 0", "40", kGira},
      {Equilibrio::rojinegro, "1 50 30 70 20 40 80 10 0 7 50 0", "40", kGira},
      // No change after it: the figure of the removal alone.
      {Equilibrio::avl,
       "1 50 30 70 20 40 80 35 0 7 50 0",
       "40",
       {{"nx", "50" + kDos},
        {"n1", "30 derecha"},
        {"n3", "40" + kPredecesor},
        {"n3", "eliminado del nivel 1, tenia dos hijos: su predecesor, 40, ocupa su lugar"}}},
  };
  for (const auto& caso : casos) {
    ConsolaDePrueba prueba(std::string(caso.entrada) + " 5");
    Grafos grafos;
    Vistas vistas;
    vistas.grafo = &grafos;
    ASSERT_EQ(sesion(prueba.consola, vistas, true, caso.equilibrio), 0);
    const std::string& grafo = grafos.textos.back();
    const Leido leido = leer(grafo);
    EXPECT_EQ(leido.pasos, caso.pasos) << grafo;
    // Each figure comes right before its step, on one line: the first before the removal's, the
    // others before each change after it.
    const auto quitado = std::find_if(leido.pasos.begin(), leido.pasos.end(), [](const auto& p) {
      return p.second.rfind("eliminado ", 0) == 0;
    });
    ASSERT_NE(quitado, leido.pasos.end());
    const auto despues = static_cast<std::size_t>(leido.pasos.end() - quitado);
    EXPECT_EQ(contar(grafo, "  // figura: "), despues) << grafo;
    const std::size_t inicio = grafo.find("  // figura: ");
    ASSERT_NE(inicio, std::string::npos) << grafo;
    const std::size_t siguiente = grafo.find('\n', inicio) + 1;
    EXPECT_EQ(grafo.substr(siguiente, grafo.find('\n', siguiente) - siguiente),
              "  // paso" + (quitado->first.empty() ? "" : " " + quitado->first) + ": " +
                  quitado->second);
    for (std::size_t f = inicio; (f = grafo.find("  // figura: ", f + 1)) != std::string::npos;) {
      EXPECT_EQ(grafo.compare(grafo.find('\n', f) + 1, 9, "  // paso"), 0) << grafo;
    }
    std::string figura = grafo.substr(inicio + 13, grafo.find('\n', inicio) - inicio - 13);
    for (std::size_t i; (i = figura.find("; ")) != std::string::npos;)
      figura.replace(i, 2, ";\n  ");
    const Leido antes = leer("  " + figura.substr(figura.find('{') + 2) + "\n");
    const int valor =
        std::stoi(std::string(caso.entrada).substr(std::string(caso.entrada).rfind('7') + 2));
    EXPECT_EQ(antes.valor.at("nx"), valor);
    EXPECT_EQ(antes.valor.size(), leido.valor.size() + 1);
    for (const auto& [nombre, v] : leido.valor) EXPECT_EQ(antes.valor.at(nombre), v) << nombre;
    const std::size_t nx = figura.find("nx [label=\"" + std::to_string(valor));
    ASSERT_NE(nx, std::string::npos) << figura;
    EXPECT_NE(figura.substr(nx, figura.find('\n', nx) - nx).find("style=\"filled,dashed\""),
              std::string::npos)
        << figura;
    const std::string marca =
        caso.equilibrio == Equilibrio::rojinegro ? "color=\"#339af0\"" : "fillcolor=\"#cfe8ff\"";
    EXPECT_EQ(contar(figura, marca), caso.queda != nullptr ? 1u : 0u) << figura;
    if (caso.queda != nullptr) {
      const std::size_t queda = figura.find(std::string("[label=\"") + caso.queda);
      ASSERT_NE(queda, std::string::npos) << figura;
      EXPECT_NE(figura.substr(queda, figura.find('\n', queda) - queda).find(marca),
                std::string::npos)
          << figura;
    }
  }
}

}  // namespace
