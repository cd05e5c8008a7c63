// The SDL2 backend's event loop: SDL's events in the platform's terms, stop signals, vanished
// windows, the toggle keys.
#include <cstdint>

#include "platform/sdl2/hack_x11.h"
#include "platform/sdl2/sdl_backend_impl.h"
#include "platform/stop_signals.h"
#include "platform/window/virtual_keys.h"

namespace fp::sdl {

// Ranges are turned by their offset from the first key, which needs both sides to run without
// gaps: SDLK_c is SDLK_a + 2 and gives 'A' + 2, that is 'C'. SDL numbers keypad 0 after keypad 9,
// so the keypad range starts at 1 and SDLK_KP_0 has its own line in the switch. Left and right
// Alt, Ctrl and Shift fall together into one code each, while the two GUI keys stay apart.
int32_t VirtualKeyFromSdl(SDL_Keycode sym) {
  if (sym >= SDLK_a && sym <= SDLK_z) return 'A' + static_cast<int32_t>(sym - SDLK_a);
  if (sym >= SDLK_0 && sym <= SDLK_9) return '0' + static_cast<int32_t>(sym - SDLK_0);
  if (sym >= SDLK_F1 && sym <= SDLK_F12) return VK_F1 + static_cast<int32_t>(sym - SDLK_F1);
  if (sym >= SDLK_KP_1 && sym <= SDLK_KP_9)
    return VK_NUMPAD1 + static_cast<int32_t>(sym - SDLK_KP_1);
  // One key a line, read as a table.
  // clang-format off
  switch (sym) {
    case SDLK_SPACE: return VK_SPACE;
    case SDLK_RETURN: return VK_RETURN;
    case SDLK_ESCAPE: return VK_ESCAPE;
    case SDLK_TAB: return VK_TAB;
    case SDLK_BACKSPACE: return VK_BACK;
    case SDLK_KP_0: return VK_NUMPAD0;
    case SDLK_KP_MINUS: return VK_SUBTRACT;
    case SDLK_KP_PLUS: return VK_ADD;
    case SDLK_KP_MULTIPLY: return VK_MULTIPLY;
    case SDLK_KP_DIVIDE: return VK_DIVIDE;
    case SDLK_KP_PERIOD: return VK_DECIMAL;
    case SDLK_KP_ENTER: return VK_RETURN;
    case SDLK_NUMLOCKCLEAR: return VK_NUMLOCK;
    case SDLK_CAPSLOCK: return VK_CAPITAL;
    case SDLK_SCROLLLOCK: return VK_SCROLL;
    case SDLK_LALT:
    case SDLK_RALT: return VK_MENU;
    case SDLK_LCTRL:
    case SDLK_RCTRL: return VK_CONTROL;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT: return VK_SHIFT;
    case SDLK_LEFT: return VK_LEFT;
    case SDLK_RIGHT: return VK_RIGHT;
    case SDLK_UP: return VK_UP;
    case SDLK_DOWN: return VK_DOWN;
    case SDLK_HOME: return VK_HOME;
    case SDLK_END: return VK_END;
    case SDLK_PAGEUP: return VK_PRIOR;
    case SDLK_PAGEDOWN: return VK_NEXT;
    case SDLK_INSERT: return VK_INSERT;
    case SDLK_DELETE: return VK_DELETE;
    case SDLK_PAUSE: return VK_PAUSE;
    case SDLK_PRINTSCREEN: return VK_SNAPSHOT;
    case SDLK_LGUI: return VK_LWIN;
    case SDLK_RGUI: return VK_RWIN;
    case SDLK_APPLICATION: return VK_APPS;
    case SDLK_MINUS: return VK_OEM_MINUS;
    case SDLK_EQUALS: return VK_OEM_PLUS;
    case SDLK_COMMA: return VK_OEM_COMMA;
    case SDLK_PERIOD: return VK_OEM_PERIOD;
    case SDLK_SLASH: return VK_OEM_2;
    case SDLK_SEMICOLON: return VK_OEM_1;
    case SDLK_QUOTE: return VK_OEM_7;
    case SDLK_LEFTBRACKET: return VK_OEM_4;
    case SDLK_RIGHTBRACKET: return VK_OEM_6;
    case SDLK_BACKSLASH: return VK_OEM_5;
    case SDLK_BACKQUOTE: return VK_OEM_3;
    default: return 0xFF;  // a key without a code of its own is still a key
  }
  // clang-format on
}

// Answers from SDL's current modifier state, not from the events already handed out. Only Num Lock
// and Caps Lock are looked up; another key reads as not toggled.
bool SdlBackend::KeyToggled(int32_t virtualKey) {
  SDL_Keymod mod = SDL_GetModState();
  if (virtualKey == VK_NUMLOCK) return (mod & KMOD_NUM) != 0;
  if (virtualKey == VK_CAPITAL) return (mod & KMOD_CAPS) != 0;
  return false;
}

// Fills event and returns true, or returns false once untilTick has passed; with kNoDeadline it
// returns only with an event. Each pass looks at the stop signal first, then at vanished windows,
// then at queued events of our own, and only then asks SDL, so a busy SDL queue cannot hold back a
// stop.
bool SdlBackend::WaitEvent(uint32_t untilTick, InputEvent& event) {
  while (true) {
    // StopRequested can stay set, so the flag makes this Quit a single one; without it each later
    // call would return Quit again and other events would not get through.
    if (StopRequested() != 0 && !m_stopDelivered) {
      // A signal asked the session to end: every window is destroyed, the loop ends with 0.
      m_stopDelivered = true;
      event = InputEvent{};
      event.kind = InputKind::Quit;
      return true;
    }
    if (X11WindowGone() && !m_goneDelivered) {
      // A request on a host's window failed because the window is gone, or on one of ours
      // that another client destroyed.
      for (auto& [h, w] : m_windows) {
        // A foreign window is reported without asking further, one of our own only when the probe
        // finds it gone. If no window fits, m_goneDelivered stays false and the next pass looks
        // again.
        if (!w.foreign && !OwnWindowGone(w)) continue;
        m_goneDelivered = true;
        event = InputEvent{};
        event.kind = InputKind::ParentGone;
        event.window = h;
        return true;
      }
    }
    if (!m_pending.empty()) {
      event = m_pending.front();
      m_pending.pop_front();
      return true;
    }
    uint32_t now = SDL_GetTicks();
    int timeout = 0;
    // Without a deadline the wait is cut into slices of 200 ms, so that the stop signal and the
    // parents are looked at even when no input comes.
    if (untilTick == kNoDeadline) {
      timeout = 200;
    } else if (static_cast<int32_t>(untilTick - now) > 0) {
      // The signed difference keeps working when the tick counter wraps: untilTick 5 with now
      // 0xFFFFFFFB gives 10, a wait of 10 ms. A deadline already passed leaves timeout at 0, which
      // polls instead of waiting.
      timeout = static_cast<int>(untilTick - now);
    }
    SDL_Event ev;
    int got = timeout > 0 ? SDL_WaitEventTimeout(&ev, timeout) : SDL_PollEvent(&ev);
    if (got != 0) {
      // An event that means nothing to the caller does not end the call. The next pass computes
      // the timeout afresh, so such events do not push the deadline back, and a passed deadline
      // still empties SDL's queue before false is returned.
      if (Translate(ev, event)) return true;
      continue;
    }
    if (CheckParents(event)) return true;
    if (untilTick != kNoDeadline && static_cast<int32_t>(SDL_GetTicks() - untilTick) >= 0)
      return false;
    if (untilTick != kNoDeadline && timeout == 0) return false;
  }
}

// A blank window answers with the handle of the window it belongs to, so input on another display
// counts as input to that window. 0 means that no window has this SDL id.
NativeHandle SdlBackend::HandleFor(uint32_t windowId) {
  for (auto& [h, w] : m_windows) {
    if (w.id == windowId) return h;
    for (SDL_Window* blank : w.blanks)
      if (SDL_GetWindowID(blank) == windowId) return h;
  }
  return 0;
}

// Returns true when out holds an event for the caller. False means the SDL event was dropped or
// dealt with here; out has been reset even then.
bool SdlBackend::Translate(const SDL_Event& ev, InputEvent& out) {
  out = InputEvent{};
  switch (ev.type) {
    case SDL_QUIT:
      out.kind = InputKind::Quit;
      return true;
    case SDL_KEYDOWN: {
      out.window = HandleFor(ev.key.windowID);
      out.key = VirtualKeyFromSdl(ev.key.keysym.sym);
      // Alt makes a key a system key, as on Windows: F4 with Alt held arrives as SysKeyDown. Alt
      // itself and F10 count as system keys without a modifier. Releases are not split this way
      // and are all KeyUp.
      bool alt = (ev.key.keysym.mod & KMOD_ALT) != 0 || out.key == VK_MENU || out.key == VK_F10;
      out.kind = alt ? InputKind::SysKeyDown : InputKind::KeyDown;
      return true;
    }
    case SDL_KEYUP:
      out.window = HandleFor(ev.key.windowID);
      out.key = VirtualKeyFromSdl(ev.key.keysym.sym);
      out.kind = InputKind::KeyUp;
      return true;
    case SDL_MOUSEMOTION: {
      out.window = HandleFor(ev.motion.windowID);
      out.kind = InputKind::MouseMove;
      auto it = m_windows.find(out.window);
      // The handle is the owner's even for a blank, so only the SDL id tells the two apart. An
      // unknown window is not treated as a blank and keeps SDL's coordinates.
      const bool blank = it != m_windows.end() && ev.motion.windowID != it->second.id;
      if (blank) {
        // On another display: the movement is measured from where the pointer came in.
        int gx = 0;
        int gy = 0;
        int wx = 0;
        int wy = 0;
        // A blank's own coordinates start again at its corner and would look like a jump. With the
        // main window at 0,0 and a blank at 1920,0, a pointer 10 pixels into the blank is reported
        // as x 1930, not 10.
        SDL_GetGlobalMouseState(&gx, &gy);
        SDL_GetWindowPosition(it->second.sdl, &wx, &wy);
        out.x = gx - wx;
        out.y = gy - wy;
      } else {
        // Screen pixels, also on an enlarged picture: the saver's three pixels are the user's.
        out.x = ev.motion.x;
        out.y = ev.motion.y;
      }
      return true;
    }
    case SDL_MOUSEBUTTONDOWN:
      out.window = HandleFor(ev.button.windowID);
      out.kind = InputKind::ButtonDown;
      // Buttons are numbered 0 left, 1 middle, 2 right; extra buttons are reported as 0 too.
      out.button = ev.button.button == SDL_BUTTON_MIDDLE  ? 1
                   : ev.button.button == SDL_BUTTON_RIGHT ? 2
                                                          : 0;
      out.x = ev.button.x;
      out.y = ev.button.y;
      return true;
    case SDL_WINDOWEVENT: {
      NativeHandle h = HandleFor(ev.window.windowID);
      auto it = m_windows.find(h);
      // SDL can still hold events of a window that has been destroyed meanwhile; they find no
      // entry and are dropped.
      if (it == m_windows.end()) return false;
      out.window = h;
      switch (ev.window.event) {
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          it->second.focused = true;
          out.kind = InputKind::Activate;
          return true;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          // Only a window that had the focus can lose it (a window manager-less desktop sends
          // losses to windows that never had it).
          if (!it->second.focused) return false;
          it->second.focused = false;
          out.kind = InputKind::Deactivate;
          return true;
        case SDL_WINDOWEVENT_CLOSE:
          // Closing is only a request: the window stays until DestroyNativeWindow is called for
          // it.
          out.kind = InputKind::CloseRequest;
          return true;
        case SDL_WINDOWEVENT_EXPOSED:
          // The window surface keeps the last frame: show it again.
          if (ev.window.windowID == it->second.id) {
            SDL_UpdateWindowSurface(it->second.sdl);
          } else {
            for (SDL_Window* blank : it->second.blanks)
              if (SDL_GetWindowID(blank) == ev.window.windowID)
                FillBlank(blank, it->second.blankColour);
          }
          // The repaint is finished here, so WaitEvent goes on waiting instead of returning.
          return false;
        default:
          return false;
      }
    }
    default:
      return false;
  }
}

// A preview ends when the host's window goes (asked twice a second).
bool SdlBackend::CheckParents(InputEvent& out) {
  uint32_t now = SDL_GetTicks();
  if (now - m_lastParentCheck < 500) return false;
  m_lastParentCheck = now;
  for (auto& [h, w] : m_windows) {
    int32_t pw = 0;
    int32_t ph = 0;
    if ((w.foreign && !ForeignWindowSize(w.parent, pw, ph)) || (!w.foreign && OwnWindowGone(w))) {
      out = InputEvent{};
      out.kind = InputKind::ParentGone;
      out.window = h;
      return true;
    }
    if (w.foreign) {
      // The size asked here is as fresh as any (and holds should a change go untold).
      w.parentSizeKnown = true;
      w.parentWidth = pw;
      w.parentHeight = ph;
    }
  }
  return false;
}

}  // namespace fp::sdl
