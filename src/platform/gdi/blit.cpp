// Block copies with ternary raster operations.
//
// The raster operation's index byte is the truth table of a boolean function of pattern,
// source and target, applied bit by bit. One generic evaluator handles all 256; the operations
// the engine draws with every frame have their own row loops. Monochrome targets are worked a
// byte (eight pixels) at a time, which the bitwise definition allows for every operation.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/gdi/gdi_internal.h"

namespace fp::gdi {

bool MakeBrushSource(const DC& dc, const Brush* brush, BrushSource* out) {
  *out = BrushSource{};
  if (brush == nullptr || brush->GetStyle() == Brush::Style::Null) return false;
  const Bitmap* target = dc.SelectedBitmap();
  bool monoTarget = target != nullptr && target->IsMono();
  if (brush->GetStyle() == Brush::Style::Solid) {
    out->solid = true;
    out->value = dc.DrawValue(brush->Color());
    return true;
  }
  out->solid = false;
  out->w = brush->PatternWidth();
  out->h = brush->PatternHeight();
  Pixel on = dc.DrawValue(dc.BkColor()), off = dc.DrawValue(dc.TextColor());
  for (int y = 0; y < out->h; ++y) {
    for (int x = 0; x < out->w; ++x) {
      Pixel v = brush->PatternAt(x, y);
      Pixel r;
      if (brush->PatternMono()) {
        // Monochrome pattern: set bits take the background colour, clear bits the text colour;
        // on a monochrome target the bits are used as they are.
        r = monoTarget ? v : (v ? on : off);
      } else {
        r = monoTarget ? dc.DrawValue(PixelToColor(v)) : v;
      }
      out->pattern[y * 8 + x] = r;
    }
  }
  return true;
}

namespace {

inline Pixel Eval(int index, Pixel p, Pixel s, Pixel d) { return EvaluateRop(index, p, s, d); }

// How source pixels read for a target of the other format.
struct SourceRules {
  bool monoTarget = false;
  bool monoSource = false;
  Pixel sourceBk = 0;    // colour source onto monochrome: this value gives a set bit
  Pixel monoOn = 0;      // monochrome source onto colour: set bits
  Pixel monoOff = 0;     // clear bits
};

inline Pixel ReadSource(const Bitmap& src, const SourceRules& r, int x, int y) {
  Pixel v = src.Get(x, y);
  if (r.monoTarget) return r.monoSource ? v : (v == r.sourceBk ? 1u : 0u);
  return r.monoSource ? (v ? r.monoOn : r.monoOff) : v;
}

struct BlitJob {
  Bitmap* dst = nullptr;
  const Bitmap* src = nullptr;  // nullptr when the operation uses no source
  int index = 0;
  SourceRules rules;
  BrushSource brush;
  bool usePattern = false;
  int dx = 0, dy = 0;  // source position = target position + (dx, dy)
};

// ---- the reference path: one pixel at a time ----------------------------------------------------

void GenericPiece(const BlitJob& j, const RECT& r) {
  Pixel mask = j.rules.monoTarget ? 1u : 0xFFFFFFu;
  for (int y = r.top; y < r.bottom; ++y) {
    for (int x = r.left; x < r.right; ++x) {
      Pixel p = j.usePattern ? j.brush.At(x, y) : 0;
      Pixel s = j.src != nullptr ? ReadSource(*j.src, j.rules, x + j.dx, y + j.dy) : 0;
      Pixel d = j.dst->Get(x, y);
      j.dst->Set(x, y, Eval(j.index, p, s, d) & mask);
    }
  }
}

// ---- colour targets ----------------------------------------------------------------------------

// Four pixels at a time through the compiler's portable vector types; the scalar tail uses the
// same expression (the operations are written as generic lambdas).
using V4 = std::uint32_t __attribute__((vector_size(16)));

inline V4 Load(const Pixel* p) {
  V4 v;
  std::memcpy(&v, p, sizeof v);
  return v;
}
inline void Store(Pixel* p, V4 v) { std::memcpy(p, &v, sizeof v); }

// d, s and p never overlap here: copies within one picture work from a copy of the source.
// kSrc / kPat say whether a source row and a pattern row are read (else the pattern is the
// constant pc); kMask clears the unused top byte after operations that set it.
template <bool kSrc, bool kPat, bool kMask, typename F>
inline void RowKernel(Pixel* __restrict d, const Pixel* __restrict s, const Pixel* __restrict p,
                      Pixel pc, int n, F f) {
  const V4 mask = {0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF};
  const V4 zero = {0, 0, 0, 0};
  const V4 vpc = {pc, pc, pc, pc};
  int i = 0;
  for (; i + 4 <= n; i += 4) {
    V4 r = f(kPat ? Load(p + i) : vpc, kSrc ? Load(s + i) : zero, Load(d + i));
    Store(d + i, kMask ? (r & mask) : r);
  }
  for (; i < n; ++i) {
    Pixel r = f(kPat ? p[i] : pc, kSrc ? s[i] : 0u, d[i]);
    d[i] = kMask ? (r & 0xFFFFFFu) : r;
  }
}

template <bool kSrc, bool kMask, typename F>
inline void PatternKernel(Pixel* d, const Pixel* s, const Pixel* p, Pixel pc, int n, F f) {
  if (p != nullptr) {
    RowKernel<kSrc, true, kMask>(d, s, p, pc, n, f);
  } else {
    RowKernel<kSrc, false, kMask>(d, s, p, pc, n, f);
  }
}

void ColourRow(int index, Pixel* d, const Pixel* s, const Pixel* p, Pixel pc, int n) {
  switch (index) {
    case 0xCC:  // SRCCOPY
      std::memcpy(d, s, static_cast<std::size_t>(n) * sizeof(Pixel));
      return;
    case 0x88:  // SRCAND
      RowKernel<true, false, false>(d, s, p, 0, n, [](auto, auto ss, auto dd) { return ss & dd; });
      return;
    case 0xEE:  // SRCPAINT
      RowKernel<true, false, false>(d, s, p, 0, n, [](auto, auto ss, auto dd) { return ss | dd; });
      return;
    case 0x66:  // SRCINVERT
      RowKernel<true, false, false>(d, s, p, 0, n, [](auto, auto ss, auto dd) { return ss ^ dd; });
      return;
    case 0x22:  // D & ~S
      RowKernel<true, false, false>(d, s, p, 0, n, [](auto, auto ss, auto dd) { return dd & ~ss; });
      return;
    case 0x33:  // NOTSRCCOPY
      RowKernel<true, false, true>(d, s, p, 0, n, [](auto, auto ss, auto) { return ~ss; });
      return;
    case 0xC0:  // MERGECOPY
      PatternKernel<true, false>(d, s, p, pc, n, [](auto pp, auto ss, auto) { return ss & pp; });
      return;
    case 0xCF:  // S | ~P
      PatternKernel<true, true>(d, s, p, pc, n, [](auto pp, auto ss, auto) { return ss | ~pp; });
      return;
    case 0xF0:  // PATCOPY
      if (p == nullptr) {
        std::fill(d, d + n, pc);
      } else {
        std::memcpy(d, p, static_cast<std::size_t>(n) * sizeof(Pixel));
      }
      return;
    case 0x5A:  // PATINVERT
      PatternKernel<false, false>(d, s, p, pc, n, [](auto pp, auto, auto dd) { return pp ^ dd; });
      return;
    case 0x00:
      std::fill(d, d + n, 0u);
      return;
    case 0xFF:
      std::fill(d, d + n, 0xFFFFFFu);
      return;
    case 0x55:  // DSTINVERT
      RowKernel<false, false, true>(d, s, p, 0, n, [](auto, auto, auto dd) { return ~dd; });
      return;
    case 0xAA:  // D
      return;
    default:
      for (int i = 0; i < n; ++i)
        d[i] = Eval(index, p ? p[i] : pc, s ? s[i] : 0u, d[i]) & 0xFFFFFFu;
      return;
  }
}

// Monochrome pixels as two colours: set bits one, clear bits the other. A nibble table (sixteen
// runs of four pixels) is quick to make, so small copies (a sprite's mask) pay little to set up.
struct MonoExpander {
  Pixel on, off;
  V4 nibble[16];
  MonoExpander(Pixel onValue, Pixel offValue) : on(onValue), off(offValue) {
    for (int v = 0; v < 16; ++v) {
      for (int k = 0; k < 4; ++k) nibble[v][k] = ((v >> (3 - k)) & 1) ? on : off;
    }
  }
  void Row(const std::uint8_t* bits, int x, int n, Pixel* out) const {
    int i = 0;
    // Leading pixels up to a byte boundary, then whole bytes, then the tail.
    while (i < n && ((x + i) & 7) != 0) {
      int px = x + i;
      out[i++] = ((bits[px >> 3] >> (7 - (px & 7))) & 1) ? on : off;
    }
    for (; i + 8 <= n; i += 8) {
      unsigned b = bits[(x + i) >> 3];
      Store(out + i, nibble[b >> 4]);
      Store(out + i + 4, nibble[b & 15]);
    }
    while (i < n) {
      int px = x + i;
      out[i++] = ((bits[px >> 3] >> (7 - (px & 7))) & 1) ? on : off;
    }
  }
};

// A monochrome source row combined straight into a colour row, eight pixels per source byte
// (the mask pass of a sprite). Only for operations without pattern whose results keep the top
// byte clear.
template <typename F>
inline void MonoSourceRow(Pixel* __restrict d, const std::uint8_t* bits, int sx, int n,
                          const MonoExpander& e, F f) {
  const V4 zero = {0, 0, 0, 0};
  int i = 0;
  while (i < n && ((sx + i) & 7) != 0) {
    int px = sx + i;
    d[i] = f(0u, ((bits[px >> 3] >> (7 - (px & 7))) & 1) ? e.on : e.off, d[i]);
    ++i;
  }
  for (; i + 8 <= n; i += 8) {
    unsigned b = bits[(sx + i) >> 3];
    Store(d + i, f(zero, e.nibble[b >> 4], Load(d + i)));
    Store(d + i + 4, f(zero, e.nibble[b & 15], Load(d + i + 4)));
  }
  for (; i < n; ++i) {
    int px = sx + i;
    d[i] = f(0u, ((bits[px >> 3] >> (7 - (px & 7))) & 1) ? e.on : e.off, d[i]);
  }
}

// Answers false when the operation has no fused form.
bool FusedMonoSourceRow(int index, Pixel* d, const std::uint8_t* bits, int sx, int n,
                        const MonoExpander& e) {
  switch (index) {
    case 0xCC:
      MonoSourceRow(d, bits, sx, n, e, [](auto, auto ss, auto) { return ss; });
      return true;
    case 0x88:
      MonoSourceRow(d, bits, sx, n, e, [](auto, auto ss, auto dd) { return ss & dd; });
      return true;
    case 0xEE:
      MonoSourceRow(d, bits, sx, n, e, [](auto, auto ss, auto dd) { return ss | dd; });
      return true;
    case 0x66:
      MonoSourceRow(d, bits, sx, n, e, [](auto, auto ss, auto dd) { return ss ^ dd; });
      return true;
    case 0x22:
      MonoSourceRow(d, bits, sx, n, e, [](auto, auto ss, auto dd) { return dd & ~ss; });
      return true;
    default:
      return false;
  }
}

void ColourPieces(const BlitJob& j, const std::vector<RECT>& pieces) {
  int maxWidth = 0, maxRight = 0;
  for (const RECT& r : pieces) {
    maxWidth = std::max(maxWidth, int(r.right - r.left));
    maxRight = std::max(maxRight, int(r.right));
  }
  std::vector<Pixel> srcRow;
  const bool monoSource = j.src != nullptr && j.src->IsMono();
  const MonoExpander expander(j.rules.monoOn, j.rules.monoOff);
  if (monoSource) srcRow.resize(maxWidth);
  // A pattern brush as whole target rows, one per pattern row: row k holds the pattern for
  // target x = 0 .. maxRight - 1, filled by doubling copies.
  const bool patternRows = j.usePattern && !j.brush.solid;
  std::vector<Pixel> patRows;
  if (patternRows) {
    std::size_t len = static_cast<std::size_t>(maxRight);
    patRows.resize(len * j.brush.h);
    for (int k = 0; k < j.brush.h; ++k) {
      Pixel* row = patRows.data() + len * k;
      std::size_t filled = std::min<std::size_t>(len, j.brush.w);
      for (std::size_t i = 0; i < filled; ++i) row[i] = j.brush.pattern[k * 8 + int(i)];
      while (filled < len) {
        std::size_t chunk = std::min(filled, len - filled);
        std::memcpy(row + filled, row, chunk * sizeof(Pixel));
        filled += chunk;
      }
    }
  }
  for (const RECT& r : pieces) {
    int n = r.right - r.left;
    for (int y = r.top; y < r.bottom; ++y) {
      Pixel* d = j.dst->Row32(y) + r.left;
      const Pixel* s = nullptr;
      if (j.src != nullptr) {
        if (monoSource) {
          if (!j.usePattern &&
              FusedMonoSourceRow(j.index, d, j.src->Row(y + j.dy), r.left + j.dx, n, expander))
            continue;
          expander.Row(j.src->Row(y + j.dy), r.left + j.dx, n, srcRow.data());
          s = srcRow.data();
        } else {
          s = j.src->Row32(y + j.dy) + r.left + j.dx;
        }
      }
      const Pixel* p = nullptr;
      if (patternRows) p = patRows.data() + static_cast<std::size_t>(maxRight) * (y % j.brush.h) + r.left;
      ColourRow(j.index, d, s, p, j.usePattern ? j.brush.value : 0, n);
    }
  }
}

// ---- monochrome targets ------------------------------------------------------------------------

inline std::uint8_t MonoOp(int index, std::uint8_t p, std::uint8_t s, std::uint8_t d) {
  switch (index) {
    case 0xCC:
      return s;
    case 0x88:
      return s & d;
    case 0xEE:
      return s | d;
    case 0x66:
      return s ^ d;
    case 0xC0:
      return s & p;
    case 0xCF:
      return std::uint8_t(s | ~p);
    case 0x22:
      return std::uint8_t(d & ~s);
    case 0xF0:
      return p;
    default:
      return static_cast<std::uint8_t>(Eval(index, p, s, d));
  }
}

void MonoPieces(const BlitJob& j, const std::vector<RECT>& pieces) {
  std::vector<std::uint8_t> srcBytes, patBytes;
  for (const RECT& r : pieces) {
    int firstByte = r.left >> 3, lastByte = (r.right - 1) >> 3;
    int nBytes = lastByte - firstByte + 1;
    srcBytes.assign(nBytes, 0);
    patBytes.assign(nBytes, 0);
    for (int y = r.top; y < r.bottom; ++y) {
      // Source bits placed at the target's bit positions.
      if (j.src != nullptr) {
        int sx0 = r.left + j.dx;
        if (j.src->IsMono() && ((sx0 - r.left) & 7) == 0) {
          const std::uint8_t* sr = j.src->Row(y + j.dy);
          int shiftBytes = (sx0 - r.left) >> 3;  // exact: same alignment
          for (int b = 0; b < nBytes; ++b) {
            int sb = firstByte + b + shiftBytes;
            // Bytes at the edges may reach outside the source row; those bits are masked off.
            srcBytes[b] = (sb >= 0 && sb < j.src->Pitch()) ? sr[sb] : 0;
          }
        } else {
          std::fill(srcBytes.begin(), srcBytes.end(), 0);
          for (int x = r.left; x < r.right; ++x) {
            if (ReadSource(*j.src, j.rules, x + j.dx, y + j.dy))
              srcBytes[(x >> 3) - firstByte] |= std::uint8_t(0x80 >> (x & 7));
          }
        }
      }
      if (j.usePattern) {
        if (j.brush.solid) {
          std::fill(patBytes.begin(), patBytes.end(), j.brush.value ? 0xFF : 0x00);
        } else if (8 % j.brush.w == 0) {
          // The pattern's period divides a byte: every byte of the row is the same.
          std::uint8_t v = 0;
          for (int x = 0; x < 8; ++x)
            if (j.brush.At(x, y)) v |= std::uint8_t(0x80 >> x);
          std::fill(patBytes.begin(), patBytes.end(), v);
        } else {
          std::fill(patBytes.begin(), patBytes.end(), 0);
          for (int x = firstByte * 8; x < (lastByte + 1) * 8; ++x) {
            if (j.brush.At(x, y)) patBytes[(x >> 3) - firstByte] |= std::uint8_t(0x80 >> (x & 7));
          }
        }
      }
      std::uint8_t* d = j.dst->Row(y);
      for (int b = 0; b < nBytes; ++b) {
        int byte = firstByte + b;
        std::uint8_t mask = 0xFF;
        if (byte == firstByte) mask &= std::uint8_t(0xFF >> (r.left & 7));
        if (byte == lastByte) mask &= std::uint8_t(0xFF << (7 - ((r.right - 1) & 7)));
        std::uint8_t old = d[byte];
        std::uint8_t v = MonoOp(j.index, patBytes[b], srcBytes[b], old);
        d[byte] = std::uint8_t((old & ~mask) | (v & mask));
      }
    }
  }
}

// ---- set-up shared by both paths ---------------------------------------------------------------

BOOL DoBlit(HDC dst, int x, int y, int w, int h, HDC src, int sx, int sy, DWORD rop,
            bool generic) {
  if (dst == nullptr || dst->SelectedBitmap() == nullptr) return FALSE;
  if (dst->GetDevice().Faults().ShouldFail(FaultKind::Blit)) return FALSE;
  const int index = RopIndex(rop);
  const bool usesSource = RopUsesSource(rop);
  if (usesSource && (src == nullptr || src->SelectedBitmap() == nullptr)) return FALSE;
  if (w <= 0 || h <= 0) return TRUE;

  BlitJob j;
  j.dst = dst->SelectedBitmap();
  j.index = index;
  j.rules.monoTarget = j.dst->IsMono();
  j.usePattern = RopUsesPattern(rop);
  if (j.usePattern && !MakeBrushSource(*dst, dst->SelectedBrush(), &j.brush)) {
    // A null brush draws as an all-clear pattern.
    j.brush = BrushSource{};
  }

  // Coordinates far outside any picture are cut down first so that no sum below overflows.
  static constexpr long long kLimit = 1 << 29;
  auto clampCoord = [](long long v) { return static_cast<int>(std::clamp(v, -kLimit, kLimit)); };
  if (std::llabs(x) > kLimit || std::llabs(y) > kLimit || std::llabs(sx) > kLimit ||
      std::llabs(sy) > kLimit)
    return TRUE;  // nothing of it can land inside a picture
  RECT area{x, y, clampCoord(static_cast<long long>(x) + w), clampCoord(static_cast<long long>(y) + h)};
  std::unique_ptr<Bitmap> temp;
  if (usesSource) {
    const Bitmap* s = src->SelectedBitmap();
    // Clip to the source picture.
    RECT srcArea{x - sx, y - sy, x - sx + s->Width(), y - sy + s->Height()};
    if (!IntersectRect(&area, &area, &srcArea)) return TRUE;
    j.src = s;
    j.dx = sx - x;
    j.dy = sy - y;
    j.rules.monoSource = s->IsMono();
    if (!j.rules.monoTarget && j.rules.monoSource) {
      j.rules.monoOn = dst->DrawValue(dst->BkColor());
      j.rules.monoOff = dst->DrawValue(dst->TextColor());
    }
    if (j.rules.monoTarget && !j.rules.monoSource) j.rules.sourceBk = src->DrawValue(src->BkColor());
    if (s == j.dst) {
      // Source and target share the picture: work from a copy of the source block so that
      // every overlap (and every clip rectangle order) reads the original pixels.
      RECT bounds{0, 0, j.dst->Width(), j.dst->Height()}, need = area;
      if (!IntersectRect(&need, &need, &bounds)) return TRUE;
      OffsetRect(&need, j.dx, j.dy);
      temp = std::make_unique<Bitmap>(need.right - need.left, need.bottom - need.top, s->IsMono());
      if (!temp->Valid()) return FALSE;
      for (int yy = need.top; yy < need.bottom; ++yy) {
        if (s->IsMono()) {
          for (int xx = need.left; xx < need.right; ++xx)
            temp->Set(xx - need.left, yy - need.top, s->Get(xx, yy));
        } else {
          std::memcpy(temp->Row32(yy - need.top), s->Row32(yy) + need.left,
                      static_cast<std::size_t>(need.right - need.left) * sizeof(Pixel));
        }
      }
      j.src = temp.get();
      j.dx -= need.left;
      j.dy -= need.top;
    }
  }

  std::vector<RECT> pieces;
  ForEachClipped(*dst, *j.dst, area, [&](const RECT& r) { pieces.push_back(r); });
  if (pieces.empty()) return TRUE;
  if (generic) {
    for (const RECT& r : pieces) GenericPiece(j, r);
  } else if (j.rules.monoTarget) {
    MonoPieces(j, pieces);
  } else {
    ColourPieces(j, pieces);
  }
  return TRUE;
}

}  // namespace

BOOL BitBlt(HDC dst, int x, int y, int w, int h, HDC src, int sx, int sy, DWORD rop) {
  return DoBlit(dst, x, y, w, h, src, sx, sy, rop, false);
}

BOOL BitBltGeneric(HDC dst, int x, int y, int w, int h, HDC src, int sx, int sy, DWORD rop) {
  return DoBlit(dst, x, y, w, h, src, sx, sy, rop, true);
}

BOOL PatBlt(HDC dst, int x, int y, int w, int h, DWORD rop) {
  if (RopUsesSource(rop)) return FALSE;
  if (w < 0) {
    x += w;
    w = -w;
  }
  if (h < 0) {
    y += h;
    h = -h;
  }
  return DoBlit(dst, x, y, w, h, nullptr, 0, 0, rop, false);
}

}  // namespace fp::gdi
