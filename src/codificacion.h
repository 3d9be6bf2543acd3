// Text files as editors save them: a UTF-8 file that starts with a byte order mark, and UTF-16
// (Windows' "Unicode"), read as the UTF-8 bytes they stand for.
#ifndef ARBOLES_CODIFICACION_H
#define ARBOLES_CODIFICACION_H

#include <array>
#include <streambuf>
#include <string>

// Reads fuente and gives its text in UTF-8: a leading UTF-8 mark (EF BB BF) is dropped; input
// that starts with a UTF-16 mark (FF FE, little-endian; FE FF, big-endian) is decoded, each
// unpaired surrogate and a last odd byte given as U+FFFD; anything else goes through as it is.
// Never waits for more than fuente must give to make one character; what fuente has ready is
// what this has ready.
class EnUtf8 : public std::streambuf {
 public:
  explicit EnUtf8(std::streambuf& fuente) : fuente_(fuente) {}

 protected:
  int_type underflow() override;
  std::streamsize showmanyc() override;

 private:
  enum class Forma { porVer, bytes, utf16le, utf16be };
  // The next 16-bit unit, or -1 at the end of input (a last odd byte is 0xFFFD).
  long unidad();
  // Whether fuente can give another byte without waiting.
  bool hayListo();

  std::streambuf& fuente_;
  Forma forma_ = Forma::porVer;
  long pendiente_ = -1;  // a unit read after a high surrogate that did not pair with it
  std::array<char, 4096> buffer_{};
};

// A whole text as EnUtf8 reads it: a file read at once, saved by any editor.
std::string enUtf8(const std::string& crudo);

#endif
