/*
 * Turns a byte stream into UTF-8 as it is read, one buffer at a time. The first underflow looks
 * for a byte order mark and settles forma_, which every later refill follows: bytes are copied as
 * they are, while UTF-16 goes through unidad, surrogate pairing and ponerUtf8 into buffer_. What
 * one refill cannot use, a unit that failed to pair, stays in pendiente_ for the next character.
 * enUtf8 runs the same filter over a string held in memory.
 */
#include "codificacion.h"

#include <cstddef>
#include <cstdint>
#include <sstream>

namespace {

constexpr long kSustituto = 0xFFFD;

// The UTF-8 bytes of punto, at destino; how many.
std::size_t ponerUtf8(char* destino, std::uint32_t punto) {
  auto byte = [](std::uint32_t b) { return static_cast<char>(static_cast<unsigned char>(b)); };
  if (punto < 0x80) {
    destino[0] = byte(punto);
    return 1;
  }
  // Two bytes carry 5 + 6 bits: U+00E9 becomes C3 A9.
  if (punto < 0x800) {
    destino[0] = byte(0xC0 | (punto >> 6));
    destino[1] = byte(0x80 | (punto & 0x3F));
    return 2;
  }
  if (punto < 0x10000) {
    destino[0] = byte(0xE0 | (punto >> 12));
    destino[1] = byte(0x80 | ((punto >> 6) & 0x3F));
    destino[2] = byte(0x80 | (punto & 0x3F));
    return 3;
  }
  destino[0] = byte(0xF0 | (punto >> 18));
  destino[1] = byte(0x80 | ((punto >> 12) & 0x3F));
  destino[2] = byte(0x80 | ((punto >> 6) & 0x3F));
  destino[3] = byte(0x80 | (punto & 0x3F));
  return 4;
}

}  // namespace

bool EnUtf8::hayListo() { return fuente_.in_avail() > 0; }

long EnUtf8::unidad() {
  const int_type primero = fuente_.sbumpc();
  if (traits_type::eq_int_type(primero, traits_type::eof())) return -1;
  const int_type segundo = fuente_.sbumpc();
  if (traits_type::eq_int_type(segundo, traits_type::eof())) return kSustituto;
  const long a = traits_type::to_char_type(primero) & 0xFF;
  const long b = traits_type::to_char_type(segundo) & 0xFF;
  // The bytes 41 00 are 0x0041 in little-endian order and 0x4100 in big-endian.
  return forma_ == Forma::utf16le ? a | (b << 8) : (a << 8) | b;
}

EnUtf8::int_type EnUtf8::underflow() {
  if (forma_ == Forma::porVer) {
    // The marks are told apart by their first byte; bytes that turn out to be no mark are given
    // as they came.
    forma_ = Forma::bytes;
    std::size_t vistos = 0;
    const int_type c = fuente_.sgetc();
    const char primero = traits_type::to_char_type(c);
    // The end-of-input test is needed because eof converted to char equals '\xFF', the first byte
    // of a mark.
    if (!traits_type::eq_int_type(c, traits_type::eof()) &&
        (primero == '\xEF' || primero == '\xFF' || primero == '\xFE')) {
      const char* marca = primero == '\xEF'   ? "\xEF\xBB\xBF"
                          : primero == '\xFF' ? "\xFF\xFE"
                                              : "\xFE\xFF";
      const std::size_t largo = primero == '\xEF' ? 3 : 2;
      // Each byte is peeked at before it is taken, so one that does not match stays in fuente_.
      // Those already taken are kept in buffer_: for EF BB 41, this call gives EF BB and the next
      // one reads 41.
      while (vistos < largo) {
        const int_type b = fuente_.sgetc();
        if (traits_type::eq_int_type(b, traits_type::eof()) ||
            traits_type::to_char_type(b) != marca[vistos]) {
          break;
        }
        buffer_[vistos] = marca[vistos];
        ++vistos;
        fuente_.sbumpc();
      }
      if (vistos == largo) {
        vistos = 0;
        if (largo == 2) forma_ = primero == '\xFF' ? Forma::utf16le : Forma::utf16be;
      }
    }
    if (vistos > 0) {
      setg(buffer_.data(), buffer_.data(), buffer_.data() + vistos);
      return traits_type::to_int_type(buffer_[0]);
    }
  }
  std::size_t llenos = 0;
  if (forma_ == Forma::bytes) {
    // What fuente has ready, or the one byte a read waits for.
    do {
      const int_type c = fuente_.sbumpc();
      if (traits_type::eq_int_type(c, traits_type::eof())) break;
      buffer_[llenos++] = traits_type::to_char_type(c);
    } while (llenos < buffer_.size() && hayListo());
  } else {
    // One character at least, then those whose units are ready; four bytes hold any of them.
    do {
      long u = pendiente_ >= 0 ? pendiente_ : unidad();
      pendiente_ = -1;
      if (u < 0) break;
      std::uint32_t punto = static_cast<std::uint32_t>(u);
      if (u >= 0xD800 && u <= 0xDBFF) {
        const long baja = unidad();
        if (baja >= 0xDC00 && baja <= 0xDFFF) {
          // Each half carries ten bits: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
          punto = 0x10000 + ((static_cast<std::uint32_t>(u) - 0xD800) << 10) +
                  (static_cast<std::uint32_t>(baja) - 0xDC00);
        } else {
          punto = kSustituto;
          // The unit may itself start a pair: in D800 D83D DE00 only D800 is replaced. At the end
          // of input this stores -1, which means nothing is pending.
          pendiente_ = baja;
        }
      } else if (u >= 0xDC00 && u <= 0xDFFF) {
        punto = kSustituto;
      }
      llenos += ponerUtf8(buffer_.data() + llenos, punto);
    } while (llenos + 4 <= buffer_.size() && (pendiente_ >= 0 || hayListo()));
  }
  // An end met after some bytes were stored is not reported yet; those bytes go out first.
  if (llenos == 0) return traits_type::eof();
  setg(buffer_.data(), buffer_.data(), buffer_.data() + llenos);
  return traits_type::to_int_type(buffer_[0]);
}

std::streamsize EnUtf8::showmanyc() { return pendiente_ >= 0 || hayListo() ? 1 : 0; }

std::string enUtf8(const std::string& crudo) {
  std::stringbuf fuente(crudo);
  EnUtf8 filtro(fuente);
  std::ostringstream hecho;
  // With no characters to insert, this sets failbit on hecho, and str() still returns an empty
  // string.
  hecho << &filtro;
  return hecho.str();
}
