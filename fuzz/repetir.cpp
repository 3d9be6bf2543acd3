// Runs the fuzz target once on each file named, or on each file of each folder named, so that the
// seed corpus and every past finding replay as an ordinary test.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t tamano);

int main(int argc, char** argv) {
  std::vector<std::filesystem::path> archivos;
  for (int i = 1; i < argc; ++i) {
    if (std::filesystem::is_directory(argv[i])) {
      for (const auto& entrada : std::filesystem::directory_iterator(argv[i])) {
        if (entrada.is_regular_file()) archivos.push_back(entrada.path());
      }
    } else {
      archivos.push_back(argv[i]);
    }
  }
  for (const auto& archivo : archivos) {
    std::ifstream f(archivo, std::ios::binary);
    const std::string datos((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(datos.data()), datos.size());
  }
  std::printf("%zu inputs replayed\n", archivos.size());
  return archivos.empty() ? 1 : 0;
}
