// Objects of the drawing layer: rectangles, fault injection, devices, pictures, brushes, pens,
// palettes, contexts and selection.
#include <algorithm>
#include <cstring>
#include <limits>

#include "platform/gdi/gdi_internal.h"

namespace fp::gdi {

// ---- rectangles --------------------------------------------------------------------------------

BOOL IsRectEmpty(const RECT* r) {
  return (r == nullptr || r->right <= r->left || r->bottom <= r->top) ? TRUE : FALSE;
}
BOOL IntersectRect(RECT* out, const RECT* a, const RECT* b) {
  if (out == nullptr || a == nullptr || b == nullptr) return FALSE;
  RECT r{std::max(a->left, b->left), std::max(a->top, b->top), std::min(a->right, b->right),
         std::min(a->bottom, b->bottom)};
  if (r.right <= r.left || r.bottom <= r.top) {
    *out = RECT{};
    return FALSE;
  }
  *out = r;
  return TRUE;
}
BOOL UnionRect(RECT* out, const RECT* a, const RECT* b) {
  if (out == nullptr || a == nullptr || b == nullptr) return FALSE;
  bool ea = IsRectEmpty(a), eb = IsRectEmpty(b);
  if (ea && eb) {
    *out = RECT{};
    return FALSE;
  }
  if (ea) {
    *out = *b;
  } else if (eb) {
    *out = *a;
  } else {
    *out = RECT{std::min(a->left, b->left), std::min(a->top, b->top),
                std::max(a->right, b->right), std::max(a->bottom, b->bottom)};
  }
  return TRUE;
}
BOOL OffsetRect(RECT* r, int dx, int dy) {
  if (r == nullptr) return FALSE;
  r->left += dx;
  r->right += dx;
  r->top += dy;
  r->bottom += dy;
  return TRUE;
}
BOOL PtInRect(const RECT* r, POINT p) {
  return (r != nullptr && p.x >= r->left && p.x < r->right && p.y >= r->top && p.y < r->bottom)
             ? TRUE
             : FALSE;
}

// ---- fault injection ---------------------------------------------------------------------------

void FaultInjector::FailNth(FaultKind kind, int n) {
  int k = static_cast<int>(kind);
  if (k < 0 || k >= kKinds || n < 1) return;
  m_failAt[k] = m_calls[k] + n;
  m_failFrom[k] = false;
}
void FaultInjector::FailFrom(FaultKind kind, int n) {
  int k = static_cast<int>(kind);
  if (k < 0 || k >= kKinds || n < 1) return;
  m_failAt[k] = m_calls[k] + n;
  m_failFrom[k] = true;
}
void FaultInjector::FailAll(FaultKind kind, bool on) {
  int k = static_cast<int>(kind);
  if (k < 0 || k >= kKinds) return;
  m_failAll[k] = on;
}
void FaultInjector::Reset() { *this = FaultInjector(); }
int FaultInjector::Failures(FaultKind kind) const {
  int k = static_cast<int>(kind);
  return (k < 0 || k >= kKinds) ? 0 : m_failures[k];
}
bool FaultInjector::ShouldFail(FaultKind kind) {
  int k = static_cast<int>(kind);
  if (k < 0 || k >= kKinds) return false;
  int call = ++m_calls[k];
  bool fail = m_failAll[k];
  if (m_failAt[k] != 0) {
    if (call == m_failAt[k]) {
      fail = true;
      if (!m_failFrom[k]) m_failAt[k] = 0;
    } else if (m_failFrom[k] && call > m_failAt[k]) {
      fail = true;
    }
  }
  if (fail) ++m_failures[k];
  return fail;
}

// ---- devices -----------------------------------------------------------------------------------

namespace {

constexpr PALETTEENTRY kVga16[16] = {
    {0, 0, 0, 0},       {128, 0, 0, 0},   {0, 128, 0, 0},     {128, 128, 0, 0},
    {0, 0, 128, 0},     {128, 0, 128, 0}, {0, 128, 128, 0},   {128, 128, 128, 0},
    {192, 192, 192, 0}, {255, 0, 0, 0},   {0, 255, 0, 0},     {255, 255, 0, 0},
    {0, 0, 255, 0},     {255, 0, 255, 0}, {0, 255, 255, 0},   {255, 255, 255, 0}};

// The twenty colours a palette display reserves, at entries 0..9 and 246..255.
constexpr PALETTEENTRY kStaticLow[10] = {
    {0, 0, 0, 0},     {128, 0, 0, 0},     {0, 128, 0, 0},     {128, 128, 0, 0}, {0, 0, 128, 0},
    {128, 0, 128, 0}, {0, 128, 128, 0},   {192, 192, 192, 0}, {192, 220, 192, 0},
    {166, 202, 240, 0}};
constexpr PALETTEENTRY kStaticHigh[10] = {
    {255, 251, 240, 0}, {160, 160, 164, 0}, {128, 128, 128, 0}, {255, 0, 0, 0},
    {0, 255, 0, 0},     {255, 255, 0, 0},   {0, 0, 255, 0},     {255, 0, 255, 0},
    {0, 255, 255, 0},   {255, 255, 255, 0}};

inline Pixel EntryPixel(const PALETTEENTRY& e) {
  return (Pixel(e.peRed) << 16) | (Pixel(e.peGreen) << 8) | Pixel(e.peBlue);
}
inline int Distance(Pixel a, const PALETTEENTRY& e) {
  int dr = int((a >> 16) & 0xFF) - e.peRed;
  int dg = int((a >> 8) & 0xFF) - e.peGreen;
  int db = int(a & 0xFF) - e.peBlue;
  return dr * dr + dg * dg + db * db;
}

Device* g_default = nullptr;

}  // namespace

Device::Device(DeviceKind kind) : m_kind(kind) {
  if (kind == DeviceKind::Palette256) {
    m_systemPalette.assign(256, PALETTEENTRY{});
    m_systemUsed.assign(256, false);
    for (int i = 0; i < 10; ++i) {
      m_systemPalette[i] = kStaticLow[i];
      m_systemPalette[246 + i] = kStaticHigh[i];
      m_systemUsed[i] = m_systemUsed[246 + i] = true;
    }
  } else if (kind == DeviceKind::Colour16) {
    m_systemPalette.assign(std::begin(kVga16), std::end(kVga16));
    m_systemUsed.assign(16, true);
  }
}

Device::~Device() = default;

Pixel Device::MapToDevice(Pixel p) const {
  if (m_kind == DeviceKind::TrueColour) return p & 0xFFFFFF;
  int best = -1;
  int bestDistance = std::numeric_limits<int>::max();
  for (std::size_t i = 0; i < m_systemPalette.size(); ++i) {
    if (!m_systemUsed[i]) continue;
    int d = Distance(p, m_systemPalette[i]);
    if (d < bestDistance) {
      bestDistance = d;
      best = static_cast<int>(i);
    }
  }
  return best < 0 ? 0 : EntryPixel(m_systemPalette[best]);
}

UINT Device::Realize(const Palette& palette) {
  if (m_kind != DeviceKind::Palette256) return 0;
  UINT mapped = 0;
  for (const PALETTEENTRY& e : palette.Entries()) {
    bool present = false;
    for (std::size_t i = 0; i < m_systemPalette.size() && !present; ++i) {
      present = m_systemUsed[i] && EntryPixel(m_systemPalette[i]) == EntryPixel(e);
    }
    if (present) continue;
    for (std::size_t i = 10; i < 246; ++i) {
      if (!m_systemUsed[i]) {
        m_systemPalette[i] = PALETTEENTRY{e.peRed, e.peGreen, e.peBlue, 0};
        m_systemUsed[i] = true;
        ++mapped;
        break;
      }
    }
  }
  return mapped;
}

Device& DefaultDevice() {
  static Device process;
  return g_default != nullptr ? *g_default : process;
}

ScopedDefaultDevice::ScopedDefaultDevice(Device& device) : m_previous(g_default) {
  g_default = &device;
}
ScopedDefaultDevice::~ScopedDefaultDevice() { g_default = m_previous; }

// ---- pictures ----------------------------------------------------------------------------------

Bitmap::Bitmap(int width, int height, bool mono) : GdiObject(ObjectKind::Bitmap), m_mono(mono) {
  // The limit is the picture's size in bytes, whatever its sides (a 64000 x 1 strip is 256 KB).
  if (width < 1 || height < 1) return;
  const std::size_t wide = static_cast<std::size_t>(width);
  const std::size_t pitchBytes = mono ? ((wide + 31) / 32) * 4 : wide * 4;
  if (pitchBytes > kMaxBitmapBytes) return;
  std::size_t bytes = pitchBytes * static_cast<std::size_t>(height);
  if (bytes / static_cast<std::size_t>(height) != pitchBytes || bytes > kMaxBitmapBytes) return;
  const int pitch = static_cast<int>(pitchBytes);
  m_data.assign(bytes / 4, 0);
  m_width = width;
  m_height = height;
  m_pitch = pitch;
}

Pixel Bitmap::Get(int x, int y) const {
  if (x < 0 || y < 0 || x >= m_width || y >= m_height) return 0;
  if (m_mono) return (Row(y)[x >> 3] >> (7 - (x & 7))) & 1;
  return Row32(y)[x];
}

void Bitmap::Set(int x, int y, Pixel value) {
  if (x < 0 || y < 0 || x >= m_width || y >= m_height) return;
  if (m_mono) {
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
    if (d < bestDistance) {
      bestDistance = d;
      best = static_cast<int>(i);
    }
  }
  return best < 0 ? (p & 0xFFFFFF) : EntryPixel(m_entries[best]);
}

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
  if (style != PS_SOLID && style != PS_NULL) style = PS_SOLID;
  Pen* p = new Pen();
  ObjectAccess::SetPen(*p, style, width < 1 ? 1 : width, color & 0xFFFFFF);
  return p;
}

HPALETTE CreatePalette(const LOGPALETTE* logPalette) {
  if (logPalette == nullptr || logPalette->palNumEntries == 0 || logPalette->palNumEntries > 256)
    return nullptr;
  if (DefaultDevice().Faults().ShouldFail(FaultKind::PaletteCreate)) return nullptr;
  Palette* p = new Palette();
  ObjectAccess::Entries(*p).assign(logPalette->palPalEntry,
                                   logPalette->palPalEntry + logPalette->palNumEntries);
  return p;
}

UINT GetPaletteEntries(HPALETTE palette, UINT start, UINT count, PALETTEENTRY* entries) {
  if (palette == nullptr) return 0;
  UINT size = static_cast<UINT>(palette->Entries().size());
  if (entries == nullptr) return size;
  if (start >= size) return 0;
  UINT n = std::min(count, size - start);
  for (UINT i = 0; i < n; ++i) entries[i] = palette->Entries()[start + i];
  return n;
}

// ---- stock objects -----------------------------------------------------------------------------

Font* MakeSystemFont();  // font.cpp

namespace {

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

// ---- contexts ----------------------------------------------------------------------------------

void DC::RegionDeleter::operator()(Region* r) const { RecycleRegion(r); }

namespace {
struct FreeBlock {
  FreeBlock* next;
};
struct DcBlocks {
  static constexpr int kKept = 16;
  FreeBlock* head = nullptr;
  int count = 0;
  ~DcBlocks() {
    while (head) {
      FreeBlock* n = head->next;
      ::operator delete(static_cast<void*>(head));
      head = n;
    }
  }
};
DcBlocks& FreeDcBlocks() {
  thread_local DcBlocks blocks;
  return blocks;
}
}  // namespace

void* DC::operator new(std::size_t size) {
  DcBlocks& b = FreeDcBlocks();
  if (size == sizeof(DC) && b.head) {
    FreeBlock* f = b.head;
    b.head = f->next;
    --b.count;
    return f;
  }
  return ::operator new(size);
}

void DC::operator delete(void* p) noexcept {
  if (!p) return;
  DcBlocks& b = FreeDcBlocks();
  if (b.count >= DcBlocks::kKept) {
    ::operator delete(p);
    return;
  }
  FreeBlock* f = static_cast<FreeBlock*>(p);
  f->next = b.head;
  b.head = f;
  ++b.count;
}

DC::DC(Device& device, bool memory) : m_device(&device), m_memory(memory) {
  m_bitmap = memory ? StockBitmap() : nullptr;
  m_brush = GetStockBrush(WHITE_BRUSH);
  m_pen = GetStockPen(BLACK_PEN);
  m_font = GetStockFont(SYSTEM_FONT);
  m_palette = StockPalette();
  ObjectAccess::AddSelect(m_bitmap);
}

DC::~DC() {
  GdiObject* held[5] = {m_bitmap, m_brush, m_pen, m_font, m_palette};
  for (GdiObject* o : held) ObjectAccess::ReleaseSelect(o);
}

Pixel DC::DrawValue(COLORREF c) const {
  Pixel p = ColorToPixel(c & 0xFFFFFF);
  if (m_bitmap != nullptr && m_bitmap->IsMono()) {
    int r = int(p >> 16) & 0xFF, g = int(p >> 8) & 0xFF, b = int(p) & 0xFF;
    int toBlack = r * r + g * g + b * b;
    int toWhite = (255 - r) * (255 - r) + (255 - g) * (255 - g) + (255 - b) * (255 - b);
    return toWhite < toBlack ? 1 : 0;
  }
  switch (m_device->Kind()) {
    case DeviceKind::TrueColour:
      return p;
    case DeviceKind::Palette256:
      if (m_paletteRealized && m_palette != nullptr && !m_palette->Entries().empty() &&
          m_palette != StockPalette())
        return m_palette->Nearest(p);
      return m_device->MapToDevice(p);
    case DeviceKind::Colour16:
      return m_device->MapToDevice(p);
  }
  return p;
}

HDC CreateCompatibleDC(HDC dc) {
  Device& device = dc != nullptr ? dc->GetDevice() : DefaultDevice();
  if (device.Faults().ShouldFail(FaultKind::DcCreate)) return nullptr;
  return new DC(device, true);
}

HDC CreateWindowDC(Bitmap* target, Device* device) {
  if (target == nullptr || !target->Valid()) return nullptr;
  DC* dc = new DC(device != nullptr ? *device : DefaultDevice(), false);
  DcAccess::BitmapRef(*dc) = target;
  ObjectAccess::AddSelect(target);
  return dc;
}

BOOL DeleteDC(HDC dc) {
  if (dc == nullptr) return FALSE;
  delete dc;
  return TRUE;
}

HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height) {
  Device& device = dc != nullptr ? dc->GetDevice() : DefaultDevice();
  if (device.Faults().ShouldFail(FaultKind::BitmapCreate)) return nullptr;
  bool mono = dc != nullptr && dc->IsMemory() && dc->SelectedBitmap() != nullptr &&
              dc->SelectedBitmap()->IsMono();
  Bitmap* b = new Bitmap(width, height, mono);
  if (!b->Valid()) {
    delete b;
    return nullptr;
  }
  return b;
}

HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits) {
  if (planes != 1 || (bitsPerPixel != 1 && bitsPerPixel != 32)) return nullptr;
  if (DefaultDevice().Faults().ShouldFail(FaultKind::BitmapCreate)) return nullptr;
  Bitmap* b = new Bitmap(width, height, bitsPerPixel == 1);
  if (!b->Valid()) {
    delete b;
    return nullptr;
  }
  if (bits != nullptr) {
    const std::uint8_t* src = static_cast<const std::uint8_t*>(bits);
    if (bitsPerPixel == 1) {
      std::size_t srcPitch = static_cast<std::size_t>((width + 15) / 16) * 2;
      std::size_t rowBytes = static_cast<std::size_t>((width + 7) / 8);
      for (int y = 0; y < height; ++y) {
        std::memcpy(b->Row(y), src + y * srcPitch, rowBytes);
        // Bits past the width stay clear so that whole-byte operations see no garbage.
        if (width % 8 != 0) b->Row(y)[rowBytes - 1] &= std::uint8_t(0xFF << (8 - width % 8));
      }
    } else {
      for (int y = 0; y < height; ++y) {
        std::memcpy(b->Row(y), src + static_cast<std::size_t>(y) * width * 4,
                    static_cast<std::size_t>(width) * 4);
        for (int x = 0; x < width; ++x) b->Row32(y)[x] &= 0xFFFFFF;
      }
    }
  }
  return b;
}

// ---- selection ---------------------------------------------------------------------------------

namespace {

template <typename T>
T* Swap(T*& slot, T* object) {
  T* previous = slot;
  if (previous == object) return previous;
  ObjectAccess::AddSelect(object);
  slot = object;
  // The previous object may be waiting for deletion; the caller is told about it all the same
  // (it gets deleted here only when its deletion was already asked for).
  ObjectAccess::ReleaseSelect(previous);
  return previous;
}

bool SelectFails(HDC dc) { return dc->GetDevice().Faults().ShouldFail(FaultKind::Select); }

}  // namespace

HBITMAP SelectObject(HDC dc, HBITMAP bitmap) {
  if (dc == nullptr || bitmap == nullptr || !bitmap->Valid()) return nullptr;
  if (SelectFails(dc)) return nullptr;
  if (!dc->IsMemory()) return nullptr;
  if (bitmap == dc->SelectedBitmap()) return bitmap;
  // A picture can be held by one context at a time.
  if (!bitmap->IsStock() && bitmap->SelectCount() > 0) return nullptr;
  if (ObjectAccess::DeletePending(*bitmap)) return nullptr;
  return Swap(DcAccess::BitmapRef(*dc), bitmap);
}

HBRUSH SelectObject(HDC dc, HBRUSH brush) {
  if (dc == nullptr || brush == nullptr || ObjectAccess::DeletePending(*brush)) return nullptr;
  if (SelectFails(dc)) return nullptr;
  return Swap(DcAccess::BrushRef(*dc), brush);
}

HPEN SelectObject(HDC dc, HPEN pen) {
  if (dc == nullptr || pen == nullptr || ObjectAccess::DeletePending(*pen)) return nullptr;
  if (SelectFails(dc)) return nullptr;
  return Swap(DcAccess::PenRef(*dc), pen);
}

HFONT SelectObject(HDC dc, HFONT font) {
  if (dc == nullptr || font == nullptr || ObjectAccess::DeletePending(*font)) return nullptr;
  if (SelectFails(dc)) return nullptr;
  return Swap(DcAccess::FontRef(*dc), font);
}

HGDIOBJ SelectObject(HDC dc, HGDIOBJ object) {
  if (dc == nullptr || object == nullptr) return nullptr;
  switch (object->Kind()) {
    case ObjectKind::Bitmap:
      return SelectObject(dc, static_cast<Bitmap*>(object));
    case ObjectKind::Brush:
      return SelectObject(dc, static_cast<Brush*>(object));
    case ObjectKind::Pen:
      return SelectObject(dc, static_cast<Pen*>(object));
    case ObjectKind::Font:
      return SelectObject(dc, static_cast<Font*>(object));
    case ObjectKind::Region: {
      int type = SelectClipRgn(dc, static_cast<Region*>(object));
      return type == ERROR ? nullptr
                           : reinterpret_cast<HGDIOBJ>(static_cast<std::uintptr_t>(type));
    }
    case ObjectKind::Palette:
      return nullptr;  // palettes go through SelectPalette
  }
  return nullptr;
}

HPALETTE SelectPalette(HDC dc, HPALETTE palette, BOOL /*forceBackground*/) {
  if (dc == nullptr || palette == nullptr || ObjectAccess::DeletePending(*palette)) return nullptr;
  if (SelectFails(dc)) return nullptr;
  HPALETTE previous = Swap(DcAccess::PaletteRef(*dc), palette);
  if (previous != palette) DcAccess::PaletteRealized(*dc) = false;
  return previous;
}

UINT RealizePalette(HDC dc) {
  if (dc == nullptr || dc->SelectedPalette() == nullptr) return GDI_ERROR;
  UINT mapped = dc->GetDevice().Realize(*dc->SelectedPalette());
  DcAccess::PaletteRealized(*dc) = true;
  return mapped;
}

UINT GetSystemPaletteEntries(HDC dc, UINT start, UINT count, PALETTEENTRY* entries) {
  if (dc == nullptr) return 0;
  const std::vector<PALETTEENTRY>& sys = dc->GetDevice().SystemPalette();
  UINT size = static_cast<UINT>(sys.size());
  if (entries == nullptr) return size;
  if (start >= size) return 0;
  UINT n = std::min(count, size - start);
  for (UINT i = 0; i < n; ++i) entries[i] = sys[start + i];
  return n;
}

int GetDeviceCaps(HDC dc, int index) {
  if (dc == nullptr) return 0;
  Device& d = dc->GetDevice();
  switch (index) {
    case BITSPIXEL:
      return d.Kind() == DeviceKind::TrueColour ? 32 : d.Kind() == DeviceKind::Palette256 ? 8 : 4;
    case PLANES:
      return 1;
    case NUMCOLORS:
      return d.Kind() == DeviceKind::TrueColour ? -1 : d.Kind() == DeviceKind::Palette256 ? 20 : 16;
    case RASTERCAPS:
      return RC_BITBLT | RC_DI_BITMAP | RC_STRETCHDIB |
             (d.Kind() == DeviceKind::Palette256 ? RC_PALETTE : 0);
    case SIZEPALETTE:
      return d.Kind() == DeviceKind::Palette256 ? 256 : 0;
    case NUMRESERVED:
      return d.Kind() == DeviceKind::Palette256 ? 20 : 0;
    default:
      return 0;
  }
}

BOOL DeleteObject(HGDIOBJ object) {
  if (object == nullptr) return FALSE;
  if (object->IsStock()) return TRUE;
  if (ObjectAccess::DeletePending(*object)) return FALSE;
  if (object->SelectCount() > 0) {
    // Deleted when the last context lets go of it.
    ObjectAccess::SetDeletePending(*object);
    return TRUE;
  }
  if (object->Kind() == ObjectKind::Region) {
    RecycleRegion(static_cast<Region*>(object));
    return TRUE;
  }
  delete object;
  return TRUE;
}

int GetObject(HGDIOBJ object, int size, void* out) {
  if (object == nullptr || object->Kind() != ObjectKind::Bitmap) return 0;
  const Bitmap* b = static_cast<const Bitmap*>(object);
  BITMAP bm;
  bm.bmWidth = b->Width();
  bm.bmHeight = b->Height();
  bm.bmWidthBytes = b->Pitch();
  bm.bmPlanes = 1;
  bm.bmBitsPixel = static_cast<WORD>(b->BitsPerPixel());
  if (out == nullptr) return static_cast<int>(sizeof(BITMAP));
  if (size < static_cast<int>(sizeof(BITMAP))) return 0;
  std::memcpy(out, &bm, sizeof(BITMAP));
  return static_cast<int>(sizeof(BITMAP));
}

// ---- context attributes ------------------------------------------------------------------------

COLORREF SetTextColor(HDC dc, COLORREF color) {
  if (dc == nullptr) return CLR_INVALID;
  COLORREF previous = dc->TextColor();
  DcAccess::TextColor(*dc) = color & 0xFFFFFF;
  return previous;
}
COLORREF SetBkColor(HDC dc, COLORREF color) {
  if (dc == nullptr) return CLR_INVALID;
  COLORREF previous = dc->BkColor();
  DcAccess::BkColor(*dc) = color & 0xFFFFFF;
  return previous;
}
COLORREF GetTextColor(HDC dc) { return dc == nullptr ? CLR_INVALID : dc->TextColor(); }
int SetBkMode(HDC dc, int mode) {
  if (dc == nullptr || (mode != OPAQUE && mode != TRANSPARENT)) return 0;
  int previous = dc->BkMode();
  DcAccess::BkMode(*dc) = mode;
  return previous;
}
UINT SetTextAlign(HDC dc, UINT align) {
  if (dc == nullptr) return GDI_ERROR;
  UINT previous = dc->TextAlign();
  DcAccess::TextAlign(*dc) = align;
  return previous;
}

BOOL SetViewportOrgEx(HDC dc, int x, int y, POINT* previous) {
  if (dc == nullptr || x < -kCoordLimit || x > kCoordLimit || y < -kCoordLimit || y > kCoordLimit) return FALSE;
  if (previous != nullptr) *previous = dc->Origin();
  DcAccess::Origin(*dc) = POINT{x, y};
  return TRUE;
}
BOOL GetViewportOrgEx(HDC dc, POINT* origin) {
  if (dc == nullptr || origin == nullptr) return FALSE;
  *origin = dc->Origin();
  return TRUE;
}

}  // namespace fp::gdi
