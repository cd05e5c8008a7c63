// Devices: the display's colour format, its system palette, the default device.
#include <iterator>
#include <limits>

#include "platform/gdi/gdi.h"
#include "platform/gdi/palette_colours.h"

namespace fp::gdi {

namespace {

constexpr PALETTEENTRY kVga16[16] = {
    {0, 0, 0, 0},       {128, 0, 0, 0},   {0, 128, 0, 0},   {128, 128, 0, 0},
    {0, 0, 128, 0},     {128, 0, 128, 0}, {0, 128, 128, 0}, {128, 128, 128, 0},
    {192, 192, 192, 0}, {255, 0, 0, 0},   {0, 255, 0, 0},   {255, 255, 0, 0},
    {0, 0, 255, 0},     {255, 0, 255, 0}, {0, 255, 255, 0}, {255, 255, 255, 0}};

}  // namespace

// The palette and its used flags always have the same length, as the searches index both together.
// A true-colour device leaves both empty.
Device::Device(DeviceKind kind) : m_kind(kind) {
  if (kind == DeviceKind::Palette256) {
    m_systemPalette.assign(256, PALETTEENTRY{});
    m_systemUsed.assign(256, false);
    // The fixed colours take slots 0 to 9 and 246 to 255, leaving 236 in between for Realize.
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

// Returns the colour of the nearest used slot, not its index. The strict comparison lets the
// lowest slot win a tie; with no used slot the result is 0.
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

// Adds the palette's colours to free system slots and returns how many were added. A colour
// already there takes no slot, so duplicates count once and realizing the same palette again adds
// none of those. When slots 10 to 245 are full, further colours are passed over and MapToDevice
// gives their nearest match.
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
  // The display, when no scope has put another device in its place.
  static Device display;
  return ScopedDefaultDevice::s_installed != nullptr ? *ScopedDefaultDevice::s_installed : display;
}

// Scopes nest by remembering the device installed before, so they must end in reverse order. Only
// a pointer is kept: the device must outlive its scope.
ScopedDefaultDevice::ScopedDefaultDevice(Device& device) : m_previous(s_installed) {
  s_installed = &device;
}
ScopedDefaultDevice::~ScopedDefaultDevice() { s_installed = m_previous; }

}  // namespace fp::gdi
