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

// The part of the screen the scene covers: all that the composition picture holds, since
// nothing of it outside the scene is ever shown (the borders are painted on the window itself).
// A scene without a size yet is given the whole screen.
gdi::RECT ComposeArea(const Engine& e) {
  const ViewState& v = e.view;
  const gdi::RECT screen{0, 0, e.app.ScreenWidth, e.app.ScreenHeight};
  if (v.SceneWidth <= 0 || v.SceneHeight <= 0) return screen;
  const gdi::RECT scene{v.SceneOffsetX, v.SceneOffsetY, v.SceneOffsetX + v.SceneWidth,
                        v.SceneOffsetY + v.SceneHeight};
  gdi::RECT area;
  if (!gdi::IntersectRect(&area, &scene, &screen)) return screen;
  return area;
}

// A composition picture for the scene's part of the screen, selected with the context's origin
// on that part's corner, so that the frame is still drawn in window coordinates. Answers false
// (the context keeps what it had) when the picture cannot be made.
bool MakeComposePicture(Engine& e, gdi::DC* dc, const gdi::RECT& area) {
  DrawResources& d = e.draw;
  gdi::HBITMAP picture =
      gdi::CreateCompatibleBitmap(dc, area.right - area.left, area.bottom - area.top);
  if (!picture) return false;
  if (d.ComposeSurface) gdi::SelectObject(d.ComposeSurface, picture);
  if (d.composePicture) gdi::DeleteObject(d.composePicture);
  d.composePicture = picture;
  if (d.ComposeSurface) gdi::SetViewportOrgEx(d.ComposeSurface, -area.left, -area.top, nullptr);
  return true;
}

// The whole composition picture in the background colour.
void FillCompose(DrawResources& d, const gdi::RECT& area) {
  if (!d.ComposeSurface) return;
  gdi::HPEN oldPen = gdi::SelectObject(d.ComposeSurface, d.backgroundPen);
  gdi::HBRUSH oldBrush = gdi::SelectObject(d.ComposeSurface, d.backgroundBrush);
  gdi::Rectangle(d.ComposeSurface, area.left, area.top, area.right, area.bottom);
  if (oldPen) gdi::SelectObject(d.ComposeSurface, oldPen);
  if (oldBrush) gdi::SelectObject(d.ComposeSurface, oldBrush);
}

}  // namespace

bool FitComposeToScene(Engine& e, gdi::DC* dc) {
  DrawResources& d = e.draw;
  if (!d.ComposeSurface) return false;
  const gdi::RECT area = ComposeArea(e);
  gdi::POINT origin;
  gdi::GetViewportOrgEx(d.ComposeSurface, &origin);
  const gdi::Bitmap* current = d.composePicture;
  if (current && current->Width() == area.right - area.left &&
      current->Height() == area.bottom - area.top && origin.x == -area.left &&
      origin.y == -area.top)
    return true;
  if (!MakeComposePicture(e, dc, area)) return false;
  FillCompose(d, area);
  return true;
}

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

  const gdi::RECT composeArea = ComposeArea(e);
  MakeComposePicture(e, dc, composeArea);

  d.blankBrush = gdi::CreateSolidBrush(d.BlankColour);
  d.backgroundBrush = gdi::CreateSolidBrush(d.BackgroundColour);
  d.borderBrush = gdi::CreateSolidBrush(d.BorderColour);
  d.backgroundPen = gdi::CreatePen(gdi::PS_SOLID, 1, d.BackgroundColour);
  d.blankPen = gdi::CreatePen(gdi::PS_SOLID, 1, d.BlankColour);
  d.borderPen = gdi::CreatePen(gdi::PS_SOLID, 1, d.BorderColour);

  FillCompose(d, composeArea);

  if (e.scene.BackdropSprite.frames && d.BackdropSurface) {
    d.previousBackdropPicture =
        gdi::SelectObject(d.BackdropSurface, e.scene.BackdropSprite.frames->image);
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
