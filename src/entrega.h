// The code an exam ends with, to be handed in: its seed and every answer given, in letters and
// digits that survive being copied by hand.
#ifndef ARBOLES_ENTREGA_H
#define ARBOLES_ENTREGA_H

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace entrega {

// One answer as the code keeps it: none, one not well formed, or the values given (a listing, or
// one number) with a side for a parent and a side.
struct Respuesta {
  enum class Estado : unsigned char { sinResponder, noValida, dada };
  Estado estado = Estado::sinResponder;
  std::vector<int> valores;
  bool izquierdo = false;
};

// What the question's right answer says of the answers to it, for them to take few bits: a
// listing's values (an answer that reorders them takes about log2(n!) bits), or one number
// (an answer near it takes a few bits), and whether a side goes with it.
struct Referencia {
  std::vector<int> valores;
  bool conLado = false;
};

// The code: the seed and the answers, in Crockford's base 32 (digits and capitals but I, L, O,
// U), in groups of four joined by '-', with a 16-bit CRC that every character is under, so that
// any one character mistyped and any two neighbours swapped are caught. O(answers' values).
std::string codificar(std::uint64_t semilla, const std::vector<Referencia>& referencias,
                      const std::vector<Respuesta>& respuestas);

// Reads a code back in two steps: first its seed (the references depend on it), then its answers.
// Case is ignored, and so are '-' and blanks; O is read as 0, I and L as 1.
class Lector {
 public:
  explicit Lector(std::string_view codigo);
  // False if the code is not one (a character out of the alphabet, a failed check, too short).
  bool valido() const { return valido_; }
  std::uint64_t semilla() const { return semilla_; }
  // The answers, given the references of the seed's questions; false if the code does not hold
  // as many as they ask for, or holds more.
  bool respuestas(const std::vector<Referencia>& referencias, std::vector<Respuesta>& destino);

 private:
  std::vector<bool> bits_;
  std::size_t leidos_ = 0;
  std::uint64_t semilla_ = 0;
  bool valido_ = false;
};

}  // namespace entrega

#endif
