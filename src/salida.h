// Writing through a buffer, and a stream over a raw descriptor: the console's standard output and
// the graph file are written the same way.
#ifndef ARBOLES_SALIDA_H
#define ARBOLES_SALIDA_H

#include <charconv>
#include <cstddef>
#include <cstring>
#include <streambuf>
#include <string_view>
#include <vector>

#include "entero.h"

// Text and integers gathered in a buffer and handed to a stream a block at a time; a refused
// write marks the output as lost, and nothing is handed after it.
class Salida {
 public:
  static constexpr std::size_t kTamano = 1 << 16;  // bytes gathered before they are handed over

  explicit Salida(std::streambuf& destino) : destino_(destino), buffer_(kTamano) {}
  Salida(const Salida&) = delete;
  Salida& operator=(const Salida&) = delete;

  // Appends the bytes. O(length); a text larger than the buffer goes straight through.
  void escribir(std::string_view texto) {
    if (texto.empty()) return;  // whose data may be null, which memcpy must not get
    if (buffer_.size() - usados_ < texto.size()) {
      vaciar();
      if (texto.size() > buffer_.size()) {
        entregar(texto.data(), texto.size());
        return;
      }
    }
    std::memcpy(buffer_.data() + usados_, texto.data(), texto.size());
    usados_ += texto.size();
  }
  // Plain decimal, "-" for negatives, the whole 32-bit range. O(1).
  void escribir(int valor) { avanzar(entero::ponerEntero(reservar(entero::kMaxCifras), valor)); }
  void escribir(std::size_t valor) {
    char* p = reservar(20);
    avanzar(std::to_chars(p, p + 20, valor).ptr);
  }
  template <typename T>
  Salida& operator<<(const T& valor) {
    escribir(valor);
    return *this;
  }

  // Room for cuantos bytes (at most kTamano) at the end of what is gathered: the caller
  // writes there and hands avanzar the end of what it wrote.
  char* reservar(std::size_t cuantos) {
    if (buffer_.size() - usados_ < cuantos) vaciar();
    return buffer_.data() + usados_;
  }
  void avanzar(const char* fin) { usados_ = static_cast<std::size_t>(fin - buffer_.data()); }

  // Hands what is gathered to the stream; false once the output is lost.
  bool vaciar() {
    if (usados_ != 0) {
      ultimo_ = buffer_[usados_ - 1];
      entregar(buffer_.data(), usados_);
      usados_ = 0;
    }
    return !perdida_;
  }
  bool perdida() const { return perdida_; }
  // Bytes gathered and not yet handed over.
  std::size_t pendientes() const { return usados_; }
  // The last byte written, gathered or handed over ('\n' before any).
  char ultimo() const { return usados_ != 0 ? buffer_[usados_ - 1] : ultimo_; }

 private:
  void entregar(const char* datos, std::size_t cuantos) {
    if (perdida_) return;
    const auto n = static_cast<std::streamsize>(cuantos);
    perdida_ = destino_.sputn(datos, n) != n || destino_.pubsync() == -1;
  }

  std::streambuf& destino_;
  std::vector<char> buffer_;
  std::size_t usados_ = 0;
  bool perdida_ = false;
  char ultimo_ = '\n';
};

// A stream over a raw descriptor. Input takes what one read gives (a terminal gives a line), and
// says whether more is there to be read without waiting (in_avail() positive); output goes
// straight through, for a Salida to buffer. Keeps the error of a failed read or write.
class Descriptor : public std::streambuf {
 public:
  // What is written: bytes as they are, or messages for a person (plataforma::escribirMensaje).
  enum class Texto { bytes, mensajes };
  explicit Descriptor(int fd, Texto texto = Texto::bytes) : fd_(fd), texto_(texto) {}
  // errno's value for the read or write that failed last; 0 if none has.
  int error() const { return error_; }
  // The last byte that a read gave ('\n' before any).
  char ultimo() const { return ultimo_; }

 protected:
  int_type underflow() override;
  std::streamsize showmanyc() override;
  std::streamsize xsputn(const char* datos, std::streamsize cuantos) override;
  int_type overflow(int_type c) override;

 private:
  const int fd_;
  const Texto texto_;
  int error_ = 0;
  char ultimo_ = '\n';
  std::vector<char> entrada_;  // made at the first read: an output stream needs none
};

#endif
