// The row loops at each vector width (see row_ops.h). The loops are written once, in
// row_kernels.inc, and compiled twice: for 16-byte vectors with the build's own instruction
// set, and for 32-byte vectors with AVX2 enabled for those functions alone, so that nothing
// else of the program needs the newer processor.
#include "platform/gdi/row_ops.h"

#include <cstring>

namespace fp::gdi {

namespace rows16 {
constexpr int kLanes = 4;
#include "platform/gdi/row_kernels.inc"
}  // namespace rows16

#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
#define FP_ROWS_AVX2 1
#pragma GCC push_options
#pragma GCC target("avx2")
namespace rows32 {
constexpr int kLanes = 8;
#include "platform/gdi/row_kernels.inc"
}  // namespace rows32
#pragma GCC pop_options
#endif

namespace {

bool HasAvx2() {
#ifdef FP_ROWS_AVX2
  return __builtin_cpu_supports("avx2");
#else
  return false;
#endif
}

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
