// Selecting objects into contexts, realising palettes, asking a context about its device, and
// deleting objects.
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "platform/gdi/gdi_internal.h"

namespace fp::gdi {

namespace {

// Puts object into a context's slot and returns what was there. Each slot holding an object
// accounts for one select count, which DeleteObject reads to put off a deletion; selecting the
// object already held leaves the counts alone.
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

// Lets a test make a selection fail; it is asked before any slot or count has changed.
bool SelectFails(HDC dc) { return dc->GetDevice().Faults().ShouldFail(FaultKind::Select); }

}  // namespace

HBITMAP SelectObject(HDC dc, HBITMAP bitmap) {
  if (dc == nullptr || bitmap == nullptr || !bitmap->Valid()) return nullptr;
  if (SelectFails(dc)) return nullptr;
  // Only memory contexts take a bitmap.
  if (!dc->IsMemory()) return nullptr;
  // Must come before the count test below: a bitmap already held here has a count above zero and
  // would be refused.
  if (bitmap == dc->SelectedBitmap()) return bitmap;
  // A picture can be held by one context at a time.
  if (!bitmap->IsStock() && bitmap->SelectCount() > 0) return nullptr;
  if (ObjectAccess::DeletePending(*bitmap)) return nullptr;
  return Swap(DcAccess::BitmapRef(*dc), bitmap);
}

// A brush waiting for deletion is refused even if this context still holds it, since that test
// comes before Swap.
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

// Picks the typed overload by the object's kind, so the casts are only as right as the kind its
// constructor set.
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
      // For a region the result is the clip's type dressed as a handle. It must not be
      // dereferenced or selected back.
      return type == ERROR ? nullptr : reinterpret_cast<HGDIOBJ>(static_cast<std::uintptr_t>(type));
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
  // Selecting the palette already held keeps its realised state; a different one has to go through
  // RealizePalette again.
  if (previous != palette) DcAccess::PaletteRealized(*dc) = false;
  return previous;
}

UINT RealizePalette(HDC dc) {
  if (dc == nullptr || dc->SelectedPalette() == nullptr) return GDI_ERROR;
  // The device maps the palette's colours and its count is passed on; the flag is set only after
  // that.
  UINT mapped = dc->GetDevice().Realize(*dc->SelectedPalette());
  DcAccess::PaletteRealized(*dc) = true;
  return mapped;
}

UINT GetSystemPaletteEntries(HDC dc, UINT start, UINT count, PALETTEENTRY* entries) {
  if (dc == nullptr) return 0;
  const std::vector<PALETTEENTRY>& sys = dc->GetDevice().SystemPalette();
  UINT size = static_cast<UINT>(sys.size());
  // Without a buffer the call only asks how many entries there are.
  if (entries == nullptr) return size;
  if (start >= size) return 0;
  // start is below size here, so the subtraction cannot wrap. With 256 entries, start 250 and
  // count 10, six are copied.
  UINT n = std::min(count, size - start);
  for (UINT i = 0; i < n; ++i) entries[i] = sys[start + i];
  return n;
}

int GetDeviceCaps(HDC dc, int index) {
  if (dc == nullptr) return 0;
  Device& d = dc->GetDevice();
  switch (index) {
    case BITSPIXEL:
      // Kinds other than TrueColour and Palette256 fall to the last value, here 4 bits and under
      // NUMCOLORS 16 colours.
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
  // Stock objects are shared, so deleting one reports success and does nothing.
  if (object->IsStock()) return TRUE;
  // A second request while the first is still waiting is refused.
  if (ObjectAccess::DeletePending(*object)) return FALSE;
  if (object->SelectCount() > 0) {
    // Deleted when the last context lets go of it.
    ObjectAccess::SetDeletePending(*object);
    return TRUE;
  }
  // Regions go back to the spares instead of being freed, so the pointer may soon stand for
  // another region.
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
  // A null buffer asks for the size needed. A buffer that is too small gets 0 and nothing is
  // written, never a partial structure.
  if (out == nullptr) return static_cast<int>(sizeof(BITMAP));
  if (size < static_cast<int>(sizeof(BITMAP))) return 0;
  std::memcpy(out, &bm, sizeof(BITMAP));
  return static_cast<int>(sizeof(BITMAP));
}

}  // namespace fp::gdi
