#include "consola.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "entero.h"
#include "plataforma.h"

namespace {

bool esBlanco(int c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool esDigito(int c) { return c >= '0' && c <= '9'; }

// The first bytes of a rejected token; a message names no more than this.
class Muestra {
 public:
  void anadir(int c) {
    if (usados_ < texto_.size()) {
      texto_[usados_++] = static_cast<char>(c);
    } else {
      cortada_ = true;
    }
  }
  std::string_view texto() const { return {texto_.data(), usados_}; }
  bool cortada() const { return cortada_; }

 private:
  std::array<char, 40> texto_;
  std::size_t usados_ = 0;
  bool cortada_ = false;
};

// One byte of a quoted text, as a message shows it; how many chars it took.
std::size_t ponerLegible(char c, char* destino) {
  static const char hex[] = "0123456789abcdef";
  const auto byte = static_cast<unsigned char>(c);
  if (byte >= 0x20 && byte < 0x7f) {
    destino[0] = c;
    return 1;
  }
  destino[0] = '\\';
  destino[1] = 'x';
  destino[2] = hex[byte >> 4];
  destino[3] = hex[byte & 0xf];
  return 4;
}

// A path can be long: its first bytes name it well enough.
constexpr std::size_t kMaxCitado = 300;

// A bounded line for standard error; what does not fit is dropped.
class Linea {
 public:
  void anadir(std::string_view texto) {
    for (const char c : texto) anadir(c);
  }
  void anadir(char c) {
    if (usados_ < texto_.size()) texto_[usados_++] = c;
  }
  // Keeps the message plain ASCII whatever bytes the rejected text holds.
  void anadirLegible(std::string_view texto) {
    for (const char c : texto) {
      char escrito[4];
      anadir(std::string_view(escrito, ponerLegible(c, escrito)));
    }
  }
  std::string_view texto() const { return {texto_.data(), usados_}; }

 private:
  std::array<char, 2048> texto_;
  std::size_t usados_ = 0;
};

}  // namespace

Consola::Consola(std::streambuf& entrada, std::streambuf& salida, std::streambuf& errores)
    : Consola(entrada, salida, errores, Terminal{}, nullptr) {}

Consola::Consola(std::streambuf& entrada, std::streambuf& salida, std::streambuf& errores,
                 const Terminal& terminal, const Descriptor* entradaEstandar)
    : entrada_(&entrada),
      salida_(salida),
      errores_(errores),
      terminal_(terminal),
      entradaEstandar_(entradaEstandar) {}

Consola::~Consola() { vaciar(); }

Consola& Consola::estandar() {
  static Descriptor entrada(0), salida(1), errores(2, Descriptor::Texto::mensajes);
  static Consola consola = [] {
    plataforma::prepararProceso();
    Terminal terminal;
    terminal.lineaALinea = plataforma::seVeAlEscribir(1);
    terminal.pausa = true;
    terminal.utf8 = plataforma::terminalEnUtf8(1);
    terminal.errorCompartido = plataforma::mismaTerminal(1, 2);
    terminal.eco = plataforma::esTerminal(0);
    terminal.nombresEnUtf8 = plataforma::nombresEnUtf8();
    return Consola(entrada, salida, errores, terminal, &entrada);
  }();
  return consola;
}

// The dialogue's texts are Latin-1; a byte from 0x80 becomes its two-byte UTF-8 form. Nearly
// all of them are ASCII, which goes as it is.
void Consola::escribirEnUtf8(std::string_view texto) {
  const auto ascii = static_cast<std::size_t>(
      std::find_if(texto.begin(), texto.end(),
                   [](char c) { return static_cast<unsigned char>(c) >= 0x80; }) -
      texto.begin());
  salida_.escribir(texto.substr(0, ascii));
  for (const char c : texto.substr(ascii)) {
    const auto byte = static_cast<unsigned char>(c);
    char* p = salida_.reservar(2);
    if (byte < 0x80) {
      *p++ = c;
    } else {
      *p++ = static_cast<char>(0xC0 | (byte >> 6));
      *p++ = static_cast<char>(0x80 | (byte & 0x3F));
    }
    salida_.avanzar(p);
  }
}

void Consola::escribir(int valor) { salida_.escribir(valor); }

void Consola::escribirLineaAparte(std::string_view texto, int valor) {
  escribir(texto);
  escribir(valor);
  finLinea();
}

void Consola::finLinea() {
  char* p = salida_.reservar(1);
  *p++ = '\n';
  salida_.avanzar(p);
  if (terminal_.lineaALinea) vaciar();
}

void Consola::empezarLinea() {
  const bool aMitad = salida_.pendientes() > 0 ? salida_.ultimo() != '\n' : aMitadDeLinea_;
  if (aMitad) finLinea();
}

void Consola::vaciar() {
  if (salida_.pendientes() != 0 && !salida_.perdida()) aMitadDeLinea_ = salida_.ultimo() != '\n';
  salida_.vaciar();
}

// The next input byte, left unread. Before a read that may wait, the work held back for more
// input is done and the output flushed: the tie of input to output. Input that is already there
// (in_avail() positive: buffered, or the stream says so) is read without either.
int Consola::mirar() {
  if (finEntrada_) return EOF;
  const bool puedeEsperar = entrada_->in_avail() <= 0;
  if (puedeEsperar) {
    if (alEsperar_ != nullptr) alEsperar_->antesDeEsperar();
    vaciar();
  }
  const int c = entrada_->sgetc();
  if (c == EOF) {
    // End of input stays the end: a terminal is not asked again.
    finEntrada_ = true;
    // No standard input at all (a closed descriptor) is input that ends at once.
    if (entradaEstandar_ != nullptr && entradaEstandar_->error() != 0 &&
        entradaEstandar_->error() != EBADF && !errorDeLectura_) {
      errorDeLectura_ = true;
      avisar("no se pudo leer la entrada estandar: " + explicarError(entradaEstandar_->error()));
    }
  } else if (puedeEsperar && terminal_.eco && entradaEstandar_ != nullptr) {
    // The echo of what was just typed leaves the cursor at the start of a line only if it ended
    // with the line key (not with Ctrl-D).
    aMitadDeLinea_ = entradaEstandar_->ultimo() != '\n';
  }
  return c;
}

namespace {

// What a stream buffer has read in and not yet given out: its get area, reached the way any class
// derived from it may reach it.
class Asomada : public std::streambuf {
 public:
  // What the stream has ready beyond its buffer (showmanyc): more than 0 if a read takes it
  // without waiting.
  static std::streamsize listos(std::streambuf& entrada) {
    constexpr auto cuantos = &Asomada::showmanyc;
    return (entrada.*cuantos)();
  }
  static std::string_view de(const std::streambuf& entrada) {
    constexpr auto inicio = &Asomada::gptr;
    constexpr auto fin = &Asomada::egptr;
    const char* const desde = (entrada.*inicio)();
    return {desde, static_cast<std::size_t>((entrada.*fin)() - desde)};
  }
  // Takes the first cuantos bytes of what de gives.
  static void tomar(std::streambuf& entrada, std::size_t cuantos) {
    constexpr auto avanzar = &Asomada::gbump;
    (entrada.*avanzar)(static_cast<int>(cuantos));
  }
};

// How many of the eight bytes of palabra, in memory order, are digits before the first that is
// not. A byte is a digit when it is 0x3N and N + 6 is still below 0x10; a carry out of a byte
// that is no digit changes only the bytes after it.
int cifrasDelanteras(std::uint64_t palabra) {
  const std::uint64_t noCifras =
      ((palabra & 0xF0F0F0F0F0F0F0F0u) ^ 0x3030303030303030u) |
      (((palabra + 0x0606060606060606u) & 0xF0F0F0F0F0F0F0F0u) ^ 0x3030303030303030u);
  return noCifras == 0 ? 8 : __builtin_ctzll(noCifras) / 8;
}

// The value of the cuantas (1 to 8) digits that palabra starts with: the digits moved to the
// end of the word, then paired, and the pairs paired, by multiplications.
std::uint32_t valorDeCifras(std::uint64_t palabra, int cuantas) {
  std::uint64_t v = (palabra - 0x3030303030303030u) << (8 * (8 - cuantas));
  v = v * 10 + (v >> 8);
  v = ((v & 0x000000FF000000FFu) * (100 + (std::uint64_t{1000000} << 32)) +
       ((v >> 16) & 0x000000FF000000FFu) * (1 + (std::uint64_t{10000} << 32))) >>
      32;
  return static_cast<std::uint32_t>(v);
}

// The integer that a read takes from the start of texto, when texto holds it whole: blanks, an
// optional sign, one to eleven digits and the byte after them, in range. How many bytes it takes
// (the one after the digits stays), or 0 where the byte-by-byte reading must decide: it would
// go past texto, or reject the text. Where texto holds 16 bytes more, the first eight digits are
// found and read at once.
std::size_t enteroEntero(std::string_view texto, int& destino) {
  const char* p = texto.data();
  const char* const fin = p + texto.size();
  while (p != fin && esBlanco(static_cast<unsigned char>(*p))) ++p;
  if (p == fin) return 0;
  const bool negativo = *p == '-';
  if (*p == '-' || *p == '+') ++p;
  const char* const cifras = p;
  std::uint64_t magnitud = 0;
  if (entero::kOchoALaVez && fin - p >= 16) {
    std::uint64_t palabra;
    std::memcpy(&palabra, p, 8);
    const int delante = cifrasDelanteras(palabra);
    if (delante == 0) return 0;
    magnitud = valorDeCifras(palabra, delante);
    p += delante;
  }
  while (p != fin && esDigito(*p) && p - cifras <= 11) {
    magnitud = magnitud * 10 + static_cast<std::uint64_t>(*p - '0');
    ++p;
  }
  const auto cuantas = p - cifras;
  if (p == fin || cuantas == 0 || cuantas > 11) return 0;
  if (magnitud > (negativo ? 2147483648u : 2147483647u)) return 0;
  const auto conSigno = static_cast<std::int64_t>(magnitud);
  destino = static_cast<int>(negativo ? -conSigno : conSigno);
  return static_cast<std::size_t>(p - texto.data());
}

}  // namespace

std::size_t Consola::asomar(int* destino, std::size_t cuantos) const {
  if (finEntrada_) return 0;
  const std::string_view texto = Asomada::de(*entrada_);
  std::size_t dados = 0, i = 0;
  while (dados < cuantos) {
    int valor = 0;
    const std::size_t tomados = enteroEntero(texto.substr(i), valor);
    // A number must end with a blank, not just with what is there (it may go on beyond), and
    // take no more than eleven bytes with its sign; 0 ends the values.
    if (tomados == 0 || !esBlanco(texto[i + tomados]) || valor == 0) break;
    const std::size_t inicio = texto.find_first_not_of(" \t\n\v\f\r", i);
    if (i + tomados - inicio > 11) break;
    destino[dados++] = valor;
    i += tomados;
  }
  return dados;
}

bool Consola::entradaEnCola() const {
  return entradaEstandar_ != nullptr && !finEntrada_ && plataforma::entradaEnCola(0);
}

bool Consola::quedanValores() {
  int valor = 0;
  if (asomar(&valor, 1) != 0) return true;
  if (finEntrada_) return false;
  const std::string_view texto = Asomada::de(*entrada_);
  std::size_t i = 0;
  while (i < texto.size() && esBlanco(texto[i])) ++i;
  std::size_t fin = i;
  while (fin < texto.size() && !esBlanco(texto[fin])) ++fin;
  // A whole word that asomar did not take ends the values.
  if (fin < texto.size()) return false;
  return Asomada::listos(*entrada_) > 0;
}

Consola::Lectura Consola::leerEntero(int& destino, std::string_view queSeRechaza) {
  // The end met while a number was being read is given at the next read, so that what follows
  // that number is written as if a line break had ended the input.
  if (finEntrada_ || salida_.perdida()) {
    finDado_ = true;
    return Lectura::fin;
  }
  // Most numbers are there whole in what was read in.
  if (const std::size_t tomados = enteroEntero(Asomada::de(*entrada_), destino)) {
    Asomada::tomar(*entrada_, tomados);
    return Lectura::entero;
  }
  int c = mirar();
  while (esBlanco(c)) {
    tomar();
    c = mirar();
  }
  if (c == EOF || salida_.perdida()) {
    finDado_ = true;
    return Lectura::fin;
  }

  Muestra muestra;
  const bool negativo = c == '-';
  if (c == '-' || c == '+') {
    muestra.anadir(c);
    tomar();
    c = mirar();
  }
  if (!esDigito(c)) {
    while (c != EOF && !esBlanco(c)) {
      muestra.anadir(c);
      tomar();
      c = mirar();
    }
    rechazar(queSeRechaza, "no es un numero entero", muestra.texto(), muestra.cortada());
    return Lectura::rechazada;
  }

  // The magnitude stops growing past the limit, so any number of digits is read in O(1) memory.
  const std::uint64_t limite = negativo ? 2147483648u : 2147483647u;
  std::uint64_t magnitud = 0;
  bool fueraDeRango = false;
  while (esDigito(c)) {
    muestra.anadir(c);
    if (!fueraDeRango) {
      magnitud = magnitud * 10 + static_cast<std::uint64_t>(c - '0');
      fueraDeRango = magnitud > limite;
    }
    tomar();
    c = mirar();
  }
  if (fueraDeRango) {
    rechazar(queSeRechaza, "fuera del rango de 32 bits", muestra.texto(), muestra.cortada());
    return Lectura::rechazada;
  }
  const auto conSigno = static_cast<std::int64_t>(magnitud);
  destino = static_cast<int>(negativo ? -conSigno : conSigno);
  return Lectura::entero;
}

bool Consola::leerLinea(std::string& linea, std::size_t maximo, bool& cortada) {
  linea.clear();
  cortada = false;
  if (finEntrada_ || salida_.perdida()) {
    finDado_ = true;
    return false;
  }
  int c = mirar();
  if (c == EOF || salida_.perdida()) {
    finDado_ = true;
    return false;
  }
  // One byte more than maximo is kept: the CR of a CRLF line does not count.
  while (c != EOF && c != '\n') {
    if (linea.size() <= maximo) {
      linea.push_back(static_cast<char>(c));
    } else {
      cortada = true;
    }
    tomar();
    c = mirar();
  }
  if (c == '\n') tomar();
  if (!cortada && !linea.empty() && linea.back() == '\r') linea.pop_back();
  if (linea.size() > maximo) {
    linea.resize(maximo);
    cortada = true;
  }
  return true;
}

void Consola::rechazar(std::string_view queSeRechaza, std::string_view motivo,
                       std::string_view texto, bool cortado) {
  Linea linea;
  linea.anadir(queSeRechaza);
  linea.anadir(", ");
  linea.anadir(motivo);
  linea.anadir(": '");
  linea.anadirLegible(texto);
  linea.anadir(cortado ? "...'" : "'");
  avisar(linea.texto());
}

std::string explicarError(int error) {
  switch (error) {
    case ENOENT:
      return "no existe el fichero o el directorio";
    case EACCES:
      return "permiso denegado";
    case EPERM:
      return "operacion no permitida";
    case ENOSPC:
      return "no queda espacio en el dispositivo";
#ifdef EDQUOT
    case EDQUOT:
      return "cuota de disco excedida";
#endif
    case EFBIG:
      return "fichero demasiado grande";
    case EROFS:
      return "sistema de ficheros de solo lectura";
    case EISDIR:
      return "es un directorio";
    case ENOTDIR:
      return "parte de la ruta no es un directorio";
    case ENAMETOOLONG:
      return "nombre de fichero demasiado largo";
#ifdef ELOOP
    case ELOOP:
      return "demasiados niveles de enlaces simbolicos";
#endif
    case EBUSY:
      return "dispositivo o recurso ocupado";
#ifdef ETXTBSY
    case ETXTBSY:
      return "fichero de programa en uso";
#endif
    case EXDEV:
      return "el enlace lleva a otro sistema de ficheros";
    case EMLINK:
      return "demasiados enlaces";
    case EMFILE:
    case ENFILE:
      return "demasiados ficheros abiertos";
    case ENOMEM:
      return "memoria agotada";
    case EEXIST:
      return "el fichero ya existe";
    case EINVAL:
      return "argumento no valido";
    case EBADF:
      return "descriptor de fichero no valido";
#ifdef EOVERFLOW
    case EOVERFLOW:
      return "fichero demasiado grande para este programa";
#endif
#ifdef ESTALE
    case ESTALE:
      return "el fichero remoto ya no esta disponible";
#endif
    case ENXIO:
      return "no existe el dispositivo o la direccion";
    case EIO:
      return "error de entrada/salida";
    default:
      return "error del sistema: " + std::string(std::strerror(error));
  }
}

namespace {

// The bytes of a printable UTF-8 character that starts texto: one of a code point from U+00A0
// on, but for those that change how text around them shows (line and paragraph separators, the
// marks and overrides of direction, the byte order mark); 0 if none.
std::size_t caracterImprimible(std::string_view texto) {
  char32_t punto = 0;
  const std::size_t largo = caracterUtf8(texto, punto);
  const bool invisible = (punto >= 0x200E && punto <= 0x200F) ||
                         (punto >= 0x2028 && punto <= 0x202E) ||
                         (punto >= 0x2066 && punto <= 0x2069) || punto == 0xFEFF;
  return largo != 0 && punto >= 0xA0 && !invisible ? largo : 0;
}

}  // namespace

std::size_t caracterUtf8(std::string_view texto, char32_t& punto) {
  if (texto.empty()) return 0;
  const auto primero = static_cast<unsigned char>(texto[0]);
  std::size_t largo = 0;
  if (primero < 0x80) {
    punto = primero;
    return 1;
  }
  if (primero >= 0xC2 && primero < 0xE0) {
    largo = 2;
    punto = primero & 0x1Fu;
  } else if (primero >= 0xE0 && primero < 0xF0) {
    largo = 3;
    punto = primero & 0x0Fu;
  } else if (primero >= 0xF0 && primero < 0xF5) {
    largo = 4;
    punto = primero & 0x07u;
  } else {
    return 0;
  }
  if (texto.size() < largo) return 0;
  for (std::size_t i = 1; i < largo; ++i) {
    const auto byte = static_cast<unsigned char>(texto[i]);
    if ((byte & 0xC0) != 0x80) return 0;
    punto = (punto << 6) | (byte & 0x3Fu);
  }
  const char32_t minimo[] = {0, 0, 0x80, 0x800, 0x10000};
  const bool valido =
      punto >= minimo[largo] && punto <= 0x10FFFF && (punto < 0xD800 || punto > 0xDFFF);
  return valido ? largo : 0;
}

std::string legible(std::string_view texto, bool utf8, bool entero) {
  std::string escrito;
  const std::string_view mostrado = entero ? texto : texto.substr(0, kMaxCitado);
  for (std::size_t i = 0; i < mostrado.size();) {
    if (const std::size_t largo = utf8 ? caracterImprimible(mostrado.substr(i)) : 0) {
      escrito.append(mostrado.substr(i, largo));
      i += largo;
      continue;
    }
    char byte[4];
    escrito.append(byte, ponerLegible(mostrado[i], byte));
    ++i;
  }
  if (mostrado.size() < texto.size()) escrito += "...";
  return escrito;
}

void Consola::avisar(std::string_view antes, std::string_view citado, std::string_view despues) {
  Linea linea;
  linea.anadir(antes);
  linea.anadir('\'');
  linea.anadir(citar(citado));
  linea.anadir('\'');
  linea.anadir(despues);
  avisar(linea.texto());
}

void Consola::avisar(std::string_view mensaje) {
  Linea linea;
  linea.anadir("arboles: ");
  linea.anadir(mensaje);
  avisarLinea(linea.texto());
}

void Consola::avisarLinea(std::string_view texto) {
  vaciar();
  Linea linea;
  if (terminal_.errorCompartido && aMitadDeLinea_) linea.anadir('\n');
  aMitadDeLinea_ = false;
  linea.anadir(texto);
  linea.anadir('\n');
  errores_.sputn(linea.texto().data(), static_cast<std::streamsize>(linea.texto().size()));
  errores_.pubsync();
}

void Consola::pausa() {
  vaciar();
  if (terminal_.pausa && !salida_.perdida()) plataforma::pausar();
}

int Consola::terminar() {
  vaciar();
  if (!salida_.perdida()) return errorDeLectura_ ? 1 : 0;
  avisar("no se pudo escribir en la salida estandar");
  return 1;
}
