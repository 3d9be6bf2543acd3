// Replaces the global operator new and delete of a test binary, in every plain form, to count
// live allocations and their bytes, to make them fail on demand and to note where they went.
// Every form goes to malloc and free, so that a sanitizer's own operator new never meets this
// operator delete.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

#include "almacen.h"
#include "prueba_consola.h"

namespace {

std::size_t vivas = 0;
long fallarEn = -1;
std::size_t bytesVivos = 0;
std::size_t limite = SIZE_MAX;
const void** anotadas = nullptr;
std::size_t porAnotar = 0;
std::size_t anotadasYa = 0;

// Each block starts with the size asked for, kept in room that keeps the rest aligned.
constexpr std::size_t kCabecera = alignof(std::max_align_t);

// Each node through the operator new below, so that the counts see every one.
const bool kNodoPorNodo = (almacen::nodoPorNodo(true), true);

}  // namespace

std::size_t asignacionesVivas() { return vivas; }
void fallarAsignacionesTras(long n) { fallarEn = n; }
std::size_t memoriaViva() { return bytesVivos; }
void limitarMemoria(std::size_t bytes) { limite = bytes; }
void anotarAsignaciones(const void** destino, std::size_t cuantas) {
  anotadas = destino;
  porAnotar = cuantas;
  anotadasYa = 0;
}
std::size_t asignacionesAnotadas() { return anotadasYa; }

namespace {

void* asignar(std::size_t tamano) noexcept {
  if (fallarEn == 0 || tamano > limite || bytesVivos > limite - tamano) return nullptr;
  if (fallarEn > 0) --fallarEn;
  auto* p = static_cast<unsigned char*>(std::malloc(kCabecera + tamano));
  if (p == nullptr) return nullptr;
  std::memcpy(p, &tamano, sizeof tamano);
  ++vivas;
  bytesVivos += tamano;
  if (anotadasYa < porAnotar) anotadas[anotadasYa++] = p + kCabecera;
  return p + kCabecera;
}

void liberar(void* p) noexcept {
  if (p == nullptr) return;
  auto* bloque = static_cast<unsigned char*>(p) - kCabecera;
  std::size_t tamano = 0;
  std::memcpy(&tamano, bloque, sizeof tamano);
  --vivas;
  bytesVivos -= tamano;
  std::free(bloque);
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
