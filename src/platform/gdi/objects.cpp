// Objects of the drawing layer: pictures, palettes, brushes, pens and the stock objects.
#include <algorithm>
#include <iterator>
#include <limits>

#include "platform/gdi/gdi_internal.h"
#include "platform/gdi/palette_colours.h"

namespace fp::gdi {

// ---- pictures ----------------------------------------------------------------------------------

Bitmap::Bitmap(int width, int height, bool mono) : GdiObject(ObjectKind::Bitmap), m_mono(mono) {
  // The limit is the picture's size in bytes, whatever its sides (a 64000 x 1 strip is 256 KB).
  if (width < 1 || height < 1) return;
  const std::size_t wide = static_cast<std::size_t>(width);
  // Monochrome rows are padded to whole 32-bit words: a width of 33 takes two words, so 8 bytes.
  // Colour rows take 4 bytes a pixel.
  const std::size_t pitchBytes = mono ? ((wide + 31) / 32) * 4 : wide * 4;
  if (pitchBytes > kMaxBitmapBytes) return;
  std::size_t bytes = pitchBytes * static_cast<std::size_t>(height);
  // Dividing back exposes a product that wrapped around. The sides are stored further down, after
  // every check, so a refused size never reaches the members.
  if (bytes / static_cast<std::size_t>(height) != pitchBytes || bytes > kMaxBitmapBytes) return;
  const int pitch = static_cast<int>(pitchBytes);
  // The pitch is a multiple of 4, so counting the storage in 32-bit words loses nothing. A new
  // picture starts with every pixel 0.
  m_data.assign(bytes / 4, 0);
  m_width = width;
  m_height = height;
  m_pitch = pitch;
}

Pixel Bitmap::Get(int x, int y) const {
  if (x < 0 || y < 0 || x >= m_width || y >= m_height) return 0;
  // The leftmost pixel sits in the highest bit of its byte: x = 10 reads byte 1, shifted right by
  // 5.
  if (m_mono) return (Row(y)[x >> 3] >> (7 - (x & 7))) & 1;
  return Row32(y)[x];
}

void Bitmap::Set(int x, int y, Pixel value) {
  if (x < 0 || y < 0 || x >= m_width || y >= m_height) return;
  if (m_mono) {
    // Same bit order as Get: x = 10 gives mask 0x20 in byte 1.
    std::uint8_t bit = std::uint8_t(0x80 >> (x & 7));
    if (value & 1) {
      Row(y)[x >> 3] |= bit;
    } else {
      Row(y)[x >> 3] &= std::uint8_t(~bit);
    }
  } else {
    Row32(y)[x] = value & 0xFFFFFF;
  }
}

void Bitmap::Fill(Pixel value) {
  if (!Valid()) return;
  if (m_mono) {
    // Whole words are written, so the padding bits at the row ends are set as well.
    std::fill(m_data.begin(), m_data.end(), (value & 1) ? 0xFFFFFFFFu : 0u);
  } else {
    std::fill(m_data.begin(), m_data.end(), value & 0xFFFFFF);
  }
}

// ---- palettes, brushes -------------------------------------------------------------------------

Pixel Palette::Nearest(Pixel p) const {
  int best = -1;
  int bestDistance = std::numeric_limits<int>::max();
  for (std::size_t i = 0; i < m_entries.size(); ++i) {
    int d = Distance(p, m_entries[i]);
    // The strict comparison keeps the lowest index when several entries are equally near.
    if (d < bestDistance) {
      bestDistance = d;
      best = static_cast<int>(i);
    }
  }
  // With an empty palette nothing was found, and the colour itself comes back without its top
  // byte.
  return best < 0 ? (p & 0xFFFFFF) : EntryPixel(m_entries[best]);
}

// Copies at most the top left 8 x 8 pixels, so the brush does not need the bitmap afterwards. Rows
// are always 8 values apart, even for narrower patterns, which is the layout BrushSource::At
// indexes. Values stay in the bitmap's own form, and m_patMono records which form that is.
void ObjectAccess::SetPattern(Brush& b, const Bitmap& bm) {
  b.m_style = Brush::Style::Pattern;
  b.m_patMono = bm.IsMono();
  b.m_patWidth = std::min(8, bm.Width());
  b.m_patHeight = std::min(8, bm.Height());
  for (int y = 0; y < b.m_patHeight; ++y) {
    for (int x = 0; x < b.m_patWidth; ++x) b.m_pattern[y * 8 + x] = bm.Get(x, y);
  }
}

HBRUSH CreateSolidBrush(COLORREF color) {
  Brush* b = new Brush();
  ObjectAccess::SetSolid(*b, color & 0xFFFFFF);
  return b;
}

HBRUSH CreatePatternBrush(HBITMAP bitmap) {
  if (bitmap == nullptr || !bitmap->Valid()) return nullptr;
  Brush* b = new Brush();
  ObjectAccess::SetPattern(*b, *bitmap);
  return b;
}

HPEN CreatePen(int style, int width, COLORREF color) {
  // Any other style is drawn as a solid line instead of being refused.
  if (style != PS_SOLID && style != PS_NULL) style = PS_SOLID;
  Pen* p = new Pen();
  ObjectAccess::SetPen(*p, style, width < 1 ? 1 : width, color & 0xFFFFFF);
  return p;
}

HPALETTE CreatePalette(const LOGPALETTE* logPalette) {
  if (logPalette == nullptr || logPalette->palNumEntries == 0 || logPalette->palNumEntries > 256)
    return nullptr;
  // Asked after the argument checks, so a bad call never reaches the fault query. A simulated
  // failure looks the same to the caller as bad arguments.
  if (DefaultDevice().Faults().ShouldFail(FaultKind::PaletteCreate)) return nullptr;
  Palette* p = new Palette();
  // The entries are copied. The caller's array must really hold palNumEntries of them, as nothing
  // here can check it.
  ObjectAccess::Entries(*p).assign(logPalette->palPalEntry,
                                   logPalette->palPalEntry + logPalette->palNumEntries);
  return p;
}

UINT GetPaletteEntries(HPALETTE palette, UINT start, UINT count, PALETTEENTRY* entries) {
  if (palette == nullptr) return 0;
  UINT size = static_cast<UINT>(palette->Entries().size());
  // Without a buffer the call reports the palette's size, ignoring start and count.
  if (entries == nullptr) return size;
  if (start >= size) return 0;
  // start is below size here, so the subtraction cannot wrap. With 256 entries, start 250 and
  // count 10 copy 6.
  UINT n = std::min(count, size - start);
  for (UINT i = 0; i < n; ++i) entries[i] = palette->Entries()[start + i];
  return n;
}

// ---- stock objects -----------------------------------------------------------------------------

Font* MakeSystemFont();  // font.cpp

namespace {

// The mark makes AddSelect and ReleaseSelect pass the object by, so selecting it never changes a
// count.
template <typename T>
T* MarkStock(T* o) {
  ObjectAccess::SetStock(*o);
  return o;
}

struct StockSet {
  Brush* brushes[6];
  Pen* pens[3];
  Bitmap* bitmap;
  Palette* palette;
  StockSet() {
    // The order matters: GetStockObject uses the brush constant directly as the index into
    // brushes.
    const COLORREF colours[5] = {RGB(255, 255, 255), RGB(192, 192, 192), RGB(128, 128, 128),
                                 RGB(64, 64, 64), RGB(0, 0, 0)};
    for (int i = 0; i < 5; ++i) brushes[i] = MarkStock(CreateSolidBrush(colours[i]));
    brushes[5] = MarkStock(new Brush());
    ObjectAccess::SetNull(*brushes[5]);
    pens[0] = MarkStock(CreatePen(PS_SOLID, 1, RGB(255, 255, 255)));
    pens[1] = MarkStock(CreatePen(PS_SOLID, 1, RGB(0, 0, 0)));
    pens[2] = MarkStock(CreatePen(PS_NULL, 1, RGB(0, 0, 0)));
    bitmap = MarkStock(new Bitmap(1, 1, true));
    palette = MarkStock(new Palette());
    // The low colours take the first indices and the high ones follow without a gap, so this order
    // fixes every index in the stock palette.
    ObjectAccess::Entries(*palette).assign(std::begin(kStaticLow), std::end(kStaticLow));
    ObjectAccess::Entries(*palette).insert(ObjectAccess::Entries(*palette).end(),
                                           std::begin(kStaticHigh), std::end(kStaticHigh));
  }
};

// Stock objects live until the process ends and are never destroyed, so that contexts that
// outlive static destruction still find them.
StockSet& Stock() {
  static StockSet* set = new StockSet();
  return *set;
}

Font* StockFont() {
  // Kept apart from StockSet, so the font is made when it is first asked for and not along with
  // the brushes and pens.
  static Font* font = [] {
    Font* f = MakeSystemFont();
    ObjectAccess::SetStock(*f);
    return f;
  }();
  return font;
}

}  // namespace

Bitmap* StockBitmap() { return Stock().bitmap; }
Palette* StockPalette() { return Stock().palette; }

HGDIOBJ GetStockObject(int index) {
  switch (index) {
    case WHITE_BRUSH:
    case LTGRAY_BRUSH:
    case GRAY_BRUSH:
    case DKGRAY_BRUSH:
    case BLACK_BRUSH:
    case NULL_BRUSH:
      return Stock().brushes[index];
    case WHITE_PEN:
    case BLACK_PEN:
    case NULL_PEN:
      // Pens are stored from 0, so the constant is shifted down; this relies on the three pen
      // constants being consecutive.
      return Stock().pens[index - WHITE_PEN];
    case SYSTEM_FONT:
      return StockFont();
    case DEFAULT_PALETTE:
      return Stock().palette;
    default:
      return nullptr;
  }
}
HBRUSH GetStockBrush(int index) {
  HGDIOBJ o = GetStockObject(index);
  // The kind is checked before the cast, so the index of a pen or an unknown index gives null.
  return (o != nullptr && o->Kind() == ObjectKind::Brush) ? static_cast<Brush*>(o) : nullptr;
}
HPEN GetStockPen(int index) {
  HGDIOBJ o = GetStockObject(index);
  return (o != nullptr && o->Kind() == ObjectKind::Pen) ? static_cast<Pen*>(o) : nullptr;
}
HFONT GetStockFont(int index) {
  HGDIOBJ o = GetStockObject(index);
  return (o != nullptr && o->Kind() == ObjectKind::Font) ? static_cast<Font*>(o) : nullptr;
}

}  // namespace fp::gdi
