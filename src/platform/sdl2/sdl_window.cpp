// The SDL2 backend's windows: its own and a host's, presenting a picture (enlarged when the
// display is scaled), the other displays blanked, the cursor.
#include <algorithm>
#include <cstdint>

#include "platform/sdl2/hack_x11.h"
#include "platform/sdl2/sdl_backend_impl.h"

namespace fp::sdl {

NativeHandle SdlBackend::CreateNativeWindow(const NativeWindowSpec& spec, int32_t& width,
                                            int32_t& height) {
  SdlWindow w;
  constexpr uint32_t kPopup = 0x80000000u, kChild = 0x40000000u, kVisible = 0x10000000u,
                     kTopmost = 0x8u;
  constexpr uint32_t kThickFrame = 0x00040000u;
  if (spec.parent != 0 && (spec.style & kChild) != 0) {
    // The preview draws into the host's window itself. Watched before its size is asked, so
    // that no change is missed.
    w.parentWatched = m_isX11 && m_probe.Watch(spec.parent);
    int32_t pw = 0;
    int32_t ph = 0;
    if (!ForeignWindowSize(spec.parent, pw, ph)) return 0;
    w.parentSizeKnown = true;
    w.parentWidth = pw;
    w.parentHeight = ph;
    w.sdl =
        SDL_CreateWindowFrom(reinterpret_cast<const void*>(static_cast<uintptr_t>(spec.parent)));
    if (w.sdl == nullptr) return 0;
    w.foreign = true;
    w.parent = spec.parent;
    w.scale = m_scale;
    int sw = 0;
    int sh = 0;
    SDL_GetWindowSize(w.sdl, &sw, &sh);
    PictureSizeFor(sw, sh, w.scale, width, height);
  } else {
    uint32_t flags = SDL_WINDOW_BORDERLESS;
    if ((spec.style & kVisible) == 0) flags |= SDL_WINDOW_HIDDEN;
    bool topmost = (spec.exStyle & kTopmost) != 0;
    if (topmost) flags |= SDL_WINDOW_ALWAYS_ON_TOP | SDL_WINDOW_SKIP_TASKBAR;
    // Sizes are in picture pixels; the screen is the physical one divided by the scale.
    const PresentScale s = m_scale;
    w.scale = s;
    int32_t screenW = 0;
    int32_t screenH = 0;
    PictureSizeFor(m_screenW, m_screenH, s, screenW, screenH);
    if (topmost && spec.x == 0 && spec.y == 0 && spec.width == screenW && spec.height == screenH) {
      flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    }
    if ((spec.style & kPopup) == 0) flags &= ~static_cast<uint32_t>(SDL_WINDOW_BORDERLESS);
    if ((spec.style & kThickFrame) != 0) flags |= SDL_WINDOW_RESIZABLE;
    auto physical = [&s](int32_t v) {
      return static_cast<int>((static_cast<int64_t>(v) * s.num + s.den / 2) / s.den);
    };
    int px = physical(spec.x);
    int py = physical(spec.y);
    if ((flags & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
      // The screen is the primary display, wherever it sits on the desktop.
      DisplayLayout layout = LayoutDisplays(Displays(), PrimaryDisplay());
      px = layout.scene.x;
      py = layout.scene.y;
    }
    w.sdl =
        SDL_CreateWindow("Frostpane", px, py, physical(spec.width), physical(spec.height), flags);
    if (w.sdl == nullptr) return 0;
    int sw = 0;
    int sh = 0;
    SDL_GetWindowSize(w.sdl, &sw, &sh);
    width = spec.width;
    height = spec.height;
    if (sw > 0 && sh > 0) PictureSizeFor(sw, sh, s, width, height);
    if (topmost) SDL_RaiseWindow(w.sdl);
  }
  NativeHandle h = m_next++;
  w.id = SDL_GetWindowID(w.sdl);
  if (m_isX11) X11WindowOf(w.sdl, w.xDisplay, w.xWindow);
  m_windows[h] = std::move(w);
  // Windows tell a new window where the mouse is; the saver takes that as its reference.
  int gx = 0;
  int gy = 0;
  int wx = 0;
  int wy = 0;
  SDL_GetGlobalMouseState(&gx, &gy);
  SDL_GetWindowPosition(w.sdl, &wx, &wy);
  InputEvent move;
  move.kind = InputKind::MouseMove;
  move.window = h;
  move.x = gx - wx;
  move.y = gy - wy;
  m_pending.push_back(move);
  return h;
}

// An unknown handle is ignored. The entry is erased last because the blanks, the surfaces and the
// X display are all read from it.
void SdlBackend::DestroyNativeWindow(NativeHandle window) {
  auto it = m_windows.find(window);
  if (it == m_windows.end()) return;
  DestroyBlanks(it->second);
  FreeSurfaces(it->second);
  SDL_DestroyWindow(it->second.sdl);
  X11SyncQuietly(it->second.xDisplay);
  m_windows.erase(it);
}

void SdlBackend::ShowNativeWindow(NativeHandle window, bool show) {
  auto it = m_windows.find(window);
  // A host's window is the host's to show or hide, so the call does nothing for it.
  if (it == m_windows.end() || it->second.foreign) return;
  if (show) SDL_ShowWindow(it->second.sdl);
  else SDL_HideWindow(it->second.sdl);
}

bool SdlBackend::ForeignWindowSize(NativeWindowId id, int32_t& width, int32_t& height) {
  // Without X11 the probe is not asked and the answer is false, the same as for a window that does
  // not exist.
  return m_isX11 && m_probe.WindowSize(id, width, height);
}

void SdlBackend::SetWindowPresentScale(NativeHandle window, PresentScale scale) {
  auto it = m_windows.find(window);
  // Only the factor is stored; nothing is redrawn or resized. Present and NativeClientSize use it
  // from their next call on.
  if (it != m_windows.end()) it->second.scale = Valid(scale);
}

bool SdlBackend::NativeClientSize(NativeHandle window, int32_t& width, int32_t& height) {
  int32_t sw = 0;
  int32_t sh = 0;
  if (!NativeSurfaceSize(window, sw, sh)) return false;
  // The index cannot add an entry here, since NativeSurfaceSize has already found the window.
  PictureSizeFor(sw, sh, m_windows[window].scale, width, height);
  return true;
}

bool SdlBackend::NativeSurfaceSize(NativeHandle window, int32_t& width, int32_t& height) {
  auto it = m_windows.find(window);
  if (it == m_windows.end()) return false;
  int sw = 0;
  int sh = 0;
  // For a host's window this may replace the SDL window with one of the new size, so asking for
  // the size is also what makes a preview follow its host.
  if (!SurfaceSize(it->second, sw, sh)) return false;
  // At least 1 by 1, so that a caller can make a picture of this size.
  width = std::max(1, sw);
  height = std::max(1, sh);
  return true;
}

void SdlBackend::BlankOtherDisplays(NativeHandle window, uint32_t colour) {
  auto it = m_windows.find(window);
  if (it == m_windows.end() || it->second.foreign) return;
  SdlWindow& w = it->second;
  // A second call starts afresh and replaces the earlier blanks, so it also serves a changed
  // colour or layout.
  DestroyBlanks(w);
  w.blankColour = colour;
  DisplayLayout layout = LayoutDisplays(Displays(), PrimaryDisplay());
  for (const DisplayRect& r : layout.blanked) {
    SDL_Window* blank =
        SDL_CreateWindow("Frostpane", r.x, r.y, r.w, r.h,
                         SDL_WINDOW_BORDERLESS | SDL_WINDOW_ALWAYS_ON_TOP |
                             SDL_WINDOW_SKIP_TASKBAR | SDL_WINDOW_FULLSCREEN_DESKTOP);
    // A display whose window cannot be made stays uncovered; the others are still blanked.
    if (blank == nullptr) continue;
    w.blanks.push_back(blank);
    FillBlank(blank, colour);
  }
}

void SdlBackend::Present(NativeHandle window, const gdi::Bitmap& picture,
                         const std::vector<gdi::RECT>& rects) {
  auto it = m_windows.find(window);
  if (it == m_windows.end() || rects.empty() || !picture.Valid()) return;
  const bool unscaled = it->second.scale == PresentScale{};
  if (unscaled ? PresentDirect(it->second, picture, rects)
               : PresentEnlargedDirect(it->second, picture, rects)) {
    return;
  }
  SDL_Window* win = it->second.sdl;
  SDL_Surface* target = SDL_GetWindowSurface(win);
  if (target == nullptr) return;
  if (!unscaled) {
    PresentEnlarged(it->second, target, picture, rects);
    return;
  }
  SDL_Surface* source = PictureSurface(it->second, picture);
  if (source == nullptr) return;
  std::vector<SDL_Rect>& shown = it->second.updates;
  shown.clear();
  for (const gdi::RECT& r : rects) {
    SDL_Rect sr{r.left, r.top, r.right - r.left, r.bottom - r.top};
    if (sr.w <= 0 || sr.h <= 0) continue;
    SDL_Rect dr = sr;
    SDL_BlitSurface(source, &sr, target, &dr);
    SDL_Rect clipped;
    SDL_Rect bounds{0, 0, target->w, target->h};
    if (SDL_IntersectRect(&sr, &bounds, &clipped)) shown.push_back(clipped);
  }
  if (!shown.empty())
    SDL_UpdateWindowSurfaceRects(win, shown.data(), static_cast<int>(shown.size()));
}

// The window's presenter that bypasses the window surface, made on its first frame; nullptr
// when the window is no X11 window showing 0x00RRGGBB pixels (the usual X11 visual).
X11Present* SdlBackend::Direct(SdlWindow& w) {
  if (w.xDisplay == nullptr || w.xWindow == 0) return nullptr;
  if (!w.directTried) {
    w.directTried = true;
    auto direct = std::make_unique<X11Present>();
    if (direct->Open(w.xDisplay, w.xWindow)) w.direct = std::move(direct);
  }
  return w.direct.get();
}

// Straight from the picture's rows to the X window. False when it cannot: the window surface is
// used instead.
bool SdlBackend::PresentDirect(SdlWindow& w, const gdi::Bitmap& picture,
                               const std::vector<gdi::RECT>& rects) {
  if (Direct(w) == nullptr) return false;
  std::vector<int32_t>& sent = w.directRects;
  sent.clear();
  const gdi::RECT bounds{0, 0, picture.Width(), picture.Height()};
  for (const gdi::RECT& r : rects) {
    gdi::RECT c;
    if (!gdi::IntersectRect(&c, &r, &bounds)) continue;
    sent.insert(sent.end(), {c.left, c.top, c.right - c.left, c.bottom - c.top});
  }
  w.direct->Put(picture.Bits(), picture.Width(), picture.Height(), picture.Pitch(), sent);
  return true;
}

// An enlarged picture made straight in the shared segment, piece by piece: each rectangle a few
// rows at a time, scaled into the piece of the window that those rows make (seams between the
// pieces are made twice, alike), and sent. False when the segment is not there or too small for
// one row's piece: the window surface is used instead.
bool SdlBackend::PresentEnlargedDirect(SdlWindow& w, const gdi::Bitmap& picture,
                                       const std::vector<gdi::RECT>& rects) {
  X11Present* direct = Direct(w);
  if (direct == nullptr || !direct->Shared()) return false;
  int tw = 0;
  int th = 0;
  SDL_GetWindowSize(w.sdl, &tw, &th);
  if (tw < 1 || th < 1) return false;
  // A source row's piece spans the window at most, and the rows of its own enlargement and the
  // blended ones beside them.
  const int64_t rowsPerSource = (w.scale.num + w.scale.den - 1) / w.scale.den + 2;
  if (static_cast<int64_t>(tw) * 4 * rowsPerSource > X11Present::AreaBytes()) return false;
  const PixelRows source{const_cast<uint8_t*>(picture.Bits()), picture.Width(), picture.Height(),
                         picture.Pitch()};
  const bool whole = w.scale.Whole();
  if (!whole && !w.scaler.Matches(source.width, source.height, tw, th, w.scale) &&
      !w.scaler.Configure(source.width, source.height, tw, th, w.scale)) {
    return true;  // nothing can be scaled (as with the window surface)
  }
  auto target = [&](const gdi::RECT& part) {
    return whole ? EnlargedRect(source.width, source.height, tw, th, w.scale.num, part)
                 : w.scaler.ScaledRect(part);
  };
  std::vector<gdi::RECT>& joined = w.shown;
  if (whole) {
    joined = rects;
  } else {
    SharpScaler::JoinBands(rects, joined);
  }
  for (const gdi::RECT& r : joined) {
    for (int32_t top = r.top; top < r.bottom;) {
      int32_t rows = r.bottom - top;
      gdi::RECT part{r.left, top, r.right, top + rows};
      gdi::RECT t = target(part);
      while (rows > 1 && static_cast<int64_t>(t.right - t.left) * (t.bottom - t.top) * 4 >
                             X11Present::AreaBytes()) {
        rows = (rows + 1) / 2;
        part.bottom = top + rows;
        t = target(part);
      }
      top += rows;
      if (t.left >= t.right || t.top >= t.bottom) continue;
      uint8_t* area = direct->Area(t.right - t.left, t.bottom - t.top);
      if (area == nullptr) continue;
      const PixelRows into{area, tw, th, (t.right - t.left) * 4, t.left, t.top};
      if (whole) {
        EnlargeRect(source, into, w.scale.num, part);
      } else {
        w.scaler.ScaleRect(source, into, part);
      }
      direct->Send(t.left, t.top);
    }
  }
  direct->Finish();
  return true;
}

// The picture is 32-bit 0x00RRGGBB rows: XRGB8888, copied without blending. The surface that
// shows its pixels is kept while the picture keeps its storage, so a frame makes none.
SDL_Surface* SdlBackend::PictureSurface(SdlWindow& w, const gdi::Bitmap& picture) {
  SDL_Surface* s = w.wrap;
  // Address, size and pitch must all match. A new picture may land at the address of an old one
  // with another shape, and the old surface would then read its rows wrongly.
  if (s != nullptr && s->pixels == picture.Bits() && s->w == picture.Width() &&
      s->h == picture.Height() && s->pitch == picture.Pitch()) {
    return s;
  }
  // The surface only borrows the picture's pixels, so freeing it leaves the picture alone. If the
  // new one cannot be made, wrap is null and the next frame tries again.
  if (s != nullptr) SDL_FreeSurface(s);
  w.wrap = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(picture.Bits()), picture.Width(),
                                              picture.Height(), 32, picture.Pitch(),
                                              SDL_PIXELFORMAT_RGB888);
  if (w.wrap != nullptr) SDL_SetSurfaceBlendMode(w.wrap, SDL_BLENDMODE_NONE);
  return w.wrap;
}

void SdlBackend::FreeSurfaces(SdlWindow& w) {
  w.direct.reset();
  if (w.staging != nullptr) SDL_FreeSurface(w.staging);
  if (w.wrap != nullptr) SDL_FreeSurface(w.wrap);
  w.staging = nullptr;
  w.wrap = nullptr;
}

void SdlBackend::SetCursor(CursorShape shape) {
  // m_cursor starts the comparison and is also what MessageBox reads to restore the pointer, so a
  // change of shape has to go through here.
  if (shape == m_cursor) return;
  m_cursor = shape;
  if (shape == CursorShape::None) {
    SDL_ShowCursor(SDL_DISABLE);
  } else {
    // The arrow is made on first use and kept. If that fails, the pointer is still shown with the
    // shape it has.
    if (m_arrow == nullptr) m_arrow = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW);
    if (m_arrow != nullptr) SDL_SetCursor(m_arrow);
    SDL_ShowCursor(SDL_ENABLE);
  }
}

// A host's window size now: the one last asked while the server tells of no change (asking on
// every frame would wait for the server on every frame).
bool SdlBackend::ParentSize(SdlWindow& w, int32_t& width, int32_t& height) {
  if (m_probe.Changed()) {
    for (auto& [h, other] : m_windows) other.parentSizeKnown = false;
  }
  if (!w.parentWatched || !w.parentSizeKnown) {
    w.parentSizeKnown = ForeignWindowSize(w.parent, w.parentWidth, w.parentHeight);
    if (!w.parentSizeKnown) return false;
  }
  width = w.parentWidth;
  height = w.parentHeight;
  return true;
}

// The window's size in screen pixels now. SDL is not told when a host's window changes size.
bool SdlBackend::SurfaceSize(SdlWindow& w, int& sw, int& sh) {
  SDL_GetWindowSize(w.sdl, &sw, &sh);
  if (w.foreign) {
    int32_t pw = 0;
    int32_t ph = 0;
    if (!ParentSize(w, pw, ph)) return false;
    if (pw != sw || ph != sh) {
      // SDL is not told when a foreign window changes size; made again from the host's window,
      // it takes the new size (and a window surface of that size).
      SDL_Window* again =
          SDL_CreateWindowFrom(reinterpret_cast<const void*>(static_cast<uintptr_t>(w.parent)));
      if (again == nullptr) return false;
      SDL_DestroyWindow(w.sdl);
      w.sdl = again;
      w.id = SDL_GetWindowID(again);
      SDL_GetWindowSize(w.sdl, &sw, &sh);
    }
  }
  return true;
}

PresentScale SdlBackend::Valid(PresentScale s) {
  // A factor below 1/64 counts as invalid like a zero or negative part: 1/64 passes, 1/65 gives
  // the default scale. The 64-bit product keeps a large num from overflowing.
  if (s.num < 1 || s.den < 1 || s.den > 64 * static_cast<int64_t>(s.num)) return {};
  return s;
}

// Our own X window destroyed by another client (xdotool windowkill destroys the connection
// instead, which ends the process through the I/O error handler).
bool SdlBackend::OwnWindowGone(const SdlWindow& w) {
  int32_t width = 0;
  int32_t height = 0;
  // Where there is no X11 or no X id was recorded, the window counts as present.
  return m_isX11 && w.xWindow != 0 && !m_probe.WindowSize(w.xWindow, width, height);
}

void SdlBackend::FillBlank(SDL_Window* blank, uint32_t colour) {
  SDL_Surface* surface = SDL_GetWindowSurface(blank);
  if (surface == nullptr) return;
  // Here red is the lowest byte, the reverse of the picture's pixels: 0x0000FF is pure red.
  SDL_FillRect(
      surface, nullptr,
      SDL_MapRGB(surface->format, colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF));
  SDL_UpdateWindowSurface(blank);
}

void SdlBackend::DestroyBlanks(SdlWindow& w) {
  for (SDL_Window* blank : w.blanks) SDL_DestroyWindow(blank);
  w.blanks.clear();
}

// The dirty rectangles scaled by the window's factor straight into its surface when that
// holds 0x00RRGGBB pixels (the usual X11 visual), else through a staging surface of ours.
void SdlBackend::PresentEnlarged(SdlWindow& w, SDL_Surface* target, const gdi::Bitmap& picture,
                                 const std::vector<gdi::RECT>& rects) {
  const PixelRows source{const_cast<uint8_t*>(picture.Bits()), picture.Width(), picture.Height(),
                         picture.Pitch()};
  std::vector<gdi::RECT>& shown = w.shown;
  // The scaling fills this list with the rectangles it wrote, in surface pixels; both the copy
  // from the staging surface and the final update work from it.
  shown.clear();
  auto scale = [&](const PixelRows& rows) {
    if (w.scale.Whole()) {
      EnlargeRects(source, rows, w.scale.num, rects, shown);
      return;
    }
    // The scaler is set up again only when a size or the factor has changed. If the setup fails,
    // shown stays empty and nothing is updated on screen.
    if (!w.scaler.Matches(source.width, source.height, rows.width, rows.height, w.scale) &&
        !w.scaler.Configure(source.width, source.height, rows.width, rows.height, w.scale)) {
      return;
    }
    w.scaler.ScaleRects(source, rows, rects, shown);
  };
  const uint32_t format = target->format->format;
  // Both formats keep the colours in the same bits and differ only in the top byte, so the scaled
  // rows can be written as they are.
  const bool direct = format == SDL_PIXELFORMAT_RGB888 || format == SDL_PIXELFORMAT_ARGB8888;
  if (direct) {
    if (SDL_MUSTLOCK(target) && SDL_LockSurface(target) != 0) return;
    PixelRows rows{static_cast<uint8_t*>(target->pixels), target->w, target->h, target->pitch};
    scale(rows);
    if (SDL_MUSTLOCK(target)) SDL_UnlockSurface(target);
  } else {
    // The staging surface follows the window's size and is otherwise kept from frame to frame.
    if (w.staging != nullptr && (w.staging->w != target->w || w.staging->h != target->h)) {
      SDL_FreeSurface(w.staging);
      w.staging = nullptr;
    }
    if (w.staging == nullptr) {
      w.staging =
          SDL_CreateRGBSurfaceWithFormat(0, target->w, target->h, 32, SDL_PIXELFORMAT_RGB888);
      if (w.staging == nullptr) return;
      SDL_SetSurfaceBlendMode(w.staging, SDL_BLENDMODE_NONE);
    }
    PixelRows rows{static_cast<uint8_t*>(w.staging->pixels), w.staging->w, w.staging->h,
                   w.staging->pitch};
    scale(rows);
    for (const gdi::RECT& r : shown) {
      SDL_Rect sr{r.left, r.top, r.right - r.left, r.bottom - r.top};
      SDL_Rect dr = sr;
      SDL_BlitSurface(w.staging, &sr, target, &dr);
    }
  }
  std::vector<SDL_Rect>& update = w.updates;
  update.clear();
  for (const gdi::RECT& r : shown)
    update.push_back(SDL_Rect{r.left, r.top, r.right - r.left, r.bottom - r.top});
  if (!update.empty())
    SDL_UpdateWindowSurfaceRects(w.sdl, update.data(), static_cast<int>(update.size()));
}

}  // namespace fp::sdl
