#include "entrega.h"

#include <algorithm>
#include <cstddef>

namespace entrega {

namespace {

constexpr char kAlfabeto[] = "0123456789ABCDEFGHJKMNPQRSTVWXYZ";
constexpr std::size_t kBitsDeCrc = 16;
constexpr std::size_t kVersion = 0;  // two bits: a later layout says so in them
constexpr std::size_t kGrupo = 4;    // characters between dashes

// CRC-16/GENIBUS (polynomial 0x1021, start and final xor 0xFFFF), bit by bit: a code is a few
// hundred bits. Without the final xor, zeros added at the end of a code would still check.
unsigned crc(const std::vector<bool>& bits, std::size_t cuantos) {
  unsigned r = 0xFFFF;
  for (std::size_t i = 0; i < cuantos; ++i) {
    const bool arriba = ((r >> 15) & 1u) != static_cast<unsigned>(bits[i]);
    r = (r << 1) & 0xFFFF;
    if (arriba) r ^= 0x1021;
  }
  return r ^ 0xFFFF;
}

// The bits an index below n takes: ceil(log2 n), none for n = 1.
unsigned anchura(std::size_t n) {
  unsigned bits = 0;
  while ((std::size_t{1} << bits) < n) ++bits;
  return bits;
}

std::uint64_t zigzag(std::int64_t x) {
  return (static_cast<std::uint64_t>(x) << 1) ^ static_cast<std::uint64_t>(x >> 63);
}
std::int64_t desZigzag(std::uint64_t z) {
  return static_cast<std::int64_t>(z >> 1) ^ -static_cast<std::int64_t>(z & 1);
}

class Escritor {
 public:
  void bits(std::uint64_t valor, unsigned cuantos) {
    for (unsigned i = cuantos; i-- > 0;) bits_.push_back(((valor >> i) & 1u) != 0);
  }
  // A natural number in groups of grupo bits, each after a bit that says whether more follow.
  void natural(std::uint64_t valor, unsigned grupo) {
    do {
      const std::uint64_t trozo = valor & ((std::uint64_t{1} << grupo) - 1);
      valor >>= grupo;
      bits(valor != 0, 1);
      bits(trozo, grupo);
    } while (valor != 0);
  }
  std::vector<bool>& todo() { return bits_; }

 private:
  std::vector<bool> bits_;
};

// A well-formed answer to a listing has its values; one that reorders the right ones is kept as
// the place of each among the right values not yet used (a Lehmer code).
bool comoPermutacion(const std::vector<int>& correctos, const std::vector<int>& dados,
                     std::vector<std::size_t>& indices) {
  if (dados.size() != correctos.size()) return false;
  std::vector<int> quedan = correctos;
  std::sort(quedan.begin(), quedan.end());
  for (const int valor : dados) {
    const auto donde = std::lower_bound(quedan.begin(), quedan.end(), valor);
    if (donde == quedan.end() || *donde != valor) return false;
    indices.push_back(static_cast<std::size_t>(donde - quedan.begin()));
    quedan.erase(donde);
  }
  return true;
}

}  // namespace

std::string codificar(std::uint64_t semilla, const std::vector<Referencia>& referencias,
                      const std::vector<Respuesta>& respuestas) {
  Escritor e;
  e.bits(kVersion, 2);
  e.natural(semilla, 7);
  for (std::size_t i = 0; i < respuestas.size(); ++i) {
    const Respuesta& r = respuestas[i];
    const Referencia& ref = referencias[i];
    e.bits(static_cast<unsigned>(r.estado), 2);
    if (r.estado != Respuesta::Estado::dada) continue;
    if (ref.valores.size() != 1) {
      std::vector<std::size_t> indices;
      const bool permutacion = comoPermutacion(ref.valores, r.valores, indices);
      e.bits(permutacion, 1);
      if (permutacion) {
        for (std::size_t k = 0; k < indices.size(); ++k) {
          e.bits(indices[k], anchura(indices.size() - k));
        }
      } else {
        e.natural(r.valores.size(), 4);
        for (const int valor : r.valores) e.natural(zigzag(valor), 6);
      }
    } else {
      // One number, kept as how far it is from the right one.
      e.natural(zigzag(static_cast<std::int64_t>(r.valores.at(0)) - ref.valores[0]), 3);
      if (ref.conLado) e.bits(r.izquierdo, 1);
    }
  }
  std::vector<bool>& bits = e.todo();
  while ((bits.size() + kBitsDeCrc) % 5 != 0) bits.push_back(false);
  e.bits(crc(bits, bits.size()), kBitsDeCrc);
  std::string codigo;
  for (std::size_t i = 0; i < bits.size(); i += 5) {
    if (i > 0 && i / 5 % kGrupo == 0) codigo += '-';
    unsigned simbolo = 0;
    for (std::size_t j = i; j < i + 5; ++j) simbolo = simbolo << 1 | static_cast<unsigned>(bits[j]);
    codigo += kAlfabeto[simbolo];
  }
  return codigo;
}

namespace {

// The value of a character of a code, or -1: Crockford's reading, which forgives the letters
// that look like digits.
int valorDe(char c) {
  if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  if (c == 'O') return 0;
  if (c == 'I' || c == 'L') return 1;
  for (int i = 0; i < 32; ++i) {
    if (kAlfabeto[i] == c) return i;
  }
  return -1;
}

}  // namespace

Lector::Lector(std::string_view codigo) {
  for (const char c : codigo) {
    if (c == '-' || c == ' ' || c == '\t') continue;
    const int v = valorDe(c);
    if (v < 0) return;
    for (int j = 4; j >= 0; --j) bits_.push_back(((v >> j) & 1) != 0);
  }
  if (bits_.size() < kBitsDeCrc + 10) return;
  const std::size_t datos = bits_.size() - kBitsDeCrc;
  unsigned dicho = 0;
  for (std::size_t i = datos; i < bits_.size(); ++i) dicho = dicho << 1 | bits_[i];
  if (dicho != crc(bits_, datos)) return;
  bits_.resize(datos);
  // The version, then the seed.
  auto leerBit = [&](bool& bit) {
    if (leidos_ >= bits_.size()) return false;
    bit = bits_[leidos_++];
    return true;
  };
  bool a = false, b = false;
  if (!leerBit(a) || !leerBit(b) || (a || b)) return;
  unsigned desplazamiento = 0;
  for (bool mas = true; mas;) {
    if (!leerBit(mas) || desplazamiento > 63) return;
    std::uint64_t trozo = 0;
    for (int j = 0; j < 7; ++j) {
      bool bit = false;
      if (!leerBit(bit)) return;
      trozo = trozo << 1 | bit;
    }
    if (desplazamiento > 0 && (trozo >> (64 - desplazamiento)) != 0) return;
    semilla_ |= trozo << desplazamiento;
    desplazamiento += 7;
  }
  valido_ = true;
}

bool Lector::respuestas(const std::vector<Referencia>& referencias,
                        std::vector<Respuesta>& destino) {
  destino.clear();
  if (!valido_) return false;
  auto bits = [&](unsigned cuantos, std::uint64_t& valor) {
    valor = 0;
    for (unsigned i = 0; i < cuantos; ++i) {
      if (leidos_ >= bits_.size()) return false;
      valor = valor << 1 | bits_[leidos_++];
    }
    return true;
  };
  auto natural = [&](unsigned grupo, std::uint64_t& valor) {
    valor = 0;
    unsigned desplazamiento = 0;
    for (std::uint64_t mas = 1; mas != 0;) {
      std::uint64_t trozo = 0;
      if (desplazamiento > 63 || !bits(1, mas) || !bits(grupo, trozo)) return false;
      if (desplazamiento > 0 && (trozo >> (64 - desplazamiento)) != 0) return false;
      valor |= trozo << desplazamiento;
      desplazamiento += grupo;
    }
    return true;
  };
  auto entero = [](std::int64_t x, int& valor) {
    if (x < INT32_MIN || x > INT32_MAX) return false;
    valor = static_cast<int>(x);
    return true;
  };
  for (const Referencia& ref : referencias) {
    Respuesta r;
    std::uint64_t estado = 0;
    if (!bits(2, estado) || estado > 2) return false;
    r.estado = static_cast<Respuesta::Estado>(estado);
    if (r.estado == Respuesta::Estado::dada) {
      std::uint64_t x = 0;
      if (ref.valores.size() != 1) {
        if (!bits(1, x)) return false;
        if (x == 1) {
          std::vector<int> quedan = ref.valores;
          std::sort(quedan.begin(), quedan.end());
          while (!quedan.empty()) {
            if (!bits(anchura(quedan.size()), x) || x >= quedan.size()) return false;
            const auto k = static_cast<std::size_t>(x);
            r.valores.push_back(quedan[k]);
            quedan.erase(quedan.begin() + static_cast<std::ptrdiff_t>(k));
          }
        } else {
          std::uint64_t cuantos = 0;
          // No answer a program took has more values than the right one.
          if (!natural(4, cuantos) || cuantos != ref.valores.size()) return false;
          for (std::uint64_t k = 0; k < cuantos; ++k) {
            int valor = 0;
            if (!natural(6, x) || !entero(desZigzag(x), valor)) return false;
            r.valores.push_back(valor);
          }
        }
      } else {
        int valor = 0;
        if (!natural(3, x)) return false;
        const std::int64_t distancia = desZigzag(x);
        if (distancia < -(std::int64_t{1} << 33) || distancia > (std::int64_t{1} << 33) ||
            !entero(distancia + ref.valores[0], valor)) {
          return false;
        }
        r.valores.push_back(valor);
        if (ref.conLado) {
          if (!bits(1, x)) return false;
          r.izquierdo = x != 0;
        }
      }
    }
    destino.push_back(std::move(r));
  }
  // What is left is the padding, fewer than five zero bits.
  if (bits_.size() - leidos_ >= 5) return false;
  for (std::size_t i = leidos_; i < bits_.size(); ++i) {
    if (bits_[i]) return false;
  }
  return true;
}

}  // namespace entrega
