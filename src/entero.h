// Decimal integers written straight into a buffer, shared by everything that writes the tree.
#ifndef ARBOLES_ENTERO_H
#define ARBOLES_ENTERO_H

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace entero {

// The longest integer written: "-2147483648".
constexpr std::size_t kMaxCifras = 11;

inline int contarCifras(std::uint32_t n) {
  for (int cifras = 1;; cifras += 4, n /= 10000) {
    if (n < 10) return cifras;
    if (n < 100) return cifras + 1;
    if (n < 1000) return cifras + 2;
    if (n < 10000) return cifras + 3;
  }
}

inline const char kPares[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// Writes n < 100 as exactly two digits.
inline char* ponerPar(char* p, std::uint32_t n) {
  std::memcpy(p, kPares + 2 * n, 2);
  return p + 2;
}

// Writes n < 10000 as exactly four digits.
inline char* ponerCuatro(char* p, std::uint32_t n) {
  return ponerPar(ponerPar(p, n / 100), n % 100);
}

#if defined(__GNUC__) && defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
constexpr bool kOchoALaVez = true;
// The eight digits of n < 10^8, leading zeros included, as the eight bytes to write: split in
// halves, quarters and digits at once, one lane each in a 64-bit word, by multiplying by
// reciprocals exact in this range.
inline std::uint64_t ochoCifras(std::uint32_t n) {
  std::uint64_t v = n + (0x100000000u - 10000) * ((std::uint64_t{n} * 0x68DB8BBu) >> 40);
  v += (0x10000u - 100) * (((v * 0x147Bu) >> 19) & 0x7F0000007Fu);
  v += (0x100u - 10) * (((v * 0x67u) >> 10) & 0xF000F000F000Fu);
  // The first digit is in the highest byte: first in memory once swapped.
  return __builtin_bswap64(v) | 0x3030303030303030u;
}
#else
constexpr bool kOchoALaVez = false;
inline std::uint64_t ochoCifras(std::uint32_t) { return 0; }
#endif

// Writes the decimal form of valor at destino, at most kMaxCifras bytes, and returns its end;
// where the eight digits go at once, the kMaxCifras bytes from destino may all be written. O(1).
inline char* ponerEntero(char* destino, int valor) {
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
    if (kOchoALaVez) {
      const std::uint64_t cifras = ochoCifras(bajo);
      std::memcpy(destino, &cifras, 8);
      return destino + 8;
    }
    return ponerCuatro(ponerCuatro(destino, bajo / 10000), bajo % 10000);
  }
  if (kOchoALaVez) {
    // The eight bytes with the leading zeros shifted out, written whole.
    const int cifras = contarCifras(resto);
    const std::uint64_t ocho = ochoCifras(resto) >> (8 * (8 - cifras));
    std::memcpy(destino, &ocho, 8);
    return destino + cifras;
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

}  // namespace entero

#endif
