#include "platform/scaled_present.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

namespace fp {
namespace {

// One target row from one source row: each pixel repeated `scale` times. The common factors
// get loops the compiler unrolls.
template <int kScale>
void WidenRow(const uint32_t* source, int32_t count, uint32_t* target) {
  for (int32_t x = 0; x < count; ++x) {
    const uint32_t v = source[x];
    for (int k = 0; k < kScale; ++k) target[k] = v;
    target += kScale;
  }
}

// The target needs room for count * scale pixels, even where the last one is only partly visible;
// EnlargeRect widens into a spare row in that case.
void WidenRow(const uint32_t* source, int32_t count, uint32_t* target, int32_t scale) {
  switch (scale) {
    case 1:
      std::memcpy(target, source, static_cast<size_t>(count) * 4);
      return;
    case 2:
      WidenRow<2>(source, count, target);
      return;
    case 3:
      WidenRow<3>(source, count, target);
      return;
    case 4:
      WidenRow<4>(source, count, target);
      return;
    default:
      for (int32_t x = 0; x < count; ++x) {
        std::fill_n(target, scale, source[x]);
        target += scale;
      }
  }
}

// a and b mixed, b weighing w of 256, in each of the four bytes: two bytes at a time, each in a
// 16-bit field (a byte's a (256 - w) + b w fits).
inline uint32_t Mix(uint32_t a, uint32_t b, uint32_t w) {
  const uint32_t v = 256 - w;
  // A byte of 100 mixed with 200 at w = 64 gives (100 * 192 + 200 * 64) >> 8 = 125. The largest
  // sum, 255 * 256 = 65280, stays within its 16-bit field, so nothing carries into the
  // neighbouring byte.
  const uint32_t rb = (((a & 0xFF00FFu) * v + (b & 0xFF00FFu) * w) >> 8) & 0xFF00FFu;
  // These two bytes were shifted down by 8 before the product and belong 8 bits up again, so the
  // high bytes of the sums are already in place and a mask is enough.
  const uint32_t ag = (((a >> 8) & 0xFF00FFu) * v + ((b >> 8) & 0xFF00FFu) * w) & 0xFF00FF00u;
  return rb | ag;
}

// count pixels from `from` (one apart by `stride`) weighed by `weights` (of 256 in all).
inline uint32_t Sum(const uint32_t* from, std::ptrdiff_t stride, const uint16_t* weights,
                    int32_t count) {
  uint32_t rb = 0;
  uint32_t ag = 0;
  // The fields hold because the weights total 256: each sum is then at most 65280, whatever the
  // count. A larger total would spill into the next byte.
  for (int32_t k = 0; k < count; ++k) {
    const uint32_t p = from[k * stride];
    rb += (p & 0xFF00FFu) * weights[k];
    ag += ((p >> 8) & 0xFF00FFu) * weights[k];
  }
  return ((rb >> 8) & 0xFF00FFu) | (ag & 0xFF00FF00u);
}

constexpr size_t kVectorGroupBytes = 96;
// The spare rows start this many pixels into their vectors: an eight made whole at a row's start
// may reach before it (its lanes there are not stored).
constexpr size_t kSpareFront = 8;

// One axis's taps for the loops along x (see SharpScaler::Axis).
struct ColumnTaps {
  const int32_t* first;
  const int32_t* second;
  const uint16_t* weight;
  const void* groups;  // SharpScaler::VectorGroup, eight target indices each
  int32_t vectorEnd;
};

// The loops at one vector width: two rows mixed, the second weighing w of 256; one row along x
// through two taps for each target index x in [from, to): source[first[x]] and
// source[second[x]], the second weighing weight[x], into `copies` rows `pitch` pixels apart.
struct ScalerLoops {
  int vectorBytes;
  void (*mixRows)(const uint32_t* a, const uint32_t* b, uint32_t w, int32_t count, uint32_t* out);
  void (*mixColumns)(const uint32_t* source, const ColumnTaps& taps, int32_t from, int32_t to,
                     uint32_t* out, int32_t copies, std::ptrdiff_t pitch);
};

#if defined(__SSE2__)
// Four pixels a and b mixed, b weighing the 16-bit weights wLow (for the first two pixels, each
// weight four times) and wHigh (the last two), in 16-bit lanes: a (256 - w) + b w fits.
inline __m128i Mix4(__m128i a, __m128i b, __m128i wLow, __m128i wHigh) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i full = _mm_set1_epi16(256);
  // The sum reaches 65280, beyond a signed lane but within an unsigned one; the logical shift
  // therefore divides by 256 without dragging in a sign bit.
  const __m128i lo = _mm_srli_epi16(
      _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(a, zero), _mm_sub_epi16(full, wLow)),
                    _mm_mullo_epi16(_mm_unpacklo_epi8(b, zero), wLow)),
      8);
  const __m128i hi = _mm_srli_epi16(
      _mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(a, zero), _mm_sub_epi16(full, wHigh)),
                    _mm_mullo_epi16(_mm_unpackhi_epi8(b, zero), wHigh)),
      8);
  return _mm_packus_epi16(lo, hi);
}
#endif

// out must not overlap a or b. ScaleTwoTaps keeps to this by mixing only into target rows that
// blend two source rows, while its inputs lie in spare rows or in target rows that show one source
// row alone.
void MixRows16(const uint32_t* __restrict a, const uint32_t* __restrict b, uint32_t w,
               int32_t count, uint32_t* __restrict out) {
  int32_t x = 0;
#if defined(__SSE2__)
  const __m128i weight = _mm_set1_epi16(static_cast<int16_t>(w));
  for (; x + 4 <= count; x += 4) {
    const __m128i pa = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + x));
    const __m128i pb = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + x));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), Mix4(pa, pb, weight, weight));
  }
#endif
  // The remaining pixels, or all of them without SSE2, go through Mix, which rounds the same way,
  // so the width of a rectangle does not alter its pixels.
  for (; x < count; ++x) out[x] = Mix(a[x], b[x], w);
}

void ColumnsInto16(const uint32_t* __restrict source, const ColumnTaps& taps, int32_t from,
                   int32_t to, uint32_t* __restrict out) {
  const int32_t* first = taps.first;
  const int32_t* second = taps.second;
  const uint16_t* weight = taps.weight;
  int32_t x = from;
#if defined(__SSE2__)
  for (; x + 4 <= to; x += 4) {
    const __m128i pa = _mm_setr_epi32(
        static_cast<int>(source[first[x]]), static_cast<int>(source[first[x + 1]]),
        static_cast<int>(source[first[x + 2]]), static_cast<int>(source[first[x + 3]]));
    const __m128i pb = _mm_setr_epi32(
        static_cast<int>(source[second[x]]), static_cast<int>(source[second[x + 1]]),
        static_cast<int>(source[second[x + 2]]), static_cast<int>(source[second[x + 3]]));
    const __m128i w4 =
        _mm_loadl_epi64(reinterpret_cast<const __m128i*>(weight + x));  // w0 w1 w2 w3
    const __m128i pairs = _mm_unpacklo_epi16(w4, w4);                   // w0 w0 w1 w1 ...
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), Mix4(pa, pb, _mm_unpacklo_epi32(pairs, pairs),
                                                           _mm_unpackhi_epi32(pairs, pairs)));
    out += 4;
  }
#endif
  for (; x < to; ++x) *out++ = Mix(source[first[x]], source[second[x]], weight[x]);
}

void MixColumns16(const uint32_t* source, const ColumnTaps& taps, int32_t from, int32_t to,
                  uint32_t* out, int32_t copies, std::ptrdiff_t pitch) {
  ColumnsInto16(source, taps, from, to, out);
  for (int32_t c = 1; c < copies; ++c)
    std::memcpy(out + c * pitch, out, static_cast<size_t>(to - from) * 4);
}

constexpr ScalerLoops kLoops16{16, MixRows16, MixColumns16};

#if defined(__x86_64__) && defined(__GNUC__)
#define FP_SCALER_AVX2 1
// Compiles one function for AVX2 while the rest of the file keeps the build's base instruction
// set. Such a function may run only where HasAvx2 answers true, which CurrentLoops and
// SetScalerVectorBytes check before choosing kLoops32.
#define FP_AVX2 __attribute__((target("avx2")))

// Eight pixels a and b mixed byte by byte, b weighing w of 256: (a (256 - w) + b w) / 256,
// rounded down like the scalar Mix. The bytes come biased (each less 128, as signed bytes), the
// weights as byte pairs (256 - w, w) in the 16-bit lanes of a and b interleaved (wLow for the
// pixels unpacked low, wHigh for the high): one multiply-add makes a (256 - w) + b w - 32768,
// which fits 16 signed bits, and its high byte less 128 is the answer biased.
FP_AVX2 inline __m256i Blend8(__m256i aBiased, __m256i bBiased, __m256i wLow, __m256i wHigh) {
  const __m256i lo = _mm256_maddubs_epi16(wLow, _mm256_unpacklo_epi8(aBiased, bBiased));
  const __m256i hi = _mm256_maddubs_epi16(wHigh, _mm256_unpackhi_epi8(aBiased, bBiased));
  return _mm256_xor_si256(_mm256_packs_epi16(_mm256_srai_epi16(lo, 8), _mm256_srai_epi16(hi, 8)),
                          _mm256_set1_epi8(static_cast<char>(0x80)));
}

// Two rows' eight pixels mixed alike, unbiased: base + (other - base) u / 2^shift rounded down,
// with u below 128 weighing the other row (pairs (-u, u) in `weight`). The quotient fits a
// signed byte and the sum a byte, so a byte's wrapping add gives it.
FP_AVX2 inline __m256i BlendRows8(__m256i base, __m256i other, __m256i weight, __m128i shift) {
  const __m256i lo = _mm256_maddubs_epi16(_mm256_unpacklo_epi8(base, other), weight);
  const __m256i hi = _mm256_maddubs_epi16(_mm256_unpackhi_epi8(base, other), weight);
  return _mm256_add_epi8(
      base, _mm256_packs_epi16(_mm256_sra_epi16(lo, shift), _mm256_sra_epi16(hi, shift)));
}

// SharpScaler::VectorGroup.
struct alignas(32) Group32 {
  int16_t low[16];
  int16_t high[16];
  int32_t base;
  uint8_t lane[8];
  uint8_t second[8];
};
static_assert(sizeof(Group32) == kVectorGroupBytes);

// One group's eight target pixels.
FP_AVX2 inline __m256i ColumnGroup8(const uint32_t* source, const Group32& g) {
  const __m256i first =
      _mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(g.lane)));
  const __m256i second =
      _mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(g.second)));
  const __m256i pixels =
      _mm256_xor_si256(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(source + g.base)),
                       _mm256_set1_epi8(static_cast<char>(0x80)));
  return Blend8(_mm256_permutevar8x32_epi32(pixels, first),
                _mm256_permutevar8x32_epi32(pixels, second),
                _mm256_load_si256(reinterpret_cast<const __m256i*>(g.low)),
                _mm256_load_si256(reinterpret_cast<const __m256i*>(g.high)));
}

// The lanes k of eight with from <= k < to.
FP_AVX2 inline __m256i LaneMask(int32_t from, int32_t to) {
  const __m256i k = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
  return _mm256_and_si256(_mm256_cmpgt_epi32(_mm256_set1_epi32(to), k),
                          _mm256_cmpgt_epi32(k, _mm256_set1_epi32(from - 1)));
}

FP_AVX2 void MixRows32(const uint32_t* a, const uint32_t* b, uint32_t w, int32_t count,
                       uint32_t* __restrict out) {
  if (w == 0 || w >= 256) {  // one row alone (the pairs hold no 256)
    std::memcpy(out, w == 0 ? a : b, static_cast<size_t>(count) * 4);
    return;
  }
  // (a (256 - w) + b w) / 256 = a + (b - a) w / 256 = b + (a - b) (256 - w) / 256: from the
  // row weighing more, the other's weight below 128 (or 128 as 64 of 128).
  if (w > 128) {
    std::swap(a, b);
    w = 256 - w;
  }
  const int32_t u = w == 128 ? 64 : static_cast<int32_t>(w);
  const __m128i shift = _mm_cvtsi32_si128(w == 128 ? 7 : 8);
  const __m256i weight = _mm256_set1_epi16(static_cast<int16_t>(u << 8 | ((256 - u) & 0xFF)));
  auto blend = [weight, shift](__m256i pa, __m256i pb)
                   FP_AVX2 { return BlendRows8(pa, pb, weight, shift); };
  int32_t x = 0;
  for (; x + 16 <= count; x += 16) {
    const __m256i r0 = blend(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(a + x)),
                             _mm256_loadu_si256(reinterpret_cast<const __m256i*>(b + x)));
    const __m256i r1 = blend(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(a + x + 8)),
                             _mm256_loadu_si256(reinterpret_cast<const __m256i*>(b + x + 8)));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + x), r0);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + x + 8), r1);
  }
  for (; x + 8 <= count; x += 8) {
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + x),
                        blend(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(a + x)),
                              _mm256_loadu_si256(reinterpret_cast<const __m256i*>(b + x))));
  }
  if (x < count) {  // the last few: the lanes past the row neither read nor written
    const __m256i mask = LaneMask(0, count - x);
    auto* pa = reinterpret_cast<const int*>(a + x);
    auto* pb = reinterpret_cast<const int*>(b + x);
    _mm256_maskstore_epi32(reinterpret_cast<int*>(out + x), mask,
                           blend(_mm256_maskload_epi32(pa, mask), _mm256_maskload_epi32(pb, mask)));
  }
}

// Eight target pixels from the eight source pixels at their group's base: each lane picks its
// two taps (one alone twice). A row starting or ending inside an eight has that eight made
// whole and only its own lanes stored.
template <int kCopies>
FP_AVX2 inline void Store8(uint32_t* out, std::ptrdiff_t pitch, __m256i v) {
  for (int c = 0; c < kCopies; ++c)
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + c * pitch), v);
}

template <int kCopies>
FP_AVX2 inline void MaskStore8(uint32_t* out, std::ptrdiff_t pitch, __m256i mask, __m256i v) {
  for (int c = 0; c < kCopies; ++c)
    _mm256_maskstore_epi32(reinterpret_cast<int*>(out + c * pitch), mask, v);
}

// The row into kCopies target rows `pitch` pixels apart.
template <int kCopies>
FP_AVX2 inline __attribute__((always_inline)) void ColumnsInto(const uint32_t* __restrict source,
                                                               const ColumnTaps& taps, int32_t from,
                                                               int32_t to, uint32_t* __restrict out,
                                                               std::ptrdiff_t pitch) {
  const auto* groups = static_cast<const Group32*>(taps.groups);
  int32_t x = from;
  const int32_t vectorTo = std::min(to, taps.vectorEnd);
  if ((x & 7) != 0 && x < vectorTo) {
    // The eight holding the start: its lanes [x, min(to, eight's end)).
    const int32_t start = x & ~7;
    const int32_t end = std::min(to, start + 8);
    MaskStore8<kCopies>(out - (x - start), pitch, LaneMask(x - start, end - start),
                        ColumnGroup8(source, groups[start >> 3]));
    out += end - x;
    x = end;
  }
  const Group32* g = groups + (std::min(x, taps.vectorEnd) >> 3);
  for (; x + 16 <= vectorTo; x += 16, g += 2, out += 16) {
    const __m256i r0 = ColumnGroup8(source, g[0]);
    const __m256i r1 = ColumnGroup8(source, g[1]);
    Store8<kCopies>(out, pitch, r0);
    Store8<kCopies>(out + 8, pitch, r1);
  }
  for (; x + 8 <= vectorTo; x += 8, ++g, out += 8)
    Store8<kCopies>(out, pitch, ColumnGroup8(source, *g));
  if (x < vectorTo) {  // the eight holding the end, inside the row
    MaskStore8<kCopies>(out, pitch, LaneMask(0, to - x), ColumnGroup8(source, *g));
    out += to - x;
    x = to;
  }
  for (; x < to; ++x, ++out) {
    const uint32_t v = Mix(source[taps.first[x]], source[taps.second[x]], taps.weight[x]);
    for (int c = 0; c < kCopies; ++c) out[c * pitch] = v;
  }
}

// Eight target pixels from the eight source pixels at their group's base: each lane picks its
// two taps (one alone twice). A row starting or ending inside an eight has that eight made
// whole and only its own lanes stored. Each eight goes to the copies as it is made.
FP_AVX2 void MixColumns32(const uint32_t* source, const ColumnTaps& taps, int32_t from, int32_t to,
                          uint32_t* out, int32_t copies, std::ptrdiff_t pitch) {
  switch (copies) {
    case 2:
      ColumnsInto<2>(source, taps, from, to, out, pitch);
      return;
    case 3:
      ColumnsInto<3>(source, taps, from, to, out, pitch);
      return;
    default:
      ColumnsInto<1>(source, taps, from, to, out, pitch);
      for (int32_t c = 1; c < copies; ++c)
        std::memcpy(out + c * pitch, out, static_cast<size_t>(to - from) * 4);
  }
}

constexpr ScalerLoops kLoops32{32, MixRows32, MixColumns32};
#endif

bool HasAvx2() {
#ifdef FP_SCALER_AVX2
  return __builtin_cpu_supports("avx2");
#else
  return false;
#endif
}

// The pointer is chosen on the first call and handed out by reference so that SetScalerVectorBytes
// can replace it. A change applies to every scaler from its next use of the loops.
const ScalerLoops*& CurrentLoops() {
#ifdef FP_SCALER_AVX2
  static const ScalerLoops* current = HasAvx2() ? &kLoops32 : &kLoops16;
#else
  static const ScalerLoops* current = &kLoops16;
#endif
  return current;
}

// Rounds up for a >= 0 and b > 0: CeilDiv(2000, 3) is 667.
int32_t CeilDiv(int64_t a, int64_t b) { return static_cast<int32_t>((a + b - 1) / b); }

}  // namespace

int ScalerVectorBytes() { return CurrentLoops()->vectorBytes; }

// Answers false and leaves the current loops in place for any other width, and for 32 where the
// processor or the build lacks AVX2. 16 is accepted even without SSE2, where those loops run on
// Mix alone.
bool SetScalerVectorBytes(int bytes) {
  if (bytes == 16) {
    CurrentLoops() = &kLoops16;
    return true;
  }
#ifdef FP_SCALER_AVX2
  if (bytes == 32 && HasAvx2()) {
    CurrentLoops() = &kLoops32;
    return true;
  }
#endif
  return false;
}

std::string ToString(PresentScale scale) {
  return std::to_string(scale.num) + "/" + std::to_string(scale.den);
}

// Gives the picture size whose scaled form suits a physical size. An invalid scale becomes the
// default one, and sizes below 1 count as 1, so the answer is at least 1 by 1.
void PictureSizeFor(int32_t physicalWidth, int32_t physicalHeight, PresentScale scale,
                    int32_t& width, int32_t& height) {
  if (scale.num < 1 || scale.den < 1) scale = PresentScale{};
  const int64_t w = std::max<int32_t>(physicalWidth, 1);
  const int64_t h = std::max<int32_t>(physicalHeight, 1);
  // A whole factor rounds down, so the enlarged picture stays within the physical size: 1000 at
  // 3/1 gives 333, shown as 999. Other factors round up so that it is covered: 1000 at 3/2 gives
  // 667.
  if (scale.Whole()) {
    width = static_cast<int32_t>(std::max<int64_t>(1, w / scale.num));
    height = static_cast<int32_t>(std::max<int64_t>(1, h / scale.num));
  } else {
    width = std::max(1, CeilDiv(w * scale.den, scale.num));
    height = std::max(1, CeilDiv(h * scale.den, scale.num));
  }
}

gdi::RECT EnlargedRect(int32_t sourceWidth, int32_t sourceHeight, int32_t targetWidth,
                       int32_t targetHeight, int32_t scale, gdi::RECT rect) {
  const gdi::RECT none{0, 0, 0, 0};
  if (scale < 1) scale = 1;
  // Clip to the source, then to the part of it that lands on the target (a partly covered
  // source pixel still shows its covered part).
  const int32_t left = std::max<int32_t>(rect.left, 0);
  const int32_t top = std::max<int32_t>(rect.top, 0);
  int32_t right = std::min<int32_t>(rect.right, sourceWidth);
  int32_t bottom = std::min<int32_t>(rect.bottom, sourceHeight);
  right = std::min<int32_t>(right, (targetWidth + scale - 1) / scale);
  bottom = std::min<int32_t>(bottom, (targetHeight + scale - 1) / scale);
  if (left >= right || top >= bottom) return none;
  return {left * scale, top * scale, std::min<int32_t>(right * scale, targetWidth),
          std::min<int32_t>(bottom * scale, targetHeight)};
}

gdi::RECT EnlargeRect(const PixelRows& source, const PixelRows& target, int32_t scale,
                      gdi::RECT rect) {
  const gdi::RECT none{0, 0, 0, 0};
  if (source.bits == nullptr || target.bits == nullptr) return none;
  if (scale < 1) scale = 1;
  const gdi::RECT t =
      EnlargedRect(source.width, source.height, target.width, target.height, scale, rect);
  if (t.left >= t.right || t.top >= t.bottom) return none;
  const int32_t tLeft = t.left;
  const int32_t tTop = t.top;
  const int32_t tRight = t.right;
  const int32_t tBottom = t.bottom;
  const int32_t left = tLeft / scale;
  const int32_t top = tTop / scale;
  const int32_t right = (tRight + scale - 1) / scale;
  const int32_t bottom = (tBottom + scale - 1) / scale;
  const int32_t count = right - left;
  const int32_t tWidth = tRight - tLeft;
  // A source pixel cut by the target's right edge: widen into a spare row, copy what fits.
  const bool cut = count * scale > tWidth;
  std::vector<uint32_t> spare(cut ? static_cast<size_t>(count) * static_cast<size_t>(scale) : 0);
  int32_t ty = tTop;
  for (int32_t y = top; y < bottom && ty < tBottom; ++y) {
    const auto* from =
        reinterpret_cast<const uint32_t*>(source.bits + static_cast<ptrdiff_t>(y) * source.pitch) +
        left;
    auto* first = reinterpret_cast<uint32_t*>(target.At(tLeft, ty));
    if (cut) {
      WidenRow(from, count, spare.data(), scale);
      std::memcpy(first, spare.data(), static_cast<size_t>(tWidth) * 4);
    } else {
      WidenRow(from, count, first, scale);
    }
    ++ty;
    // The other rows of the block are copies of the first.
    for (int32_t k = 1; k < scale && ty < tBottom; ++k, ++ty) {
      std::memcpy(target.At(tLeft, ty), first, static_cast<size_t>(tWidth) * 4);
    }
  }
  return {tLeft, tTop, tRight, tBottom};
}

// Rectangles that draw nothing are left out, so entries of shown need not line up with those of
// rects. The two must be different vectors, as shown is emptied first.
void EnlargeRects(const PixelRows& source, const PixelRows& target, int32_t scale,
                  const std::vector<gdi::RECT>& rects, std::vector<gdi::RECT>& shown) {
  shown.clear();
  for (const gdi::RECT& r : rects) {
    gdi::RECT t = EnlargeRect(source, target, scale, r);
    if (t.right > t.left && t.bottom > t.top) shown.push_back(t);
  }
}

std::vector<gdi::RECT> EnlargeRects(const PixelRows& source, const PixelRows& target, int32_t scale,
                                    const std::vector<gdi::RECT>& rects) {
  std::vector<gdi::RECT> out;
  EnlargeRects(source, target, scale, rects, out);
  return out;
}

bool SharpScaler::Axis::Build(int32_t source, int32_t target, PresentScale scale) {
  taps.assign(static_cast<size_t>(target), Tap{});
  weights.clear();
  sourceSize = source;
  const int64_t num = scale.num;
  const int64_t den = scale.den;
  std::vector<double> w;
  for (int32_t x = 0; x < target; ++x) {
    Tap& t = taps[static_cast<size_t>(x)];
    t.weight = static_cast<int32_t>(weights.size());
    if (num >= den) {
      // Enlarging: the picture enlarged k times (the next whole factor) is sampled linearly at
      // the target pixel's centre, u = (x + 1/2) k / f - 1/2 in the enlarged picture's pixels.
      const int64_t k = (num + den - 1) / den;
      const int64_t un = (2 * static_cast<int64_t>(x) + 1) * k * den - num;
      const int64_t ud = 2 * num;
      const int64_t last = k * source - 1;
      const int64_t i0 = std::min(un / ud, last);
      const int64_t i1 = std::min(i0 + 1, last);
      const int32_t j0 = static_cast<int32_t>(i0 / k);
      const int32_t j1 = static_cast<int32_t>(i1 / k);
      const int32_t toNext = static_cast<int32_t>(((un % ud) * 256 + ud / 2) / ud);
      t.first = toNext == 256 ? j1 : j0;
      if (j0 == j1 || toNext == 0 || toNext == 256) {
        t.count = 1;
        weights.push_back(256);
      } else {
        t.count = 2;
        weights.push_back(static_cast<uint16_t>(256 - toNext));
        weights.push_back(static_cast<uint16_t>(toNext));
      }
      continue;
    }
    // Reducing: a triangle one target pixel wide on each side of the centre (1/f source pixels),
    // the picture's edge pixels standing in for what lies beyond them.
    const double f = static_cast<double>(num) / static_cast<double>(den);
    const double u = (x + 0.5) / f - 0.5;
    const double r = 1.0 / f;
    const int32_t lo = static_cast<int32_t>(std::floor(u - r)) + 1;
    const int32_t hi = static_cast<int32_t>(std::ceil(u + r)) - 1;
    const int32_t first = std::clamp(lo, 0, source - 1);
    const int32_t lastIndex = std::clamp(hi, 0, source - 1);
    w.assign(static_cast<size_t>(lastIndex - first + 1), 0.0);
    for (int32_t i = lo; i <= hi; ++i) {
      const double weight = std::max(0.0, 1.0 - std::fabs(i - u) / r);
      w[static_cast<size_t>(std::clamp(i, 0, source - 1) - first)] += weight;
    }
    double total = 0;
    for (double v : w) total += v;
    if (total <= 0) {
      w.assign(1, 1.0);
      total = 1;
    }
    // Whole weights of 256 in all: each rounded down, the rest to the largest remainders.
    std::vector<int32_t> whole(w.size());
    int32_t given = 0;
    for (size_t k = 0; k < w.size(); ++k) {
      whole[k] = static_cast<int32_t>(std::floor(w[k] * 256.0 / total));
      given += whole[k];
    }
    while (given < 256) {
      size_t best = 0;
      double bestRest = -1;
      for (size_t k = 0; k < w.size(); ++k) {
        const double rest = w[k] * 256.0 / total - whole[k];
        if (rest > bestRest) {
          bestRest = rest;
          best = k;
        }
      }
      ++whole[best];
      ++given;
      w[best] = 0;  // one extra each
    }
    // (Taps rounded to no weight stay: both ends of the taps then only grow along the target.)
    t.first = first;
    t.count = static_cast<int32_t>(whole.size());
    for (int32_t v : whole) weights.push_back(static_cast<uint16_t>(v));
  }
  twoTaps = true;
  for (const Tap& t : taps) twoTaps = twoTaps && t.count <= 2;
  first.clear();
  second.clear();
  secondWeight.clear();
  groups.clear();
  home.assign(static_cast<size_t>(source), -1);
  alone.assign(static_cast<size_t>(source), 0);
  vectorEnd = 0;
  if (!twoTaps) return true;
  for (const Tap& t : taps) {
    int32_t a = t.first;
    uint32_t w = t.count == 2 ? weights[static_cast<size_t>(t.weight) + 1] : 0;
    if (w == 256) {  // all on the second: it alone
      ++a;
      w = 0;
    }
    first.push_back(a);
    second.push_back(w != 0 ? a + 1 : a);
    secondWeight.push_back(static_cast<uint16_t>(w));
    if (w == 0 && home[static_cast<size_t>(a)] < 0)
      home[static_cast<size_t>(a)] = static_cast<int32_t>(first.size()) - 1;
  }
  for (size_t j = 0; j < home.size(); ++j) {
    for (auto i = static_cast<size_t>(home[j]); home[j] >= 0 && i < first.size(); ++i) {
      if (first[i] != static_cast<int32_t>(j) || secondWeight[i] != 0) break;
      ++alone[j];
    }
  }
  // Eights whose taps lie within one load of eight source pixels. The 16-bit lanes of eight
  // pixels unpacked low are those of pixels 0, 1, 4 and 5 (four each), high 2, 3, 6 and 7.
  static_assert(sizeof(VectorGroup) == kVectorGroupBytes);
  constexpr int kLow[4] = {0, 1, 4, 5};
  constexpr int kHigh[4] = {2, 3, 6, 7};
  for (; vectorEnd + 8 <= target; vectorEnd += 8) {
    const auto x = static_cast<size_t>(vectorEnd);
    VectorGroup g{};
    g.base = first[x];
    bool fits = g.base + 8 <= source;
    for (size_t k = 0; k < 8 && fits; ++k) {
      const int32_t lane = first[x + k] - g.base;
      fits = lane >= 0 && second[x + k] - g.base < 8;
      g.lane[k] = static_cast<uint8_t>(lane);
      g.second[k] = static_cast<uint8_t>(second[x + k] - g.base);
    }
    if (!fits) break;
    // The byte pair (256 - w, w); one tap alone counts twice, half each.
    auto pair = [&](size_t k) {
      const uint32_t w = secondWeight[k];
      return static_cast<int16_t>(w == 0 ? 0x8080 : w << 8 | (256 - w));
    };
    for (int p = 0; p < 4; ++p)
      for (int c = 0; c < 4; ++c) {
        g.low[p * 4 + c] = pair(x + static_cast<size_t>(kLow[p]));
        g.high[p * 4 + c] = pair(x + static_cast<size_t>(kHigh[p]));
      }
    groups.push_back(g);
  }
  return true;
}

// Answers the target indices [from, to) that read any source index in [first, last). At 3/2,
// source pixel 1 affects target 1, where it is mixed with pixel 0, and target 2, so the range is 1
// to 3. An unaffected range comes out empty.
void SharpScaler::Axis::TargetRange(int32_t first, int32_t last, int32_t& from, int32_t& to) const {
  // Both ends of the taps only grow along the target.
  auto begin = std::partition_point(taps.begin(), taps.end(),
                                    [&](const Tap& t) { return t.first + t.count <= first; });
  auto end = std::partition_point(begin, taps.end(), [&](const Tap& t) { return t.first < last; });
  from = static_cast<int32_t>(begin - taps.begin());
  to = static_cast<int32_t>(end - taps.begin());
}

bool SharpScaler::Configure(int32_t sourceWidth, int32_t sourceHeight, int32_t targetWidth,
                            int32_t targetHeight, PresentScale scale) {
  m_ready = false;
  m_sourceWidth = sourceWidth;
  m_sourceHeight = sourceHeight;
  m_targetWidth = targetWidth;
  m_targetHeight = targetHeight;
  m_scale = scale;
  if (sourceWidth < 1 || sourceHeight < 1 || targetWidth < 1 || targetHeight < 1) return false;
  if (scale.num < 1 || scale.den < 1 || scale.den > 64 * static_cast<int64_t>(scale.num))
    return false;
  if (!m_x.Build(sourceWidth, targetWidth, scale) || !m_y.Build(sourceHeight, targetHeight, scale))
    return false;
  int32_t rows = 2;
  for (const Tap& t : m_y.taps) rows = std::max(rows, t.count);
  m_rows.assign(static_cast<size_t>(rows),
                std::vector<uint32_t>(kSpareFront + static_cast<size_t>(targetWidth)));
  m_rowOf.assign(static_cast<size_t>(rows), -1);
  m_ready = true;
  return true;
}

bool SharpScaler::Matches(int32_t sourceWidth, int32_t sourceHeight, int32_t targetWidth,
                          int32_t targetHeight, PresentScale scale) const {
  return m_ready && sourceWidth == m_sourceWidth && sourceHeight == m_sourceHeight &&
         targetWidth == m_targetWidth && targetHeight == m_targetHeight && scale == m_scale;
}

void SharpScaler::ScaleRow(const uint32_t* source, int32_t from, int32_t to, uint32_t* out) const {
  if (m_x.twoTaps) {
    const ColumnTaps taps{m_x.first.data(), m_x.second.data(), m_x.secondWeight.data(),
                          m_x.groups.data(), m_x.vectorEnd};
    CurrentLoops()->mixColumns(source, taps, from, to, out, 1, 0);
    return;
  }
  const Tap* taps = m_x.taps.data();
  const uint16_t* weights = m_x.weights.data();
  for (int32_t x = from; x < to; ++x) {
    const Tap& t = taps[x];
    if (t.count == 1) {
      *out++ = source[t.first];
    } else if (t.count == 2) {
      *out++ = Mix(source[t.first], source[t.first + 1], weights[t.weight + 1]);
    } else {
      *out++ = Sum(source + t.first, 1, weights + t.weight, t.count);
    }
  }
}

void SharpScaler::ScaleTwoTaps(const PixelRows& source, const PixelRows& target, int32_t tLeft,
                               int32_t tTop, int32_t tRight, int32_t tBottom) {
  const ScalerLoops& loops = *CurrentLoops();
  const auto width = static_cast<size_t>(tRight - tLeft);
  auto targetRow = [&](int32_t y) { return reinterpret_cast<uint32_t*>(target.At(tLeft, y)); };
  // A source row scaled along x goes straight into the target row that shows it alone when the
  // rectangle has one, else into a spare row; the rows mixed from it read it there.
  const ColumnTaps taps{m_x.first.data(), m_x.second.data(), m_x.secondWeight.data(),
                        m_x.groups.data(), m_x.vectorEnd};
  // The target rows that show a source row alone (a run from its home) get it as it is made,
  // when the rows' pitch is whole pixels.
  const bool wholePitch = target.pitch % 4 == 0;
  const std::ptrdiff_t pitch = target.pitch / 4;
  int32_t rowOf[2] = {-1, -1};
  const uint32_t* rowAt[2] = {nullptr, nullptr};
  int32_t runFrom[2] = {0, 0};
  int32_t runTo[2] = {0, 0};
  auto scaled = [&](int32_t j) {
    const auto slot = static_cast<size_t>(j & 1);
    if (rowOf[slot] != j) {
      const int32_t home = m_y.home[static_cast<size_t>(j)];
      const int32_t from = std::max(home, tTop);
      int32_t to = std::min(home + m_y.alone[static_cast<size_t>(j)], tBottom);
      if (to > from && !wholePitch) to = from + 1;
      uint32_t* out = to > from ? targetRow(from) : m_rows[slot].data() + kSpareFront;
      loops.mixColumns(reinterpret_cast<const uint32_t*>(
                           source.bits + static_cast<std::ptrdiff_t>(j) * source.pitch),
                       taps, tLeft, tRight, out, std::max(1, to - from), pitch);
      rowOf[slot] = j;
      rowAt[slot] = out;
      runFrom[slot] = from;
      runTo[slot] = std::max(from, to);
    }
    return rowAt[slot];
  };
  for (int32_t y = tTop; y < tBottom; ++y) {
    const auto i = static_cast<size_t>(y);
    const uint32_t w = m_y.secondWeight[i];
    const int32_t j = m_y.first[i];
    const uint32_t* a = scaled(j);
    if (w == 0) {
      const auto slot = static_cast<size_t>(j & 1);
      if (y < runFrom[slot] || y >= runTo[slot]) std::memcpy(targetRow(y), a, width * 4);
    } else {
      const uint32_t* b = scaled(m_y.second[i]);
      loops.mixRows(a, b, w, static_cast<int32_t>(width), targetRow(y));
    }
  }
}

void SharpScaler::ScaleAnyTaps(const PixelRows& source, const PixelRows& target, int32_t tLeft,
                               int32_t tTop, int32_t tRight, int32_t tBottom) {
  const ScalerLoops& loops = *CurrentLoops();
  const int32_t width = tRight - tLeft;
  const auto slots = static_cast<int32_t>(m_rows.size());
  std::fill(m_rowOf.begin(), m_rowOf.end(), -1);
  auto row = [&](int32_t j) -> const uint32_t* {
    const auto slot = static_cast<size_t>(j % slots);
    if (m_rowOf[slot] != j) {
      ScaleRow(reinterpret_cast<const uint32_t*>(source.bits +
                                                 static_cast<std::ptrdiff_t>(j) * source.pitch),
               tLeft, tRight, m_rows[slot].data() + kSpareFront);
      m_rowOf[slot] = j;
    }
    return m_rows[slot].data() + kSpareFront;
  };
  m_tapRows.resize(static_cast<size_t>(slots));
  const uint32_t** rows = m_tapRows.data();
  for (int32_t y = tTop; y < tBottom; ++y) {
    const Tap& t = m_y.taps[static_cast<size_t>(y)];
    auto* out = reinterpret_cast<uint32_t*>(target.At(tLeft, y));
    if (t.count == 1) {
      std::memcpy(out, row(t.first), static_cast<size_t>(width) * 4);
    } else if (t.count == 2) {
      const uint32_t* a = row(t.first);
      const uint32_t* b = row(t.first + 1);
      const uint16_t w = m_y.weights[static_cast<size_t>(t.weight) + 1];
      if (w == 256) {
        std::memcpy(out, b, static_cast<size_t>(width) * 4);
      } else {
        loops.mixRows(a, b, w, width, out);
      }
    } else {
      for (int32_t k = 0; k < t.count; ++k) rows[k] = row(t.first + k);
      const uint16_t* weights = m_y.weights.data() + t.weight;
      for (int32_t x = 0; x < width; ++x) {
        uint32_t rb = 0;
        uint32_t ag = 0;
        for (int32_t k = 0; k < t.count; ++k) {
          const uint32_t p = rows[k][x];
          rb += (p & 0xFF00FFu) * weights[k];
          ag += ((p >> 8) & 0xFF00FFu) * weights[k];
        }
        out[x] = ((rb >> 8) & 0xFF00FFu) | (ag & 0xFF00FF00u);
      }
    }
  }
}

// Redraws what a changed source rectangle affects and answers that area in target pixels, empty
// when nothing was drawn. Mixing also reads source pixels around rect, so these must be current
// too.
gdi::RECT SharpScaler::ScaleRect(const PixelRows& source, const PixelRows& target, gdi::RECT rect) {
  const gdi::RECT none{0, 0, 0, 0};
  // The taps index by the configured sizes, so pictures of any other size are refused.
  if (!m_ready || source.bits == nullptr || target.bits == nullptr ||
      source.width != m_sourceWidth || source.height != m_sourceHeight ||
      target.width != m_targetWidth || target.height != m_targetHeight) {
    return none;
  }
  const int32_t left = std::max<int32_t>(rect.left, 0);
  const int32_t top = std::max<int32_t>(rect.top, 0);
  const int32_t right = std::min<int32_t>(rect.right, source.width);
  const int32_t bottom = std::min<int32_t>(rect.bottom, source.height);
  if (left >= right || top >= bottom) return none;
  int32_t tLeft = 0, tRight = 0, tTop = 0, tBottom = 0;
  m_x.TargetRange(left, right, tLeft, tRight);
  m_y.TargetRange(top, bottom, tTop, tBottom);
  if (tLeft >= tRight || tTop >= tBottom) return none;
  if (m_x.twoTaps && m_y.twoTaps) {
    ScaleTwoTaps(source, target, tLeft, tTop, tRight, tBottom);
  } else {
    ScaleAnyTaps(source, target, tLeft, tTop, tRight, tBottom);
  }
  return {tLeft, tTop, tRight, tBottom};
}

gdi::RECT SharpScaler::ScaledRect(gdi::RECT rect) const {
  const gdi::RECT none{0, 0, 0, 0};
  if (!m_ready) return none;
  const int32_t left = std::max<int32_t>(rect.left, 0);
  const int32_t top = std::max<int32_t>(rect.top, 0);
  const int32_t right = std::min<int32_t>(rect.right, m_sourceWidth);
  const int32_t bottom = std::min<int32_t>(rect.bottom, m_sourceHeight);
  if (left >= right || top >= bottom) return none;
  int32_t tLeft = 0, tRight = 0, tTop = 0, tBottom = 0;
  m_x.TargetRange(left, right, tLeft, tRight);
  m_y.TargetRange(top, bottom, tTop, tBottom);
  if (tLeft >= tRight || tTop >= tBottom) return none;
  return {tLeft, tTop, tRight, tBottom};
}

void SharpScaler::JoinBands(const std::vector<gdi::RECT>& rects, std::vector<gdi::RECT>& joined) {
  joined.clear();
  constexpr size_t kLookBack = 64;  // a band's rectangles, and the band above
  for (const gdi::RECT& r : rects) {
    if (r.left >= r.right || r.top >= r.bottom) continue;
    bool done = false;
    for (size_t k = joined.size(); k > 0 && k + kLookBack > joined.size() && !done; --k) {
      gdi::RECT& j = joined[k - 1];
      if (j.left == r.left && j.right == r.right && j.bottom == r.top) {
        j.bottom = r.bottom;
        done = true;
      }
    }
    if (!done) joined.push_back(r);
  }
}

void SharpScaler::ScaleRects(const PixelRows& source, const PixelRows& target,
                             const std::vector<gdi::RECT>& rects, std::vector<gdi::RECT>& shown) {
  shown.clear();
  JoinBands(rects, m_joined);
  for (const gdi::RECT& r : m_joined) {
    const gdi::RECT t = ScaleRect(source, target, r);
    if (t.right > t.left && t.bottom > t.top) shown.push_back(t);
  }
}

}  // namespace fp
