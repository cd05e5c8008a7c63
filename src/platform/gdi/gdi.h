// The drawing layer: a small graphics device interface on pixel buffers.
//
// Calls are shaped like the Windows GDI so that engine code reads like code written against it:
// handles are plain pointers (HDC = DC*, HBITMAP = Bitmap*, ...), calls answer the previous object,
// a count, TRUE/FALSE or ERROR the way the originals do, and nothing throws.
//
// Colours:
//   COLORREF  is the Windows colour value 0x00BBGGRR (make one with RGB(r, g, b)).
//   Pixel     is how a colour picture stores a pixel in memory: 0x00RRGGBB.
//   Use ColorToPixel / PixelToColor to convert.
//
// Ownership: Create* answers a new object owned by the caller, released with DeleteObject (DeleteDC
// for contexts). Deleting an object that is still selected into a context is deferred until it is
// deselected or the context is deleted. Stock objects are never deleted. All objects belong to one
// thread.
//
// Devices: every context belongs to a Device (true colour by default; a 256-colour palette device
// or a 16-colour device can be made for tests). Calls without a context (CreateBitmap, region
// calls) use the current default device for fault injection. Tests make their own Device and
// install it with ScopedDefaultDevice.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace fp::gdi {

// ---------------------------------------------------------------------------------------------
// Basic types and constants
// ---------------------------------------------------------------------------------------------

using BYTE = std::uint8_t;
using WORD = std::uint16_t;
using DWORD = std::uint32_t;
using LONG = std::int32_t;
using UINT = std::uint32_t;
using BOOL = int;
using COLORREF = std::uint32_t;  // 0x00BBGGRR
using Pixel = std::uint32_t;     // 0x00RRGGBB, the in-memory format of colour pictures

constexpr BOOL FALSE = 0;
constexpr BOOL TRUE = 1;

constexpr COLORREF RGB(int r, int g, int b) {
  return static_cast<COLORREF>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}
constexpr Pixel ColorToPixel(COLORREF c) {
  return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}
constexpr COLORREF PixelToColor(Pixel p) {
  return ((p >> 16) & 0xFF) | (p & 0xFF00) | ((p & 0xFF) << 16);
}
constexpr COLORREF CLR_INVALID = 0xFFFFFFFF;

struct POINT {
  LONG x = 0;
  LONG y = 0;
};
struct SIZE {
  LONG cx = 0;
  LONG cy = 0;
};
// Right and bottom are exclusive.
struct RECT {
  LONG left = 0;
  LONG top = 0;
  LONG right = 0;
  LONG bottom = 0;
};
inline bool operator==(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

BOOL IsRectEmpty(const RECT* r);
BOOL IntersectRect(RECT* out, const RECT* a, const RECT* b);  // FALSE (and empty out) if disjoint
BOOL UnionRect(RECT* out, const RECT* a, const RECT* b);      // empty inputs are ignored
BOOL OffsetRect(RECT* r, int dx, int dy);
BOOL PtInRect(const RECT* r, POINT p);

// Room for `need` entries (rectangles, mostly) in a list that is reused from frame to frame: when it must grow,
// it grows to twice the need (and at least `least`), so that a frame needing a few more than
// any before does not allocate again on the next.
template <typename T>
inline void ReserveRoom(std::vector<T>& list, std::size_t need, std::size_t least) {
  if (need > list.capacity()) list.reserve(std::max(2 * need, least));
}

// Ternary raster operations: bits 16..23 are the index byte, the truth table of the function of
// pattern P, source S and target D: result bit = index bit number (P << 2 | S << 1 | D).
constexpr DWORD SRCCOPY = 0x00CC0020;              // S
constexpr DWORD SRCPAINT = 0x00EE0086;             // S | D
constexpr DWORD SRCAND = 0x008800C6;               // S & D
constexpr DWORD SRCINVERT = 0x00660046;            // S ^ D
constexpr DWORD SRCERASE = 0x00440328;             // S & ~D
constexpr DWORD NOTSRCCOPY = 0x00330008;           // ~S
constexpr DWORD NOTSRCERASE = 0x001100A6;          // ~(S | D)
constexpr DWORD MERGECOPY = 0x00C000CA;            // P & S
constexpr DWORD MERGEPAINT = 0x00BB0226;           // ~S | D
constexpr DWORD PATCOPY = 0x00F00021;              // P
constexpr DWORD PATPAINT = 0x00FB0A09;             // P | ~S | D
constexpr DWORD PATINVERT = 0x005A0049;            // P ^ D
constexpr DWORD DSTINVERT = 0x00550009;            // ~D
constexpr DWORD BLACKNESS = 0x00000042;            // 0
constexpr DWORD WHITENESS = 0x00FF0062;            // 1
constexpr DWORD ROP_SRC_OR_NOT_PAT = 0x00CF0224;   // S | ~P   (fade of a mask)
constexpr DWORD ROP_DST_AND_NOT_SRC = 0x00220326;  // D & ~S   (stroke cut-out)

constexpr int RopIndex(DWORD rop) { return static_cast<int>((rop >> 16) & 0xFF); }
constexpr bool RopUsesSource(DWORD rop) {
  return ((RopIndex(rop) >> 2) & 0x33) != (RopIndex(rop) & 0x33);
}
constexpr bool RopUsesPattern(DWORD rop) {
  return ((RopIndex(rop) >> 4) & 0x0F) != (RopIndex(rop) & 0x0F);
}
// The reference meaning of a raster operation, bitwise on 32-bit words.
constexpr DWORD EvaluateRop(int index, DWORD p, DWORD s, DWORD d) {
  DWORD r = 0;
  for (int i = 0; i < 8; ++i) {
    if ((index >> i) & 1) {
      r |= ((i & 4) ? p : ~p) & ((i & 2) ? s : ~s) & ((i & 1) ? d : ~d);
    }
  }
  return r;
}

// Stock objects.
constexpr int WHITE_BRUSH = 0;
constexpr int LTGRAY_BRUSH = 1;
constexpr int GRAY_BRUSH = 2;
constexpr int DKGRAY_BRUSH = 3;
constexpr int BLACK_BRUSH = 4;
constexpr int NULL_BRUSH = 5;
constexpr int HOLLOW_BRUSH = NULL_BRUSH;
constexpr int WHITE_PEN = 6;
constexpr int BLACK_PEN = 7;
constexpr int NULL_PEN = 8;
constexpr int SYSTEM_FONT = 13;
constexpr int DEFAULT_PALETTE = 15;

// Pens.
constexpr int PS_SOLID = 0;
constexpr int PS_NULL = 5;

// Background modes, text alignment.
constexpr int TRANSPARENT = 1;
constexpr int OPAQUE = 2;
constexpr UINT TA_LEFT = 0;
constexpr UINT TA_TOP = 0;
constexpr UINT TA_RIGHT = 2;
constexpr UINT TA_CENTER = 6;
constexpr UINT TA_BOTTOM = 8;
constexpr UINT TA_BASELINE = 24;
constexpr UINT GDI_ERROR = 0xFFFFFFFF;

// Fonts.
constexpr int FW_DONTCARE = 0;
constexpr int FW_NORMAL = 400;
constexpr int FW_BOLD = 700;
constexpr DWORD DEFAULT_PITCH = 0;
constexpr DWORD FIXED_PITCH = 1;
constexpr DWORD VARIABLE_PITCH = 2;
constexpr DWORD FF_DONTCARE = 0x00;
constexpr DWORD FF_ROMAN = 0x10;
constexpr DWORD FF_SWISS = 0x20;
constexpr DWORD FF_MODERN = 0x30;
constexpr DWORD ANSI_CHARSET = 0;
constexpr DWORD OUT_DEFAULT_PRECIS = 0;
constexpr DWORD CLIP_DEFAULT_PRECIS = 0;
constexpr DWORD DEFAULT_QUALITY = 0;

struct TEXTMETRIC {
  LONG tmHeight = 0;  // ascent + descent: the cell height
  LONG tmAscent = 0;
  LONG tmDescent = 0;
  LONG tmInternalLeading = 0;
  LONG tmExternalLeading = 0;
  LONG tmAveCharWidth = 0;
  LONG tmMaxCharWidth = 0;
  LONG tmWeight = 0;
  LONG tmOverhang = 0;
  BYTE tmFirstChar = 0;
  BYTE tmLastChar = 0;
  BYTE tmDefaultChar = 0;
  BYTE tmBreakChar = 0;
  BYTE tmItalic = 0;
  BYTE tmUnderlined = 0;
  BYTE tmStruckOut = 0;
  BYTE tmPitchAndFamily = 0;
  BYTE tmCharSet = 0;
};
using TEXTMETRICA = TEXTMETRIC;

// Regions.
constexpr int ERROR = 0;
constexpr int NULLREGION = 1;
constexpr int SIMPLEREGION = 2;
constexpr int COMPLEXREGION = 3;
constexpr int RGN_AND = 1;
constexpr int RGN_OR = 2;
constexpr int RGN_XOR = 3;
constexpr int RGN_DIFF = 4;
constexpr int RGN_COPY = 5;
constexpr int ALTERNATE = 1;
constexpr int WINDING = 2;

// Palettes and device capabilities.
struct PALETTEENTRY {
  BYTE peRed = 0;
  BYTE peGreen = 0;
  BYTE peBlue = 0;
  BYTE peFlags = 0;
};
// Fixed room for 256 entries, so callers can build one on the stack; palNumEntries says how many
// are used.
struct LOGPALETTE {
  WORD palVersion = 0x300;
  WORD palNumEntries = 0;
  PALETTEENTRY palPalEntry[256] = {};
};
constexpr int BITSPIXEL = 12;
constexpr int PLANES = 14;
constexpr int NUMCOLORS = 24;
constexpr int RASTERCAPS = 38;
constexpr int SIZEPALETTE = 104;
constexpr int NUMRESERVED = 106;
constexpr int RC_BITBLT = 0x0001;
constexpr int RC_PALETTE = 0x0100;
constexpr int RC_DI_BITMAP = 0x0080;
constexpr int RC_STRETCHDIB = 0x2000;

// Device-independent bitmaps (the packed form: this header, the colour table, the pixels).
struct BITMAPINFOHEADER {
  DWORD biSize = 40;
  LONG biWidth = 0;
  LONG biHeight = 0;  // positive: bottom-up rows; negative: top-down
  WORD biPlanes = 1;
  WORD biBitCount = 0;
  DWORD biCompression = 0;
  DWORD biSizeImage = 0;  // bytes of pixel data; required for run-length encoded pixels
  LONG biXPelsPerMeter = 0;
  LONG biYPelsPerMeter = 0;
  DWORD biClrUsed = 0;
  DWORD biClrImportant = 0;
};
static_assert(sizeof(BITMAPINFOHEADER) == 40);
struct RGBQUAD {
  BYTE rgbBlue = 0;
  BYTE rgbGreen = 0;
  BYTE rgbRed = 0;
  BYTE rgbReserved = 0;
};
// Room for a full table; a packed DIB in memory may carry fewer entries: the calls read only
// biClrUsed (or 1 << biBitCount) entries, through the bytes, never through this array's size.
struct BITMAPINFO {
  BITMAPINFOHEADER bmiHeader;
  RGBQUAD bmiColors[256] = {};
};
constexpr DWORD BI_RGB = 0;
constexpr DWORD BI_RLE8 = 1;
constexpr DWORD BI_RLE4 = 2;
constexpr UINT DIB_RGB_COLORS = 0;
constexpr UINT DIB_PAL_COLORS = 1;

// GetObject's answer for a picture.
struct BITMAP {
  LONG bmType = 0;
  LONG bmWidth = 0;
  LONG bmHeight = 0;
  LONG bmWidthBytes = 0;
  WORD bmPlanes = 1;
  WORD bmBitsPixel = 0;
  void* bmBits = nullptr;
};

// ---------------------------------------------------------------------------------------------
// Fault injection and devices
// ---------------------------------------------------------------------------------------------

enum class FaultKind : int {
  RegionCreate,   // CreateRectRgn, CreateRectRgnIndirect, CreatePolygonRgn
  RegionCombine,  // CombineRgn
  ClipSelect,     // SelectClipRgn
  BitmapCreate,   // CreateBitmap, CreateCompatibleBitmap
  Select,         // SelectObject (any object kind)
  DcCreate,       // CreateCompatibleDC
  FontCreate,     // CreateFontA
  TextMetrics,    // GetTextMetricsA
  Blit,           // BitBlt
  DibDraw,        // StretchDIBits
  PaletteCreate,  // CreatePalette
  Count
};

// Makes chosen calls fail as the real ones can: "fail the Nth call of kind K from now" and "fail
// every call of kind K". Calls are counted per kind.
class FaultInjector {
 public:
  void FailNth(FaultKind kind, int n);   // n = 1: the next call fails; later calls succeed again
  void FailFrom(FaultKind kind, int n);  // the nth call from now and every later one fail
  void FailAll(FaultKind kind, bool on = true);
  void Reset();
  int Failures(FaultKind kind) const;
  // Counts one call; answers true when it is to fail.
  bool ShouldFail(FaultKind kind);

 private:
  static constexpr int kKinds = static_cast<int>(FaultKind::Count);
  int m_calls[kKinds] = {};
  int m_failures[kKinds] = {};
  int m_failAt[kKinds] = {};     // absolute call number to fail, 0 none
  bool m_failFrom[kKinds] = {};  // m_failAt and every later call
  bool m_failAll[kKinds] = {};
};

enum class DeviceKind { TrueColour, Palette256, Colour16 };

class Palette;

// The display: its colour format, the system palette of a palette device, its fault injector.
class Device {
 public:
  explicit Device(DeviceKind kind = DeviceKind::TrueColour);
  Device(const Device&) = delete;
  Device& operator=(const Device&) = delete;
  ~Device();

  DeviceKind Kind() const { return m_kind; }
  FaultInjector& Faults() { return m_faults; }

  // The system palette (256 entries on a palette device: the 20 static colours at 0..9 and
  // 246..255, free entries black; 16 entries on a 16-colour device; empty in true colour).
  const std::vector<PALETTEENTRY>& SystemPalette() const { return m_systemPalette; }
  // Nearest colour the device can show (identity in true colour), in the system palette.
  Pixel MapToDevice(Pixel p) const;

  // Used by RealizePalette: puts the palette's colours into free system entries; answers how
  // many entries were newly mapped.
  UINT Realize(const Palette& palette);

 private:
  DeviceKind m_kind;
  FaultInjector m_faults;
  std::vector<PALETTEENTRY> m_systemPalette;
  std::vector<bool> m_systemUsed;  // entry taken (static or realised)
};

// The default device: the one calls without a context, and contexts made from nothing, use.
Device& DefaultDevice();
// Installs a device as the default for its lifetime (tests); restores the previous one after.
class ScopedDefaultDevice {
 public:
  explicit ScopedDefaultDevice(Device& device);
  ~ScopedDefaultDevice();
  ScopedDefaultDevice(const ScopedDefaultDevice&) = delete;
  ScopedDefaultDevice& operator=(const ScopedDefaultDevice&) = delete;

 private:
  friend Device& DefaultDevice();
  // The device of the innermost scope (none: the display). The calls that use it have no
  // context to name a device (CreateBitmap, the region calls, CreateFont), as the calls they
  // are shaped after have none, so it is one for the process; scopes nest, each putting back
  // the one it replaced.
  static inline Device* s_installed = nullptr;
  Device* m_previous;
};

// ---------------------------------------------------------------------------------------------
// Objects
// ---------------------------------------------------------------------------------------------

enum class ObjectKind : std::uint8_t { Bitmap, Brush, Pen, Font, Palette, Region };

class GdiObject {
 public:
  explicit GdiObject(ObjectKind kind) : m_kind(kind) {}
  GdiObject(const GdiObject&) = delete;
  GdiObject& operator=(const GdiObject&) = delete;
  virtual ~GdiObject() = default;
  ObjectKind Kind() const { return m_kind; }
  bool IsStock() const { return m_stock; }
  int SelectCount() const { return m_selectCount; }

 private:
  friend struct ObjectAccess;
  ObjectKind m_kind;
  bool m_stock = false;
  bool m_deletePending = false;
  int m_selectCount = 0;
};

// A picture: 32-bit colour (Pixel per pixel) or 1-bit monochrome (most significant bit first,
// set bit = white). Rows run top to bottom; pitch is in bytes (a multiple of 4).
// Largest picture in bytes (its pitch times its height).
inline constexpr std::size_t kMaxBitmapBytes = std::size_t(1) << 30;

class Bitmap : public GdiObject {
 public:
  // A picture of the given size, cleared to 0 (black). A size out of range (a side below 1, or
  // more than kMaxBitmapBytes) gives an empty picture: check Valid().
  Bitmap(int width, int height, bool mono);
  bool Valid() const { return !m_data.empty(); }
  int Width() const { return m_width; }
  int Height() const { return m_height; }
  int Pitch() const { return m_pitch; }
  bool IsMono() const { return m_mono; }
  int BitsPerPixel() const { return m_mono ? 1 : 32; }
  std::uint8_t* Row(int y) {
    return reinterpret_cast<std::uint8_t*>(m_data.data()) + static_cast<std::size_t>(y) * m_pitch;
  }
  const std::uint8_t* Row(int y) const {
    return reinterpret_cast<const std::uint8_t*>(m_data.data()) +
           static_cast<std::size_t>(y) * m_pitch;
  }
  Pixel* Row32(int y) { return reinterpret_cast<Pixel*>(Row(y)); }
  const Pixel* Row32(int y) const { return reinterpret_cast<const Pixel*>(Row(y)); }
  std::uint8_t* Bits() { return Row(0); }
  const std::uint8_t* Bits() const { return Row(0); }
  std::size_t ByteSize() const { return static_cast<std::size_t>(m_pitch) * m_height; }
  // Bounds-checked pixel access: colour pictures answer the Pixel, monochrome ones 0 or 1;
  // outside the picture answer 0 / do nothing.
  Pixel Get(int x, int y) const;
  void Set(int x, int y, Pixel value);
  void Fill(Pixel value);  // monochrome: 0 or 1

 private:
  int m_width = 0;
  int m_height = 0;
  int m_pitch = 0;
  bool m_mono = false;
  std::vector<std::uint32_t> m_data;
};

class Brush : public GdiObject {
 public:
  enum class Style { Solid, Pattern, Null };
  Brush() : GdiObject(ObjectKind::Brush) {}
  Style GetStyle() const { return m_style; }
  COLORREF Color() const { return m_color; }
  // Pattern brushes: a copy of (at most) the top-left 8 x 8 pixels of the picture.
  int PatternWidth() const { return m_patWidth; }
  int PatternHeight() const { return m_patHeight; }
  bool PatternMono() const { return m_patMono; }
  Pixel PatternAt(int x, int y) const {
    return m_pattern[(y % m_patHeight) * 8 + (x % m_patWidth)];
  }

 private:
  friend struct ObjectAccess;
  Style m_style = Style::Solid;
  COLORREF m_color = 0;
  int m_patWidth = 1;
  int m_patHeight = 1;
  bool m_patMono = false;
  Pixel m_pattern[64] = {};
};

class Pen : public GdiObject {
 public:
  Pen() : GdiObject(ObjectKind::Pen) {}
  int Style() const { return m_style; }
  int Width() const { return m_width; }
  COLORREF Color() const { return m_color; }

 private:
  friend struct ObjectAccess;
  int m_style = PS_SOLID;
  int m_width = 1;
  COLORREF m_color = 0;
};

struct FontFace;  // the rendering side: face, glyph cache (font.cpp)

class Font : public GdiObject {
 public:
  Font();
  ~Font() override;
  const TEXTMETRIC& Metrics() const { return m_metrics; }
  const std::string& FilePath() const { return m_path; }
  FontFace* Face() const { return m_face; }

 private:
  friend struct ObjectAccess;
  TEXTMETRIC m_metrics;
  std::string m_path;
  FontFace* m_face = nullptr;
};

class Palette : public GdiObject {
 public:
  Palette() : GdiObject(ObjectKind::Palette) {}
  const std::vector<PALETTEENTRY>& Entries() const { return m_entries; }
  // Nearest entry's colour.
  Pixel Nearest(Pixel p) const;

 private:
  friend struct ObjectAccess;
  std::vector<PALETTEENTRY> m_entries;
};

// A region: disjoint rectangles kept in bands (sorted by top, then left; the rectangles of one
// band share top and bottom; touching rectangles in a band are merged; equal adjacent bands are
// merged).
class Region : public GdiObject {
 public:
  Region() : GdiObject(ObjectKind::Region) {}
  const std::vector<RECT>& Rects() const { return m_rects; }
  RECT Box() const { return m_box; }
  int Type() const;  // NULLREGION, SIMPLEREGION or COMPLEXREGION
  bool Empty() const { return m_rects.empty(); }

  // Replaces the content with already banded rectangles (see above); recomputes the box.
  void Assign(std::vector<RECT> banded);
  // The same from a list the caller keeps, reusing this region's storage.
  void AssignCopy(const std::vector<RECT>& banded);
  void AssignRect(const RECT& r);  // one rectangle, or empty
  // Moves every rectangle by (dx, dy), in place.
  void Offset(int dx, int dy);

 private:
  std::vector<RECT> m_rects;
  RECT m_box;
};

// ---------------------------------------------------------------------------------------------
// Drawing contexts
// ---------------------------------------------------------------------------------------------

class DC {
 public:
  DC(Device& device, bool memory);
  // Contexts are made and released every frame (the window's, the loaders'): their memory comes
  // from a small free list, so that a steady frame allocates nothing.
  static void* operator new(std::size_t size);
  static void operator delete(void* p) noexcept;
  DC(const DC&) = delete;
  DC& operator=(const DC&) = delete;
  ~DC();

  Device& GetDevice() const { return *m_device; }
  bool IsMemory() const { return m_memory; }
  Bitmap* SelectedBitmap() const { return m_bitmap; }
  Brush* SelectedBrush() const { return m_brush; }
  Pen* SelectedPen() const { return m_pen; }
  Font* SelectedFont() const { return m_font; }
  Palette* SelectedPalette() const { return m_palette; }
  COLORREF TextColor() const { return m_textColor; }
  COLORREF BkColor() const { return m_bkColor; }
  int BkMode() const { return m_bkMode; }
  UINT TextAlign() const { return m_textAlign; }
  POINT CurrentPosition() const { return m_position; }
  // Where the context's (0, 0) lies in its picture: a point (x, y) given to a drawing call is
  // pixel (x + origin.x, y + origin.y) of the picture (SetViewportOrgEx).
  POINT Origin() const { return m_origin; }
  // The clip: nullptr means none (the whole picture).
  const Region* ClipRegion() const { return m_clip.get(); }
  // Pixel value of a colour as drawn into this context's picture: palette mapping on palette
  // devices (through the realised selected palette), nearest of the 16 on 16-colour devices;
  // 0/1 by nearness to black/white on a monochrome picture.
  Pixel DrawValue(COLORREF c) const;

 private:
  friend struct DcAccess;
  Device* m_device;
  bool m_memory;
  bool m_paletteRealized = false;
  Bitmap* m_bitmap = nullptr;
  Brush* m_brush = nullptr;
  Pen* m_pen = nullptr;
  Font* m_font = nullptr;
  Palette* m_palette = nullptr;
  COLORREF m_textColor = RGB(0, 0, 0);
  COLORREF m_bkColor = RGB(255, 255, 255);
  int m_bkMode = OPAQUE;
  UINT m_textAlign = TA_LEFT | TA_TOP;
  POINT m_position;
  POINT m_origin;
  struct RegionDeleter {
    void operator()(Region* r) const;
  };
  std::unique_ptr<Region, RegionDeleter> m_clip;
};
using DeviceContext = DC;

using HGDIOBJ = GdiObject*;
using HDC = DC*;
using HBITMAP = Bitmap*;
using HBRUSH = Brush*;
using HPEN = Pen*;
using HFONT = Font*;
using HPALETTE = Palette*;
using HRGN = Region*;

// ---------------------------------------------------------------------------------------------
// Contexts and objects
// ---------------------------------------------------------------------------------------------

// A memory context on the same device as dc (dc nullptr: the default device). It starts with a
// 1 x 1 monochrome picture, WHITE_BRUSH, BLACK_PEN, SYSTEM_FONT, DEFAULT_PALETTE, black text on
// white, OPAQUE, TA_LEFT | TA_TOP, no clip. nullptr on failure.
HDC CreateCompatibleDC(HDC dc);
// The window's own context over a picture owned by the window or backend: drawing goes straight
// into target; selecting another picture into it fails; DeleteDC leaves the picture alone.
HDC CreateWindowDC(Bitmap* target, Device* device = nullptr);
BOOL DeleteDC(HDC dc);

// A picture in the format of dc's device: colour, unless dc is a memory context whose selected
// picture is monochrome (a fresh memory context holds its 1 x 1 monochrome picture, so a picture
// made compatible with one is monochrome, as on the real device). Cleared to black.
HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height);
// planes 1 and bitsPerPixel 1: monochrome; bits (rows padded to 16 bits, most significant bit
// first) or nullptr for all clear. bitsPerPixel 32: colour, bits as Pixel rows, or nullptr.
HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits);

HBRUSH CreateSolidBrush(COLORREF color);
HBRUSH CreatePatternBrush(HBITMAP bitmap);  // copies the pattern; the picture may be deleted
HPEN CreatePen(int style, int width, COLORREF color);
HGDIOBJ GetStockObject(int index);
HBRUSH GetStockBrush(int index);
HPEN GetStockPen(int index);
HFONT GetStockFont(int index);

// Answer the previous object of the same kind, nullptr on failure. Selecting a region sets the
// clip (a copy) and answers the region type as a pointer-sized value like the original; prefer
// SelectClipRgn.
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);
HBITMAP SelectObject(HDC dc, HBITMAP bitmap);
HBRUSH SelectObject(HDC dc, HBRUSH brush);
HPEN SelectObject(HDC dc, HPEN pen);
HFONT SelectObject(HDC dc, HFONT font);
BOOL DeleteObject(HGDIOBJ object);
// Fills a BITMAP for a picture (answers bytes written, 0 on failure), or just reads the size.
int GetObject(HGDIOBJ object, int size, void* out);

COLORREF SetTextColor(HDC dc, COLORREF color);  // answer the previous, CLR_INVALID on failure
COLORREF SetBkColor(HDC dc, COLORREF color);
COLORREF GetTextColor(HDC dc);
int SetBkMode(HDC dc, int mode);        // answer the previous, 0 on failure
UINT SetTextAlign(HDC dc, UINT align);  // answer the previous, GDI_ERROR on failure
// Moves the context's coordinates: the point (x, y) of the picture becomes the context's
// (0, 0), so that a picture smaller than the area it stands for is drawn in the area's own
// coordinates. Every drawing call, the clip region (given and answered in the context's
// coordinates, kept where it lies on the picture) and both sides of a copy follow it; pattern
// brushes stay tiled from the picture's own corner. x and y within +-2^29.
BOOL SetViewportOrgEx(HDC dc, int x, int y, POINT* previous);
BOOL GetViewportOrgEx(HDC dc, POINT* origin);

// ---------------------------------------------------------------------------------------------
// Drawing
// ---------------------------------------------------------------------------------------------

// Block copy of w x h from (sx, sy) of src to (x, y) of dst, combined by rop with the selected
// brush of dst (tiled from dst's origin) and dst's own pixels. Clipped to the source picture,
// the target picture and dst's clip region before any pixel is touched. src may be nullptr when
// rop does not use a source. Colour to monochrome: a bit is set where the source pixel equals
// src's background colour. Monochrome to colour: set bits become dst's background colour, clear
// bits its text colour. Overlapping copies within one picture are exact.
BOOL BitBlt(HDC dst, int x, int y, int w, int h, HDC src, int sx, int sy, DWORD rop);
BOOL PatBlt(HDC dst, int x, int y, int w, int h, DWORD rop);
// Reference implementation of BitBlt (no fast paths); for tests and benchmarks.
BOOL BitBltGeneric(HDC dst, int x, int y, int w, int h, HDC src, int sx, int sy, DWORD rop);
// A sprite's masked pair, BitBlt(dst, x, y, w, h, mask, sx, sy, SRCAND) followed by
// BitBlt(dst, x, y, w, h, image, sx, sy, SRCPAINT), done in one pass over the target where the
// pictures allow it, with the same pixels. Answers how many steps were done: 2 both; 1 the
// first, the second failed; 0 the first failed and the second was not tried.
int BitBltMaskedPair(HDC dst, int x, int y, int w, int h, HDC mask, HDC image, int sx, int sy);

// Outline in the selected pen (one pixel), inside in the selected brush; right and bottom
// exclusive: the filled area is [left, right) x [top, bottom).
BOOL Rectangle(HDC dc, int left, int top, int right, int bottom);
int FillRect(HDC dc, const RECT* rect, HBRUSH brush);  // brush over [left, right) x [top, bottom)
COLORREF SetPixel(HDC dc, int x, int y, COLORREF color);  // answer the colour set, or -1 outside
COLORREF GetPixel(HDC dc, int x, int y);                  // CLR_INVALID outside
BOOL MoveToEx(HDC dc, int x, int y, POINT* previous);
BOOL LineTo(HDC dc, int x, int y);  // one pixel wide in the pen's colour; the end point not drawn

// ---------------------------------------------------------------------------------------------
// Text (FreeType faces found with fontconfig, drawn without anti-aliasing)
// ---------------------------------------------------------------------------------------------

// height > 0: cell height (ascent + descent) in pixels; < 0: character height; 0: a default.
// Family from pitchAndFamily: FF_SWISS sans-serif, FF_ROMAN serif, FF_MODERN monospace.
// weight >= 600 picks a bold face. faceName may be nullptr or empty. nullptr when no face is found.
HFONT CreateFontA(int height, int width, int escapement, int orientation, int weight, DWORD italic,
                  DWORD underline, DWORD strikeOut, DWORD charSet, DWORD outPrecision,
                  DWORD clipPrecision, DWORD quality, DWORD pitchAndFamily, const char* faceName);
// Text in the selected font at (x, y) by the text alignment, bytes taken as Windows-1252. In
// OPAQUE mode the text's cell (extent x tmHeight) is first filled with the background colour.
BOOL TextOutA(HDC dc, int x, int y, const char* text, int length);
BOOL GetTextExtentPointA(HDC dc, const char* text, int length, SIZE* size);
BOOL GetTextMetricsA(HDC dc, TEXTMETRIC* metrics);

// ---------------------------------------------------------------------------------------------
// Regions
// ---------------------------------------------------------------------------------------------

HRGN CreateRectRgn(int left, int top, int right, int bottom);
HRGN CreateRectRgnIndirect(const RECT* rect);
// Polygon region, pixel (x, y) inside when its centre (x + 0.5, y + 0.5) is inside by the fill
// mode (ALTERNATE: even-odd; WINDING: non-zero).
HRGN CreatePolygonRgn(const POINT* points, int count, int fillMode);
// dst = a op b (b unused for RGN_COPY); dst may be a or b. Answers the type of the result or ERROR.
int CombineRgn(HRGN dst, HRGN a, HRGN b, int mode);
BOOL SetRectRgn(HRGN rgn, int left, int top, int right, int bottom);
int OffsetRgn(HRGN rgn, int dx, int dy);
int GetRgnBox(HRGN rgn, RECT* box);
BOOL RectInRegion(HRGN rgn, const RECT* rect);
BOOL PtInRegion(HRGN rgn, int x, int y);
BOOL EqualRgn(HRGN a, HRGN b);
// The region's rectangles (banded); empty for nullptr.
const std::vector<RECT>& RegionRects(HRGN rgn);
// Sets dc's clip to a copy of rgn (nullptr: no clip), rgn in dc's coordinates (see
// SetViewportOrgEx). Answers the clip type or ERROR.
int SelectClipRgn(HDC dc, HRGN rgn);
// Copy of dc's clip into rgn: 1 if there is one, 0 if none, -1 on error.
int GetClipRgn(HDC dc, HRGN rgn);

// ---------------------------------------------------------------------------------------------
// Device-independent bitmaps
// ---------------------------------------------------------------------------------------------

// Draws the DIB described by info (40-byte header, then its colour table) with pixels bits into
// dc: 1, 4 and 8 bits per pixel, BI_RGB, BI_RLE8 and BI_RLE4, bottom-up and top-down. The pixel
// data is taken to be biSizeImage bytes when that is set (run-length pixels need it), else the
// uncompressed size. Run-length streams are decoded leniently and never read or write out of
// bounds: a run past the row end is cut at the row end, records past the last row are ignored,
// a stream that stops early leaves the rest; pixels the stream skips keep the target's content.
// Sizes other than one to one are drawn by nearest neighbour. Answers the number of scan lines
// drawn, or GDI_ERROR (as int, -1) on failure.
int StretchDIBits(HDC dc, int xDest, int yDest, int destWidth, int destHeight, int xSrc, int ySrc,
                  int srcWidth, int srcHeight, const void* bits, const BITMAPINFO* info, UINT usage,
                  DWORD rop);
// The same with an explicit size of the pixel data (bytes readable at bits).
int StretchDIBitsBounded(HDC dc, int xDest, int yDest, int destWidth, int destHeight, int xSrc,
                         int ySrc, int srcWidth, int srcHeight, const void* bits,
                         std::size_t bitsSize, const BITMAPINFO* info, UINT usage, DWORD rop);

// ---------------------------------------------------------------------------------------------
// Palettes and device capabilities
// ---------------------------------------------------------------------------------------------

HPALETTE CreatePalette(const LOGPALETTE* logPalette);
// forceBackground is accepted for shape; answers the previous palette, nullptr on failure.
HPALETTE SelectPalette(HDC dc, HPALETTE palette, BOOL forceBackground);
// Puts the selected palette into the device's system palette (palette devices); answers the
// number of entries newly mapped, GDI_ERROR on failure.
UINT RealizePalette(HDC dc);
UINT GetPaletteEntries(HPALETTE palette, UINT start, UINT count, PALETTEENTRY* entries);
UINT GetSystemPaletteEntries(HDC dc, UINT start, UINT count, PALETTEENTRY* entries);
int GetDeviceCaps(HDC dc, int index);

// ---------------------------------------------------------------------------------------------
// Output
// ---------------------------------------------------------------------------------------------

// Writes the picture as an 8-bit RGB PNG (monochrome as black and white). True on success; on
// failure error (when given) says "<path>: <reason>" and no cut file is left under the name.
bool SavePng(const Bitmap& bitmap, const std::string& path, std::string* error = nullptr);

}  // namespace fp::gdi
