/*
 * Turns exercise seeds into one question bank, written to the console as GIFT or Moodle XML. Every
 * exercise is prepared first; then the output goes kind by kind, a category heading followed by
 * that kind's questions from each seed. Both formats share the same HTML statement, feedback and
 * accepted answers, and differ only in the markup around them. Text is therefore escaped in two
 * layers: html() on the exercise's own words as the HTML is built, then gift() or xml() on the
 * whole piece.
 */
#include "exportar.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "consola.h"
#include "ejercicio.h"

namespace exportar {

namespace {

// The text with & < > as entities, and with the quotes too if comillas.
std::string conEntidades(std::string_view texto, bool comillas) {
  std::string hecho;
  for (const char c : texto) {
    switch (c) {
      case '&':
        hecho += "&amp;";
        break;
      case '<':
        hecho += "&lt;";
        break;
      case '>':
        hecho += "&gt;";
        break;
      case '"':
        hecho += comillas ? "&quot;" : "\"";
        break;
      case '\'':
        hecho += comillas ? "&apos;" : "'";
        break;
      default:
        hecho += c;
    }
  }
  return hecho;
}

}  // namespace

// Quotes stay as they are because the HTML built here puts text only between tags, not inside
// attributes.
std::string html(std::string_view texto) { return conEntidades(texto, false); }

// A question stays on one line: a blank line would end it.
std::string gift(std::string_view texto) {
  std::string hecho;
  for (const char c : texto) {
    // The break becomes two characters, a backslash and an n. This backslash is the format's own,
    // so it skips the escaping below; a backslash already in the text is doubled.
    if (c == '\n') {
      hecho += "\\n";
      continue;
    }
    if (std::string_view("~=#{}:\\").find(c) != std::string_view::npos) hecho += '\\';
    hecho += c;
  }
  return hecho;
}

std::string xml(std::string_view texto) { return conEntidades(texto, true); }

namespace {

using ejercicio::Pregunta;
using ejercicio::Tipo;

// Each line of texto as a paragraph.
std::string parrafos(std::string_view texto) {
  std::string hecho;
  while (!texto.empty()) {
    // Without a further break find() gives npos; clamping it to the size takes the rest as the
    // last line and keeps fin + 1 from overflowing. "a\nb" gives fin 1 twice: two characters are
    // removed, then the one left. A blank line inside gives an empty paragraph, a final break adds
    // none.
    const std::size_t fin = std::min(texto.find('\n'), texto.size());
    hecho += "<p>" + html(texto.substr(0, fin)) + "</p>";
    texto.remove_prefix(std::min(fin + 1, texto.size()));
  }
  return hecho;
}

// The question's text in HTML: where it comes from, its values, its tree, what it asks.
std::string enunciado(const ejercicio::Textos& t, std::uint64_t semilla, std::size_t numero) {
  const std::string s = std::to_string(semilla);
  std::string hecho = "<p>Ejercicio " + s + ", pregunta " + std::to_string(numero) +
                      " de 10 (arboles --ejercicio=" + s + " la repite).</p>";
  hecho += "<p>Valores incluidos, en este orden: " + html(t.valores) + "</p>";
  if (!t.dibujo.empty()) hecho += "<pre>" + html(t.dibujo) + "</pre>";
  hecho += parrafos(t.enunciado);
  return hecho;
}

// The kinds whose whole answer is p.numero. Tipo::colgar uses that number too, but only as the
// parent beside a side, so it is answered in words.
bool esNumero(Tipo tipo) {
  return tipo == Tipo::altura || tipo == Tipo::nivel || tipo == Tipo::comparaciones ||
         tipo == Tipo::eliminar;
}

// The forms of the right answer that a platform's literal comparison should take.
std::vector<std::string> formas(const Pregunta& p, const std::string& solucion) {
  if (p.tipo == Tipo::colgar) {
    const std::string padre = std::to_string(p.numero);
    std::vector<std::string> hecho;
    const char* const lados[2][4] = {{"derecho", "derecha", "der", "d"},
                                     {"izquierdo", "izquierda", "izq", "i"}};
    // Three separators for each of four spellings make 12 forms: with numero 7 and izquierdo
    // false, "7 derecho", "7, derecho", "7,derecho", "7 derecha" and so on.
    for (const char* lado : lados[p.izquierdo ? 1 : 0]) {
      for (const char* entre : {" ", ", ", ","}) hecho.push_back(padre + entre + lado);
    }
    return hecho;
  }
  // A listado of 3, 1, 2 gives "3, 1, 2" and "3,1,2", besides solucion as it came.
  std::string comas, juntas;
  for (std::size_t i = 0; i < p.listado.size(); ++i) {
    comas += (i > 0 ? ", " : "") + std::to_string(p.listado[i]);
    juntas += (i > 0 ? "," : "") + std::to_string(p.listado[i]);
  }
  return {solucion, comas, juntas};
}

std::string categoria(std::uint64_t primera, Tipo tipo) {
  return "arboles/ejercicio " + std::to_string(primera) + "/" + ejercicio::nombre(tipo);
}

// The seed tells apart the questions of one kind, which share a category.
std::string nombreDe(Tipo tipo, std::uint64_t semilla) {
  return std::string(ejercicio::nombre(tipo)) + ", semilla " + std::to_string(semilla);
}

// The general feedback: the right answer and why.
std::string razon(const ejercicio::Textos& t) {
  return "<p>La respuesta es: " + html(t.solucion) + "</p>" + parrafos(t.razon);
}

void escribirGift(Consola& consola, const Pregunta& p, std::uint64_t semilla, std::size_t numero) {
  const ejercicio::Textos t = ejercicio::textos(p);
  // The delimiters stay outside gift(), since escaping them would turn them into plain text.
  std::string linea = "::" + gift(nombreDe(p.tipo, semilla)) + "::[html]" +
                      gift(enunciado(t, semilla, numero)) + "{";
  if (esNumero(p.tipo)) {
    // The 0 after the colon is the tolerance: only the exact number is right.
    linea += "#=" + std::to_string(p.numero) + ":0";
  } else {
    for (const std::string& forma : formas(p, t.solucion)) linea += "=" + gift(forma) + " ";
  }
  // The general feedback has to follow the last answer, inside the braces; the blank line then
  // ends the question.
  linea += "####" + gift(razon(t)) + "}\n\n";
  consola.escribir(linea);
}

void escribirMoodle(Consola& consola, const Pregunta& p, std::uint64_t semilla,
                    std::size_t numero) {
  const ejercicio::Textos t = ejercicio::textos(p);
  const bool numerica = esNumero(p.tipo);
  // The HTML travels as XML text, so its own marks are escaped again: a < in the statement is &lt;
  // in the HTML and &amp;lt; here.
  std::string q = std::string("  <question type=\"") + (numerica ? "numerical" : "shortanswer") +
                  "\">\n    <name><text>" + xml(nombreDe(p.tipo, semilla)) +
                  "</text></name>\n    <questiontext format=\"html\"><text>" +
                  xml(enunciado(t, semilla, numero)) +
                  "</text></questiontext>\n    <generalfeedback format=\"html\"><text>" +
                  xml(razon(t)) +
                  "</text></generalfeedback>\n    <defaultgrade>1</defaultgrade>\n"
                  "    <penalty>0</penalty>\n    <hidden>0</hidden>\n";
  if (numerica) {
    q += "    <answer fraction=\"100\" format=\"moodle_auto_format\"><text>" +
         std::to_string(p.numero) +
         "</text><feedback format=\"html\"><text></text></feedback>"
         "<tolerance>0</tolerance></answer>\n";
  } else {
    // Zero makes the comparison ignore case, so "7 Derecho" matches too.
    q += "    <usecase>0</usecase>\n";
    for (const std::string& forma : formas(p, t.solucion)) {
      q += "    <answer fraction=\"100\" format=\"moodle_auto_format\"><text>" + xml(forma) +
           "</text><feedback format=\"html\"><text></text></feedback></answer>\n";
    }
  }
  q += "  </question>\n";
  consola.escribir(q);
}

}  // namespace

int escribir(Consola& consola, const std::vector<std::uint64_t>& semillas, Formato formato) {
  std::vector<std::vector<Pregunta>> ejercicios;
  // ejercicios[v] belongs to semillas[v]. All are kept because each one is gone through again for
  // every kind.
  for (const std::uint64_t semilla : semillas) ejercicios.push_back(ejercicio::preparar(semilla));
  // semillas must hold at least one seed. The first names the categories for all the variants.
  const std::uint64_t primera = semillas.front();
  const std::string cuantas = std::to_string(semillas.size());
  if (formato == Formato::gift) {
    consola.escribir("// arboles: ejercicio " + std::to_string(primera) + ", " + cuantas +
                     (semillas.size() == 1 ? " variante" : " variantes") +
                     "; cada tipo de pregunta en su categoria.\n\n");
  } else {
    consola.escribir("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<quiz>\n");
  }
  // The cast needs Tipo's values to run from 0 to kTipos - 1. terminada() is looked at only
  // between kinds, so a category begun is gone through to its end.
  for (std::size_t k = 0; k < ejercicio::kTipos && !consola.terminada(); ++k) {
    const Tipo tipo = static_cast<Tipo>(k);
    if (formato == Formato::gift) {
      consola.escribir("$CATEGORY: $course$/top/" + gift(categoria(primera, tipo)) + "\n\n");
    } else {
      // In Moodle XML a category is an entry of its own that applies to the questions after it, so
      // it must come before them.
      consola.escribir("  <question type=\"category\">\n    <category><text>$course$/top/" +
                       xml(categoria(primera, tipo)) + "</text></category>\n  </question>\n");
    }
    for (std::size_t v = 0; v < semillas.size(); ++v) {
      for (std::size_t i = 0; i < ejercicios[v].size(); ++i) {
        // i + 1 is the question's place in its own exercise, not in the category, so it matches
        // the exercise when replayed from its seed.
        if (ejercicios[v][i].tipo != tipo) continue;
        if (formato == Formato::gift) {
          escribirGift(consola, ejercicios[v][i], semillas[v], i + 1);
        } else {
          escribirMoodle(consola, ejercicios[v][i], semillas[v], i + 1);
        }
      }
    }
  }
  if (formato == Formato::moodle) consola.escribir("</quiz>\n");
  return consola.terminar();
}

}  // namespace exportar
