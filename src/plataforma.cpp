// Code that every platform's file shares.
#include "plataforma.h"

#include <string>

namespace plataforma {

// Always the same for one file, so a leftover of an interrupted run is found and reused.
std::string nombreTemporal(const std::string& carpeta, const std::string& base,
                           std::size_t maximo) {
  static const char prefijo[] = ".";
  static const char sufijo[] = ".arboles-tmp";
  const std::size_t fijo = sizeof prefijo - 1 + sizeof sufijo - 1;
  std::size_t largo = base.size();
  if (fijo + largo > maximo) {
    largo = maximo > fijo ? maximo - fijo : 0;
    while (largo > 0 && (static_cast<unsigned char>(base[largo]) & 0xC0) == 0x80) --largo;
  }
  return carpeta + prefijo + base.substr(0, largo) + sufijo;
}

}  // namespace plataforma
