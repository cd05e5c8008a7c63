#include "effects/star.h"

#include <cmath>

#include "core/engine.h"
#include "core/error_report.h"
#include "core/failure_points.h"
#include "gfx/sprite_frame.h"
#include "scene/draw_modes.h"
#include "scene/frame_access.h"
#include "scene/run_state.h"
#include "scene/sprite.h"
#include "scene/sprite_loading.h"

namespace fp {

namespace {

constexpr double kPi = 3.14159265358979;
constexpr const char* kStarBuildTime = "17:55:00";
constexpr const char* kMaskBuildTime = "18:00:29";
constexpr int kStarBox = 202;

constexpr PolyStarPlaces kNewStarPlaces{failure::kNewStarSquareA, "starA",
                                        failure::kNewStarSquareB, "starB",
                                        failure::kNewStarUnion,   "PolyStar"};
constexpr PolyStarPlaces kOldStarClearPlaces{failure::kOldStarClearA,     "help",
                                             failure::kOldStarClearB,     "clear",
                                             failure::kOldStarClearUnion, "StarPoly"};
constexpr PolyStarPlaces kOldStarNewPlaces{failure::kOldStarNewA,     "help",
                                           failure::kOldStarNewB,     "star",
                                           failure::kOldStarNewUnion, "PolyStar"};

int Trunc(double v) { return static_cast<int>(std::trunc(v)); }

gdi::HRGN Square(double theta, int cx, int cy) {
  const double c = 100.0 * std::cos(theta);
  const double s = 100.0 * std::sin(theta);
  gdi::POINT p[4];
  p[0] = {Trunc(cx + c), Trunc(cy - s)};
  p[1] = {Trunc(cx + s), Trunc(cy + c)};
  p[2] = {Trunc(cx - c), Trunc(cy + s)};
  p[3] = {Trunc(cx - s), Trunc(cy - c)};
  return gdi::CreatePolygonRgn(p, 4, gdi::ALTERNATE);
}

bool Check(Engine& e, bool ok, const char* call, int line, const char* place) {
  if (!ok) ReportApiFailure(e, call, line, place, kStarBuildTime);
  return ok;
}

// The box's rectangle in window coordinates at the current position.
gdi::RECT BoxRect(const StarState& s) {
  gdi::RECT r;
  r.left = s.x + s.offX;
  r.top = s.y + s.offY + s.extraY;
  r.right = r.left + s.boxWidth;
  r.bottom = r.top + s.boxHeight;
  return r;
}

// One axis of the clamping bounce. Where the area is not larger than the box, the box cannot
// move on that axis: it is held with its edge on the area's edge (position 0), covering the area.
void ClampAxis(int32_t& pos, int32_t& v, int32_t area, int32_t box) {
  const int32_t limit = area - box;
  if (limit <= 0) {
    pos = 0;
    return;
  }
  pos += v;
  if (pos < 0) {
    v = -v;
    pos = 0;
  }
  if (pos >= limit) {
    v = -v;
    pos = limit;
  }
}

// One axis of the reflecting bounce of the old star; the result is kept within 0..limit also
// when a step is longer than the room left.
void ReflectAxis(int32_t& pos, int32_t& v, int32_t area, int32_t box) {
  const int32_t limit = area - box;
  if (limit <= 0) {
    pos = 0;
    return;
  }
  pos += v;
  if (pos < 0) {
    v = -v;
    pos = -pos;
  }
  if (pos >= limit) {
    v = -v;
    pos = pos + 2 * v;
  }
  if (pos < 0) pos = 0;
  if (pos > limit) pos = limit;
}

int FrameTotal(const Sprite& s) {
  if (s.frameCount > 0) return s.frameCount;
  int n = 0;
  for (const SpriteFrame* f = s.frames; f != nullptr; f = f->next) ++n;
  return n;
}

gdi::HBRUSH BlankBrush(Engine& e) {
  return e.draw.blankBrush != nullptr ? e.draw.blankBrush : gdi::GetStockBrush(gdi::BLACK_BRUSH);
}
gdi::HPEN BlankPen(Engine& e) {
  return e.draw.blankPen != nullptr ? e.draw.blankPen : gdi::GetStockPen(gdi::BLACK_PEN);
}

// Fills a rectangle of dc with the blank colour, putting back brush and pen.
void FillBlank(Engine& e, gdi::DC* dc, int left, int top, int right, int bottom) {
  gdi::HBRUSH oldBrush = gdi::SelectObject(dc, BlankBrush(e));
  gdi::HPEN oldPen = gdi::SelectObject(dc, BlankPen(e));
  gdi::Rectangle(dc, left, top, right, bottom);
  if (oldPen != nullptr) gdi::SelectObject(dc, oldPen);
  if (oldBrush != nullptr) gdi::SelectObject(dc, oldBrush);
}

}  // namespace

gdi::HRGN PolyStar(Engine& e, int cx, int cy, int angle, const PolyStarPlaces& places) {
  const double theta1 = angle * 2.0 * kPi / 64.0;
  const double theta2 = (angle + 8) * 2.0 * kPi / 64.0;
  gdi::HRGN a = Square(theta1, cx, cy);
  if (!Check(e, a != nullptr, "CreatePolygonRgn()", places.lineA, places.placeA)) return nullptr;
  gdi::HRGN b = Square(theta2, cx, cy);
  if (!Check(e, b != nullptr, "CreatePolygonRgn()", places.lineB, places.placeB)) {
    gdi::DeleteObject(a);
    return nullptr;
  }
  const int kind = gdi::CombineRgn(a, a, b, gdi::RGN_OR);
  gdi::DeleteObject(b);
  if (!Check(e, kind != gdi::ERROR, "CombineRgn()", places.lineUnion, places.placeUnion)) {
    gdi::DeleteObject(a);
    return nullptr;
  }
  return a;
}

void ConfigureStar(Engine& e, bool oldStar, bool newStar, int32_t vx, int32_t vy) {
  StarState& s = e.effects.star;
  s.configured = true;
  s.variant =
      oldStar ? StarVariant::OldStar : (newStar ? StarVariant::NewStar : StarVariant::Picture);
  s.vx = vx;
  s.vy = vy;
}

bool StarGateOpen(Engine& e) {
  const std::string& gate = e.effects.star.gateSetName;
  return gate.empty() || IsSetShowing(e.scene.SceneList, gate);
}

void StartStar(Engine& e, gdi::DC* dc, int width, int height, int hiddenTop, int left, int top) {
  if (!e.effects.star.configured) ConfigureStar(e, false, true, 8, 8);
  StarState& s = e.effects.star;
  s.areaWidth = width;
  s.areaHeight = height;
  s.extraY = hiddenTop;
  s.offX = left;
  s.offY = top;
  s.firstFrame = true;
  s.moveX = s.moveY = 0;

  if (s.variant == StarVariant::Picture) {
    Sprite& picture = e.scene.SaverList;
    // Frames once loaded stay with the head record and are used again.
    const bool loaded =
        picture.frames != nullptr || LoadFrames(e, picture, picture.setName, dc, true);
    if (loaded && picture.frames != nullptr) {
      s.boxWidth = FrameWidth(picture.frames);
      s.boxHeight = FrameHeight(picture.frames);
      picture.state = Running;
      picture.currentFrame = 0;
      picture.drawX = 0;
      picture.drawY = 0;
      picture.fadeLevel = 0;
    } else {
      s.variant = StarVariant::NewStar;
    }
  }
  if (s.variant != StarVariant::Picture) {
    s.StarAngle = 0;
    s.boxWidth = kStarBox;
    s.boxHeight = kStarBox;
  }
  if (e.app.runMode == Preview) {
    s.x = 0;
    s.y = 0;
  } else {
    s.x = (s.areaWidth - s.boxWidth) / 2 + 1;
    s.y = (s.areaHeight - s.boxHeight) / 2 + 2;
  }
  // Where the area is not larger than the box, the box is held at the area's edge.
  if (s.areaWidth - s.boxWidth <= 0) s.x = 0;
  if (s.areaHeight - s.boxHeight <= 0) s.y = 0;
  s.previousBox = s.newBox = s.dirty = BoxRect(s);
}

void StopStar(Engine& e) {
  e.effects.star.firstFrame = false;
  e.view.StarStarted = false;
}

namespace {

// Moves the box one step (not on the first frame) and takes the previous and the new box, their
// union and the move, in window coordinates.
void MoveBox(StarState& s) {
  s.previousBox = BoxRect(s);
  if (s.firstFrame) {
    s.newBox = s.previousBox;
    s.moveX = s.moveY = 0;
  } else {
    ClampAxis(s.x, s.vx, s.areaWidth, s.boxWidth);
    ClampAxis(s.y, s.vy, s.areaHeight, s.boxHeight);
    s.newBox = BoxRect(s);
    s.moveX = s.newBox.left - s.previousBox.left;
    s.moveY = s.newBox.top - s.previousBox.top;
  }
  gdi::UnionRect(&s.dirty, &s.previousBox, &s.newBox);
}

// The off-screen surface of one frame, selected into its own context.
struct FrameSurface {
  gdi::HBITMAP picture = nullptr;
  gdi::HDC dc = nullptr;
  gdi::HBITMAP previous = nullptr;
};

// Makes the surface of width x height filled with the blank colour. Without one, the first
// failure only switches to the slow refresh and a second one is reported; either way the
// answer is false and the opening ends.
bool MakeFrameSurface(Engine& e, gdi::DC* windowDc, int width, int height, FrameSurface& out) {
  out.picture = gdi::CreateCompatibleBitmap(windowDc, width, height);
  out.dc = out.picture != nullptr ? gdi::CreateCompatibleDC(windowDc) : nullptr;
  if (out.picture == nullptr || out.dc == nullptr) {
    if (e.view.SlowRefresh) {
      if (out.picture == nullptr) {
        ReportApiFailure(e, "CreateCompatibleBitmap()", failure::kStarMaskPicture, "NewMask",
                         kMaskBuildTime);
      } else {
        ReportApiFailure(e, "CreateCompatibleDC()", failure::kStarMaskContext, "NewMask",
                         kMaskBuildTime);
      }
    } else {
      e.view.SlowRefresh = true;
    }
    if (out.picture != nullptr) gdi::DeleteObject(out.picture);
    out.picture = nullptr;
    return false;
  }
  out.previous = gdi::SelectObject(out.dc, out.picture);
  FillBlank(e, out.dc, 0, 0, width, height);
  return true;
}

void FreeFrameSurface(FrameSurface& f) {
  gdi::SelectClipRgn(f.dc, nullptr);
  gdi::SelectObject(f.dc, f.previous);
  gdi::DeleteDC(f.dc);
  gdi::DeleteObject(f.picture);
  f = FrameSurface{};
}

// The star turned one step back, over the scene of the whole dirty rectangle; the surface stays
// clipped to the star for what is drawn after it.
void DrawStarInto(Engine& e, StarState& s, gdi::HDC mdc) {
  s.StarAngle = (s.StarAngle + 63) % 64;
  const int cx = s.boxWidth / 2 + s.x + s.offX - s.dirty.left;
  const int cy = s.boxHeight / 2 + s.y + s.offY + s.extraY - s.dirty.top;
  gdi::HRGN star = PolyStar(e, cx, cy, s.StarAngle, kNewStarPlaces);
  if (star == nullptr) return;
  Check(e, gdi::SelectClipRgn(mdc, star) != gdi::ERROR, "SelectClipRgn()", failure::kNewStarClip,
        "NewStarclip");
  gdi::DeleteObject(star);
  gdi::DC* compose = e.draw.ComposeSurface;
  if (compose == nullptr) return;
  Check(e,
        gdi::BitBlt(mdc, 0, 0, s.dirty.right - s.dirty.left, s.dirty.bottom - s.dirty.top, compose,
                    s.dirty.left, s.dirty.top, gdi::SRCCOPY) != 0,
        "BitBlt()", failure::kNewStarCopy, "NewStarmdc");
}

// The picture's next frame drawn with its mask over the scene under the new box, at (boxX, boxY)
// in the surface.
void DrawPictureInto(Engine& e, const StarState& s, gdi::HDC mdc, int boxX, int boxY) {
  Sprite& picture = e.scene.SaverList;
  if (picture.frames == nullptr) return;
  picture.currentFrame += 1;
  if (picture.currentFrame > FrameTotal(picture)) picture.currentFrame = 1;
  if (gdi::DC* compose = e.draw.ComposeSurface; compose != nullptr) {
    Check(e,
          gdi::BitBlt(mdc, boxX, boxY, s.boxWidth, s.boxHeight, compose, s.newBox.left,
                      s.newBox.top, gdi::SRCCOPY) != 0,
          "BitBlt()", failure::kStarPictureCopy, "TSmdcBlt");
  }
  DrawSprite(e, picture, boxX, boxY, mdc);
}

// The opening's own items: started, advanced and drawn only here, with the box's place in the
// surface as their origin.
void DrawOpeningItems(Engine& e, gdi::DC* windowDc, gdi::HDC mdc, int boxX, int boxY) {
  for (Sprite* q = e.scene.SaverList.next; q != nullptr;) {
    Sprite* following = q->next;
    if (StartCheck(e, *q, windowDc)) Tick(e, *q, windowDc);
    q = following;
  }
  for (Sprite* q = e.scene.SaverList.next; q != nullptr; q = q->next)
    DrawSprite(e, *q, boxX, boxY, mdc);
}

// Copies the surface to the window: in a preview the box stays at the window's top-left corner
// while the scene slides under it; elsewhere the whole surface goes to the dirty rectangle's
// place. Answers the window rectangle it covered.
gdi::RECT ShowSurface(Engine& e, const StarState& s, gdi::DC* windowDc, gdi::HDC mdc, int width,
                      int height) {
  if (e.app.runMode == Preview) {
    const int fromX = s.moveX > 0 ? s.moveX : 0;
    const int fromY = s.moveY > 0 ? s.moveY : 0;
    Check(
        e,
        gdi::BitBlt(windowDc, 0, 0, s.boxWidth, s.boxHeight, mdc, fromX, fromY, gdi::SRCCOPY) != 0,
        "BitBlt()", failure::kStarShowWhole, "TSDCblt");
    return {0, 0, s.boxWidth, s.boxHeight};
  }
  Check(
      e,
      gdi::BitBlt(windowDc, s.dirty.left, s.dirty.top, width, height, mdc, 0, 0, gdi::SRCCOPY) != 0,
      "BitBlt()", failure::kStarShowDirty, "TSDCblt");
  return {s.dirty.left, s.dirty.top, s.dirty.left + width, s.dirty.top + height};
}

gdi::RECT WholeScreen(const Engine& e) { return {0, 0, e.app.ScreenWidth, e.app.ScreenHeight}; }

}  // namespace

bool NewStarFrame(Engine& e, gdi::DC* windowDc) {
  StarState& s = e.effects.star;
  s.shown = {};
  gdi::SelectClipRgn(windowDc, nullptr);
  MoveBox(s);
  if (s.firstFrame) {
    FillBlank(e, windowDc, 0, 0, e.app.ScreenWidth, e.app.ScreenHeight);
    s.shown = WholeScreen(e);
  }

  // One pixel more than the dirty rectangle each way, in the blank colour.
  const int width = s.dirty.right - s.dirty.left + 1;
  const int height = s.dirty.bottom - s.dirty.top + 1;
  FrameSurface surface;
  if (!MakeFrameSurface(e, windowDc, width, height, surface)) return false;

  // The box's place in the surface.
  const int boxX = s.newBox.left - s.dirty.left;
  const int boxY = s.newBox.top - s.dirty.top;
  if (s.variant == StarVariant::NewStar) {
    DrawStarInto(e, s, surface.dc);
  } else {
    DrawPictureInto(e, s, surface.dc, boxX, boxY);
  }
  DrawOpeningItems(e, windowDc, surface.dc, boxX, boxY);
  // An item that failed to start has put up the error screen: the box is not drawn over it.
  if (!e.view.ErrorStopped) {
    const gdi::RECT covered = ShowSurface(e, s, windowDc, surface.dc, width, height);
    if (!s.firstFrame) s.shown = covered;
  }
  FreeFrameSurface(surface);
  return true;
}

bool OldStarFrame(Engine& e, gdi::DC* windowDc) {
  StarState& s = e.effects.star;
  const int screenWidth = e.app.ScreenWidth;
  const int screenHeight = e.app.ScreenHeight;

  gdi::HRGN oldStar = nullptr;
  if (s.firstFrame) {
    oldStar = gdi::CreateRectRgn(0, 0, screenWidth, screenHeight);
    Check(e, oldStar != nullptr, "CreateRectRgn()", failure::kStarClearWhole, "StarClearWhole");
  } else {
    const gdi::RECT box = BoxRect(s);
    oldStar = PolyStar(e, s.boxWidth / 2 + box.left, s.boxHeight / 2 + box.top, s.StarAngle,
                       kOldStarClearPlaces);
  }
  s.StarAngle = (s.StarAngle + 1) % 64;
  const gdi::RECT oldBox = BoxRect(s);
  ReflectAxis(s.x, s.vx, s.areaWidth, s.boxWidth);
  ReflectAxis(s.y, s.vy, s.areaHeight, s.boxHeight);
  s.previousBox = s.newBox;
  s.newBox = BoxRect(s);
  gdi::HRGN newStar = PolyStar(e, s.boxWidth / 2 + s.newBox.left, s.boxHeight / 2 + s.newBox.top,
                               s.StarAngle, kOldStarNewPlaces);
  // Both stars lie inside their boxes.
  if (s.firstFrame) {
    s.shown = WholeScreen(e);
  } else {
    gdi::UnionRect(&s.shown, &oldBox, &s.newBox);
  }
  if (!s.firstFrame && oldStar != nullptr && newStar != nullptr) {
    Check(e, gdi::CombineRgn(oldStar, oldStar, newStar, gdi::RGN_DIFF) != gdi::ERROR,
          "CombineRgn()", failure::kStarNotClear, "NotClear");
  }
  if (oldStar != nullptr) {
    gdi::HBRUSH oldBrush = gdi::SelectObject(windowDc, BlankBrush(e));
    gdi::HPEN oldPen = gdi::SelectObject(windowDc, BlankPen(e));
    if (Check(e, gdi::SelectClipRgn(windowDc, oldStar) != gdi::ERROR, "SelectClipRgn()",
              failure::kStarClearClip, "StarClearpDC")) {
      gdi::Rectangle(windowDc, 0, 0, screenWidth, screenHeight);
    }
    if (oldPen != nullptr) gdi::SelectObject(windowDc, oldPen);
    if (oldBrush != nullptr) gdi::SelectObject(windowDc, oldBrush);
  }
  if (newStar != nullptr) {
    if (Check(e, gdi::SelectClipRgn(windowDc, newStar) != gdi::ERROR, "SelectClipRgn()",
              failure::kStarClip, "StarpDC") &&
        e.draw.ComposeSurface != nullptr) {
      Check(e,
            gdi::BitBlt(windowDc, s.newBox.left, s.newBox.top, s.boxWidth, s.boxHeight,
                        e.draw.ComposeSurface, s.newBox.left, s.newBox.top, gdi::SRCCOPY) != 0,
            "BitBlt()", failure::kStarCopy, "StarpDC");
    }
  }
  if (oldStar != nullptr) gdi::DeleteObject(oldStar);
  if (newStar != nullptr) gdi::DeleteObject(newStar);
  return true;
}

bool StarFrame(Engine& e, gdi::DC* windowDc) {
  if (windowDc == nullptr) return false;
  const bool result = e.effects.star.variant == StarVariant::OldStar ? OldStarFrame(e, windowDc)
                                                                     : NewStarFrame(e, windowDc);
  e.effects.star.firstFrame = false;
  return result;
}

}  // namespace fp
