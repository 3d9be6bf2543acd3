// Replaces the global operator new and delete of a test binary, in every plain form, to count
// live allocations and to make them fail on demand. Every form goes to malloc and free, so that
// a sanitizer's own operator new never meets this operator delete.
#include <cstdlib>
#include <new>

#include "prueba_consola.h"

namespace {

std::size_t vivas = 0;
long fallarEn = -1;

}  // namespace

std::size_t asignacionesVivas() { return vivas; }
void fallarAsignacionesTras(long n) { fallarEn = n; }

namespace {

void* asignar(std::size_t tamano) noexcept {
  if (fallarEn == 0) return nullptr;
  if (fallarEn > 0) --fallarEn;
  void* p = std::malloc(tamano == 0 ? 1 : tamano);
  if (p != nullptr) ++vivas;
  return p;
}

void liberar(void* p) noexcept {
  if (p == nullptr) return;
  --vivas;
  std::free(p);
}

void* asignarOFallar(std::size_t tamano) {
  void* p = asignar(tamano);
  if (p == nullptr) throw std::bad_alloc();
  return p;
}

}  // namespace

void* operator new(std::size_t tamano) { return asignarOFallar(tamano); }
void* operator new[](std::size_t tamano) { return asignarOFallar(tamano); }
void* operator new(std::size_t tamano, const std::nothrow_t&) noexcept { return asignar(tamano); }
void* operator new[](std::size_t tamano, const std::nothrow_t&) noexcept { return asignar(tamano); }
void operator delete(void* p) noexcept { liberar(p); }
void operator delete[](void* p) noexcept { liberar(p); }
void operator delete(void* p, std::size_t) noexcept { liberar(p); }
void operator delete[](void* p, std::size_t) noexcept { liberar(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { liberar(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { liberar(p); }
