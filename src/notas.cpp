#include "notas.h"

#include <cerrno>
#include <cstdint>
#include <string_view>
#include <vector>

#include "codificacion.h"
#include "consola.h"
#include "ejercicio.h"
#include "entrega.h"
#include "opciones.h"
#include "plataforma.h"

namespace notas {

namespace {

// A class of a few hundred students takes a few tens of kilobytes; this is far beyond any.
constexpr std::size_t kMaxFichero = 64u << 20;
// The whole file, from its descriptor; false with errno's value in error if a read failed or it
// is past kMaxFichero.
bool leerTodo(int fd, std::string& texto, int& error) {
  char trozo[1 << 16];
  for (;;) {
    const long leidos = plataforma::leer(fd, trozo, sizeof trozo);
    if (leidos < 0) {
      error = errno;
      return false;
    }
    if (leidos == 0) return true;
    if (texto.size() + static_cast<std::size_t>(leidos) > kMaxFichero) {
      error = EFBIG;
      return false;
    }
    texto.append(trozo, static_cast<std::size_t>(leidos));
  }
}

bool esBlanco(char c) { return c == ' ' || c == '\t' || c == '\r'; }

std::string_view recortar(std::string_view texto, char separador) {
  auto blanco = [&](char c) { return esBlanco(c) && c != separador; };
  while (!texto.empty() && blanco(texto.front())) texto.remove_prefix(1);
  while (!texto.empty() && blanco(texto.back())) texto.remove_suffix(1);
  return texto;
}

// The first of ',', ';' and tab outside quotes in a line; ',' if none.
char separadorDe(std::string_view linea) {
  bool entreComillas = false;
  for (const char c : linea) {
    if (c == '"') entreComillas = !entreComillas;
    if (!entreComillas && (c == ',' || c == ';' || c == '\t')) return c;
  }
  return ',';
}

// The fields of a line, unquoted ("a ""b""" is a "b") and without the blanks around them.
std::vector<std::string> campos(std::string_view linea, char separador) {
  std::vector<std::string> hecho(1);
  bool entreComillas = false, citado = false;
  std::string suelto;  // what came unquoted, trimmed at the field's end
  for (std::size_t i = 0; i < linea.size(); ++i) {
    const char c = linea[i];
    if (entreComillas) {
      if (c == '"' && i + 1 < linea.size() && linea[i + 1] == '"') {
        hecho.back() += '"';
        ++i;
      } else if (c == '"') {
        entreComillas = false;
      } else {
        hecho.back() += c;
      }
    } else if (c == '"' && recortar(suelto, separador).empty() && !citado) {
      entreComillas = citado = true;
      suelto.clear();
    } else if (c == separador) {
      if (!citado) hecho.back() = std::string(recortar(suelto, separador));
      hecho.emplace_back();
      suelto.clear();
      citado = false;
    } else if (citado) {
      if (!esBlanco(c)) hecho.back() += c;  // after the closing quote, only blanks count
    } else {
      suelto += c;
    }
  }
  if (!citado) hecho.back() = std::string(recortar(suelto, separador));
  return hecho;
}

bool esCabecera(const std::vector<std::string>& f) {
  if (f.size() < 2) return false;
  std::string segundo;
  for (const char c : f[1]) segundo += static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
  return segundo == "semilla" || segundo == "codigo";
}

// A field as CSV writes it: quoted when it holds the separator, a quote or a line break.
std::string csv(std::string_view campo, char separador) {
  if (campo.find_first_of(std::string("\"\r\n") + separador) == std::string_view::npos) {
    return std::string(campo);
  }
  std::string hecho = "\"";
  for (const char c : campo) {
    if (c == '"') hecho += '"';
    hecho += c;
  }
  return hecho + "\"";
}

// A share with two decimals, the comma where ';' separates (as spreadsheets in Spanish read it).
std::string decimal(std::size_t parte, std::size_t todo, char separador) {
  const std::size_t centesimas = todo == 0 ? 0 : (parte * 100 + todo / 2) / todo;
  std::string hecho = std::to_string(centesimas / 100) + (separador == ';' ? ',' : '.');
  const std::size_t resto = centesimas % 100;
  return hecho + static_cast<char>('0' + resto / 10) + static_cast<char>('0' + resto % 10);
}

struct Fila {
  std::string nombre, semilla, observacion;
  bool calificada = false;
  bool marcas[ejercicio::kTipos] = {};
  std::size_t aciertos = 0;
};

// The seed and answers a code holds, with the questions they answer; why not, if it holds none.
const char* leerCodigo(const std::string& codigo, std::uint64_t& semilla,
                       std::vector<ejercicio::Pregunta>& preguntas,
                       std::vector<entrega::Respuesta>& respuestas) {
  entrega::Lector lector(codigo);
  if (!lector.valido()) return "codigo no valido: revise que este copiado entero y sin errores";
  semilla = lector.semilla();
  preguntas = ejercicio::preparar(semilla);
  if (!lector.respuestas(ejercicio::referencias(preguntas), respuestas)) {
    return "codigo no valido: no es de un ejercicio de esta version";
  }
  return nullptr;
}

// Grades one student: the answers given in fields, or those a code holds. A second field of
// digits alone is a seed, unless it is a whole code: one of digits only, copied without its
// dashes, would otherwise be taken for a seed with no answers.
Fila calificarFila(const std::vector<std::string>& f) {
  Fila fila;
  fila.nombre = f[0];
  std::uint64_t semilla = 0;
  std::vector<entrega::Respuesta> respuestas;
  std::vector<ejercicio::Pregunta> preguntas;
  const bool soloSemilla = f.size() == 2 && sonCifras(f[1]);
  bool conCodigo = f.size() == 2 && !soloSemilla;
  if (soloSemilla && leerCodigo(f[1], semilla, preguntas, respuestas) == nullptr) {
    conCodigo = true;
  } else if (conCodigo) {
    if (const char* porque = leerCodigo(f[1], semilla, preguntas, respuestas)) {
      fila.observacion = porque;
      return fila;
    }
  }
  if (!conCodigo) {
    respuestas.clear();
    if (f.size() < 2 || !leerSemilla(f[1], semilla)) {
      fila.semilla = f.size() < 2 ? "" : f[1];
      fila.observacion =
          "ni semilla ni codigo: la semilla es un numero de 0 a "
          "18446744073709551615, y el codigo el de una prueba";
      return fila;
    }
    if (f.size() > 2 + ejercicio::kTipos) {
      fila.semilla = f[1];
      fila.observacion = "mas de diez respuestas";
      return fila;
    }
    preguntas = ejercicio::preparar(semilla);
    for (std::size_t i = 0; i < preguntas.size(); ++i) {
      respuestas.push_back(i + 2 < f.size() ? ejercicio::leerRespuesta(preguntas[i], f[i + 2])
                                            : entrega::Respuesta{});
    }
  }
  fila.semilla = std::to_string(semilla);
  fila.calificada = true;
  std::string noValidas, sinResponder;
  for (std::size_t i = 0; i < preguntas.size(); ++i) {
    const bool bien = ejercicio::acierta(preguntas[i], respuestas[i]);
    fila.marcas[static_cast<std::size_t>(preguntas[i].tipo)] = bien;
    fila.aciertos += bien ? 1 : 0;
    std::string* lista = respuestas[i].estado == entrega::Respuesta::Estado::noValida ? &noValidas
                         : respuestas[i].estado == entrega::Respuesta::Estado::sinResponder
                             ? &sinResponder
                             : nullptr;
    if (lista != nullptr) *lista += (lista->empty() ? "" : " ") + std::to_string(i + 1);
  }
  if (!noValidas.empty()) fila.observacion = "respuestas no validas: " + noValidas;
  if (!sinResponder.empty()) {
    fila.observacion += (fila.observacion.empty() ? "" : "; ") + ("sin responder: " + sinResponder);
  }
  return fila;
}

// Where the record that starts at inicio ends: at the first line break (LF, CRLF or a lone CR)
// outside quotes, or at the end of the text; lineas counts the breaks it passes, and sinCerrar
// says whether a quote was still open there.
std::size_t finDeRegistro(std::string_view texto, std::size_t inicio, std::size_t& lineas,
                          bool& sinCerrar) {
  bool entreComillas = false;
  for (std::size_t i = inicio; i < texto.size(); ++i) {
    const char c = texto[i];
    if (c == '"') entreComillas = !entreComillas;
    if (c != '\n' && c != '\r') continue;
    if (c == '\r' && i + 1 < texto.size() && texto[i + 1] == '\n') ++i;
    ++lineas;
    if (!entreComillas) {
      sinCerrar = false;
      return i;
    }
  }
  sinCerrar = entreComillas;
  return texto.size();
}

}  // namespace

int calificar(Consola& consola, const std::string& fichero) {
  const bool estandar = fichero == "-";
  const int fd = estandar ? 0 : plataforma::abrirParaLeer(fichero);
  if (fd < 0) {
    consola.avisar("no se pudo abrir ", fichero, ": " + explicarError(errno));
    return 2;
  }
  std::string crudo;
  int error = 0;
  const bool entero = leerTodo(fd, crudo, error);
  if (!estandar) plataforma::cerrar(fd);
  if (!entero) {
    // A folder, or a file that fails half read: no table is better than one that lacks rows.
    consola.avisar("no se pudo leer ", fichero, ": " + explicarError(error));
    return 2;
  }
  std::string texto = enUtf8(crudo);
  // The end-of-file mark of old DOS files is no student.
  if (!texto.empty() && texto.back() == '\x1A') texto.pop_back();

  char separador = 0;
  std::vector<Fila> filas;
  bool primera = true, fallida = false;
  std::size_t numero = 1;
  for (std::size_t inicio = 0; inicio < texto.size();) {
    std::size_t lineas = 0;
    bool sinCerrar = false;
    const std::size_t fin = finDeRegistro(texto, inicio, lineas, sinCerrar);
    const std::string_view registro(texto.data() + inicio, fin - inicio);
    const std::size_t suLinea = numero;
    inicio = fin + 1;
    numero += lineas;
    const std::string_view util = recortar(registro, 0);
    if (util.empty() || util.front() == '#') continue;
    if (separador == 0) separador = separadorDe(util);
    std::vector<std::string> f = campos(util, separador);
    // Spreadsheets end rows with empty cells up to their widest one.
    while (f.size() > 2 && f.back().empty()) f.pop_back();
    const bool cabecera = primera && esCabecera(f);
    primera = false;
    if (cabecera) continue;
    if (sinCerrar) {
      filas.emplace_back();
      filas.back().nombre = f[0];
      filas.back().observacion = "unas comillas no se cierran";
    } else {
      filas.push_back(calificarFila(f));
    }
    if (!filas.back().calificada) {
      fallida = true;
      consola.avisar("linea " + std::to_string(suLinea) + " de ", fichero,
                     ": " + filas.back().observacion);
    }
  }
  if (separador == 0) separador = ',';

  const std::string sep(1, separador);
  consola.escribir("nombre" + sep + "semilla");
  // A column for each kind of question: each seed asks them in an order of its own.
  for (std::size_t k = 0; k < ejercicio::kTipos; ++k) {
    consola.escribir(sep + ejercicio::nombre(static_cast<ejercicio::Tipo>(k)));
  }
  consola.escribir(sep + "aciertos" + sep + "observacion");
  consola.finLinea();
  std::size_t porTipo[ejercicio::kTipos] = {}, total = 0, calificadas = 0;
  for (const Fila& fila : filas) {
    consola.escribir(csv(fila.nombre, separador) + sep + csv(fila.semilla, separador));
    for (std::size_t k = 0; k < ejercicio::kTipos; ++k) {
      consola.escribir(sep + (fila.calificada ? (fila.marcas[k] ? "1" : "0") : ""));
      porTipo[k] += fila.marcas[k] ? 1 : 0;
    }
    consola.escribir(sep + (fila.calificada ? std::to_string(fila.aciertos) : "") + sep +
                     csv(fila.observacion, separador));
    consola.finLinea();
    if (fila.calificada) {
      total += fila.aciertos;
      ++calificadas;
    }
  }
  consola.escribir("media" + sep);
  for (const std::size_t bien : porTipo)
    consola.escribir(sep + decimal(bien, calificadas, separador));
  consola.escribir(
      sep + decimal(total, calificadas, separador) + sep +
      csv(std::to_string(calificadas) + (calificadas == 1 ? " alumno" : " alumnos"), separador));
  consola.finLinea();
  const int estado = consola.terminar();
  return estado == 0 && fallida ? 1 : estado;
}

}  // namespace notas
