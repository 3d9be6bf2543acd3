#include "ejercicio.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "prueba_consola.h"

namespace {

using ejercicio::Modo;
using ejercicio::Pregunta;
using ejercicio::Tipo;

// A binary search tree as a course draws it on the board, equal values to the left, kept apart
// from the program's own: the answers the exercise gives must be this tree's.
class Modelo {
 public:
  explicit Modelo(const std::vector<int>& valores) {
    for (const int valor : valores) incluir(valor);
  }

  // Where valor would hang: its parent's index and whether on the left; or where it would if
  // equal values went right.
  std::pair<int, bool> hueco(int valor, bool igualesALaDerecha = false) const {
    int padre = -1;
    bool izquierdo = false;
    for (int n = raiz(); n >= 0; n = izquierdo ? en(n).izq : en(n).der) {
      padre = n;
      izquierdo = igualesALaDerecha ? valor < en(n).valor : valor <= en(n).valor;
    }
    return {padre, izquierdo};
  }
  // The least value of the right subtree of valor's node, if it has two children; 0 if not.
  int sucesorConDosHijos(int valor) const {
    int n = raiz();
    while (en(n).valor != valor) n = valor < en(n).valor ? en(n).izq : en(n).der;
    if (en(n).izq < 0 || en(n).der < 0) return 0;
    int s = en(n).der;
    while (en(s).izq >= 0) s = en(s).izq;
    return en(s).valor;
  }
  // The level order with each level read from right to left.
  std::vector<int> nivelesAlReves() const {
    std::vector<int> orden = {0};
    for (std::size_t i = 0; i < orden.size(); ++i) {
      if (en(orden[i]).der >= 0) orden.push_back(en(orden[i]).der);
      if (en(orden[i]).izq >= 0) orden.push_back(en(orden[i]).izq);
    }
    for (int& n : orden) n = en(n).valor;
    return orden;
  }
  void incluir(int valor) {
    const auto [padre, izquierdo] = hueco(valor);
    nodos_.push_back({valor, -1, -1});
    const int nuevo = static_cast<int>(nodos_.size()) - 1;
    if (padre >= 0) (izquierdo ? en(padre).izq : en(padre).der) = nuevo;
  }
  int raiz() const { return nodos_.empty() ? -1 : 0; }
  int valor(int n) const { return en(n).valor; }

  std::vector<int> listado(Tipo tipo) const {
    std::vector<int> orden;
    if (tipo == Tipo::niveles) {
      orden.push_back(0);
      for (std::size_t i = 0; i < orden.size(); ++i) {
        const int n = orden[i];
        if (en(n).izq >= 0) orden.push_back(en(n).izq);
        if (en(n).der >= 0) orden.push_back(en(n).der);
      }
    } else {
      // Each node pushed with the step it is at: 0 first seen, 1 after its left, 2 after both.
      std::vector<std::pair<int, int>> pila = {{0, 0}};
      while (!pila.empty()) {
        auto& [n, paso] = pila.back();
        const int nodo = n;
        if ((tipo == Tipo::preorden && paso == 0) || (tipo == Tipo::enorden && paso == 1) ||
            (tipo == Tipo::posorden && paso == 2)) {
          orden.push_back(nodo);
        }
        if (paso == 2) {
          pila.pop_back();
          continue;
        }
        const int hijo = paso++ == 0 ? en(nodo).izq : en(nodo).der;
        if (hijo >= 0) pila.push_back({hijo, 0});
      }
    }
    for (int& n : orden) n = en(n).valor;
    return orden;
  }
  // How many nodes a search for valor compares it with, and the level where it is found (0 if
  // not).
  std::pair<int, int> buscar(int valor) const {
    int comparadas = 0;
    for (int n = raiz(); n >= 0; n = valor < en(n).valor ? en(n).izq : en(n).der) {
      ++comparadas;
      if (en(n).valor == valor) return {comparadas, comparadas};
    }
    return {comparadas, 0};
  }
  // The number of levels: a level-order walk that counts them.
  int altura() const {
    int niveles = 0;
    for (std::vector<int> nivel = {0}, siguiente; !nivel.empty(); nivel.swap(siguiente)) {
      ++niveles;
      siguiente.clear();
      for (const int n : nivel) {
        for (const int h : {en(n).izq, en(n).der}) {
          if (h >= 0) siguiente.push_back(h);
        }
      }
    }
    return niveles;
  }
  // The value that takes the place of the first node holding valor when it is deleted: its only
  // child, or the greatest of its left subtree; 0 for a leaf.
  int sucesor(int valor) const {
    int n = raiz();
    while (en(n).valor != valor) n = valor < en(n).valor ? en(n).izq : en(n).der;
    if (en(n).izq < 0) return en(n).der < 0 ? 0 : en(en(n).der).valor;
    if (en(n).der < 0) return en(en(n).izq).valor;
    int p = en(n).izq;
    while (en(p).der >= 0) p = en(p).der;
    return en(p).valor;
  }

 private:
  struct Nodo {
    int valor, izq, der;
  };
  const Nodo& en(int n) const { return nodos_[static_cast<std::size_t>(n)]; }
  Nodo& en(int n) { return nodos_[static_cast<std::size_t>(n)]; }
  std::vector<Nodo> nodos_;
};

std::string comoTexto(const std::vector<int>& valores, const char* separador = " ") {
  std::string texto;
  for (const int v : valores) texto += (texto.empty() ? "" : separador) + std::to_string(v);
  return texto;
}

bool esListado(Tipo tipo) {
  return tipo == Tipo::preorden || tipo == Tipo::posorden || tipo == Tipo::enorden ||
         tipo == Tipo::niveles || tipo == Tipo::construir;
}

// The answer as a student would type it.
std::string respuesta(const Pregunta& p) {
  if (esListado(p.tipo)) return comoTexto(p.listado, ", ");
  std::string texto = std::to_string(p.numero);
  if (p.tipo == Tipo::colgar) texto += p.izquierdo ? " izquierda" : " Derecho";
  return texto;
}

struct Hecho {
  int estado;
  std::string salida, errores;
};

Hecho correr(std::uint64_t semilla, Modo modo, const std::string& entrada = "") {
  ConsolaDePrueba prueba(entrada);
  const int estado = ejercicio::ejecutar(prueba.consola, semilla, modo);
  return {estado, prueba.salida(), prueba.err.str()};
}

std::string ultimaLinea(const std::string& texto) {
  const std::size_t fin = texto.size() - 1;
  return texto.substr(texto.rfind('\n', fin - 1) + 1, fin - texto.rfind('\n', fin - 1) - 1);
}

// The generator is SplitMix64, as the manual page says: its published first outputs.
TEST(Ejercicio, ElGeneradorEsSplitMix64) {
  ejercicio::Azar azar(0);
  EXPECT_EQ(azar.siguiente(), 0xE220A8397B1DCDAFu);
  EXPECT_EQ(azar.siguiente(), 0x6E789E6AA1B965F4u);
  EXPECT_EQ(azar.siguiente(), 0x06C45D188009454Fu);
}

TEST(Ejercicio, LasRespuestasSonLasDelModelo) {
  std::size_t conIguales = 0;
  std::set<std::vector<int>> arboles;
  for (std::uint64_t semilla = 0; semilla < 400; ++semilla) {
    const std::vector<Pregunta> preguntas = ejercicio::preparar(semilla);
    ASSERT_EQ(preguntas.size(), ejercicio::kTipos);
    std::set<Tipo> tipos;
    for (const Pregunta& p : preguntas) {
      const std::string donde =
          "seed " + std::to_string(semilla) + ", kind " + std::to_string(static_cast<int>(p.tipo));
      tipos.insert(p.tipo);
      arboles.insert(p.valores);
      ASSERT_GE(p.valores.size(), 6u) << donde;
      ASSERT_LE(p.valores.size(), 15u) << donde;
      for (const int v : p.valores) ASSERT_TRUE(v >= 1 && v <= 99) << donde;
      if (std::set<int>(p.valores.begin(), p.valores.end()).size() < p.valores.size()) {
        ++conIguales;
      }
      const Modelo modelo(p.valores);
      const auto veces = std::count(p.valores.begin(), p.valores.end(), p.valor);
      switch (p.tipo) {
        case Tipo::preorden:
        case Tipo::posorden:
        case Tipo::enorden:
        case Tipo::niveles:
          EXPECT_EQ(p.listado, modelo.listado(p.tipo)) << donde;
          break;
        case Tipo::construir:
          EXPECT_EQ(p.listado, modelo.listado(Tipo::preorden)) << donde;
          break;
        case Tipo::altura:
          EXPECT_EQ(p.numero, modelo.altura()) << donde;
          break;
        case Tipo::nivel:
          EXPECT_EQ(veces, 1) << donde;
          EXPECT_EQ(p.numero, modelo.buscar(p.valor).second) << donde;
          break;
        case Tipo::colgar: {
          const auto [padre, izquierdo] = modelo.hueco(p.valor);
          EXPECT_EQ(p.numero, modelo.valor(padre)) << donde;
          EXPECT_EQ(p.izquierdo, izquierdo) << donde;
          break;
        }
        case Tipo::comparaciones:
          EXPECT_EQ(p.numero, modelo.buscar(p.valor).first) << donde;
          break;
        case Tipo::eliminar:
          EXPECT_EQ(veces, 1) << donde;
          EXPECT_EQ(p.numero, modelo.sucesor(p.valor)) << donde;
          break;
      }
    }
    EXPECT_EQ(tipos.size(), ejercicio::kTipos) << "seed " << semilla;
  }
  // Trees with equal values come up, and seeds give different trees.
  EXPECT_GT(conIguales, 1000u);
  EXPECT_GT(arboles.size(), 3900u);
}

TEST(Ejercicio, ConLasRespuestasDeLaClaveAciertaTodo) {
  for (std::uint64_t semilla : {0u, 1u, 42u, 2026u, 999999u}) {
    const Hecho clave = correr(semilla, Modo::soluciones);
    ASSERT_EQ(clave.estado, 0);
    std::istringstream lineas(clave.salida);
    std::string entrada;
    for (std::string linea; std::getline(lineas, linea);) {
      if (linea.rfind("Respuesta: ", 0) == 0) entrada += linea.substr(11) + "\n";
    }
    const Hecho hecho = correr(semilla, Modo::preguntar, entrada);
    EXPECT_EQ(hecho.estado, 0) << semilla;
    EXPECT_EQ(hecho.errores, "") << semilla;
    EXPECT_EQ(contar(hecho.salida, "\nCorrecto\n"), 10u) << semilla;
    EXPECT_EQ(ultimaLinea(hecho.salida), "Aciertos: 10 de 10") << semilla;
  }
}

// One wrong answer of each kind, and the correction it gets.
TEST(Ejercicio, CadaRespuestaEquivocadaSeCorrige) {
  for (std::uint64_t semilla = 0; semilla < 30; ++semilla) {
    const std::vector<Pregunta> preguntas = ejercicio::preparar(semilla);
    std::string entrada;
    // For each question: the lines of the answer and its verdict, and a piece of the line on why.
    std::vector<std::pair<std::string, std::string>> esperado;
    for (const Pregunta& p : preguntas) {
      std::string mal, razon;
      const std::string n = std::to_string(p.numero);
      if (esListado(p.tipo)) {
        // A value changed halfway: the correction names the first place that differs.
        std::vector<int> otro = p.listado;
        const std::size_t k = otro.size() / 2;
        otro[k] += 100;
        mal = comoTexto(otro);
        razon = "\nLa suya difiere en la posicion " + std::to_string(k + 1) + ": " +
                std::to_string(otro[k]) + " en lugar de " + std::to_string(p.listado[k]) + ".\n";
      } else if (p.tipo == Tipo::colgar) {
        mal = n + (p.izquierdo ? " derecho" : " izquierdo");
        razon = std::string(p.izquierdo ? " -> hijo izquierdo de " : " -> hijo derecho de ") + n +
                ", nivel ";
      } else {
        mal = std::to_string(p.numero + 1);
        const bool hallado = Modelo(p.valores).buscar(p.valor).second != 0;
        switch (p.tipo) {
          case Tipo::altura:
            razon = ", esta en el nivel " + n + ".\n";
            break;
          case Tipo::nivel:
            razon = p.numero == 1 ? "\nEs la raiz.\n"
                                  : " -> " + std::to_string(p.valor) + ", nivel " + n + "\n";
            break;
          case Tipo::comparaciones:
            razon =
                (hallado ? " igual: lo encuentra tras " : "no esta en el arbol: lo sabe tras ") +
                n + (p.numero == 1 ? " comparacion\n" : " comparaciones\n");
            break;
          default:
            razon = "\n" + std::to_string(p.valor) + ": eliminado del nivel ";
            if (p.numero != 0) razon = ", " + n + ", ocupa su lugar\n";
            break;
        }
      }
      entrada += mal + "\n";
      std::string solucion = esListado(p.tipo) ? comoTexto(p.listado) : n;
      if (p.tipo == Tipo::colgar) solucion += p.izquierdo ? " izquierdo" : " derecho";
      esperado.push_back(
          {"): " + mal + "\nIncorrecto. La respuesta es: " + solucion + "\n", razon});
    }
    const Hecho hecho = correr(semilla, Modo::preguntar, entrada);
    EXPECT_EQ(hecho.estado, 0);
    EXPECT_EQ(ultimaLinea(hecho.salida), "Aciertos: 0 de 10");
    for (std::size_t i = 0; i < esperado.size(); ++i) {
      const std::size_t inicio = hecho.salida.find("\nPREGUNTA " + std::to_string(i + 1) + " ");
      const std::size_t fin = hecho.salida.find("\nPREGUNTA " + std::to_string(i + 2) + " ");
      ASSERT_NE(inicio, std::string::npos);
      const std::string bloque = hecho.salida.substr(inicio, fin - inicio);
      EXPECT_NE(bloque.find(esperado[i].first), std::string::npos)
          << "seed " << semilla << ", question " << i + 1 << ":\n"
          << bloque;
      EXPECT_NE(bloque.find(esperado[i].second), std::string::npos)
          << "seed " << semilla << ", question " << i + 1 << ":\n"
          << bloque;
    }
  }
}

// From a file, a badly formed answer is said why and counted wrong, and the next line answers
// the next question: one slip does not shift every later answer. An empty line is left
// unanswered, without a message.
TEST(Ejercicio, UnaRespuestaMalFormadaDeUnFicheroCuentaComoFallo) {
  struct Caso {
    Tipo tipo;
    std::string linea, motivo;
  };
  const std::vector<Caso> casos = {
      {Tipo::altura, "", ""},
      {Tipo::altura, " , ,\t", ""},
      {Tipo::altura, "tres", "no es un numero entero: 'tres'\n"},
      {Tipo::altura, "4.", "no es un numero entero: '4.'\n"},
      {Tipo::altura, "-", "no es un numero entero: '-'\n"},
      {Tipo::altura, "2147483648", "fuera del rango de 32 bits: '2147483648'\n"},
      {Tipo::altura, "-99999999999999999999",
       "fuera del rango de 32 bits: '-99999999999999999999'\n"},
      {Tipo::altura, "3 4", "se espera un solo numero: '3 4'\n"},
      {Tipo::nivel, "ninguno", "no es un numero entero: 'ninguno'\n"},
      {Tipo::colgar, "40",
       "se espera el valor del padre y el lado, como en '40 izquierdo': '40'\n"},
      {Tipo::colgar, "izquierdo 40", "como en '40 izquierdo': 'izquierdo 40'\n"},
      {Tipo::colgar, "40 50 derecho", "como en '40 izquierdo': '40 50 derecho'\n"},
      {Tipo::preorden, "1 2 3", "se esperan "},
      {Tipo::niveles, std::string(200, '7') + " 1", "fuera del rango de 32 bits"},
      {Tipo::construir, std::string(5000, '1'), "cabe (mas de 4096 bytes): '111"},
      {Tipo::enorden, "\xe1rbol", "no es un numero entero: '\\xe1rbol'\n"},
  };
  const std::uint64_t semilla = 2026;
  const std::vector<Pregunta> preguntas = ejercicio::preparar(semilla);
  for (const Caso& caso : casos) {
    // The key's answers, but the bad line in place of one.
    std::string entrada;
    std::size_t i = 0;
    for (std::size_t j = 0; j < preguntas.size(); ++j) {
      if (preguntas[j].tipo == caso.tipo) i = j;
      entrada += (preguntas[j].tipo == caso.tipo ? caso.linea : respuesta(preguntas[j])) + "\n";
    }
    const Hecho hecho = correr(semilla, Modo::preguntar, entrada);
    const std::string nombre = "'" + caso.linea.substr(0, 40) + "'";
    EXPECT_EQ(hecho.estado, 0) << nombre;
    const bool vacia = caso.motivo.empty();
    EXPECT_EQ(contar(hecho.errores, "\n"), vacia ? 0u : 1u) << nombre << ": " << hecho.errores;
    EXPECT_NE(hecho.errores.find(caso.motivo), std::string::npos)
        << nombre << ": " << hecho.errores;
    EXPECT_EQ(contar(hecho.salida, "\nCorrecto\n"), 9u) << nombre;
    EXPECT_NE(hecho.salida.find("\nRespuesta (linea " + std::to_string(i + 1) + "): "),
              std::string::npos)
        << nombre;
    EXPECT_NE(
        hecho.salida.find(vacia ? "\nSin responder. La respuesta es: "
                                : "\nIncorrecto: la respuesta no es valida. La respuesta es: "),
        std::string::npos)
        << nombre;
    EXPECT_EQ(ultimaLinea(hecho.salida),
              vacia ? "Aciertos: 9 de 10; sin responder: 1" : "Aciertos: 9 de 10")
        << nombre;
  }
  // A short listing says how long it must be.
  std::size_t i = 0;
  while (preguntas[i].tipo != Tipo::preorden) ++i;
  std::string entrada;
  for (std::size_t j = 0; j < i; ++j) entrada += respuesta(preguntas[j]) + "\n";
  const Hecho hecho = correr(semilla, Modo::preguntar, entrada + "1 2 3\n");
  EXPECT_NE(hecho.errores.find("se esperan " + std::to_string(preguntas[i].listado.size()) +
                               " valores y tiene 3: '1 2 3'"),
            std::string::npos)
      << hecho.errores;
}

// An answer may take 4096 bytes, the CR of a CRLF line not counted, and is echoed whole; a longer
// one is rejected, and its echo and its message say that it was cut.
TEST(Ejercicio, UnaRespuestaCabeEn4096BytesSinSuCR) {
  const std::uint64_t semilla = 2026;
  const std::vector<Pregunta> preguntas = ejercicio::preparar(semilla);
  std::string antes;
  std::size_t i = 0;
  for (; preguntas[i].tipo != Tipo::preorden; ++i) antes += respuesta(preguntas[i]) + "\n";
  std::string justa = respuesta(preguntas[i]);
  justa += std::string(4096 - justa.size(), ' ');
  for (const char* fin : {"\r\n", "\r"}) {
    const Hecho hecho = correr(semilla, Modo::preguntar, antes + justa + fin);
    EXPECT_EQ(hecho.errores, "");
    EXPECT_NE(hecho.salida.find("): " + justa + "\nCorrecto\n"), std::string::npos);
    EXPECT_EQ(ultimaLinea(hecho.salida), "Aciertos: " + std::to_string(i + 1) +
                                             " de 10; sin responder: " + std::to_string(9 - i));
  }
  const Hecho hecho = correr(semilla, Modo::preguntar, antes + justa + " \r\n");
  EXPECT_EQ(ultimaLinea(hecho.salida),
            "Aciertos: " + std::to_string(i) + " de 10; sin responder: " + std::to_string(9 - i));
  EXPECT_NE(hecho.salida.find("): " + justa + " (mas de 4096 bytes)\n"), std::string::npos);
  EXPECT_EQ(hecho.errores.rfind("arboles: respuesta rechazada, mas larga de lo que cabe (mas de "
                                "4096 bytes): '",
                                0),
            0u)
      << hecho.errores;
}

// The side of "where it hangs" is one of its spellings or the answer is not valid: a word that
// only looks like one was once graded as the right side.
TEST(Ejercicio, ElLadoEsUnaDeSusFormasONada) {
  enum Lado { izquierdo, derecho, ninguno };
  const std::vector<std::pair<std::string, Lado>> lados = {
      {"izquierdo", izquierdo}, {"IZQUIERDA", izquierdo}, {"Izq", izquierdo},
      {"i", izquierdo},         {"derecho", derecho},     {"Derecha", derecho},
      {"DER", derecho},         {"d", derecho},           {"izquierdp", ninguno},
      {"derech", ninguno},      {"izquierdos", ninguno},  {"xyz", ninguno},
      {"5", ninguno},           {"iz", ninguno},          {"dd", ninguno},
      {"\xc3\xad", ninguno},    {"derecho x", ninguno},   {"izq 5", ninguno},
  };
  // A seed whose parent hangs the value to the left and one to the right.
  for (const bool haciaIzquierda : {true, false}) {
    std::uint64_t semilla = 0;
    std::size_t i = 0;
    for (;; ++semilla) {
      const std::vector<Pregunta> preguntas = ejercicio::preparar(semilla);
      for (i = 0; preguntas[i].tipo != Tipo::colgar; ++i) {
      }
      if (preguntas[i].izquierdo == haciaIzquierda) break;
    }
    const std::vector<Pregunta> preguntas = ejercicio::preparar(semilla);
    std::string antes;
    for (std::size_t j = 0; j < i; ++j) antes += respuesta(preguntas[j]) + "\n";
    for (const auto& [palabra, lado] : lados) {
      const std::string linea = std::to_string(preguntas[i].numero) + ", " + palabra;
      const Hecho hecho = correr(semilla, Modo::preguntar, antes + linea + "\n");
      const std::string donde = "seed " + std::to_string(semilla) + ": '" + linea + "'";
      const std::size_t acierta = lado != ninguno && (lado == izquierdo) == haciaIzquierda;
      const std::size_t puntos = i + acierta;
      EXPECT_EQ(ultimaLinea(hecho.salida), "Aciertos: " + std::to_string(puntos) + " de 10; " +
                                               "sin responder: " + std::to_string(9 - i))
          << donde;
      EXPECT_EQ(hecho.errores.empty(), lado != ninguno) << donde << ": " << hecho.errores;
      if (lado == ninguno) {
        const std::string cita = "como en '40 izquierdo': '" + linea.substr(0, linea.find(' '));
        EXPECT_NE(hecho.errores.find(cita), std::string::npos) << donde << ": " << hecho.errores;
      }
    }
  }
}

// A wrong answer that is the right answer to a neighbouring question gets one more line that
// names the mistake; the score does not change. Each case is made by the model, and checked
// where it is that mistake alone (not also the right answer or another case).
TEST(Ejercicio, UnErrorFrecuenteSeNombra) {
  struct Caso {
    const char* nombre;
    std::vector<Tipo> tipos;
    // The mistaken answer, or nothing where the tree has no such mistake.
    std::function<std::vector<int>(const Pregunta&, const Modelo&)> error;
    std::string linea;
  };
  const auto lista = [](Tipo t) {
    return [t](const Pregunta&, const Modelo& m) { return m.listado(t); };
  };
  const std::vector<Caso> casos = {
      {"post-order for pre-order",
       {Tipo::preorden},
       lista(Tipo::posorden),
       "es el recorrido en posorden, no en preorden."},
      {"in-order for post-order",
       {Tipo::posorden},
       lista(Tipo::enorden),
       "es el recorrido en orden, no en posorden."},
      {"pre-order for level order",
       {Tipo::niveles},
       lista(Tipo::preorden),
       "es el recorrido en preorden, no por niveles."},
      {"in-order for the tree built",
       {Tipo::construir},
       lista(Tipo::enorden),
       "es el recorrido en orden, no en preorden."},
      {"the insertion order for the tree built",
       {Tipo::construir},
       [](const Pregunta& p, const Modelo&) { return p.valores; },
       "ha escrito los valores en el orden en que se incluyen"},
      {"one insertion too few",
       {Tipo::construir},
       [](const Pregunta& p, const Modelo&) {
         return Modelo(std::vector<int>(p.valores.begin(), p.valores.end() - 1))
             .listado(Tipo::preorden);
       },
       " sin incluir: falta una inclusion."},
      {"one insertion made twice",
       {Tipo::construir},
       [](const Pregunta& p, const Modelo&) {
         std::vector<int> dos = p.valores;
         dos.push_back(dos.back());
         return Modelo(dos).listado(Tipo::preorden);
       },
       " incluido dos veces."},
      {"a level read right to left",
       {Tipo::niveles},
       [](const Pregunta&, const Modelo& m) { return m.nivelesAlReves(); },
       "ha leido cada nivel de derecha a izquierda"},
      {"a listing reversed",
       {Tipo::enorden, Tipo::posorden},
       [](const Pregunta& p, const Modelo&) {
         return std::vector<int>(p.listado.rbegin(), p.listado.rend());
       },
       "es el recorrido pedido, pero al reves."},
      {"levels from 0",
       {Tipo::nivel},
       [](const Pregunta& p, const Modelo&) { return std::vector<int>{p.numero - 1}; },
       "ha contado los niveles desde 0"},
      {"height in edges",
       {Tipo::altura},
       [](const Pregunta& p, const Modelo&) { return std::vector<int>{p.numero - 1}; },
       "ha contado las aristas del camino mas largo"},
      {"the successor for the predecessor",
       {Tipo::eliminar},
       [](const Pregunta& p, const Modelo& m) {
         const int s = m.sucesorConDosHijos(p.valor);
         return s == 0 ? std::vector<int>{} : std::vector<int>{s};
       },
       "es el sucesor; ocupa su lugar el predecesor"},
      {"an equal value hung right",
       {Tipo::colgar},
       [](const Pregunta& p, const Modelo& m) {
         const auto [padre, izquierdo] = m.hueco(p.valor, true);
         if (std::count(p.valores.begin(), p.valores.end(), p.valor) == 0) {
           return std::vector<int>{};
         }
         return std::vector<int>{m.valor(padre), izquierdo ? 1 : 0};
       },
       "ha llevado un valor igual a la derecha"},
  };
  for (const Caso& caso : casos) {
    std::size_t vistos = 0;
    for (std::uint64_t semilla = 0; semilla < 300 && vistos < 5; ++semilla) {
      const std::vector<Pregunta> preguntas = ejercicio::preparar(semilla);
      std::string entrada;
      std::size_t errores = 0;
      for (const Pregunta& p : preguntas) {
        const Modelo modelo(p.valores);
        std::vector<int> mal;
        if (std::find(caso.tipos.begin(), caso.tipos.end(), p.tipo) != caso.tipos.end()) {
          mal = caso.error(p, modelo);
        }
        // Only where it is wrong, and not also another case's mistake.
        bool solo =
            !mal.empty() && mal != p.listado && (p.listado.empty() ? mal[0] != p.numero : true);
        for (const Caso& otro : casos) {
          if (!solo || &otro == &caso ||
              std::find(otro.tipos.begin(), otro.tipos.end(), p.tipo) == otro.tipos.end()) {
            continue;
          }
          solo = otro.error(p, modelo) != mal;
        }
        if (p.tipo == Tipo::colgar && solo) {
          solo = !(mal[0] == p.numero && (mal[1] == 1) == p.izquierdo);
        }
        if (!solo) {
          entrada += respuesta(p) + "\n";
          continue;
        }
        ++errores;
        entrada += p.tipo == Tipo::colgar ? std::to_string(mal[0]) + (mal[1] ? " i" : " d")
                                          : comoTexto(mal);
        entrada += "\n";
      }
      if (errores == 0) continue;
      ++vistos;
      const Hecho hecho = correr(semilla, Modo::preguntar, entrada);
      const std::string donde = std::string(caso.nombre) + ", seed " + std::to_string(semilla);
      EXPECT_NE(hecho.salida.find("\nError frecuente: "), std::string::npos) << donde;
      EXPECT_NE(hecho.salida.find(caso.linea), std::string::npos) << donde << "\n" << hecho.salida;
      EXPECT_EQ(contar(hecho.salida, "\nError frecuente: "), errores) << donde;
      EXPECT_EQ(ultimaLinea(hecho.salida), "Aciertos: " + std::to_string(10 - errores) + " de 10")
          << donde;
    }
    EXPECT_EQ(vistos, 5u) << caso.nombre;
  }
}

// Standard output is the same whatever the input held, but for the answers and their verdicts:
// the sheet is the exercise without them, the key with them.
TEST(Ejercicio, LaHojaYLaClaveSonElEjercicioSinLeerNada) {
  const Hecho hoja = correr(7, Modo::hoja, "1\n2\n");
  const Hecho clave = correr(7, Modo::soluciones, "1\n2\n");
  EXPECT_EQ(hoja.estado, 0);
  EXPECT_EQ(clave.estado, 0);
  EXPECT_EQ(contar(hoja.salida, "\nRespuesta: ____"), 10u);
  EXPECT_EQ(contar(clave.salida, "\nRespuesta: "), 10u);
  EXPECT_EQ(hoja.salida.find("Aciertos"), std::string::npos);
  // Both start as the exercise does, with its number; the sheet has a line for the name.
  EXPECT_EQ(hoja.salida.rfind("EJERCICIO 7 (--ejercicio=7 lo repite)\nNombre: ___", 0), 0u);
  const std::size_t nombre = hoja.salida.find("\nDiez");
  EXPECT_EQ(hoja.salida.substr(nombre, hoja.salida.find("Respuesta") - nombre),
            clave.salida.substr(clave.salida.find("\nDiez"),
                                clave.salida.find("Respuesta") - clave.salida.find("\nDiez")));
}

// On paper: pages of at most 64 lines of 80 columns, each after a form feed, no question split
// between two, a box for the tree to be drawn, and each seed's sheet on pages of its own.
TEST(Ejercicio, LasHojasSeImprimenSinPartirPreguntas) {
  std::vector<std::uint64_t> semillas;
  for (std::uint64_t s = 0; s < 40; ++s) semillas.push_back(s * 7919);
  for (const Modo modo : {Modo::hoja, Modo::soluciones}) {
    ConsolaDePrueba prueba("");
    ASSERT_EQ(ejercicio::escribirHojas(prueba.consola, semillas, modo), 0);
    const std::string texto = prueba.salida();
    std::vector<std::string> paginas;
    for (std::size_t inicio = 0;;) {
      const std::size_t fin = texto.find('\f', inicio);
      paginas.push_back(texto.substr(inicio, fin - inicio));
      if (fin == std::string::npos) break;
      inicio = fin + 1;
    }
    std::size_t preguntas = 0, cabeceras = 0, recuadros = 0;
    for (const std::string& pagina : paginas) {
      EXPECT_LE(contar(pagina, "\n"), ejercicio::kLineasDePagina) << pagina;
      std::istringstream lineas(pagina);
      for (std::string linea; std::getline(lineas, linea);) {
        EXPECT_LE(linea.size(), ejercicio::kColumnas) << linea;
      }
      // Every question that starts on a page ends on it, with its answer.
      EXPECT_EQ(contar(pagina, "PREGUNTA "), contar(pagina, "Respuesta: ")) << pagina;
      preguntas += contar(pagina, "PREGUNTA ");
      if (pagina.rfind("EJERCICIO ", 0) == 0) ++cabeceras;
      recuadros += contar(pagina, "Dibuje aqui el arbol:\n+---");
    }
    EXPECT_EQ(preguntas, 10 * semillas.size());
    EXPECT_EQ(cabeceras, semillas.size());
    EXPECT_EQ(recuadros, modo == Modo::hoja ? semillas.size() : 0u);
    EXPECT_EQ(contar(texto, "\n\f"), paginas.size() - 1) << "a page starts where a line does";
    EXPECT_EQ(texto.find("\f\n"), std::string::npos) << "a page starts with what it shows";
  }
}

// An exam takes each answer once and corrects them all at the end; its code gives back the seed
// and the answers, so that the same marks come from it.
TEST(Ejercicio, LaPruebaCorrigeAlFinalYSuCodigoDaLasMismasNotas) {
  for (const std::uint64_t semilla : {0u, 42u, 2026u, 999999u}) {
    const std::vector<Pregunta> preguntas = ejercicio::preparar(semilla);
    // Right, wrong, not valid and empty answers, in turn.
    std::string entrada;
    std::size_t bien = 0;
    for (std::size_t i = 0; i < preguntas.size(); ++i) {
      const Pregunta& p = preguntas[i];
      switch (i % 4) {
        case 0:
          entrada += respuesta(p);
          ++bien;
          break;
        case 1:
          entrada += esListado(p.tipo)
                         ? comoTexto(std::vector<int>(p.listado.rbegin(), p.listado.rend()))
                         : std::to_string(p.numero - 7) + (p.tipo == Tipo::colgar ? " d" : "");
          // A listing that reads the same backwards is still right.
          bien += ejercicio::acierta(
              p, ejercicio::leerRespuesta(p, entrada.substr(entrada.rfind('\n') + 1)));
          break;
        case 2:
          entrada += "x";
          break;
        default:
          break;
      }
      entrada += "\n";
    }
    const Hecho hecho = correr(semilla, Modo::prueba, entrada);
    EXPECT_EQ(hecho.estado, 0);
    const std::size_t resultado = hecho.salida.find("\nRESULTADO\n");
    ASSERT_NE(resultado, std::string::npos);
    EXPECT_EQ(contar(hecho.salida.substr(0, resultado), "\nRespuesta anotada"), 8u);
    EXPECT_EQ(hecho.salida.substr(0, resultado).find("Correct"), std::string::npos);
    EXPECT_EQ(contar(hecho.salida, ": correcta\n"), bien) << semilla;
    const std::string codigo = ultimaLinea(hecho.salida);
    ASSERT_EQ(codigo.rfind("Codigo de entrega: ", 0), 0u) << codigo;
    EXPECT_NE(
        hecho.salida.find("\nAciertos: " + std::to_string(bien) + " de 10; sin responder: 2\n"),
        std::string::npos);
    entrega::Lector lector(codigo.substr(19));
    ASSERT_TRUE(lector.valido()) << codigo;
    EXPECT_EQ(lector.semilla(), semilla);
    std::vector<entrega::Respuesta> dadas;
    ASSERT_TRUE(lector.respuestas(ejercicio::referencias(preguntas), dadas));
    std::size_t deNuevo = 0;
    for (std::size_t i = 0; i < preguntas.size(); ++i) {
      deNuevo += ejercicio::acierta(preguntas[i], dadas[i]);
      EXPECT_EQ(static_cast<int>(dadas[i].estado), i % 4 == 2 ? 1 : i % 4 == 3 ? 0 : 2) << i;
    }
    EXPECT_EQ(deNuevo, bien);
  }
}

}  // namespace
