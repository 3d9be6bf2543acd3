/*
 * Serves reads from a block refilled by one descriptor read at a time, and sends writes straight
 * to the descriptor.
 */
#include "salida.h"

#include <cerrno>

#include "plataforma.h"

Descriptor::int_type Descriptor::underflow() {
  if (entrada_.empty()) entrada_.resize(1 << 16);
  const long leidos = plataforma::leer(fd_, entrada_.data(), entrada_.size());
  if (leidos < 0) error_ = errno != 0 ? errno : EIO;
  // End of input and a failed read both give eof; only the failure sets error_.
  if (leidos <= 0) return traits_type::eof();
  setg(entrada_.data(), entrada_.data(), entrada_.data() + leidos);
  ultimo_ = entrada_[static_cast<std::size_t>(leidos) - 1];
  return traits_type::to_int_type(entrada_[0]);
}

std::streamsize Descriptor::showmanyc() { return plataforma::entradaLista(fd_) ? 1 : 0; }

std::streamsize Descriptor::xsputn(const char* datos, std::streamsize cuantos) {
  const auto n = static_cast<std::size_t>(cuantos);
  if (texto_ == Texto::mensajes ? plataforma::escribirMensaje(fd_, datos, n)
                                : plataforma::escribir(fd_, datos, n)) {
    return cuantos;
  }
  // Some bytes may already be out when a write fails, yet the count returned is 0.
  error_ = errno != 0 ? errno : EIO;
  return 0;
}

Descriptor::int_type Descriptor::overflow(int_type c) {
  // An eof carries no byte to write, so the call succeeds without writing.
  if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
  const char byte = traits_type::to_char_type(c);
  return xsputn(&byte, 1) == 1 ? c : traits_type::eof();
}
