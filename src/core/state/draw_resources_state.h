#pragma once
// The drawing resources made once at the scene build: surfaces, fonts, pens, brushes, fade brushes.
// Made by Initialise and released by Destroy (view/draw_resources.h), through ReleaseDrawResources.
#include <cstdint>

namespace fp {

namespace gdi {
class DC;
class Bitmap;
class Brush;
class Pen;
class Font;
}  // namespace gdi

constexpr int kFontCount = 7;
constexpr int kFadeBrushCount = 10;

struct DrawResources {
  // The nine memory surfaces.
  gdi::DC* ComposeSurface = nullptr;
  gdi::DC* BackdropSurface = nullptr;
  gdi::DC* ImageSurface = nullptr;
  gdi::DC* MaskSurface = nullptr;
  gdi::DC* TextSurface = nullptr;
  gdi::DC* SourceSurface = nullptr;
  gdi::DC* SpecialSurface = nullptr;
  gdi::DC* FadeColourSurface = nullptr;
  gdi::DC* FadeMaskSurface = nullptr;

  // Fonts 0..6 with their metrics; CurrentFont is the one selected into TextSurface.
  gdi::Font* fonts[kFontCount] = {};
  int32_t LineHeight[kFontCount] = {};
  int32_t SpaceWidth[kFontCount] = {};
  int32_t CurrentFont = 0;

  // Colours (0x00BBGGRR) in force when the resources are made, and their solid pens and brushes.
  uint32_t BackgroundColour = 0;
  uint32_t BorderColour = 0;
  uint32_t BlankColour = 0;
  bool PlainBackground = false;  // the script's size verb gave a background colour
  gdi::Brush* backgroundBrush = nullptr;
  gdi::Brush* borderBrush = nullptr;
  gdi::Brush* blankBrush = nullptr;
  gdi::Pen* backgroundPen = nullptr;
  gdi::Pen* borderPen = nullptr;
  gdi::Pen* blankPen = nullptr;

  // Brush i is made from frame i (0..9) of the fade-pattern set; fade level k (1..10) draws with
  // brush k - 1, so level 1 is the first (densest) pattern and level 10 the last.
  gdi::Brush* FadeBrushes[kFadeBrushCount] = {};
  // The size the two fade surfaces were made with (the fade-pattern verb's, at Initialise).
  int32_t fadeWidth = 0;
  int32_t fadeHeight = 0;

  // Pictures made for the surfaces, and what the surfaces held before, for Destroy.
  gdi::Bitmap* composePicture = nullptr;
  gdi::Bitmap* fadeColourPicture = nullptr;
  gdi::Bitmap* fadeMaskPicture = nullptr;
  gdi::Bitmap* previousBackdropPicture = nullptr;
  gdi::Bitmap* previousFadeColourPicture = nullptr;
  gdi::Bitmap* previousFadeMaskPicture = nullptr;
  gdi::Font* previousTextFont = nullptr;
  bool backdropReplaced = false;
  bool fadePicturesReplaced = false;
  bool initialised = false;

  DrawResources() = default;
  DrawResources(const DrawResources&) = delete;
  DrawResources& operator=(const DrawResources&) = delete;
  // Releases whatever Destroy has not (an engine thrown away without a window destroy).
  ~DrawResources();
};

struct Engine;

// Releases everything the resources hold, in the order of Destroy, and leaves them empty. With
// an engine, a failure to put back the text surface's font is reported.
void ReleaseDrawResources(DrawResources& d, Engine* e);

}  // namespace fp
