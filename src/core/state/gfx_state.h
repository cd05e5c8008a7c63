#pragma once
// Asset loading and colour adaptation state: the mask-failure countdown and the colour state
// that the first conversion fixes for the whole process.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace fp {

namespace gdi {
class Palette;
}

struct Rgb16 {
  int32_t red = 0;
  int32_t green = 0;
  int32_t blue = 0;
};

// The 16 colours of a 16-colour display, as they start.
inline constexpr Rgb16 kStandardColours16[16] = {
    {0, 0, 0},     {128, 0, 0},     {0, 128, 0},     {128, 128, 0},  {0, 0, 128}, {128, 0, 128},
    {0, 128, 128}, {128, 128, 128}, {192, 192, 192}, {255, 0, 0},    {0, 255, 0}, {255, 255, 0},
    {0, 0, 255},   {255, 0, 255},   {0, 255, 255},   {255, 255, 255}};

struct GfxState {
  // 0 normally; the test window's F4 sets 4. While above 1 every mask making lowers it by one;
  // at 1 every mask making fails.
  int32_t maskFailureCountdown = 0;

  // What is wrong with the last picture the loader refused, in words (a file that cannot be read,
  // a header that is refused); empty when the failure has no words of its own. The sprite loader
  // names it in its report beside the path.
  std::string pictureFault;

  // --- Colour state, fixed on the first conversion ----------------------------------------
  bool classified = false;            // the first conversion has classified the display
  int32_t displayColours = 0;         // DeviceColourCount at the first conversion
  bool force16Colours = false;        // ZVTSS_16COL was present
  bool SixteenColourDisplay = false;  // ZVTSS_16COL, or the display has 16 colours
  bool SixteenColourMode = false;     // a sixteen-colour display without ZVTSS_N16COL
  bool DitherSwitch = false;          // ZVTSS_16DITH was present
  gdi::Palette* ScenePalette = nullptr;
  bool PaletteDone = false;
  Rgb16 Colours16[16] = {kStandardColours16[0],  kStandardColours16[1],  kStandardColours16[2],
                         kStandardColours16[3],  kStandardColours16[4],  kStandardColours16[5],
                         kStandardColours16[6],  kStandardColours16[7],  kStandardColours16[8],
                         kStandardColours16[9],  kStandardColours16[10], kStandardColours16[11],
                         kStandardColours16[12], kStandardColours16[13], kStandardColours16[14],
                         kStandardColours16[15]};

  // The decoded pixels of a run-length picture, kept from one conversion to the next for the
  // pictures that fit it (every sprite frame: items start all through a scene); a larger one
  // (a backdrop) decodes into a buffer of its own. Made on the first decoding.
  static constexpr std::size_t kKeptDecodeBytes = 128 * 1024;
  std::unique_ptr<uint8_t[]> decodeBuffer;

  // Environment query for the colour switches (presence only); empty: the backend's, or the
  // process environment without a backend. Tests install their own.
  std::function<const char*(const char* name)> getEnv;

  GfxState() = default;
  GfxState(const GfxState&) = delete;
  GfxState& operator=(const GfxState&) = delete;
  ~GfxState();  // releases ScenePalette
};

}  // namespace fp
