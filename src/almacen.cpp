#include "almacen.h"

#include <algorithm>
#include <new>

#include "abb.h"
#include "plataforma.h"

namespace almacen {

namespace {

constexpr std::size_t kNodo = sizeof(abb::nodo);
// The first block holds a few thousand nodes, so that a small tree takes little; each next one
// is twice as large, up to where huge pages fill it.
constexpr std::size_t kPrimero = std::size_t{1} << 16;
constexpr std::size_t kMayor = std::size_t{1} << 22;

// A block begins with the block taken before it and its size; its nodes follow.
struct Bloque {
  Bloque* anterior;
  std::size_t bytes;
};
constexpr std::size_t kCabecera =
    (sizeof(Bloque) + alignof(abb::nodo) - 1) / alignof(abb::nodo) * alignof(abb::nodo);

// A node given back, until it is taken again.
struct Libre {
  Libre* siguiente;
};

// The address sanitizer checks each node only where each is its own allocation.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitizado = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kSanitizado = true;
#else
constexpr bool kSanitizado = false;
#endif
#else
constexpr bool kSanitizado = false;
#endif

class Almacen {
 public:
  constexpr Almacen() = default;
  Almacen(const Almacen&) = delete;
  Almacen& operator=(const Almacen&) = delete;
  // At the end of the run: with every node given back, nothing is left to free. A node never
  // given back leaves its blocks unreachable, so that a leak checker reports them.
  ~Almacen() { olvidar(); }

  void* tomar() noexcept {
    void* nodo;
    if (nodoPorNodo_) {
      nodo = ::operator new(kNodo, std::nothrow);
    } else if (libres_ != nullptr) {
      nodo = libres_;
      libres_ = libres_->siguiente;
    } else if (libre_ != fin_ || nuevoBloque()) {
      nodo = libre_;
      libre_ += kNodo;
    } else {
      nodo = nullptr;
    }
    if (nodo != nullptr) ++nodos_;
    return nodo;
  }

  void devolver(void* nodo) noexcept {
    if (nodo == nullptr) return;
    --nodos_;
    if (nodoPorNodo_) {
      ::operator delete(nodo);
    } else if (nodos_ == 0) {
      soltarBloques();
    } else {
      libres_ = new (nodo) Libre{libres_};
    }
  }

  bool devolverTodos(std::size_t nodos) noexcept {
    if (nodoPorNodo_ || nodos == 0 || nodos != nodos_) return false;
    nodos_ = 0;
    soltarBloques();
    return true;
  }

  void nodoPorNodo(bool si) {
    if (nodos_ == 0) nodoPorNodo_ = si;
  }

  Cuenta cuenta() const {
    Cuenta cuenta{0, 0, nodos_};
    for (const Bloque* b = ultimo_; b != nullptr; b = b->anterior) {
      ++cuenta.bloques;
      cuenta.bytes += b->bytes;
    }
    return cuenta;
  }

 private:
  // A block twice as large as the last, or as large as memory still allows. False when not
  // even one node's room is left.
  bool nuevoBloque() noexcept {
    std::size_t bytes = ultimo_ == nullptr ? kPrimero : std::min(2 * ultimo_->bytes, kMayor);
    for (;;) {
      void* memoria =
          alineado(bytes)
              ? ::operator new (bytes, std::align_val_t{plataforma::paginaGrande()}, std::nothrow)
              : ::operator new(bytes, std::nothrow);
      if (memoria != nullptr) {
        if (alineado(bytes)) plataforma::usarPaginasGrandes(memoria, bytes);
        ultimo_ = new (memoria) Bloque{ultimo_, bytes};
        break;
      }
      if (bytes == kCabecera + kNodo) return false;
      bytes = std::max(bytes / 2, kCabecera + kNodo);
    }
    libre_ = reinterpret_cast<unsigned char*>(ultimo_) + kCabecera;
    fin_ = libre_ + (ultimo_->bytes - kCabecera) / kNodo * kNodo;
    return true;
  }

  void soltarBloques() noexcept {
    while (ultimo_ != nullptr) {
      Bloque* const anterior = ultimo_->anterior;
      if (alineado(ultimo_->bytes)) {
        ::operator delete (ultimo_, std::align_val_t{plataforma::paginaGrande()});
      } else {
        ::operator delete(ultimo_);
      }
      ultimo_ = anterior;
    }
    olvidar();
  }

  // Blocks as large as huge pages come aligned to them, where there are any.
  static bool alineado(std::size_t bytes) {
    return plataforma::paginaGrande() != 0 && bytes >= kMayor;
  }

  // Drops every pointer into the blocks, through volatile: at the end of the run these stores
  // are to an object whose life ends, which the compiler may otherwise drop.
  void olvidar() noexcept {
    ninguno(ultimo_);
    ninguno(libres_);
    ninguno(libre_);
    ninguno(fin_);
  }
  template <typename T>
  static void ninguno(T*& puntero) {
    *static_cast<T* volatile*>(&puntero) = nullptr;
  }

  Bloque* ultimo_ = nullptr;  // the block taken last, where libre_ runs
  Libre* libres_ = nullptr;   // nodes given back
  unsigned char* libre_ = nullptr;
  unsigned char* fin_ = nullptr;
  std::size_t nodos_ = 0;
  bool nodoPorNodo_ = kSanitizado;
};

Almacen almacen;

}  // namespace

void* tomar() noexcept { return almacen.tomar(); }
void devolver(void* nodo) noexcept { almacen.devolver(nodo); }
bool devolverTodos(std::size_t nodos) noexcept { return almacen.devolverTodos(nodos); }
void nodoPorNodo(bool si) { almacen.nodoPorNodo(si); }
Cuenta cuenta() { return almacen.cuenta(); }

}  // namespace almacen

void* abb::nodo::operator new(std::size_t) {
  void* const nodo = almacen::tomar();
  if (nodo == nullptr) throw std::bad_alloc();
  return nodo;
}
void* abb::nodo::operator new(std::size_t, const std::nothrow_t&) noexcept {
  return almacen::tomar();
}
void abb::nodo::operator delete(void* nodo) noexcept { almacen::devolver(nodo); }
