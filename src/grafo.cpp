#include "grafo.h"

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <vector>

#include "entero.h"
#include "plataforma.h"
#include "recorrido.h"

namespace {

using recorrido::Lado;

// Text gathered in a buffer and handed to the stream a block at a time.
class Bloques {
 public:
  explicit Bloques(std::streambuf& salida) : salida_(salida), datos_(1 << 16) {}

  Bloques& operator<<(std::string_view texto) {
    hacerSitio(texto.size());
    std::memcpy(datos_.data() + usados_, texto.data(), texto.size());
    usados_ += texto.size();
    return *this;
  }
  Bloques& operator<<(int valor) {
    hacerSitio(entero::kMaxCifras);
    usados_ = static_cast<std::size_t>(entero::ponerEntero(datos_.data() + usados_, valor) -
                                       datos_.data());
    return *this;
  }
  Bloques& operator<<(std::size_t valor) {
    hacerSitio(20);
    usados_ = static_cast<std::size_t>(
        std::to_chars(datos_.data() + usados_, datos_.data() + usados_ + 20, valor).ptr -
        datos_.data());
    return *this;
  }

  // Hands over what is left; false if any write was refused.
  bool vaciar() {
    if (usados_ != 0 && bien_) {
      bien_ = salida_.sputn(datos_.data(), static_cast<std::streamsize>(usados_)) ==
              static_cast<std::streamsize>(usados_);
    }
    usados_ = 0;
    return bien_;
  }

 private:
  // Every piece is far smaller than the buffer.
  void hacerSitio(std::size_t cuantos) {
    if (datos_.size() - usados_ < cuantos) vaciar();
  }

  std::streambuf& salida_;
  std::vector<char> datos_;
  std::size_t usados_ = 0;
  bool bien_ = true;
};

// A stream that writes straight to a file descriptor and keeps the error of a refused write.
class SalidaDescriptor : public std::streambuf {
 public:
  explicit SalidaDescriptor(int fd) : fd_(fd) {}
  int error() const { return error_; }

 protected:
  std::streamsize xsputn(const char* datos, std::streamsize cuantos) override {
    if (plataforma::escribir(fd_, datos, static_cast<std::size_t>(cuantos))) return cuantos;
    error_ = errno != 0 ? errno : EIO;
    return 0;
  }

 private:
  const int fd_;
  int error_ = 0;
};

// Why a file could not be written, in Spanish.
std::string explicar(int error) {
  switch (error) {
    case ENOENT:
      return "no existe el fichero o el directorio";
    case EACCES:
    case EPERM:
      return "permiso denegado";
    case ENOSPC:
      return "no queda espacio en el dispositivo";
#ifdef EDQUOT
    case EDQUOT:
      return "cuota de disco excedida";
#endif
    case EROFS:
      return "sistema de ficheros de solo lectura";
    case EISDIR:
      return "es un directorio";
    case ENOTDIR:
      return "parte de la ruta no es un directorio";
    case ENAMETOOLONG:
      return "nombre de fichero demasiado largo";
    case EMFILE:
    case ENFILE:
      return "demasiados ficheros abiertos";
    case EEXIST:
      return "el fichero ya existe";
    case EIO:
      return "error de entrada/salida";
    default:
      return "error del sistema " + std::to_string(error);
  }
}

}  // namespace

bool escribirGrafo(const carboles::nodo* raiz, std::streambuf& salida) {
  Bloques dot(salida);
  dot << "digraph arbol {\n";
  if (raiz != nullptr) {
    // ordering=out keeps each node's edges in the order written: left, middle, right.
    dot << "  ordering=out;\n";
  }
  // The in-order place of the node last visited on each level. A left child is the last node of
  // the level below its parent visited before it; a right child's parent is the last one of the
  // level above.
  std::vector<std::size_t> ultimo;
  std::size_t numero = 0;
  recorrido::enOrden(raiz, [&](const carboles::nodo& n, std::size_t nivel, Lado lado) {
    if (ultimo.size() <= nivel) ultimo.resize(2 * nivel);
    ultimo[nivel] = numero;
    dot << "  n" << numero << " [label=\"" << n.info << "\"];\n";
    if (lado == Lado::derecho) dot << "  n" << ultimo[nivel - 1] << " -> n" << numero << ";\n";
    if (n.izq != nullptr) {
      dot << "  n" << numero << " -> n" << ultimo[nivel + 1] << ";\n";
    } else if (n.der != nullptr) {
      // An invisible left placeholder keeps a lone right child on the right.
      dot << "  i" << numero << " [style=invis];\n  n" << numero << " -> i" << numero
          << " [style=invis];\n";
    }
    // An invisible middle child keeps a parent between its two subtrees.
    if (n.izq != nullptr || n.der != nullptr) {
      dot << "  m" << numero << " [style=invis, width=0.1];\n  n" << numero << " -> m" << numero
          << " [style=invis];\n";
    }
    // An invisible right placeholder keeps a lone left child on the left.
    if (n.izq != nullptr && n.der == nullptr) {
      dot << "  d" << numero << " [style=invis];\n  n" << numero << " -> d" << numero
          << " [style=invis];\n";
    }
    ++numero;
  });
  dot << "}\n";
  return dot.vaciar();
}

bool FicheroGrafo::publicar(const carboles::nodo* raiz, std::string& porque) {
  // A name of its own beside the file: in the same folder, so that the rename stays there.
  std::string temporal;
  int fd = -1;
  for (int intento = 0; fd < 0 && intento < 100; ++intento) {
    temporal = nombre_ + ".tmp" + (intento == 0 ? "" : std::to_string(intento));
    fd = plataforma::crearNuevo(temporal.c_str());
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) {
    porque = explicar(errno);
    return false;
  }
  SalidaDescriptor salida(fd);
  int error = 0;
  try {
    if (!escribirGrafo(raiz, salida)) error = salida.error();
  } catch (...) {
    // Memory ran out while writing: no temporary file is left behind.
    plataforma::cerrar(fd);
    std::remove(temporal.c_str());
    throw;
  }
  if (!plataforma::cerrar(fd) && error == 0) error = errno;
  if (error == 0 && !plataforma::reemplazar(temporal.c_str(), nombre_.c_str())) error = errno;
  if (error == 0) return true;
  std::remove(temporal.c_str());
  porque = explicar(error);
  return false;
}
