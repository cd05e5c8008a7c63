#include "view/draw_resources.h"

#include "core/engine.h"
#include "core/error_report.h"
#include "core/failure_points.h"
#include "gfx/sprite_frame.h"
#include "platform/gdi/gdi.h"
#include "scene/sprite_loading.h"

namespace fp {

namespace {

constexpr const char* kBuildTime = __TIME__;

struct FontSpec {
  int height;
  int weight;
  gdi::DWORD family;
  int reportLine;
};
// Fonts 0..6: the numbers of text and clock items.
constexpr FontSpec kFonts[kFontCount] = {
    {14, gdi::FW_DONTCARE, gdi::FF_SWISS, failure::kFont0},
    {16, gdi::FW_DONTCARE, gdi::FF_SWISS, failure::kFont1},
    {26, gdi::FW_DONTCARE, gdi::FF_SWISS, failure::kFont2},
    {14, gdi::FW_DONTCARE, gdi::FF_ROMAN, failure::kFont3},
    {16, gdi::FW_DONTCARE, gdi::FF_ROMAN, failure::kFont4},
    {26, gdi::FW_DONTCARE, gdi::FF_ROMAN, failure::kFont5},
    {19, gdi::FW_BOLD, gdi::FF_ROMAN, failure::kFont6},
};

}  // namespace

bool Initialise(Engine& e, gdi::DC* dc) {
  DrawResources& d = e.draw;
  if (d.initialised) ReleaseDrawResources(d, &e);  // made once; a second call starts afresh
  d.initialised = true;

  d.ComposeSurface = gdi::CreateCompatibleDC(dc);
  d.BackdropSurface = gdi::CreateCompatibleDC(dc);
  d.ImageSurface = gdi::CreateCompatibleDC(dc);
  d.MaskSurface = gdi::CreateCompatibleDC(dc);
  d.TextSurface = gdi::CreateCompatibleDC(dc);
  d.SourceSurface = gdi::CreateCompatibleDC(dc);
  d.SpecialSurface = gdi::CreateCompatibleDC(dc);

  for (int i = 0; i < kFontCount; ++i) {
    const FontSpec& f = kFonts[i];
    d.fonts[i] = gdi::CreateFontA(f.height, 0, 0, 0, f.weight, 0, 0, 0, gdi::ANSI_CHARSET,
                                 gdi::OUT_DEFAULT_PRECIS, gdi::CLIP_DEFAULT_PRECIS,
                                 gdi::DEFAULT_QUALITY, gdi::VARIABLE_PITCH | f.family, "");
    if (!d.fonts[i]) ReportApiFailure(e, "CreateFont", f.reportLine, "Initialise", kBuildTime);
  }

  for (int i = 0; i < kFontCount; ++i) {
    if (d.TextSurface && d.fonts[i]) {
      // The font the surface held before the first selection is put back by Destroy.
      gdi::HFONT previous = gdi::SelectObject(d.TextSurface, d.fonts[i]);
      if (!d.previousTextFont) d.previousTextFont = previous;
    }
    gdi::TEXTMETRIC tm;
    if (!gdi::GetTextMetricsA(d.TextSurface, &tm)) {
      ReportApiFailure(e, "GetTextMetrics", failure::kTextMetrics, "Initialise", kBuildTime);
    }
    d.LineHeight[i] = tm.tmHeight + tm.tmExternalLeading;
    gdi::SIZE blank;
    if (gdi::GetTextExtentPointA(d.TextSurface, " ", 1, &blank)) d.SpaceWidth[i] = blank.cx;
    d.CurrentFont = i;
  }

  d.FadeColourSurface = gdi::CreateCompatibleDC(dc);
  d.FadeMaskSurface = gdi::CreateCompatibleDC(dc);

  const int screenW = e.app.ScreenWidth;
  const int screenH = e.app.ScreenHeight;
  d.composePicture = gdi::CreateCompatibleBitmap(dc, screenW, screenH);
  if (d.ComposeSurface && d.composePicture) gdi::SelectObject(d.ComposeSurface, d.composePicture);

  d.blankBrush = gdi::CreateSolidBrush(d.BlankColour);
  d.backgroundBrush = gdi::CreateSolidBrush(d.BackgroundColour);
  d.borderBrush = gdi::CreateSolidBrush(d.BorderColour);
  d.backgroundPen = gdi::CreatePen(gdi::PS_SOLID, 1, d.BackgroundColour);
  d.blankPen = gdi::CreatePen(gdi::PS_SOLID, 1, d.BlankColour);
  d.borderPen = gdi::CreatePen(gdi::PS_SOLID, 1, d.BorderColour);

  if (d.ComposeSurface) {
    gdi::HPEN oldPen = gdi::SelectObject(d.ComposeSurface, d.backgroundPen);
    gdi::HBRUSH oldBrush = gdi::SelectObject(d.ComposeSurface, d.backgroundBrush);
    gdi::Rectangle(d.ComposeSurface, 0, 0, screenW, screenH);
    if (oldPen) gdi::SelectObject(d.ComposeSurface, oldPen);
    if (oldBrush) gdi::SelectObject(d.ComposeSurface, oldBrush);
  }

  if (e.scene.BackdropSprite.frames && d.BackdropSurface) {
    d.previousBackdropPicture = gdi::SelectObject(d.BackdropSurface, e.scene.BackdropSprite.frames->image);
    d.backdropReplaced = d.previousBackdropPicture != nullptr;
  }

  d.fadeWidth = e.script.fadePatternWidth;
  d.fadeHeight = e.script.fadePatternHeight;
  d.fadeColourPicture = gdi::CreateCompatibleBitmap(dc, d.fadeWidth, d.fadeHeight);
  d.fadeMaskPicture = gdi::CreateBitmap(d.fadeWidth, d.fadeHeight, 1, 1, nullptr);
  if (d.FadeColourSurface && d.FadeMaskSurface) {
    d.previousFadeColourPicture = gdi::SelectObject(d.FadeColourSurface, d.fadeColourPicture);
    d.previousFadeMaskPicture = gdi::SelectObject(d.FadeMaskSurface, d.fadeMaskPicture);
    d.fadePicturesReplaced = true;
  }

  // The fade patterns: the first ten frames of the named set, loaded without masks.
  Sprite patterns(Plain, e.scene.NewSpriteId());
  patterns.setName = e.script.fadePatternSetName;
  patterns.frameCount = kFadeBrushCount;
  if (!LoadFrames(e, patterns, patterns.setName, dc, false)) return false;
  const SpriteFrame* f = patterns.frames;
  const SpriteFrame* last = nullptr;
  for (int i = 0; i < kFadeBrushCount; ++i) {
    if (f) last = f;
    // A set of fewer than ten frames repeats its last pattern for the fainter levels.
    if (last && last->image) d.FadeBrushes[i] = gdi::CreatePatternBrush(last->image);
    if (f) f = f->next;
  }
  return true;  // the temporary sprite gives up its frames; the brushes keep copies
}

void Destroy(Engine& e) { ReleaseDrawResources(e.draw, &e); }

}  // namespace fp
