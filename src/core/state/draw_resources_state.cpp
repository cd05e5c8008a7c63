/*
 * Releases the GDI objects that a DrawResources holds, on request or from its destructor. Pictures
 * and the font that were replaced go back into their surfaces first, then the surfaces are
 * deleted, and the fonts and pictures last, since an object should not be deleted while a device
 * context has it selected. Deleted handles become null, so a second release finds nothing left to
 * delete.
 */
#include "core/state/draw_resources_state.h"

#include "core/engine.h"
#include "core/error_report.h"
#include "core/failure_points.h"
#include "platform/gdi/gdi.h"

namespace fp {

namespace {

constexpr const char* kBuildTime = __TIME__;

// Takes the pointer by reference, so that the member itself is cleared and not a copy.
template <typename T>
void DeleteAndClear(T*& object) {
  if (object) gdi::DeleteObject(object);
  object = nullptr;
}

void DeleteSurface(gdi::DC*& dc) {
  if (dc) gdi::DeleteDC(dc);
  dc = nullptr;
}

}  // namespace

void ReleaseDrawResources(DrawResources& d, Engine* e) {
  for (auto& brush : d.FadeBrushes) DeleteAndClear(brush);

  if (d.backdropReplaced && d.BackdropSurface)
    gdi::SelectObject(d.BackdropSurface, d.previousBackdropPicture);
  if (d.fadePicturesReplaced) {
    if (d.FadeColourSurface) gdi::SelectObject(d.FadeColourSurface, d.previousFadeColourPicture);
    if (d.FadeMaskSurface) gdi::SelectObject(d.FadeMaskSurface, d.previousFadeMaskPicture);
  }
  // Keeps a second release from selecting the previous pictures again.
  d.backdropReplaced = d.fadePicturesReplaced = false;

  DeleteAndClear(d.blankBrush);
  DeleteAndClear(d.backgroundBrush);
  DeleteAndClear(d.borderBrush);
  DeleteAndClear(d.backgroundPen);
  DeleteAndClear(d.blankPen);
  DeleteAndClear(d.borderPen);

  DeleteSurface(d.ComposeSurface);
  DeleteSurface(d.BackdropSurface);
  DeleteSurface(d.ImageSurface);
  DeleteSurface(d.MaskSurface);

  // Must run before TextSurface is deleted. SelectObject returns null on failure, which is
  // reported only when an engine was given; the destructor passes none.
  if (d.previousTextFont && d.TextSurface) {
    if (!gdi::SelectObject(d.TextSurface, d.previousTextFont) && e)
      ReportApiFailure(*e, "SelectObject", failure::kTextFontRestore, "Destroy", kBuildTime);
  }
  d.previousTextFont = nullptr;
  DeleteSurface(d.TextSurface);

  DeleteSurface(d.SourceSurface);
  DeleteSurface(d.SpecialSurface);
  DeleteSurface(d.FadeColourSurface);
  DeleteSurface(d.FadeMaskSurface);

  // An engine is made per scene build here (tests make many), so the fonts and the three
  // pictures are released too rather than left to the end of the process.
  for (auto& font : d.fonts) DeleteAndClear(font);
  DeleteAndClear(d.composePicture);
  DeleteAndClear(d.fadeColourPicture);
  DeleteAndClear(d.fadeMaskPicture);
  d.initialised = false;
}

DrawResources::~DrawResources() { ReleaseDrawResources(*this, nullptr); }

}  // namespace fp
