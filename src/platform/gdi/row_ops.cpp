// The row loops at each vector width (see row_ops.h). The loops are written once, in
// row_kernels.inc, and compiled twice: for 16-byte vectors with the build's own instruction
// set, and for 32-byte vectors with AVX2 enabled for those functions alone, so that nothing
// else of the program needs the newer processor.
#include "platform/gdi/row_ops.h"

#include <cstring>
#include <type_traits>

#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
#define FP_ROWS_AVX2 1
#include <immintrin.h>
#endif

namespace fp::gdi {

namespace {

// For each byte, eight lanes: all ones where its bit is set, the top bit first.
struct LaneSets {
  alignas(32) Pixel lanes[256][8];
};
constexpr LaneSets MakeLaneSets() {
  LaneSets t{};
  for (int b = 0; b < 256; ++b)
    for (int k = 0; k < 8; ++k) t.lanes[b][k] = ((b >> (7 - k)) & 1) ? ~Pixel{0} : Pixel{0};
  return t;
}
constexpr LaneSets kLaneSets = MakeLaneSets();

// Each byte with its bits in the other order.
struct ReversedBits {
  std::uint8_t of[256];
};
constexpr ReversedBits MakeReversedBits() {
  ReversedBits t{};
  for (int b = 0; b < 256; ++b)
    for (int k = 0; k < 8; ++k)
      if ((b >> k) & 1) t.of[b] = std::uint8_t(t.of[b] | (0x80 >> k));
  return t;
}
constexpr ReversedBits kReversedBits = MakeReversedBits();

}  // namespace

namespace rows16 {
constexpr int kLanes = 4;
// No masked loads and stores at this width: the last pixels of a row go one at a time.
constexpr bool kMaskedMoves = false;
using V = std::uint32_t __attribute__((vector_size(kLanes * 4)));
inline V LoadFirst(const Pixel*, V) { return V{}; }
inline void StoreFirst(Pixel*, V, V) {}
// Bit k set where lane k is all ones (lanes all ones or all zeros).
inline unsigned LaneBits(V set) {
  unsigned bits = 0;
  for (int k = 0; k < kLanes; ++k) bits |= (set[k] & 1u) << k;
  return bits;
}
#include "platform/gdi/row_kernels.inc"
}  // namespace rows16

#ifdef FP_ROWS_AVX2
#pragma GCC push_options
#pragma GCC target("avx2")
namespace rows32 {
constexpr int kLanes = 8;
// The lanes set in `lanes` alone are read and written; the others touch no memory.
constexpr bool kMaskedMoves = true;
using V = std::uint32_t __attribute__((vector_size(kLanes * 4)));
inline V LoadFirst(const Pixel* p, V lanes) {
  return reinterpret_cast<V>(
      _mm256_maskload_epi32(reinterpret_cast<const int*>(p), reinterpret_cast<__m256i>(lanes)));
}
inline void StoreFirst(Pixel* p, V lanes, V v) {
  _mm256_maskstore_epi32(reinterpret_cast<int*>(p), reinterpret_cast<__m256i>(lanes),
                         reinterpret_cast<__m256i>(v));
}
inline unsigned LaneBits(V set) {
  return unsigned(_mm256_movemask_ps(reinterpret_cast<__m256>(set)));
}
#include "platform/gdi/row_kernels.inc"
}  // namespace rows32
#pragma GCC pop_options
#endif

namespace {

#ifdef FP_ROWS_AVX2
bool HasAvx2() { return __builtin_cpu_supports("avx2"); }
#endif

const RowOps* Widest() {
#ifdef FP_ROWS_AVX2
  if (HasAvx2()) return &rows32::kOps;
#endif
  return &rows16::kOps;
}

const RowOps*& Current() {
  static const RowOps* current = Widest();
  return current;
}

}  // namespace

const RowOps& Rows() { return *Current(); }

int VectorBytes() { return Current()->vectorBytes; }

bool SetVectorBytes(int bytes) {
  if (bytes == 16) {
    Current() = &rows16::kOps;
    return true;
  }
#ifdef FP_ROWS_AVX2
  if (bytes == 32 && HasAvx2()) {
    Current() = &rows32::kOps;
    return true;
  }
#endif
  return false;
}

}  // namespace fp::gdi
