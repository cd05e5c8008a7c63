// Internal access to the drawing layer's objects, shared by its source files.
#pragma once

#include <algorithm>
#include <vector>

#include "platform/gdi/gdi.h"

namespace fp::gdi {

struct ObjectAccess {
  static void SetStock(GdiObject& o) { o.m_stock = true; }
  static bool DeletePending(const GdiObject& o) { return o.m_deletePending; }
  static void SetDeletePending(GdiObject& o) { o.m_deletePending = true; }
  // Stock objects are not counted: they are shared by every context and never deleted.
  static void AddSelect(GdiObject* o) {
    if (o != nullptr && !o->m_stock) ++o->m_selectCount;
  }
  // Drops one selection; deletes the object when a deletion was waiting for it.
  static void ReleaseSelect(GdiObject* o) {
    if (o == nullptr || o->m_stock) return;
    if (o->m_selectCount > 0) --o->m_selectCount;
    if (o->m_selectCount == 0 && o->m_deletePending && !o->m_stock) delete o;
  }
  static void SetSolid(Brush& b, COLORREF c) {
    b.m_style = Brush::Style::Solid;
    b.m_color = c;
  }
  static void SetNull(Brush& b) { b.m_style = Brush::Style::Null; }
  static void SetPattern(Brush& b, const Bitmap& bm);
  static void SetPen(Pen& p, int style, int width, COLORREF c) {
    p.m_style = style;
    p.m_width = width;
    p.m_color = c;
  }
  static std::vector<PALETTEENTRY>& Entries(Palette& p) { return p.m_entries; }
  static TEXTMETRIC& Metrics(Font& f) { return f.m_metrics; }
  static std::string& Path(Font& f) { return f.m_path; }
  static FontFace*& Face(Font& f) { return f.m_face; }
};

struct DcAccess {
  static Bitmap*& BitmapRef(DC& dc) { return dc.m_bitmap; }
  static Brush*& BrushRef(DC& dc) { return dc.m_brush; }
  static Pen*& PenRef(DC& dc) { return dc.m_pen; }
  static Font*& FontRef(DC& dc) { return dc.m_font; }
  static Palette*& PaletteRef(DC& dc) { return dc.m_palette; }
  static bool& PaletteRealized(DC& dc) { return dc.m_paletteRealized; }
  static COLORREF& TextColor(DC& dc) { return dc.m_textColor; }
  static COLORREF& BkColor(DC& dc) { return dc.m_bkColor; }
  static int& BkMode(DC& dc) { return dc.m_bkMode; }
  static UINT& TextAlign(DC& dc) { return dc.m_textAlign; }
  static POINT& Position(DC& dc) { return dc.m_position; }
  static POINT& Origin(DC& dc) { return dc.m_origin; }
  static void SetClip(DC& dc, Region* r) { dc.m_clip.reset(r); }
  static Region* ReleaseClip(DC& dc) { return dc.m_clip.release(); }
  static Region* Clip(DC& dc) { return dc.m_clip.get(); }
};

// Coordinates of a drawing call moved by the context's origin. Values beyond +-2^29 are held
// there first, so no sum overflows; nothing that far out lands on a picture anyway.
constexpr int kCoordLimit = 1 << 29;
inline int ClampCoord(long long v) {
  return static_cast<int>(v < -kCoordLimit ? -kCoordLimit : (v > kCoordLimit ? kCoordLimit : v));
}
inline int DeviceX(const DC& dc, int x) {
  return dc.Origin().x == 0 ? x : ClampCoord(static_cast<long long>(x) + dc.Origin().x);
}
inline int DeviceY(const DC& dc, int y) {
  return dc.Origin().y == 0 ? y : ClampCoord(static_cast<long long>(y) + dc.Origin().y);
}

// A region no longer used (deleted, or a context's clip given up): kept with its storage for
// the next region made, or freed.
void RecycleRegion(Region* r);

// The stock 1 x 1 monochrome picture of fresh memory contexts.
Bitmap* StockBitmap();
Palette* StockPalette();

// a cut by b into out; false, leaving out as it was, when they do not meet.
inline bool CutRect(const RECT& a, const RECT& b, RECT& out) {
  const LONG left = std::max(a.left, b.left), right = std::min(a.right, b.right);
  const LONG top = std::max(a.top, b.top), bottom = std::min(a.bottom, b.bottom);
  if (right <= left || bottom <= top) return false;
  out = RECT{left, top, right, bottom};
  return true;
}

// The first rectangle of a banded list that ends below y. Bands run from the top down, so
// their bottoms never decrease and the bands above are passed over by halving.
inline std::vector<RECT>::const_iterator FirstBelow(const std::vector<RECT>& rects, LONG y) {
  return std::partition_point(rects.begin(), rects.end(),
                              [y](const RECT& c) { return c.bottom <= y; });
}

// Rectangles of the target that drawing may touch: the picture's bounds cut by the clip.
// Calls fn(const RECT&) for each piece of r inside, top band first, left to right.
template <typename Fn>
void ForEachClipped(const DC& dc, const Bitmap& target, const RECT& r, Fn&& fn) {
  RECT area;
  if (!CutRect(r, RECT{0, 0, target.Width(), target.Height()}, area)) return;
  const Region* clip = dc.ClipRegion();
  if (clip == nullptr) {
    fn(area);
    return;
  }
  RECT inBox;
  if (!CutRect(area, clip->Box(), inBox)) return;
  const std::vector<RECT>& rects = clip->Rects();
  for (auto c = FirstBelow(rects, area.top); c != rects.end() && c->top < area.bottom; ++c) {
    RECT piece;
    if (CutRect(*c, area, piece)) fn(piece);
  }
}

// Brush pixel value for target position (x, y) as drawn into dc's picture.
struct BrushSource {
  bool solid = true;
  Pixel value = 0;         // solid value
  int w = 1, h = 1;        // pattern size
  Pixel pattern[64] = {};  // pattern values already converted for the target
  Pixel At(int x, int y) const { return solid ? value : pattern[(y % h) * 8 + (x % w)]; }
};
// The selected brush of dc converted for drawing into dc's picture. A null brush answers false.
bool MakeBrushSource(const DC& dc, const Brush* brush, BrushSource* out);

}  // namespace fp::gdi
