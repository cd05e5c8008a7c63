// The system palette's reserved colours and the colour distance, shared by devices, palettes and
// the stock objects of the drawing layer.
#pragma once

#include "platform/gdi/gdi.h"

namespace fp::gdi {

// The twenty colours a palette display reserves, at entries 0..9 and 246..255.
inline constexpr PALETTEENTRY kStaticLow[10] = {
    {0, 0, 0, 0},     {128, 0, 0, 0},   {0, 128, 0, 0},     {128, 128, 0, 0},   {0, 0, 128, 0},
    {128, 0, 128, 0}, {0, 128, 128, 0}, {192, 192, 192, 0}, {192, 220, 192, 0}, {166, 202, 240, 0}};
inline constexpr PALETTEENTRY kStaticHigh[10] = {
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

}  // namespace fp::gdi
