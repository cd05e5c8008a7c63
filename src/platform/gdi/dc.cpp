// Contexts of the drawing layer: making and deleting them, the pictures made for them, the
// drawing value of a colour, and their attributes (text, background, origin).
#include <cstring>

#include "platform/gdi/gdi_internal.h"

namespace fp::gdi {

// ---- contexts ----------------------------------------------------------------------------------

void DC::RegionDeleter::operator()(Region* r) const { RecycleRegion(r); }

namespace {
// The link lives inside the freed block itself, so keeping a block costs no further allocation.
struct FreeBlock {
  FreeBlock* next;
};
// Holds up to kKept freed context blocks for reuse. Whatever is still listed when the thread ends
// goes back to the global heap.
struct DcBlocks {
  static constexpr int kKept = 16;
  FreeBlock* head = nullptr;
  int count = 0;
  ~DcBlocks() {
    while (head) {
      // The link must be read before the block is released, because it is stored in that memory.
      FreeBlock* n = head->next;
      ::operator delete(static_cast<void*>(head));
      head = n;
    }
  }
};
DcBlocks& FreeDcBlocks() {
  // One list per thread, so no lock is needed; a block freed on another thread simply joins that
  // thread's list.
  thread_local DcBlocks blocks;
  return blocks;
}
}  // namespace

void* DC::operator new(std::size_t size) {
  DcBlocks& b = FreeDcBlocks();
  // The list records no sizes, so only a request of exactly one DC may take a block from it.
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
  // With 16 blocks already kept, the next one goes straight to the heap, which bounds the idle
  // memory.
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
  // A window context starts without a bitmap; CreateWindowDC puts its target in afterwards.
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

// Turns a colour into the value stored in the selected picture. A mono picture gets 1 or 0,
// whichever of white and black is nearer by squared distance, and a tie gives 0. Grey 128 gives
// 49152 to black and 48387 to white, so 1; grey 127 gives the reverse, so 0.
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
      // The context's own palette decides only once it is realized, has entries and is not the
      // stock one; otherwise the nearest colour of the device's system palette is used.
      if (m_paletteRealized && m_palette != nullptr && !m_palette->Entries().empty() &&
          m_palette != StockPalette())
        return m_palette->Nearest(p);
      return m_device->MapToDevice(p);
    case DeviceKind::Colour16:
      return m_device->MapToDevice(p);
  }
  return p;
}

// A null context stands for the default device. The result is null when the device's fault switch
// asks for a failure.
HDC CreateCompatibleDC(HDC dc) {
  Device& device = dc != nullptr ? dc->GetDevice() : DefaultDevice();
  if (device.Faults().ShouldFail(FaultKind::DcCreate)) return nullptr;
  return new DC(device, true);
}

HDC CreateWindowDC(Bitmap* target, Device* device) {
  if (target == nullptr || !target->Valid()) return nullptr;
  DC* dc = new DC(device != nullptr ? *device : DefaultDevice(), false);
  // The constructor left the bitmap null, so the target is stored and its selection counted here,
  // to balance the release in the destructor.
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
  // The new bitmap is mono only when the context is a memory context with a mono bitmap selected;
  // a null or window context gives a colour one.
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
  // The size is checked before any copying, since the loops below write rows of the new bitmap.
  if (!b->Valid()) {
    delete b;
    return nullptr;
  }
  if (bits != nullptr) {
    const std::uint8_t* src = static_cast<const std::uint8_t*>(bits);
    if (bitsPerPixel == 1) {
      // Source rows are padded to 16 bits, but only the bytes holding pixels are copied: at width
      // 17 rows lie 4 bytes apart and 3 are taken.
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
        // The fourth byte of a source pixel is dropped, leaving the 24 colour bits.
        for (int x = 0; x < width; ++x) b->Row32(y)[x] &= 0xFFFFFF;
      }
    }
  }
  return b;
}

// ---- context attributes ------------------------------------------------------------------------

COLORREF SetTextColor(HDC dc, COLORREF color) {
  if (dc == nullptr) return CLR_INVALID;
  COLORREF previous = dc->TextColor();
  // Clearing the top byte keeps a stored colour from ever reading back as CLR_INVALID, the error
  // result.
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
  // Zero can report failure because neither accepted mode has that value.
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
  // Both limits are themselves allowed. A refused call changes neither the origin nor the caller's
  // previous point.
  if (dc == nullptr || x < -kCoordLimit || x > kCoordLimit || y < -kCoordLimit || y > kCoordLimit)
    return FALSE;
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
