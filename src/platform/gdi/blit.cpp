// Block copies with ternary raster operations.
//
// The raster operation's index byte is the truth table of a boolean function of pattern,
// source and target, applied bit by bit. One generic evaluator handles all 256; the operations
// the engine draws with every frame go through the vector row loops of row_ops.h, and a
// sprite's masked pair (SRCAND with its mask, SRCPAINT with its image) can be one pass.
// Monochrome targets are worked a byte (eight pixels) at a time, which the bitwise definition
// allows for every operation. Each copy is clipped once, to the pictures and then to the clip
// region's rectangles, and allocates nothing once its scratch rows have grown.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/gdi/gdi_internal.h"
#include "platform/gdi/row_ops.h"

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
  Pixel sourceBk = 0;  // colour source onto monochrome: this value gives a set bit
  Pixel monoOn = 0;    // monochrome source onto colour: set bits
  Pixel monoOff = 0;   // clear bits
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

// Storage the row loops reuse from one copy to the next (everything draws on one thread), so
// that a copy allocates nothing once the largest rows have been seen.
struct Scratch {
  std::vector<Pixel> srcRow, patRows;
  std::vector<std::uint8_t> srcBytes, patBytes;
};
Scratch& BlitScratch() {
  thread_local Scratch scratch;
  return scratch;
}

// Grows v to at least n elements, never shrinking it; at once to a row wider than a screen's,
// so that a wider copy than any before does not allocate in a later frame.
template <typename T>
T* Room(std::vector<T>& v, std::size_t n) {
  if (v.size() < n) v.resize(std::max<std::size_t>(n, 4096));
  return v.data();
}

// The target rectangle every piece of the copy lies in: the area cut by the picture's bounds.
RECT TargetBounds(const BlitJob& j, const RECT& area) {
  RECT bounds{0, 0, j.dst->Width(), j.dst->Height()}, r{};
  IntersectRect(&r, &area, &bounds);
  return r;
}

void ColourPieces(const DC& dc, const BlitJob& j, const RECT& area) {
  const RECT all = TargetBounds(j, area);
  if (IsRectEmpty(&all)) return;
  const RowOps& rows = Rows();
  Scratch& scratch = BlitScratch();
  const bool monoSource = j.src != nullptr && j.src->IsMono();
  Pixel* srcRow = monoSource ? Room(scratch.srcRow, std::size_t(all.right - all.left)) : nullptr;
  // A pattern brush as whole target rows, one per pattern row: row k holds the pattern for
  // target x = 0 .. all.right - 1, filled by doubling copies.
  const bool patternRows = j.usePattern && !j.brush.solid;
  const std::size_t len = static_cast<std::size_t>(all.right);
  Pixel* patRows = nullptr;
  if (patternRows) {
    patRows = Room(scratch.patRows, len * j.brush.h);
    for (int k = 0; k < j.brush.h; ++k) {
      Pixel* row = patRows + len * k;
      std::size_t filled = std::min<std::size_t>(len, j.brush.w);
      for (std::size_t i = 0; i < filled; ++i) row[i] = j.brush.pattern[k * 8 + int(i)];
      while (filled < len) {
        std::size_t chunk = std::min(filled, len - filled);
        std::memcpy(row + filled, row, chunk * sizeof(Pixel));
        filled += chunk;
      }
    }
  }
  const Pixel pc = j.usePattern ? j.brush.value : 0;
  const std::ptrdiff_t dstPitch = j.dst->Pitch() / std::ptrdiff_t(sizeof(Pixel));
  const std::ptrdiff_t srcPitch =
      j.src != nullptr && !monoSource ? j.src->Pitch() / std::ptrdiff_t(sizeof(Pixel)) : 0;
  ForEachClipped(dc, *j.dst, area, [&](const RECT& r) {
    const int n = r.right - r.left;
    if (!patternRows && !monoSource) {
      // A colour source or none, and a solid pattern or none: the piece in one call.
      const Pixel* s = j.src != nullptr ? j.src->Row32(r.top + j.dy) + r.left + j.dx : nullptr;
      if (rows.colourBlock(j.index, j.dst->Row32(r.top) + r.left, dstPitch, s, srcPitch, pc, n,
                           r.bottom - r.top))
        return;
    }
    for (int y = r.top; y < r.bottom; ++y) {
      Pixel* d = j.dst->Row32(y) + r.left;
      const Pixel* s = nullptr;
      if (j.src != nullptr) {
        if (monoSource) {
          const std::uint8_t* bits = j.src->Row(y + j.dy);
          if (!j.usePattern &&
              rows.monoSource(j.index, d, bits, r.left + j.dx, n, j.rules.monoOn, j.rules.monoOff))
            continue;
          rows.expandMono(bits, r.left + j.dx, n, j.rules.monoOn, j.rules.monoOff, srcRow);
          s = srcRow;
        } else {
          s = j.src->Row32(y + j.dy) + r.left + j.dx;
        }
      }
      const Pixel* p = patternRows ? patRows + len * (y % j.brush.h) + r.left : nullptr;
      if (!rows.colour(j.index, d, s, p, pc, n)) {
        for (int i = 0; i < n; ++i)
          d[i] = Eval(j.index, p ? p[i] : pc, s ? s[i] : 0u, d[i]) & 0xFFFFFFu;
      }
    }
  });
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

void MonoPieces(const DC& dc, const BlitJob& j, const RECT& area) {
  const RECT all = TargetBounds(j, area);
  if (IsRectEmpty(&all)) return;
  Scratch& scratch = BlitScratch();
  const std::size_t most = std::size_t(((all.right - 1) >> 3) - (all.left >> 3) + 1);
  std::uint8_t* srcBytes = Room(scratch.srcBytes, most);
  std::uint8_t* patBytes = Room(scratch.patBytes, most);
  ForEachClipped(dc, *j.dst, area, [&](const RECT& r) {
    int firstByte = r.left >> 3, lastByte = (r.right - 1) >> 3;
    int nBytes = lastByte - firstByte + 1;
    std::fill(srcBytes, srcBytes + nBytes, 0);
    std::fill(patBytes, patBytes + nBytes, 0);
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
        } else if (!j.src->IsMono()) {
          // Colour source: a set bit where the pixel is the source's background colour (a
          // picture's mask), eight pixels to a byte: the pixels up to the first byte boundary,
          // the whole bytes, then the rest.
          const Pixel* sr = j.src->Row32(y + j.dy) + j.dx;
          const Pixel bk = j.rules.sourceBk;
          int x = r.left;
          std::uint8_t* out = srcBytes;
          unsigned acc = 0;
          for (; x < r.right && (x & 7) != 0; ++x) acc = (acc << 1) | unsigned(sr[x] == bk);
          if ((r.left & 7) != 0 && (x & 7) == 0) {
            *out++ = std::uint8_t(acc);
            acc = 0;
          }
          const int whole = (r.right - x) >> 3;
          Rows().packEqual(sr + x, whole, bk, out);
          out += whole;
          x += whole * 8;
          for (; x < r.right; ++x) acc = (acc << 1) | unsigned(sr[x] == bk);
          if ((x & 7) != 0) *out = std::uint8_t(acc << (8 - (x & 7)));
        } else {
          std::fill(srcBytes, srcBytes + nBytes, 0);
          for (int x = r.left; x < r.right; ++x) {
            if (ReadSource(*j.src, j.rules, x + j.dx, y + j.dy))
              srcBytes[(x >> 3) - firstByte] |= std::uint8_t(0x80 >> (x & 7));
          }
        }
      }
      if (j.usePattern) {
        if (j.brush.solid) {
          std::fill(patBytes, patBytes + nBytes, j.brush.value ? 0xFF : 0x00);
        } else if (8 % j.brush.w == 0) {
          // The pattern's period divides a byte: every byte of the row is the same.
          std::uint8_t v = 0;
          for (int x = 0; x < 8; ++x)
            if (j.brush.At(x, y)) v |= std::uint8_t(0x80 >> x);
          std::fill(patBytes, patBytes + nBytes, v);
        } else {
          std::fill(patBytes, patBytes + nBytes, 0);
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
  });
}

// ---- set-up shared by both paths ---------------------------------------------------------------

enum class Prepared { Failed, Nothing, Ready };

// Checks and clips one copy and fills its job: Failed (the copy answers FALSE), Nothing (it
// answers TRUE with nothing to draw) or Ready. `area` is the target rectangle before the clip
// region; `temp` holds the copy of the source when source and target share a picture.
Prepared PrepareBlit(HDC dst, int x, int y, int w, int h, HDC src, int sx, int sy, DWORD rop,
                     BlitJob& j, RECT& area, std::unique_ptr<Bitmap>& temp) {
  if (dst == nullptr || dst->SelectedBitmap() == nullptr) return Prepared::Failed;
  if (dst->GetDevice().Faults().ShouldFail(FaultKind::Blit)) return Prepared::Failed;
  const int index = RopIndex(rop);
  const bool usesSource = RopUsesSource(rop);
  if (usesSource && (src == nullptr || src->SelectedBitmap() == nullptr)) return Prepared::Failed;
  if (w <= 0 || h <= 0) return Prepared::Nothing;
  // From here on, picture coordinates on both sides.
  x = DeviceX(*dst, x);
  y = DeviceY(*dst, y);
  if (usesSource) {
    sx = DeviceX(*src, sx);
    sy = DeviceY(*src, sy);
  }

  j = BlitJob{};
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
    return Prepared::Nothing;  // nothing of it can land inside a picture
  area = RECT{x, y, clampCoord(static_cast<long long>(x) + w),
              clampCoord(static_cast<long long>(y) + h)};
  if (usesSource) {
    const Bitmap* s = src->SelectedBitmap();
    // Clip to the source picture.
    RECT srcArea{x - sx, y - sy, x - sx + s->Width(), y - sy + s->Height()};
    if (!IntersectRect(&area, &area, &srcArea)) return Prepared::Nothing;
    j.src = s;
    j.dx = sx - x;
    j.dy = sy - y;
    j.rules.monoSource = s->IsMono();
    if (!j.rules.monoTarget && j.rules.monoSource) {
      j.rules.monoOn = dst->DrawValue(dst->BkColor());
      j.rules.monoOff = dst->DrawValue(dst->TextColor());
    }
    if (j.rules.monoTarget && !j.rules.monoSource)
      j.rules.sourceBk = src->DrawValue(src->BkColor());
    if (s == j.dst) {
      // Source and target share the picture: work from a copy of the source block so that
      // every overlap (and every clip rectangle order) reads the original pixels.
      RECT bounds{0, 0, j.dst->Width(), j.dst->Height()}, need = area;
      if (!IntersectRect(&need, &need, &bounds)) return Prepared::Nothing;
      OffsetRect(&need, j.dx, j.dy);
      temp = std::make_unique<Bitmap>(need.right - need.left, need.bottom - need.top, s->IsMono());
      if (!temp->Valid()) return Prepared::Failed;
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
  return Prepared::Ready;
}

void RunBlit(const DC& dst, const BlitJob& j, const RECT& area, bool generic) {
  if (generic) {
    ForEachClipped(dst, *j.dst, area, [&](const RECT& r) { GenericPiece(j, r); });
  } else if (j.rules.monoTarget) {
    MonoPieces(dst, j, area);
  } else {
    ColourPieces(dst, j, area);
  }
}

BOOL DoBlit(HDC dst, int x, int y, int w, int h, HDC src, int sx, int sy, DWORD rop, bool generic) {
  BlitJob j;
  RECT area{};
  std::unique_ptr<Bitmap> temp;
  switch (PrepareBlit(dst, x, y, w, h, src, sx, sy, rop, j, area, temp)) {
    case Prepared::Failed:
      return FALSE;
    case Prepared::Nothing:
      return TRUE;
    case Prepared::Ready:
      break;
  }
  RunBlit(*dst, j, area, generic);
  return TRUE;
}

// Both steps of the masked pair in one pass over the target: d = (d & mask) | image.
void MaskedPairPieces(const DC& dc, const BlitJob& andJob, const BlitJob& orJob, const RECT& area) {
  const RowOps& rows = Rows();
  Bitmap& dst = *andJob.dst;
  const Bitmap& mask = *andJob.src;
  const Bitmap& image = *orJob.src;
  PairBlock block;
  block.dPitch = dst.Pitch() / std::ptrdiff_t(sizeof(Pixel));
  block.maskPitch = mask.Pitch();
  block.sPitch = image.Pitch() / std::ptrdiff_t(sizeof(Pixel));
  block.on = andJob.rules.monoOn;
  block.off = andJob.rules.monoOff;
  ForEachClipped(dc, dst, area, [&](const RECT& r) {
    block.d = dst.Row32(r.top) + r.left;
    block.mask = mask.Row(r.top + andJob.dy);
    block.mx = r.left + andJob.dx;
    block.s = image.Row32(r.top + orJob.dy) + r.left + orJob.dx;
    block.w = r.right - r.left;
    block.h = r.bottom - r.top;
    rows.maskedPair(block);
  });
}

}  // namespace

BOOL BitBlt(HDC dst, int x, int y, int w, int h, HDC src, int sx, int sy, DWORD rop) {
  return DoBlit(dst, x, y, w, h, src, sx, sy, rop, false);
}

BOOL BitBltGeneric(HDC dst, int x, int y, int w, int h, HDC src, int sx, int sy, DWORD rop) {
  return DoBlit(dst, x, y, w, h, src, sx, sy, rop, true);
}

int BitBltMaskedPair(HDC dst, int x, int y, int w, int h, HDC mask, HDC image, int sx, int sy) {
  const Bitmap* target = dst != nullptr ? dst->SelectedBitmap() : nullptr;
  const bool shared =
      target != nullptr && ((mask != nullptr && mask->SelectedBitmap() == target) ||
                            (image != nullptr && image->SelectedBitmap() == target));
  if (shared) {
    // A step that reads the target: the two copies one after the other, as written.
    if (!BitBlt(dst, x, y, w, h, mask, sx, sy, SRCAND)) return 0;
    return BitBlt(dst, x, y, w, h, image, sx, sy, SRCPAINT) ? 2 : 1;
  }
  BlitJob andJob, orJob;
  RECT andArea{}, orArea{};
  std::unique_ptr<Bitmap> noTemp;
  const Prepared first =
      PrepareBlit(dst, x, y, w, h, mask, sx, sy, SRCAND, andJob, andArea, noTemp);
  if (first == Prepared::Failed) return 0;
  const Prepared second =
      PrepareBlit(dst, x, y, w, h, image, sx, sy, SRCPAINT, orJob, orArea, noTemp);
  const bool fused = first == Prepared::Ready && second == Prepared::Ready &&
                     !andJob.rules.monoTarget && andJob.src->IsMono() && !orJob.src->IsMono() &&
                     andArea == orArea;
  if (fused) {
    MaskedPairPieces(*dst, andJob, orJob, andArea);
    return 2;
  }
  if (first == Prepared::Ready) RunBlit(*dst, andJob, andArea, false);
  if (second == Prepared::Failed) return 1;
  if (second == Prepared::Ready) RunBlit(*dst, orJob, orArea, false);
  return 2;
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
