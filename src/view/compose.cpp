#include "view/compose.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/engine.h"
#include "core/error_report.h"
#include "core/failure_points.h"
#include "effects/snow.h"
#include "effects/star.h"
#include "gfx/sprite_frame.h"
#include "platform/backend.h"
#include "platform/gdi/gdi.h"
#include "platform/window/virtual_keys.h"
#include "scene/draw_modes.h"
#include "scene/frame_access.h"
#include "scene/render_list.h"
#include "scene/scheduling.h"

namespace fp {

namespace {

constexpr const char* kSlowRefreshNotice =
    "[INFO: Slow screen refresh method employed to combat resource shortages]";

void DeleteRegion(gdi::HRGN& r) {
  if (r) gdi::DeleteObject(r);
  r = nullptr;
}

gdi::RECT SceneRect(const ViewState& v) {
  return {v.SceneOffsetX, v.SceneOffsetY, v.SceneOffsetX + v.SceneWidth,
          v.SceneOffsetY + v.SceneHeight};
}

bool WindowPictureLoaded(const Engine& e) {
  return e.scene.WindowSprite.loaded && e.scene.WindowSprite.frames;
}

// The window picture's rectangle in window coordinates.
gdi::RECT WindowRect(const Engine& e) {
  const int left = e.script.WindowX + e.view.SceneOffsetX;
  const int top = e.script.WindowY + e.view.SceneOffsetY;
  const SpriteFrame* f = e.scene.WindowSprite.frames;
  return {left, top, left + FrameWidth(f), top + FrameHeight(f)};
}

bool Contains(const gdi::RECT& outer, const gdi::RECT& r) {
  return outer.left <= r.left && outer.top <= r.top && outer.right >= r.right &&
         outer.bottom >= r.bottom;
}

uint32_t NowTicks(Engine& e) { return e.backend ? e.backend->TickCount() : 0; }

void PaintBorders(Engine& e, gdi::DC* pDC) {
  const ViewState& v = e.view;
  const DrawResources& d = e.draw;
  const int sw = e.app.ScreenWidth;
  const int sh = e.app.ScreenHeight;
  gdi::HBRUSH oldBrush = gdi::SelectObject(pDC, d.borderBrush);
  gdi::HPEN oldPen = gdi::SelectObject(pDC, d.borderPen);
  if (d.PlainBackground) {
    gdi::Rectangle(pDC, 0, 0, sw, sh);
  } else if (!v.SceneCoversScreen) {
    const int top = v.SceneOffsetY;
    const int bottom = v.SceneOffsetY + v.SceneHeight;
    gdi::Rectangle(pDC, 0, 0, sw, top);
    gdi::Rectangle(pDC, 0, bottom, sw, sh);
    gdi::Rectangle(pDC, 0, top, v.SceneOffsetX, bottom);
    gdi::Rectangle(pDC, v.SceneOffsetX + v.SceneWidth, top, sw, bottom);
  }
  if (oldBrush) gdi::SelectObject(pDC, oldBrush);
  if (oldPen) gdi::SelectObject(pDC, oldPen);
}

// Test run mode: with NumLock on, the scene is blanked on the window before each frame.
void NumLockBlanking(Engine& e, gdi::DC* pDC) {
  if (e.app.runMode != Test) return;
  const bool numLock = e.backend && e.backend->KeyToggled(VK_NUMLOCK);
  if (numLock) {
    const gdi::RECT r = SceneRect(e.view);
    gdi::HRGN region = gdi::CreateRectRgn(r.left, r.top, r.right, r.bottom);
    if (!region) CheckCreateRectRgn(e, failure::kUpdateViewRegion, "UpdateView");
    if (gdi::SelectClipRgn(e.draw.ComposeSurface, region) == gdi::ERROR)
      CheckSelectClipRgn(e, failure::kUpdateViewClip, "UpdateViewm_dc");
    gdi::Rectangle(pDC, r.left, r.top, r.right, r.bottom);
    e.scene.lastDirtyRects.push_back(r);
    e.scene.NumLockBlanked = true;
    DeleteRegion(region);
  } else if (e.scene.NumLockBlanked) {
    e.view.FullRedraw = true;
    e.scene.NumLockBlanked = false;
  }
}

// What this frame drew on the window, for the backend to show: the dirty region's rectangles
// or, while the star opening runs, its box; the whole screen when the borders, a repaint or the
// opening's first frame drew on all of it.
bool WholeScreenRecorded(const Engine& e) {
  const gdi::RECT whole{0, 0, e.app.ScreenWidth, e.app.ScreenHeight};
  for (const auto& r : e.scene.lastDirtyRects)
    if (r == whole) return true;
  return false;
}

void RecordDirtyRects(Engine& e, gdi::HRGN region) {
  if (region && !WholeScreenRecorded(e)) {
    const auto& rects = gdi::RegionRects(region);
    std::vector<gdi::RECT>& kept = e.scene.lastDirtyRects;
    gdi::ReserveRoom(kept, kept.size() + rects.size(), 256);
    kept.insert(kept.end(), rects.begin(), rects.end());
  }
}

void RecordWholeScreen(Engine& e) {
  if (!WholeScreenRecorded(e))
    e.scene.lastDirtyRects.push_back({0, 0, e.app.ScreenWidth, e.app.ScreenHeight});
}

void RecordRect(Engine& e, const gdi::RECT& r) {
  if (r == gdi::RECT{0, 0, e.app.ScreenWidth, e.app.ScreenHeight}) RecordWholeScreen(e);
  else if (!WholeScreenRecorded(e)) e.scene.lastDirtyRects.push_back(r);
}

// What the star opening's frame drew on the window: its box (the whole screen on its first
// frame). The scene's own changes outside the box stay hidden under the blanking.
void RecordStarFrame(Engine& e) {
  const gdi::RECT& shown = e.effects.star.shown;
  if (!gdi::IsRectEmpty(&shown)) RecordRect(e, shown);
}

}  // namespace

void UpdateView(Engine& e, gdi::DC* pDC, bool repaintOnly) {
  ViewState& v = e.view;
  e.scene.lastDirtyRects.clear();
  e.scene.lastFrameFull = false;
  if (repaintOnly || v.FullRedraw || v.AlwaysFullRedraw) {
    PaintBorders(e, pDC);
    RecordWholeScreen(e);
  }
  if (v.AlwaysFullRedraw || v.SlowRefresh) v.FullRedraw = true;
  if (!repaintOnly) Animate(e, pDC);
  NumLockBlanking(e, pDC);
  if (repaintOnly) {
    Present(e, pDC);
    RecordWholeScreen(e);
  } else if (!v.ErrorStopped) {
    Compose(e, pDC);
  }
  if (e.scene.SceneMode == 4) e.scene.SceneMode = -1;
}

namespace {

// Whether the backdrop's copy in PaintBackground covers r: the picture the backdrop surface
// holds, as large as the backdrop frame says or smaller, at the scene offset.
bool BackdropCovers(const Engine& e, const gdi::RECT& r) {
  const DrawResources& d = e.draw;
  const SpriteFrame* f = e.scene.BackdropSprite.frames;
  const gdi::Bitmap* held = d.BackdropSurface ? d.BackdropSurface->SelectedBitmap() : nullptr;
  if (f == nullptr || held == nullptr || held != f->image) return false;
  const int left = e.view.SceneOffsetX;
  const int top = e.view.SceneOffsetY;
  const gdi::RECT copied{left, top, left + std::min(f->width, held->Width()),
                         top + std::min(f->height, held->Height())};
  return Contains(copied, r);
}

}  // namespace

void PaintBackground(Engine& e) {
  const ViewState& v = e.view;
  DrawResources& d = e.draw;
  const Sprite& backdrop = e.scene.BackdropSprite;
  const bool haveBackdrop = backdrop.loaded && backdrop.frames;
  // Without a backdrop the scene is filled with the background colour too (the colour the
  // compose picture was made with), so that what moves or ends leaves no trail. A backdrop
  // that covers the whole scene (the picture its surface already holds) leaves nothing of the
  // fill to show: the fill is left out, its brush and pen are chosen all the same.
  if (d.PlainBackground || !haveBackdrop) {
    gdi::HBRUSH oldBrush = gdi::SelectObject(d.ComposeSurface, d.backgroundBrush);
    gdi::HPEN oldPen = gdi::SelectObject(d.ComposeSurface, d.backgroundPen);
    const gdi::RECT r = SceneRect(v);
    if (!haveBackdrop || !BackdropCovers(e, r))
      gdi::Rectangle(d.ComposeSurface, r.left, r.top, r.right, r.bottom);
    if (oldBrush) gdi::SelectObject(d.ComposeSurface, oldBrush);
    if (oldPen) gdi::SelectObject(d.ComposeSurface, oldPen);
  }
  if (haveBackdrop) {
    // A backdrop loaded after the resources were made (a day change) is shown, not the first.
    if (d.BackdropSurface && d.BackdropSurface->SelectedBitmap() != backdrop.frames->image) {
      gdi::HBITMAP previous = gdi::SelectObject(d.BackdropSurface, backdrop.frames->image);
      if (previous && !d.backdropReplaced) {
        d.previousBackdropPicture = previous;
        d.backdropReplaced = true;
      }
    }
    if (!gdi::BitBlt(d.ComposeSurface, v.SceneOffsetX, v.SceneOffsetY, backdrop.frames->width,
                     backdrop.frames->height, d.BackdropSurface, 0, 0, gdi::SRCCOPY))
      CheckBitBlt(e, failure::kBackdropBlit, "BitBltBack");
  }
}

bool Present(Engine& e, gdi::DC* pDC) {
  ViewState& v = e.view;
  bool openingFailed = false;
  if (v.StarStarted && !v.ModalActive) {
    // What the opening drew before it failed (its first frame's blanking) is shown too.
    const bool shown = StarFrame(e, pDC);
    RecordStarFrame(e);
    if (shown) return true;
    v.FullRedraw = true;
    v.TrueSaverMark = v.ClockSeconds;
    v.StarStarted = false;
    openingFailed = true;
  }
  gdi::DC* compose = e.draw.ComposeSurface;
  gdi::RECT copied{0, 0, e.app.ScreenWidth, e.app.ScreenHeight};
  if (v.FullRedraw && !v.SceneCoversScreen) {
    copied = SceneRect(v);
    if (!gdi::BitBlt(pDC, v.SceneOffsetX, v.SceneOffsetY, v.SceneWidth, v.SceneHeight, compose,
                     v.SceneOffsetX, v.SceneOffsetY, gdi::SRCCOPY))
      CheckBitBlt(e, failure::kPresentScene, "NoStar");
  } else {
    if (!gdi::BitBlt(pDC, 0, 0, e.app.ScreenWidth, e.app.ScreenHeight, compose, 0, 0, gdi::SRCCOPY))
      CheckBitBlt(e, failure::kPresentScreen, "NoStar");
  }
  // The failed opening took the window's clip off: the whole copy reached the window, not only
  // the caller's dirty region.
  if (openingFailed) RecordRect(e, copied);
  return openingFailed;
}

namespace {

// The dirty region of a partial frame: the window rectangle (repainted every frame) and every
// sprite that changed since the previous frame, with the frame-rate box, clipped to the scene.
// When the region cannot be made, or the render lists cannot be compared, the frame becomes a
// full redraw and the answer is nullptr.
gdi::HRGN BuildDirtyRegion(Engine& e, bool windowLoaded, const gdi::RECT& windowRect) {
  ViewState& v = e.view;
  const int ox = v.SceneOffsetX;
  const int oy = v.SceneOffsetY;
  gdi::HRGN D =
      gdi::CreateRectRgn(windowRect.left, windowRect.top, windowRect.right, windowRect.bottom);
  if (!D) {
    if (windowLoaded) CheckCreateRectRgn(e, failure::kWindowBandRegion, "Window");
    else CheckCreateRectRgn(e, failure::kNoWindowBandRegion, "NoWindow");
    v.FullRedraw = true;
    return nullptr;
  }
  if (!DiffRenderLists(e, D)) {
    v.FullRedraw = true;
    DeleteRegion(D);
    return nullptr;
  }
  if (v.ShowFrameRate) {
    gdi::HRGN rate = gdi::CreateRectRgn(ox + 2, oy + 202, ox + 42, oy + 222);
    if (!rate) CheckCreateRectRgn(e, failure::kFrameRateRegion, "Frame");
    else if (gdi::CombineRgn(D, D, rate, gdi::RGN_OR) == gdi::ERROR)
      CheckCombineRgn(e, failure::kFrameRateCombine, "Frame");
    DeleteRegion(rate);
  }
  if (!v.SceneCoversScreen) {
    const gdi::RECT r = SceneRect(v);
    gdi::HRGN outer = gdi::CreateRectRgn(r.left, r.top, r.right, r.bottom);
    if (!outer) RegionFailure(e, "CreateRectRgn()", failure::kOuterRegion, "Outer");
    else if (gdi::CombineRgn(D, D, outer, gdi::RGN_AND) == gdi::ERROR)
      RegionFailure(e, "CombineRgn()", failure::kOuterCombine, "OuterComplex");
    DeleteRegion(outer);
  }
  return D;
}

// This frame's render list becomes the previous one, which the next frame is compared with.
void RotateRenderLists(SceneState& sc) {
  FreeRenderList(sc.PreviousRenderList);
  sc.PreviousRenderList = sc.CurrentRenderList;
  sc.CurrentRenderList = nullptr;
}

// The region of a full redraw: the whole screen when the scene covers it, else the scene.
gdi::HRGN FullRedrawRegion(Engine& e) {
  const ViewState& v = e.view;
  gdi::HRGN D = nullptr;
  if (v.SceneCoversScreen) {
    D = gdi::CreateRectRgn(0, 0, e.app.ScreenWidth, e.app.ScreenHeight);
    if (!D) CheckCreateRectRgn(e, failure::kFullScreenRegion, "FullGraphicsSize");
  } else {
    const gdi::RECT r = SceneRect(v);
    D = gdi::CreateRectRgn(r.left, r.top, r.right, r.bottom);
    if (!D) CheckCreateRectRgn(e, failure::kSceneRegion, "FullGraphicsSize");
  }
  return D;
}

// ---- What a frame need not draw ----
//
// A layer of the frame (the window band inside the window rectangle, the foreground inside the
// dirty region) is drawn bottom to top under one clip. Where a later draw of the same layer
// covers the target whatever was there (its solid rectangle), what is drawn there before it
// cannot show: each draw is cut down to the part of its rectangle that can still change the
// picture, and the backdrop is not painted where the window band covers it. The draws are
// still made, the empty ones too, so that every drawing call, and every failure, is met as
// before.

// The least area of a solid rectangle that is used to cut what lies under it.
constexpr long kLeastCover = 256;

long Area(const gdi::RECT& r) {
  return gdi::IsRectEmpty(&r) ? 0 : long(r.right - r.left) * (r.bottom - r.top);
}

// Adds a solid rectangle to the list unless one there holds it already.
void AddCovered(std::vector<gdi::RECT>& covered, const gdi::RECT& solid) {
  if (gdi::IsRectEmpty(&solid)) return;
  for (const gdi::RECT& c : covered)
    if (Contains(c, solid)) return;
  covered.push_back(solid);
}

// Cuts part down by a rectangle drawn over it later: when the rectangle hides all of it, or a
// whole strip along one of its sides, that is left out, so that what is left stays a rectangle.
void CutHidden(gdi::RECT& part, const gdi::RECT& over) {
  if (gdi::IsRectEmpty(&part)) return;
  const bool spansWidth = over.left <= part.left && over.right >= part.right;
  const bool spansHeight = over.top <= part.top && over.bottom >= part.bottom;
  if (spansWidth && spansHeight) {
    part = gdi::RECT{};
  } else if (spansWidth) {
    if (over.top <= part.top && over.bottom > part.top) part.top = over.bottom;
    else if (over.bottom >= part.bottom && over.top < part.bottom) part.bottom = over.top;
  } else if (spansHeight) {
    if (over.left <= part.left && over.right > part.left) part.left = over.right;
    else if (over.right >= part.right && over.left < part.right) part.right = over.left;
  }
}

// Cuts part by every rectangle of covered, again and again: a strip cut off may let another
// rectangle cut more, so the list is gone through until nothing moves.
void CutByAll(gdi::RECT& part, const std::vector<gdi::RECT>& covered) {
  for (gdi::RECT before{}; !gdi::IsRectEmpty(&part) && !(before == part);) {
    before = part;
    for (const gdi::RECT& over : covered) CutHidden(part, over);
  }
}

// Room for the scratch lists, made before a frame needs it, so that a steady frame allocates
// nothing whatever its count of draws: as many draws as the scene has items (and the window
// picture), their solid rectangles, and the backdrop's clip of up to kClipRoom rectangles.
constexpr std::size_t kClipRoom = 1024;
void MakeRoom(ComposeScratch& k, const SceneState& sc) {
  std::size_t items = 1;
  for (const Sprite* s = sc.SceneList.next; s; s = s->next) ++items;
  gdi::ReserveRoom(k.draws, items, 0);
  gdi::ReserveRoom(k.covered, items * kCoverSolids, 0);
  if (k.pieces.capacity() < kClipRoom) {
    k.pieces.assign(kClipRoom, gdi::RECT{});
    k.backdropClip.AssignCopy(k.pieces);  // the region keeps the room
    k.pieces.clear();
  }
}

// Adds a draw of the layer: where the sprite's draw can change the picture and where it covers
// it, inside clip.
void PlanDraw(ComposeScratch& k, Sprite& s, int originX, int originY, const gdi::DC* compose,
              const gdi::RECT& clip) {
  ComposeScratch::Draw d;
  d.sprite = &s;
  SpriteReach reach;
  if (ReachOf(s, originX, originY, compose, reach)) {
    gdi::IntersectRect(&d.part, &reach.live, &clip);
    for (int i = 0; i < kCoverSolids; ++i)
      if (!gdi::IntersectRect(&d.solid[i], &reach.solid[i], &clip) ||
          Area(d.solid[i]) < kLeastCover)
        d.solid[i] = gdi::RECT{};
  }
  k.draws.push_back(d);
}

// Cuts each draw of the layer by the solid rectangles of the draws after it.
void CutByLaterDraws(ComposeScratch& k) {
  k.covered.clear();
  for (std::size_t i = k.draws.size(); i-- > 0;) {
    ComposeScratch::Draw& d = k.draws[i];
    CutByAll(d.part, k.covered);
    for (const gdi::RECT& solid : d.solid) AddCovered(k.covered, solid);
  }
}

// The window band's draws, its items and then the window picture, inside the window rectangle.
// Answers the first scene item after the band.
Sprite* PlanWindowBand(Engine& e, Sprite* walk, const gdi::RECT& windowRect) {
  ComposeScratch& k = e.scene.compose;
  const gdi::DC* compose = e.draw.ComposeSurface;
  k.draws.clear();
  for (; walk && walk->zOrder < 0; walk = walk->next)
    PlanDraw(k, *walk, windowRect.left, windowRect.top, compose, windowRect);
  PlanDraw(k, e.scene.WindowSprite, windowRect.left, windowRect.top, compose, windowRect);
  CutByLaterDraws(k);
  return walk;
}

// The backdrop's clip of a partial frame: the dirty region D less what the window band's draws
// (planned) cover. Each of D's rectangles is left out, or cut down, where a solid rectangle of
// the band hides all of it or a whole strip along one side, so that the clip has no more
// rectangles than D (the context's clip keeps its storage from frame to frame) and each stays
// inside its band. False when nothing of D is hidden: D is the clip.
bool CutBackdropClip(ComposeScratch& k, gdi::HRGN D) {
  // The solid rectangles of the band, each once (the list of the draws' cuts is free again).
  k.covered.clear();
  for (const ComposeScratch::Draw& d : k.draws)
    for (const gdi::RECT& solid : d.solid) AddCovered(k.covered, solid);
  if (k.covered.empty()) return false;
  const std::vector<gdi::RECT>& dirty = gdi::RegionRects(D);
  k.pieces.clear();
  bool cut = false;
  for (const gdi::RECT& whole : dirty) {
    gdi::RECT r = whole;
    CutByAll(r, k.covered);
    cut = cut || !(r == whole);
    if (!gdi::IsRectEmpty(&r)) k.pieces.push_back(r);
  }
  if (!cut) return false;
  // Clip rectangles are gone through from the top down: tops, and bottoms, in order.
  std::sort(k.pieces.begin(), k.pieces.end(), [](const gdi::RECT& a, const gdi::RECT& b) {
    if (a.top != b.top) return a.top < b.top;
    return a.bottom != b.bottom ? a.bottom < b.bottom : a.left < b.left;
  });
  k.backdropClip.AssignCopy(k.pieces);
  return true;
}

// The window band clipped to the window picture: the band's items behind the picture, then the
// snow, then the picture itself, as planned by PlanWindowBand. When the clip cannot be made the
// draws are made whole, as they would be without the plan.
void DrawWindowBand(Engine& e, const gdi::RECT& windowRect, gdi::DC* compose) {
  gdi::HRGN W =
      gdi::CreateRectRgn(windowRect.left, windowRect.top, windowRect.right, windowRect.bottom);
  if (!W) CheckCreateRectRgn(e, failure::kWindowClipRegion, "Window");
  bool clipped = W != nullptr;
  if (gdi::SelectClipRgn(compose, W) == gdi::ERROR) {
    clipped = false;
    CheckSelectClipRgn(e, failure::kWindowClip, "Windowm_dc");
  }
  const std::vector<ComposeScratch::Draw>& draws = e.scene.compose.draws;
  const std::size_t items = draws.size() - 1;  // the window picture comes last
  for (std::size_t i = 0; i < items; ++i)
    DrawSprite(e, *draws[i].sprite, windowRect.left, windowRect.top, compose,
               clipped ? &draws[i].part : nullptr);
  SnowStep(e, compose);
  DrawSprite(e, e.scene.WindowSprite, windowRect.left, windowRect.top, compose,
             clipped ? &draws[items].part : nullptr);
  DeleteRegion(W);
}

// The foreground items from walk on that are visible and, in a partial frame, touch the dirty
// region D.
void DrawForeground(Engine& e, Sprite* walk, gdi::HRGN D, gdi::DC* compose) {
  const ViewState& v = e.view;
  const int ox = v.SceneOffsetX;
  const int oy = v.SceneOffsetY;
  ComposeScratch& k = e.scene.compose;
  k.draws.clear();
  const gdi::RECT anywhere{INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX};
  for (; walk; walk = walk->next) {
    if (!walk->IsVisible()) continue;
    if (!v.FullRedraw) {
      // The first frame's size decides whether the sprite touches the dirty region.
      const SpriteFrame* first = walk->frames;
      const gdi::RECT r{ox + walk->drawX, oy + walk->drawY, ox + walk->drawX + FrameWidth(first),
                        oy + walk->drawY + FrameHeight(first)};
      if (!gdi::RectInRegion(D, &r)) continue;
    }
    PlanDraw(k, *walk, ox, oy, compose, anywhere);
  }
  CutByLaterDraws(k);
  for (const ComposeScratch::Draw& d : k.draws) DrawSprite(e, *d.sprite, ox, oy, compose, &d.part);
}

// The frame rate (with -fps) and the slow-refresh notice, over the scene.
void DrawOverlays(Engine& e, gdi::DC* compose) {
  const ViewState& v = e.view;
  SceneState& sc = e.scene;
  const int ox = v.SceneOffsetX;
  const int oy = v.SceneOffsetY;
  if (v.ShowFrameRate) {
    const uint32_t now = NowTicks(e);
    std::memmove(sc.frameTimes, sc.frameTimes + 1,
                 sizeof(sc.frameTimes) - sizeof(sc.frameTimes[0]));
    sc.frameTimes[kFrameTimeHistory - 1] = now;
    // Eleven entries span ten frames; the same tick everywhere counts as one millisecond.
    uint32_t span = now - sc.frameTimes[0];
    if (span == 0) span = 1;
    char text[32];
    std::snprintf(text, sizeof text, "%u%s", 10000u / span, v.FullRedraw ? " F" : "");
    gdi::TextOutA(compose, ox + 2, oy + 202, text, static_cast<int>(std::strlen(text)));
  }
  if (v.SlowRefresh) {
    gdi::TextOutA(compose, std::max(ox, 0), std::max(oy, 0), kSlowRefreshNotice,
                  static_cast<int>(std::strlen(kSlowRefreshNotice)));
  }
}

// Draws the frame into ComposeSurface inside the dirty region D (the whole scene on a full
// redraw), records what it covers and presents it; D is deleted.
void DrawAndPresent(Engine& e, gdi::DC* pDC, gdi::HRGN& D, bool windowLoaded,
                    const gdi::RECT& windowRect) {
  ViewState& v = e.view;
  DrawResources& d = e.draw;
  gdi::DC* compose = d.ComposeSurface;
  // The colours of the masked pair are set before the plan, which counts on them.
  const gdi::COLORREF oldComposeBk = gdi::SetBkColor(compose, gdi::RGB(255, 255, 255));
  const gdi::COLORREF oldComposeText = gdi::SetTextColor(compose, gdi::RGB(0, 0, 0));
  const gdi::COLORREF oldImageBk = gdi::SetBkColor(d.ImageSurface, gdi::RGB(0, 0, 0));

  MakeRoom(e.scene.compose, e.scene);
  Sprite* walk = e.scene.FirstSceneItem;
  if (windowLoaded) walk = PlanWindowBand(e, walk, windowRect);
  bool clipSet = false;
  if (!v.FullRedraw) {
    // With the window band, the foreground gets D as its clip again: the backdrop's may leave
    // out what the band covers.
    gdi::HRGN clip = D;
    if (windowLoaded && CutBackdropClip(e.scene.compose, D)) clip = &e.scene.compose.backdropClip;
    if (gdi::SelectClipRgn(compose, clip) == gdi::ERROR)
      RegionFailure(e, "SelectClipRgn()", failure::kComplexClip, "ComplexClipm_dc");
    clipSet = true;
  }
  PaintBackground(e);

  if (windowLoaded) {
    DrawWindowBand(e, windowRect, compose);
    clipSet = false;
  }
  if (!clipSet && gdi::SelectClipRgn(compose, D) == gdi::ERROR)
    RegionFailure(e, "SelectClipRgn()", failure::kForegroundClip, "Foregroundm_dc");
  DrawForeground(e, walk, D, compose);
  DrawOverlays(e, compose);

  if (gdi::SelectClipRgn(compose, nullptr) == gdi::ERROR)
    CheckSelectClipRgn(e, failure::kComposeClipRemoved, "Clip-pm_dc-NULL");
  if (!v.FullRedraw && gdi::SelectClipRgn(pDC, D) == gdi::ERROR)
    RegionFailure(e, "SelectClipRgn()", failure::kPresentClip, "ComplexClippDC");
  e.scene.lastFrameFull = e.scene.lastFrameFull || v.FullRedraw;

  const bool starWasRunning = v.StarStarted;
  // The dirty region reaches the window unless Present has recorded what it drew instead.
  if (!Present(e, pDC)) RecordDirtyRects(e, D);
  DeleteRegion(D);
  gdi::SetBkColor(compose, oldComposeBk);
  gdi::SetTextColor(compose, oldComposeText);
  gdi::SetBkColor(d.ImageSurface, oldImageBk);
  // The end of the star opening asks for a whole-scene frame; it is kept for the next frame
  // rather than cleared with this one's.
  v.FullRedraw = starWasRunning && !v.StarStarted;
}

}  // namespace

// One frame: the render list of the foreground, the dirty region against the previous frame
// (or the whole scene), the drawing inside it and its presentation. A modal dialog on screen
// leaves the window as it is.
void Compose(Engine& e, gdi::DC* pDC) {
  ViewState& v = e.view;
  const bool windowLoaded = WindowPictureLoaded(e);
  const gdi::RECT windowRect = windowLoaded ? WindowRect(e) : gdi::RECT{0, 0, 1, 1};

  BuildRenderList(e, v.SceneOffsetX, v.SceneOffsetY);
  gdi::HRGN D = v.FullRedraw ? nullptr : BuildDirtyRegion(e, windowLoaded, windowRect);
  RotateRenderLists(e.scene);
  if (v.FullRedraw) {
    DeleteRegion(D);
    D = FullRedrawRegion(e);
  }
  if (!v.ModalActive) DrawAndPresent(e, pDC, D, windowLoaded, windowRect);

  if (gdi::SelectClipRgn(pDC, nullptr) == gdi::ERROR)
    CheckSelectClipRgn(e, failure::kPresentClipRemoved, "Clip-pDC-NULL");
  DeleteRegion(D);
}

void FreeRenderLists(Engine& e) {
  FreeRenderList(e.scene.CurrentRenderList);
  FreeRenderList(e.scene.PreviousRenderList);
}

}  // namespace fp
