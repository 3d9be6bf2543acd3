// Code that every platform's file shares.
#include "plataforma.h"

#include <string>
#include <string_view>

namespace plataforma {

namespace {

constexpr char kSufijo[] = ".arboles-tmp";
// sizeof also counts the closing zero, which is no part of a name: 12 characters remain, and kFijo
// comes to 33.
constexpr std::size_t kLargoSufijo = sizeof kSufijo - 1;
constexpr std::size_t kCifrasProceso = 10;
constexpr std::size_t kCifrasMarca = 8;
// ".", ".", the process, "-", the mark and the suffix.
constexpr std::size_t kFijo = 1 + 1 + kCifrasProceso + 1 + kCifrasMarca + kLargoSufijo;

// How much of base a temporary file's name keeps: always the same for one name and limit, so
// that the leftovers of other runs are found by it.
std::size_t largoDeBase(const std::string& base, std::size_t maximo) {
  std::size_t largo = base.size();
  if (kFijo + largo > maximo) {
    // With maximo 255, at most 222 bytes of base stay. The loop then steps back while the first
    // byte dropped continues a character, so none is split.
    largo = maximo > kFijo ? maximo - kFijo : 0;
    while (largo > 0 && (static_cast<unsigned char>(base[largo]) & 0xC0) == 0x80) --largo;
  }
  return largo;
}

}  // namespace

std::string nombreTemporal(const std::string& carpeta, const std::string& base,
                           unsigned long proceso, unsigned long marca, std::size_t maximo) {
  std::string cifras(kCifrasProceso, '0');
  // Filled from the right, so 1234 gives 0000001234. The fixed width lets esTemporalDe find each
  // part by its position.
  for (std::size_t i = kCifrasProceso; i > 0 && proceso > 0; --i, proceso /= 10) {
    cifras[i - 1] = static_cast<char>('0' + proceso % 10);
  }
  std::string nombre = carpeta + "." + base.substr(0, largoDeBase(base, maximo)) + "." + cifras +
                       "-" + std::string(kCifrasMarca, '0') + kSufijo;
  // The eight zeros above only hold the place that this overwrites.
  cambiarMarca(nombre, marca);
  return nombre;
}

void cambiarMarca(std::string& temporal, unsigned long marca) {
  static const char hexadecimal[] = "0123456789abcdef";
  // Counted from the end, so the lengths of folder and base do not matter; the name must already
  // have its mark and suffix.
  const std::size_t fin = temporal.size() - kLargoSufijo;
  // The lowest four bits go last: 0x1a2b is written 00001a2b. Bits above the low 32 are dropped.
  for (std::size_t i = 1; i <= kCifrasMarca; ++i, marca >>= 4) {
    temporal[fin - i] = hexadecimal[marca & 0xF];
  }
}

unsigned long nuevaMarca(unsigned long long reloj) {
  static unsigned long long contador = 0;
  // splitmix64: nearby readings give unrelated marks.
  unsigned long long x = reloj ^ (++contador * 0x9E3779B97F4A7C15ull);
  x ^= x >> 30;
  x *= 0xBF58476D1CE4E5B9ull;
  x ^= x >> 27;
  x *= 0x94D049BB133111EBull;
  x ^= x >> 31;
  return static_cast<unsigned long>(x);
}

bool esTemporalDe(const std::string& nombre, const std::string& base, std::size_t maximo,
                  unsigned long& proceso) {
  const std::size_t largo = largoDeBase(base, maximo);
  // The size is compared first: it keeps every fixed position read below within the name.
  if (nombre.size() != kFijo + largo || nombre[0] != '.' ||
      nombre.compare(1, largo, base, 0, largo) != 0 || nombre[1 + largo] != '.' ||
      nombre.compare(nombre.size() - kLargoSufijo, kLargoSufijo, kSufijo) != 0) {
    return false;
  }
  // For a base of 5 bytes the digits are at 7 to 16, the dash at 17, the mark at 18 to 25 and the
  // suffix from 26.
  const std::size_t cifras = 2 + largo;
  const std::size_t guion = cifras + kCifrasProceso;
  if (nombre[guion] != '-') return false;
  // Written before the mark is checked, so proceso means something only when the result is true.
  proceso = 0;
  for (std::size_t i = cifras; i < guion; ++i) {
    if (nombre[i] < '0' || nombre[i] > '9') return false;
    proceso = proceso * 10 + static_cast<unsigned long>(nombre[i] - '0');
  }
  for (std::size_t i = guion + 1; i < guion + 1 + kCifrasMarca; ++i) {
    const char c = nombre[i];
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  return true;
}

std::string utf8DeUtf16(std::u16string_view texto) {
  std::string utf8;
  utf8.reserve(texto.size());
  for (std::size_t i = 0; i < texto.size(); ++i) {
    char32_t punto = texto[i];
    const bool par = punto >= 0xD800 && punto < 0xDC00 && i + 1 < texto.size() &&
                     texto[i + 1] >= 0xDC00 && texto[i + 1] < 0xE000;
    // The pair D83D DE00 gives 0x10000 + 0xF400 + 0x200 = U+1F600; ++i consumes its second unit.
    // An unpaired surrogate skips this and takes the three-byte branch.
    if (par) punto = 0x10000 + ((punto - 0xD800) << 10) + (texto[++i] - 0xDC00u);
    if (punto < 0x80) {
      utf8 += static_cast<char>(punto);
    } else if (punto < 0x800) {
      utf8 += static_cast<char>(0xC0 | (punto >> 6));
      utf8 += static_cast<char>(0x80 | (punto & 0x3F));
    } else if (punto < 0x10000) {
      utf8 += static_cast<char>(0xE0 | (punto >> 12));
      utf8 += static_cast<char>(0x80 | ((punto >> 6) & 0x3F));
      utf8 += static_cast<char>(0x80 | (punto & 0x3F));
    } else {
      utf8 += static_cast<char>(0xF0 | (punto >> 18));
      utf8 += static_cast<char>(0x80 | ((punto >> 12) & 0x3F));
      utf8 += static_cast<char>(0x80 | ((punto >> 6) & 0x3F));
      utf8 += static_cast<char>(0x80 | (punto & 0x3F));
    }
  }
  return utf8;
}

std::u16string utf16DeUtf8(std::string_view texto) {
  std::u16string utf16;
  utf16.reserve(texto.size());
  for (std::size_t i = 0; i < texto.size();) {
    // Past the end this gives 0, which is no continuation byte, so a sequence cut short fails the
    // checks below.
    const auto byte = [&](std::size_t j) {
      return i + j < texto.size() ? static_cast<unsigned char>(texto[i + j]) : 0u;
    };
    const unsigned primero = byte(0);
    // The length of the sequence and the range its second byte must be in: none overlong, none
    // past U+10FFFF.
    std::size_t largo = 1;
    unsigned desde = 0x80, hasta = 0xBF;
    if (primero >= 0xC2 && primero <= 0xDF) {
      largo = 2;
    } else if (primero >= 0xE0 && primero <= 0xEF) {
      // 0xED keeps the full range for its second byte, so surrogates in three-byte form are
      // accepted and make the trip back.
      largo = 3;
      if (primero == 0xE0) desde = 0xA0;
    } else if (primero >= 0xF0 && primero <= 0xF4) {
      largo = 4;
      if (primero == 0xF0) desde = 0x90;
      if (primero == 0xF4) hasta = 0x8F;
    }
    // Bytes 80 to C1 and F5 to FF keep largo at 1 and are refused here.
    bool valido = primero < 0x80 || largo > 1;
    if (largo > 1) valido = byte(1) >= desde && byte(1) <= hasta;
    for (std::size_t j = 2; valido && j < largo; ++j) valido = (byte(j) & 0xC0) == 0x80;
    if (!valido) {
      utf16 += u'\uFFFD';
      // Only one byte is skipped, and the next is examined afresh: E2 82 41 gives two U+FFFD and
      // then "A".
      ++i;
      continue;
    }
    // The mask drops the length bits of the first byte: E2 82 AC starts at 2, then becomes 0x82
    // and 0x20AC.
    char32_t punto = largo == 1 ? primero : primero & (0x7Fu >> largo);
    for (std::size_t j = 1; j < largo; ++j) punto = (punto << 6) | (byte(j) & 0x3Fu);
    if (punto >= 0x10000) {
      utf16 += static_cast<char16_t>(0xD800 + ((punto - 0x10000) >> 10));
      utf16 += static_cast<char16_t>(0xDC00 + ((punto - 0x10000) & 0x3FF));
    } else {
      utf16 += static_cast<char16_t>(punto);
    }
    i += largo;
  }
  return utf16;
}

}  // namespace plataforma
