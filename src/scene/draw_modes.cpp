#include "scene/draw_modes.h"

#include <algorithm>

#include "core/engine.h"
#include "core/error_report.h"
#include "core/failure_points.h"
#include "gfx/frame_cover.h"
#include "gfx/sprite_frame.h"
#include "platform/gdi/gdi.h"
#include "scene/frame_access.h"
#include "scene/text_clock.h"

namespace fp {

namespace {

constexpr const char* kBuildTime = __TIME__;

// A block copy whose failure is reported with its label and line.
bool Blit(Engine& e, gdi::DC* dst, int x, int y, int w, int h, gdi::DC* src, int sx, int sy,
          gdi::DWORD rop, int line, const char* place) {
  if (gdi::BitBlt(dst, x, y, w, h, src, sx, sy, rop)) return true;
  CheckBitBlt(e, line, place);
  return false;
}

// Levels count from 1, so level 1 takes FadeBrushes[0]. Level 0 means no fade, and DrawSprite
// handles it without a brush.
gdi::Brush* FadeBrush(const DrawResources& d, int32_t level) {
  if (level < 1 || level > kFadeBrushCount) return nullptr;
  return d.FadeBrushes[level - 1];
}

// The masked pair through the mask and image surfaces, each step's failure reported with its
// own label and line as if the two copies were made one after the other.
void MaskedPair(Engine& e, gdi::DC* dst, int x, int y, int w, int h, gdi::DC* mask, gdi::DC* image,
                int sx, int sy, int andLine, const char* andPlace, int orLine,
                const char* orPlace) {
  const int done = gdi::BitBltMaskedPair(dst, x, y, w, h, mask, image, sx, sy);
  if (done == 0) {
    CheckBitBlt(e, andLine, andPlace);
    Blit(e, dst, x, y, w, h, image, sx, sy, gdi::SRCPAINT, orLine, orPlace);
  } else if (done == 1) {
    CheckBitBlt(e, orLine, orPlace);
  }
}

// Whether the masked pair on target is the one a frame's cover is found for: a colour picture
// whose background colour (what set mask bits become) is white and whose text colour (clear
// bits) is black, so that set bits keep the target and clear bits let the image alone show.
bool PlainMaskedPair(const gdi::DC* target) {
  const gdi::Bitmap* picture = target != nullptr ? target->SelectedBitmap() : nullptr;
  return picture != nullptr && !picture->IsMono() &&
         target->DrawValue(target->BkColor()) == 0xFFFFFFu &&
         target->DrawValue(target->TextColor()) == 0u;
}

// The frame's rectangle at (x, y), and what of it the unfaded frame changes and covers; live is
// the whole rectangle and solid empty when nothing more is known.
void FrameReach(SpriteFrame& f, int x, int y, const gdi::DC* target, bool faded, SpriteReach& out) {
  out.live = gdi::RECT{x, y, x + f.width, y + f.height};
  for (gdi::RECT& r : out.solid) r = gdi::RECT{};
  if (faded || (f.mask != nullptr && !PlainMaskedPair(target))) return;
  const FrameCover* cover = FrameCoverOf(f);
  if (cover == nullptr) return;
  out.live = cover->live;
  gdi::OffsetRect(&out.live, x, y);
  for (int i = 0; i < kCoverSolids; ++i) {
    out.solid[i] = cover->solid[i];
    if (!gdi::IsRectEmpty(&out.solid[i])) gdi::OffsetRect(&out.solid[i], x, y);
  }
}

}  // namespace

bool ReachOf(const Sprite& s, int originX, int originY, const gdi::DC* target, SpriteReach& out) {
  out = SpriteReach{};
  if (!s.IsVisible()) return false;
  SpriteFrame* f = FrameNumber(s, s.currentFrame);
  if (!f) return false;
  FrameReach(*f, originX + s.drawX, originY + s.drawY, target, s.fadeLevel != 0, out);
  return true;
}

void DrawSprite(Engine& e, Sprite& s, int originX, int originY, gdi::DC* target,
                const gdi::RECT* within) {
  if (!s.IsVisible()) return;
  if (s.specialMode != 0) s.changed = false;

  SpriteFrame* f = FrameNumber(s, s.currentFrame);
  if (!f) {
    SceneMessageBox(e, "Error: sprite absent.");
    return;
  }

  DrawResources& d = e.draw;
  gdi::HBITMAP previousImage = gdi::SelectObject(d.ImageSurface, f->image);
  if (!previousImage) {
    CheckSelectObject(e, failure::kSpriteImage, "Rendering");
    return;
  }

  const int x = originX + s.drawX;
  const int y = originY + s.drawY;
  const int w = f->width;
  const int h = f->height;
  const bool masked = f->mask != nullptr;

  if (s.fadeLevel == 0) {
    // Only the part of the frame that can change the target, inside `within`: the copies are
    // made all the same (an empty one draws nothing), so every failure is met as before.
    SpriteReach reach;
    FrameReach(*f, x, y, target, false, reach);
    gdi::RECT part = reach.live;
    if (within != nullptr) gdi::IntersectRect(&part, &part, within);
    // A mask is read fastest from a whole byte: the part starts on one, taking in up to seven
    // more pixels that are either left as they are or drawn over later.
    if (masked && !gdi::IsRectEmpty(&part)) part.left = x + ((part.left - x) & ~7);
    const int px = part.left - x;
    const int py = part.top - y;
    const int pw = part.right - part.left;
    const int ph = part.bottom - part.top;
    if (!masked) {
      Blit(e, target, part.left, part.top, pw, ph, d.ImageSurface, px, py, gdi::SRCCOPY,
           failure::kSpritePaint, "AnimPaint");
    } else if (gdi::HBITMAP previousMask = gdi::SelectObject(d.MaskSurface, f->mask)) {
      MaskedPair(e, target, part.left, part.top, pw, ph, d.MaskSurface, d.ImageSurface, px, py,
                 failure::kSpriteAnd, "AnimAnd", failure::kSpriteOr, "AnimOr");
      gdi::SelectObject(d.MaskSurface, previousMask);
    } else {
      CheckSelectObject(e, failure::kSpriteMask, "Rendering");
    }
  } else {
    gdi::Brush* pattern = FadeBrush(d, s.fadeLevel);
    // The faded picture is built at (0, 0) of the fade surfaces, as large as the fade size; the
    // part of a larger frame outside it is left out.
    const int fw = std::max(0, std::min(w, d.fadeWidth));
    const int fh = std::max(0, std::min(h, d.fadeHeight));
    gdi::HBRUSH previousBrush = gdi::SelectObject(d.FadeColourSurface, pattern);
    Blit(e, d.FadeColourSurface, 0, 0, fw, fh, d.ImageSurface, 0, 0, gdi::MERGECOPY,
         failure::kFadeImage, "FadeAndSprite");
    if (previousBrush) gdi::SelectObject(d.FadeColourSurface, previousBrush);
    if (!masked) {
      Blit(e, target, x, y, fw, fh, d.FadeColourSurface, 0, 0, gdi::SRCCOPY, failure::kFadePaint,
           "FadeAnimPaint");
    } else if (gdi::HBITMAP previousMask = gdi::SelectObject(d.MaskSurface, f->mask)) {
      gdi::HBRUSH previousMaskBrush = gdi::SelectObject(d.FadeMaskSurface, pattern);
      Blit(e, d.FadeMaskSurface, 0, 0, fw, fh, d.MaskSurface, 0, 0, gdi::ROP_SRC_OR_NOT_PAT,
           failure::kFadeMask, "FadeAndSprite");
      if (previousMaskBrush) gdi::SelectObject(d.FadeMaskSurface, previousMaskBrush);
      MaskedPair(e, target, x, y, fw, fh, d.FadeMaskSurface, d.FadeColourSurface, 0, 0,
                 failure::kFadeAnd, "FadeAnimAnd", failure::kFadeOr, "FadeAnimOr");
      gdi::SelectObject(d.MaskSurface, previousMask);
    } else {
      CheckSelectObject(e, failure::kFadedSpriteMask, "Rendering");
    }
  }

  gdi::SelectObject(d.ImageSurface, previousImage);
}

void RenderSpecial(Engine& e, Sprite& s) {
  SpriteFrame* f = s.frames;
  if (!f) {
    SceneMessageBox(e, "Error: sprite absent.");
    return;
  }
  DrawResources& d = e.draw;
  const int w = f->width;
  const int h = f->height;
  WorkSpriteFrame* work = dynamic_cast<WorkSpriteFrame*>(f);
  gdi::Bitmap* source = work ? work->source : nullptr;

  gdi::HBITMAP previousMask = f->mask ? gdi::SelectObject(d.TextSurface, f->mask) : nullptr;
  if (!previousMask) CheckSelectObject(e, failure::kSpecialMask, "SpecialMask");
  gdi::HBITMAP previousWork = f->image ? gdi::SelectObject(d.SpecialSurface, f->image) : nullptr;
  if (!previousWork) CheckSelectObject(e, failure::kSpecialBitmap, "SpecialBitmap");
  gdi::HBITMAP previousSource = source ? gdi::SelectObject(d.SourceSurface, source) : nullptr;
  if (!previousSource) CheckSelectObject(e, failure::kSpecialSource, "SpecialSource");

  f->coverKnown = false;  // found again once the picture is drawn anew
  if (previousMask && previousWork && previousSource) {
    s.changed = true;
    gdi::DC* text = d.TextSurface;

    // A text adds each later word to the mask it already has; anything else starts afresh.
    const bool addWord = s.specialMode == kSpecialText && s.textCursor > 0 && s.scrollLines == 0;
    if (!addWord) {
      gdi::HBRUSH oldBrush = gdi::SelectObject(text, gdi::GetStockBrush(gdi::WHITE_BRUSH));
      gdi::HPEN oldPen = gdi::SelectObject(text, gdi::GetStockPen(gdi::WHITE_PEN));
      if (s.scrollLines > 0) {
        const int n = s.scrollLines;
        const int font = (s.fontId >= 0 && s.fontId < kFontCount) ? s.fontId : 0;
        const int lineHeight = d.LineHeight[font];
        const int keep = s.textY - (n - 1) * lineHeight;
        Blit(e, text, 0, 0, w, keep, text, 0, n * lineHeight, gdi::SRCCOPY, failure::kTextScroll,
             "Scroll");
        gdi::Rectangle(text, 0, keep, w + 1, h + 1);
        s.scrollLines = 0;
      } else {
        gdi::Rectangle(text, 0, 0, w + 1, h + 1);
      }
      if (oldBrush) gdi::SelectObject(text, oldBrush);
      if (oldPen) gdi::SelectObject(text, oldPen);
    }

    const gdi::COLORREF oldText = gdi::SetTextColor(text, gdi::RGB(0, 0, 0));
    const gdi::COLORREF oldBk = gdi::SetBkColor(text, gdi::RGB(255, 255, 255));
    gdi::HPEN oldPen = gdi::SelectObject(text, gdi::GetStockPen(gdi::BLACK_PEN));
    switch (s.specialMode) {
      case kSpecialAnalogueClock:
        DrawClockHands(e, s, text);
        break;
      case kSpecialDigitalClock:
        DrawClockText(e, s, text);
        break;
      case kSpecialText:
        DrawTextWord(e, s, text);
        break;
      default:
        break;
    }

    // The work image: the source picture where strokes were drawn, black elsewhere (where the
    // mask is set it becomes the work surface's background colour, white, which clears the
    // pixel). When it is made so, its cover follows from the mask.
    const bool copied = Blit(e, d.SpecialSurface, 0, 0, w, h, d.SourceSurface, 0, 0, gdi::SRCCOPY,
                             failure::kSpecialCopy, "SpecialCpy");
    const bool cut = Blit(e, d.SpecialSurface, 0, 0, w, h, text, 0, 0, gdi::ROP_DST_AND_NOT_SRC,
                          failure::kSpecialNotAnd, "SpecialNotAnd");
    if (copied && cut && PlainMaskedPair(d.SpecialSurface)) CoverRedrawnFrame(*f);

    if (oldPen) gdi::SelectObject(text, oldPen);
    gdi::SetTextColor(text, oldText);
    gdi::SetBkColor(text, oldBk);
  }

  if (previousSource) gdi::SelectObject(d.SourceSurface, previousSource);
  if (previousWork) gdi::SelectObject(d.SpecialSurface, previousWork);
  if (previousMask) gdi::SelectObject(d.TextSurface, previousMask);
}

}  // namespace fp
