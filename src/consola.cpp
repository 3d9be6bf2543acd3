#include "consola.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "plataforma.h"

namespace {

// A stream over a raw descriptor. Input takes what one read gives (a terminal gives a line),
// output goes straight through: the console keeps its own buffer.
class Descriptor : public std::streambuf {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}

 protected:
  int_type underflow() override {
    const long leidos = plataforma::leer(fd_, entrada_.data(), entrada_.size());
    if (leidos <= 0) return traits_type::eof();
    setg(entrada_.data(), entrada_.data(), entrada_.data() + leidos);
    return traits_type::to_int_type(entrada_[0]);
  }

  std::streamsize xsputn(const char* datos, std::streamsize cuantos) override {
    return plataforma::escribir(fd_, datos, static_cast<std::size_t>(cuantos)) ? cuantos : 0;
  }

  int_type overflow(int_type c) override {
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    const char byte = traits_type::to_char_type(c);
    return plataforma::escribir(fd_, &byte, 1) ? c : traits_type::eof();
  }

 private:
  const int fd_;
  std::array<char, 1 << 16> entrada_;
};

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
    static const char hex[] = "0123456789abcdef";
    for (const char c : texto) {
      const auto byte = static_cast<unsigned char>(c);
      if (byte >= 0x20 && byte < 0x7f) {
        anadir(c);
      } else {
        anadir("\\x");
        anadir(hex[byte >> 4]);
        anadir(hex[byte & 0xf]);
      }
    }
  }
  std::string_view texto() const { return {texto_.data(), usados_}; }

 private:
  std::array<char, 512> texto_;
  std::size_t usados_ = 0;
};

constexpr std::size_t kMaxCifras = 11;  // "-2147483648"

int contarCifras(std::uint32_t n) {
  for (int cifras = 1;; cifras += 4, n /= 10000) {
    if (n < 10) return cifras;
    if (n < 100) return cifras + 1;
    if (n < 1000) return cifras + 2;
    if (n < 10000) return cifras + 3;
  }
}

const char kPares[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// Writes n < 100 as exactly two digits.
char* ponerPar(char* p, std::uint32_t n) {
  std::memcpy(p, kPares + 2 * n, 2);
  return p + 2;
}

// Writes n < 10000 as exactly four digits.
char* ponerCuatro(char* p, std::uint32_t n) { return ponerPar(ponerPar(p, n / 100), n % 100); }

// Writes the decimal form of valor at destino and returns its end.
char* ponerEntero(char* destino, int valor) {
  // Unsigned negation keeps -2147483648 exact.
  std::uint32_t resto =
      valor < 0 ? 0u - static_cast<std::uint32_t>(valor) : static_cast<std::uint32_t>(valor);
  // The sign is always written and kept only for a negative value: random signs mispredict.
  *destino = '-';
  destino += valor < 0;
  if (resto >= 100000000) {
    // Most 32-bit values: one or two leading digits, then eight in fixed groups.
    const std::uint32_t alto = resto / 100000000, bajo = resto % 100000000;
    if (alto >= 10) {
      destino = ponerPar(destino, alto);
    } else {
      *destino++ = static_cast<char>('0' + alto);
    }
    return ponerCuatro(ponerCuatro(destino, bajo / 10000), bajo % 10000);
  }
  char* const fin = destino + contarCifras(resto);
  char* p = fin;
  while (resto >= 100) {
    p -= 2;
    ponerPar(p, resto % 100);
    resto /= 100;
  }
  if (resto >= 10) {
    ponerPar(p - 2, resto);
  } else {
    *--p = static_cast<char>('0' + resto);
  }
  return fin;
}

}  // namespace

Consola::Consola(std::streambuf& entrada, std::streambuf& salida, std::streambuf& errores)
    : Consola(entrada, salida, errores, false, false) {}

Consola::Consola(std::streambuf& entrada, std::streambuf& salida, std::streambuf& errores,
                 bool lineaALinea, bool pausaDeConsola)
    : entrada_(entrada),
      salida_(salida),
      errores_(errores),
      lineaALinea_(lineaALinea),
      pausaDeConsola_(pausaDeConsola) {}

Consola::~Consola() { vaciar(); }

Consola& Consola::estandar() {
  static Descriptor entrada(0), salida(1), errores(2);
  static Consola consola = [] {
    plataforma::prepararProceso();
    return Consola(entrada, salida, errores, plataforma::esTerminal(1), true);
  }();
  return consola;
}

void Consola::escribir(std::string_view texto) {
  hacerSitio(texto.size());
  if (texto.size() > buffer_.size()) {
    if (!salidaPerdida_ &&
        salida_.sputn(texto.data(), static_cast<std::streamsize>(texto.size())) !=
            static_cast<std::streamsize>(texto.size())) {
      salidaPerdida_ = true;
    }
    return;
  }
  std::memcpy(buffer_.data() + usados_, texto.data(), texto.size());
  usados_ += texto.size();
}

void Consola::escribir(int valor) {
  hacerSitio(kMaxCifras);
  usados_ = static_cast<std::size_t>(ponerEntero(buffer_.data() + usados_, valor) - buffer_.data());
}

void Consola::escribirLinea(std::string_view texto, int valor) {
  if (texto.size() + kMaxCifras + 1 > buffer_.size()) {
    escribir(texto);
    escribir(valor);
    finLinea();
    return;
  }
  hacerSitio(texto.size() + kMaxCifras + 1);
  char* p = buffer_.data() + usados_;
  std::memcpy(p, texto.data(), texto.size());
  p = ponerEntero(p + texto.size(), valor);
  *p++ = '\n';
  usados_ = static_cast<std::size_t>(p - buffer_.data());
  if (lineaALinea_) vaciar();
}

void Consola::finLinea() {
  hacerSitio(1);
  buffer_[usados_++] = '\n';
  if (lineaALinea_) vaciar();
}

void Consola::vaciar() {
  if (usados_ == 0) return;
  const auto cuantos = static_cast<std::streamsize>(usados_);
  usados_ = 0;
  if (salidaPerdida_) return;
  if (salida_.sputn(buffer_.data(), cuantos) != cuantos || salida_.pubsync() == -1) {
    salidaPerdida_ = true;
  }
}

// The next input byte, left unread. Flushing first is the tie of input to output.
int Consola::mirar() {
  if (finEntrada_) return EOF;
  if (entrada_.in_avail() <= 0) vaciar();
  const int c = entrada_.sgetc();
  // End of input stays the end: a terminal is not asked again.
  if (c == EOF) finEntrada_ = true;
  return c;
}

Consola::Lectura Consola::leerEntero(int& destino, std::string_view queSeRechaza) {
  if (terminada()) return Lectura::fin;
  int c = mirar();
  while (esBlanco(c)) {
    tomar();
    c = mirar();
  }
  if (c == EOF || salidaPerdida_) return Lectura::fin;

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

void Consola::avisar(std::string_view mensaje) {
  vaciar();
  Linea linea;
  linea.anadir("arboles: ");
  linea.anadir(mensaje);
  linea.anadir('\n');
  const std::string_view texto = linea.texto();
  errores_.sputn(texto.data(), static_cast<std::streamsize>(texto.size()));
  errores_.pubsync();
}

void Consola::pausa() {
  vaciar();
  if (pausaDeConsola_ && !salidaPerdida_) plataforma::pausar();
}

int Consola::terminar() {
  vaciar();
  if (!salidaPerdida_) return 0;
  avisar("no se pudo escribir en la salida estandar");
  return 1;
}
