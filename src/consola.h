// The dialogue's two streams: integers read by the rules of a formatted extraction, texts and
// integers written through one buffer. The process's console is one instance; tests and the
// fuzzer hand in streams of their own.
#ifndef ARBOLES_CONSOLA_H
#define ARBOLES_CONSOLA_H

#include <cstddef>
#include <cstring>
#include <streambuf>
#include <string>
#include <string_view>

#include "salida.h"

// A text quoted in a message: printable ASCII as it is (and, if utf8, printable UTF-8
// characters), any other byte as \xNN; the first 300 bytes only ("..." after them), unless
// entero.
std::string legible(std::string_view texto, bool utf8 = false, bool entero = false);

// The bytes of the well-formed UTF-8 character that starts texto (no overlong form, no
// surrogate), with its code point in punto; 0 if none does.
std::size_t caracterUtf8(std::string_view texto, char32_t& punto);

// Why a system call failed, in Spanish, for an errno value.
std::string explicarError(int error);

class Consola {
 public:
  enum class Lectura { entero, rechazada, fin };

  // A console over the given streams, with buffered output and no pause: what tests drive.
  Consola(std::streambuf& entrada, std::streambuf& salida, std::streambuf& errores);
  Consola(const Consola&) = delete;
  Consola& operator=(const Consola&) = delete;
  ~Consola();

  // The process's standard input, output and error. Lines reach a terminal as they are written.
  static Consola& estandar();

  // Appends to the output buffer. O(length), no allocation.
  void escribir(std::string_view texto) {
    if (terminal_.utf8) {
      escribirEnUtf8(texto);
      return;
    }
    salida_.escribir(texto);
  }
  // Plain decimal, "-" for negatives, the whole 32-bit range. O(1).
  void escribir(int valor);
  // The text, the integer and a line break, as the three calls would write them, in one step:
  // a listing's line, inline where it is written.
  void escribirLinea(std::string_view texto, int valor) {
    if (terminal_.lineaALinea || terminal_.utf8 || texto.size() > kTextoDeLinea) {
      escribirLineaAparte(texto, valor);
      return;
    }
    char* p = salida_.reservar(kTextoDeLinea + entero::kMaxCifras + 1);
    if (!texto.empty()) std::memcpy(p, texto.data(), texto.size());
    p = entero::ponerEntero(p + texto.size(), valor);
    *p++ = '\n';
    salida_.avanzar(p);
  }
  // A line break; on a terminal, also the flush of everything written so far.
  void finLinea();
  // A line break if what comes next would not start a line: after a prompt that no echoed line
  // break has ended (input from a pipe, or several values on one typed line).
  void empezarLinea();
  // Hands the buffer to standard output; a refused write marks the output as lost.
  void vaciar();

  // Reads one integer as a formatted extraction does: white space skipped, optional sign, digits
  // up to the first non-digit, which stays unread. Output is flushed before input is waited for.
  // A token that is not a number (up to the next white space) or a number outside the 32-bit range
  // is consumed and reported on standard error as "arboles: <queSeRechaza>, <why>: '<text>'".
  // Returns fin at end of input and once the output is lost, and from then on.
  Lectura leerEntero(int& destino, std::string_view queSeRechaza);

  // Reads one line up to its line break, which is taken and not kept (nor a CR before it), or to
  // the end of input. Keeps its first maximo bytes in linea (a CR before the line break not
  // counted); cortada says whether it had more.
  // Output is flushed before input is waited for. False, with linea empty, at the end of input
  // (or once the output is lost) with nothing read. O(length of the line), O(maximo) memory.
  bool leerLinea(std::string& linea, std::size_t maximo, bool& cortada);

  // The integers that the input already holds right after what has been read, up to cuantos of
  // them, into destino: what the next reads would give, stopping at the first token that is no
  // plain 32-bit integer and at 0, and at the end of what is there. Nothing is read and nothing
  // waits; for work that may start early, never for what the dialogue does. O(the bytes looked
  // at), no allocation.
  std::size_t asomar(int* destino, std::size_t cuantos) const;
  // Whether the input holds another value after what has been read that a read would take
  // without waiting: asomar's, or, where what is buffered ends before a word does, input the
  // stream has ready beyond it. False before a word that ends the values (0, or no number), at
  // the end of input, and where a read would wait. O(the bytes looked at), a few system calls.
  bool quedanValores();

  // Work held back for more input, to be done before the console waits for it.
  class AlEsperar {
   public:
    virtual void antesDeEsperar() = 0;

   protected:
    ~AlEsperar() = default;
  };
  // From now until it is called with null, espera->antesDeEsperar() runs before every read of the
  // input that may wait.
  void alEsperar(AlEsperar* espera) { alEsperar_ = espera; }
  // The one set now, null if none: whoever sets another for a while and hands it on.
  AlEsperar* alEsperar() const { return alEsperar_; }
  // Whether the process's standard input holds pieces handed over that its next reads take as
  // typed, each after its prompt (a page's replayed session, lines pasted into a terminal): the
  // wait before them is no wait for the user. False for other streams.
  bool entradaEnCola() const;

  // The stream input is read from; and from now on, filtro instead, made over that stream to
  // read what it has not given yet.
  std::streambuf& entrada() { return *entrada_; }
  void leerMediante(std::streambuf& filtro) { entrada_ = &filtro; }

  // Whether what is read was echoed as it was typed: standard input is a terminal.
  bool conEco() const { return terminal_.eco; }

  // True once a read has given the end of input, or the output is lost: the run has nothing
  // left but to end.
  bool terminada() const { return finDado_ || salida_.perdida(); }

  // The end-of-run pause of the process's console; nothing for other streams or a lost output.
  void pausa();

  // Writes "arboles: <mensaje>" as one line on standard error, after flushing standard output.
  // Where both are the same terminal and a prompt is showing, the message starts a line of its
  // own.
  void avisar(std::string_view mensaje);
  // The same, with a text the user gave quoted: "arboles: <antes>'<citado>'<despues>", in plain
  // ASCII unless the locale writes UTF-8.
  void avisar(std::string_view antes, std::string_view citado, std::string_view despues);
  // A text the user gave as avisar quotes it: printable, and what a terminal shows; whole, or
  // its first 300 bytes.
  std::string citar(std::string_view texto, bool entero = false) const {
    return legible(texto, terminal_.nombresEnUtf8, entero);
  }
  // The same for a line that does not name the program.
  void avisarLinea(std::string_view linea);

  // Flushes what is left and gives the exit status: 0, or 1 after reporting lost output or after
  // a read error on standard input.
  int terminar();

 private:
  // What the process's console knows of the terminal it may be writing to.
  struct Terminal {
    bool lineaALinea = false;      // output goes out line by line
    bool pausa = false;            // the end-of-run pause waits for a key
    bool utf8 = false;             // Latin-1 texts are written in UTF-8
    bool errorCompartido = false;  // standard error writes to the same terminal
    bool eco = false;              // what is read from input was echoed as it was typed
    bool nombresEnUtf8 = false;    // names the user gave are quoted as they are when printable
  };
  Consola(std::streambuf& entrada, std::streambuf& salida, std::streambuf& errores,
          const Terminal& terminal, const Descriptor* entradaEstandar);
  void escribirEnUtf8(std::string_view texto);
  void escribirLineaAparte(std::string_view texto, int valor);
  // The longest text that escribirLinea writes inline.
  static constexpr std::size_t kTextoDeLinea = 64;

  int mirar();
  void tomar() { entrada_->sbumpc(); }
  void rechazar(std::string_view queSeRechaza, std::string_view motivo, std::string_view texto,
                bool cortado);

  std::streambuf* entrada_;
  Salida salida_;
  std::streambuf& errores_;
  const Terminal terminal_;
  // The terminal's cursor is behind a prompt, not at the start of a line.
  bool aMitadDeLinea_ = false;
  AlEsperar* alEsperar_ = nullptr;
  // The process's standard input, whose read errors are reported; null for other streams.
  const Descriptor* const entradaEstandar_;
  bool finEntrada_ = false;  // the input has ended
  bool finDado_ = false;     // a read has given that end
  bool errorDeLectura_ = false;
};

#endif
