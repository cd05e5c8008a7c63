/*
 * Turns backend input, queued messages, paint requests and timer ticks into calls of a window's
 * virtual handlers, and shows what those handlers drew. Application::PumpOne picks one piece of
 * work per call; it reaches a handler through Window::SendMessage and WindowProc, and base
 * handlers fall back to Default, which reads the message SendMessage recorded. Drawing goes into
 * the window's picture between GetDC and ReleaseDC, or BeginPaint and EndPaint, and is then handed
 * to the backend. Handlers may destroy windows, even delete the object, so code that runs after a
 * dispatch checks that the window still exists before touching it.
 */
#include "platform/window/window.h"

#include <algorithm>

namespace fp {
namespace {

// The code the last failing call left for GetLastError. Like the system's own it belongs to the
// thread, not to an application: the call that sets it and the report that reads it share no
// object (the report has only the engine, and a test reports with no application at all).
thread_local uint32_t t_lastError = 0;

// Each coordinate keeps its low 16 bits, x in the low half and y in the high half: (-1, 2) packs
// to 0x0002FFFF. Values outside -32768..32767 do not survive the round trip.
LPARAM PackPoint(int32_t x, int32_t y) {
  return static_cast<LPARAM>((static_cast<uint32_t>(y & 0xFFFF) << 16) |
                             static_cast<uint32_t>(x & 0xFFFF));
}
gdi::POINT UnpackPoint(LPARAM l) {
  gdi::POINT p;
  // The cast to int16_t brings the sign back: 0xFFFF becomes -1, not 65535.
  p.x = static_cast<int16_t>(static_cast<uint32_t>(l) & 0xFFFF);
  p.y = static_cast<int16_t>((static_cast<uint32_t>(l) >> 16) & 0xFFFF);
  return p;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Window
// ---------------------------------------------------------------------------------------------

Window::Window() = default;

// Clears the shared flag first, so that a SendMessage still on the stack sees that the object is
// gone. No WM_DESTROY is sent from here: the derived part no longer exists, and a virtual call
// would reach only Window's own handlers.
Window::~Window() {
  *m_alive = false;
  // An object deleted from PostNcDestroy arrives with m_created already false and has nothing left
  // to release.
  if (m_created && !m_destroying) {
    // Destroyed with its object: no PostNcDestroy (the object is already going).
    m_destroying = true;
    if (m_app != nullptr) {
      m_app->m_backend.DestroyNativeWindow(m_native);
      // This also clears m_mainWindow if it was this window, but unlike DestroyWindow it posts no
      // quit message.
      m_app->RemoveWindow(this);
    }
    m_created = false;
  }
}

bool Window::CreateEx(uint32_t exStyle, uint32_t style, const gdi::RECT& rect,
                      NativeWindowId parent) {
  Application* app = Application::Current();
  if (app == nullptr || m_created) return false;
  NativeWindowSpec spec;
  spec.exStyle = exStyle;
  spec.style = style;
  spec.x = rect.left;
  spec.y = rect.top;
  spec.width = rect.right - rect.left;
  spec.height = rect.bottom - rect.top;
  spec.parent = parent;
  // These start as the requested size; what they hold after CreateNativeWindow is the size used
  // for the picture, WM_CREATE and WM_SIZE.
  int32_t width = spec.width;
  int32_t height = spec.height;
  NativeHandle native = app->m_backend.CreateNativeWindow(spec, width, height);
  if (native == 0) return false;
  auto picture = std::make_unique<gdi::Bitmap>(std::max(1, width), std::max(1, height), false);
  if (!picture->Valid()) {
    app->m_backend.DestroyNativeWindow(native);
    return false;
  }
  // Members are set only once the native window and the picture both exist, so a failure of either
  // leaves the object as it was.
  m_app = app;
  m_native = native;
  m_style = style;
  m_exStyle = exStyle;
  m_parent = parent;
  m_width = width;
  m_height = height;
  m_picture = std::move(picture);
  m_created = true;
  // The window must be created and listed before WM_CREATE: SendMessage drops messages while
  // m_created is false, and Alive and FindWindow look only in the list.
  app->AddWindow(this);

  CREATESTRUCT create;
  create.dwExStyle = exStyle;
  create.style = style;
  create.x = rect.left;
  create.y = rect.top;
  create.cx = width;
  create.cy = height;
  create.parent = parent;
  if (SendMessage(WM_CREATE, 0, reinterpret_cast<LPARAM>(&create)) == -1) {
    // A failed creation leaves the object to its creator: no PostNcDestroy.
    m_creating = true;
    // OnCreate refused. The handlers still get WM_DESTROY and WM_NCDESTROY; m_creating holds back
    // PostNcDestroy and the quit message.
    DestroyWindow();
    m_creating = false;
    return false;
  }
  SendMessage(WM_SIZE, 0, PackPoint(width, height));
  if ((style & WS_VISIBLE) != 0) ShowWindow(SW_SHOW);
  return true;
}

// Answers 0 when there is no window or its destruction is already under way, so a handler that
// calls this again from WM_DESTROY does no harm. While m_destroying is set, PostMessage and
// SetTimer refuse too.
BOOL Window::DestroyWindow() {
  if (!m_created || m_destroying) return 0;
  m_destroying = true;
  SendMessage(WM_DESTROY);
  // Cleared after WM_DESTROY, so OnDestroy can still find its timers with KillTimer.
  m_timers.clear();
  m_app->m_backend.DestroyNativeWindow(m_native);
  Application* app = m_app;
  // Must come before m_created is cleared, or SendMessage would drop it. The native window is
  // already gone at this point.
  SendMessage(WM_NCDESTROY);
  m_created = false;
  // Read before RemoveWindow, which resets m_mainWindow.
  bool wasMain = app->m_mainWindow == this;
  app->RemoveWindow(this);
  // The end of the main window ends the message loop.
  if (wasMain && !m_creating) app->PostQuitMessage(0);
  if (!m_creating) PostNcDestroy();  // may delete this
  return 1;
}

// The new picture is made before the old one is let go, so a failure changes nothing. Do not call
// this between GetDC and ReleaseDC: that context was made over the picture freed here. The window
// is not marked invalid; a repaint is up to OnSize or the caller.
bool Window::ResizeClient(int32_t width, int32_t height) {
  if (!m_created || width <= 0 || height <= 0) return false;
  auto picture = std::make_unique<gdi::Bitmap>(width, height, false);
  if (!picture->Valid()) return false;
  m_picture = std::move(picture);
  m_width = width;
  m_height = height;
  SendMessage(WM_SIZE, 0, PackPoint(width, height));
  return true;
}

// Works on locals so that width and height stay untouched when the answer is false.
bool Window::NativeSizeNow(SizeUnits units, int32_t& width, int32_t& height) const {
  if (m_app == nullptr || !m_created) return false;
  Backend& backend = m_app->m_backend;
  int32_t w = 0;
  int32_t h = 0;
  const bool known = units == SizeUnits::Screen ? backend.NativeSurfaceSize(m_native, w, h)
                                                : backend.NativeClientSize(m_native, w, h);
  if (!known || w <= 0 || h <= 0) return false;
  width = w;
  height = h;
  return true;
}

// Answers whether the window was visible before, not whether the call worked. Only the change from
// hidden to shown marks it invalid; showing a visible window again causes no repaint.
BOOL Window::ShowWindow(int command) {
  if (!m_created) return 0;
  bool wasVisible = m_visible;
  m_visible = command != SW_HIDE;
  if (m_visible) m_style |= WS_VISIBLE;
  else m_style &= ~WS_VISIBLE;
  m_app->m_backend.ShowNativeWindow(m_native, m_visible);
  if (m_visible && !wasVisible) m_invalid = true;
  return wasVisible ? 1 : 0;
}

BOOL Window::PostMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  if (!m_created || m_destroying) return 0;
  // The queue holds a plain pointer; RemoveWindow sets it to null when the window goes, so a
  // queued message never reaches a deleted object.
  m_app->m_posted.push_back({this, message, wParam, lParam});
  return 1;
}

LRESULT Window::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  if (!m_created) return 0;
  // The handler may destroy the window and delete this object (WM_CLOSE's default processing
  // ends in PostNcDestroy); the shared flag tells whether it is still there afterwards.
  std::shared_ptr<bool> alive = m_alive;
  // Messages nest, so the outer one is saved and put back. For Alt+F4, Default sends WM_SYSCOMMAND
  // from within WM_SYSKEYDOWN; without the restore, a later Default() in the outer handler would
  // process the inner message.
  UINT savedMessage = m_curMessage;
  WPARAM savedW = m_curWParam;
  LPARAM savedL = m_curLParam;
  m_curMessage = message;
  m_curWParam = wParam;
  m_curLParam = lParam;
  LRESULT result = WindowProc(message, wParam, lParam);
  if (*alive) {
    m_curMessage = savedMessage;
    m_curWParam = savedW;
    m_curLParam = savedL;
  }
  return result;
}

// An id of 0 is refused because 0 is the failure answer.
UINT_PTR Window::SetTimer(UINT_PTR id, UINT elapseMs) {
  if (!m_created || m_destroying || id == 0) return 0;
  // A period of 0 would leave the timer due again at the same tick after each dispatch.
  if (elapseMs == 0) elapseMs = 1;
  uint32_t now = m_app->m_backend.TickCount();
  for (Timer& t : m_timers) {
    if (t.id == id) {
      t.period = elapseMs;
      // Tick arithmetic may wrap past 2^32; DispatchDueTimer compares by signed difference to
      // allow for it.
      t.due = now + elapseMs;
      return id;
    }
  }
  m_timers.push_back({id, elapseMs, now + elapseMs});
  return id;
}

// Ticks are sent directly when due and never queued by the loop, so none is left over after this.
// Answers 0 for an unknown id.
BOOL Window::KillTimer(UINT_PTR id) {
  auto it =
      std::find_if(m_timers.begin(), m_timers.end(), [id](const Timer& t) { return t.id == id; });
  if (it == m_timers.end()) return 0;
  m_timers.erase(it);
  return 1;
}

gdi::DC* Window::GetDC() {
  if (!m_created || !m_picture) return nullptr;
  if (m_failGetDC > 0) {
    --m_failGetDC;
    return nullptr;
  }
  gdi::DC* dc = gdi::CreateWindowDC(m_picture.get());
  // Forgets rectangles set before this call, so SetPresentRects has to come between GetDC and
  // ReleaseDC to count.
  if (dc != nullptr) m_presentRectsSet = false;
  return dc;
}

int Window::ReleaseDC(gdi::DC* dc) {
  if (dc == nullptr) return 0;
  gdi::DeleteDC(dc);
  PresentPending();
  return 1;
}

void Window::SetPresentRects(const std::vector<gdi::RECT>& rects) {
  gdi::ReserveRoom(m_presentRects, rects.size(), 256);
  m_presentRects = rects;
  // The flag tells an empty list (show nothing) from no list at all (show the whole client area).
  m_presentRectsSet = true;
}

// Shows the picture after drawing ends. For a hidden window the rectangles are dropped but the
// drawing stays in the picture; ShowWindow marks the window invalid when it appears.
void Window::PresentPending() {
  if (!m_created || !m_picture || !m_visible) {
    m_presentRectsSet = false;
    return;
  }
  std::vector<gdi::RECT>& clipped = m_clippedPresentRects;  // reused: no allocation per frame
  clipped.clear();
  gdi::ReserveRoom(clipped, m_presentRects.size(), 256);
  const gdi::RECT client{0, 0, m_width, m_height};
  if (m_presentRectsSet) {
    for (const gdi::RECT& r : m_presentRects) {
      gdi::RECT c;
      // Keeps only the part inside the client area: {-10, -10, 50, 50} becomes {0, 0, 50, 50}, and
      // a rectangle wholly outside is left out.
      if (gdi::IntersectRect(&c, &r, &client)) clipped.push_back(c);
    }
    if (!clipped.empty()) m_app->m_backend.Present(m_native, *m_picture, clipped);
  } else {
    clipped.push_back(client);
    m_app->m_backend.Present(m_native, *m_picture, clipped);
  }
  m_presentRectsSet = false;
  m_presentRects.clear();
}

gdi::DC* Window::BeginPaint(PAINTSTRUCT* paint) {
  // Cleared before the drawing starts, so an Invalidate during it asks for another paint.
  m_invalid = false;
  gdi::DC* dc = m_picture ? gdi::CreateWindowDC(m_picture.get()) : nullptr;
  if (dc != nullptr) m_presentRectsSet = false;
  if (paint != nullptr) {
    paint->hdc = dc;
    paint->fErase = 0;
    paint->rcPaint = gdi::RECT{0, 0, m_width, m_height};
  }
  return dc;
}

void Window::EndPaint(const PAINTSTRUCT* paint) {
  if (paint != nullptr && paint->hdc != nullptr) ReleaseDC(paint->hdc);
}

void Window::Invalidate() {
  if (m_created) m_invalid = true;
}

void Window::GetClientRect(gdi::RECT* rect) const {
  if (rect != nullptr) *rect = gdi::RECT{0, 0, m_width, m_height};
}

int Window::MessageBox(const char* text, const char* caption, UINT type) {
  return fp::MessageBox(this, text, caption, type);
}

// Works from the recorded message, not from arguments, so it is meaningful only inside a handler
// reached through SendMessage. An override that changes its parameters does not change what
// happens here.
LRESULT Window::Default() {
  switch (m_curMessage) {
    case WM_CLOSE:
      DestroyWindow();
      return 0;
    case WM_SYSCOMMAND:
      // The low four bits of a system command are not part of the command: 0xF063 still matches
      // SC_CLOSE. Posting lets the current handlers return before the window closes.
      if ((m_curWParam & 0xFFF0) == SC_CLOSE) PostMessage(WM_CLOSE);
      return 0;
    case WM_SETCURSOR:
      fp::SetCursor(m_classCursor);
      return 1;
    case WM_NCACTIVATE:
      return 1;
    case WM_SYSKEYDOWN:
      // Alt+F4 asks the window to close, through the system command.
      if (m_curWParam == static_cast<WPARAM>(VK_F4)) SendMessage(WM_SYSCOMMAND, SC_CLOSE, 0);
      return 0;
    // Draws nothing, but marks the window valid and shows its picture as it stands.
    case WM_PAINT: {
      PAINTSTRUCT ps;
      BeginPaint(&ps);
      EndPaint(&ps);
      return 0;
    }
    default:
      return 0;
  }
}

// Unpacks the parameters for each handler. Messages without a case, such as WM_KEYUP and
// WM_NCDESTROY, go to Default, which answers 0; an override can catch them here.
LRESULT Window::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE:
      return OnCreate(reinterpret_cast<CREATESTRUCT*>(lParam));
    case WM_SIZE: {
      gdi::POINT p = UnpackPoint(lParam);
      OnSize(static_cast<UINT>(wParam), p.x, p.y);
      return 0;
    }
    case WM_PAINT:
      OnPaint();
      return 0;
    case WM_TIMER:
      OnTimer(static_cast<UINT_PTR>(wParam));
      return 0;
    case WM_DESTROY:
      OnDestroy();
      return 0;
    case WM_CLOSE:
      OnClose();
      return 0;
    case WM_SYSCOMMAND:
      OnSysCommand(static_cast<UINT>(wParam), lParam);
      return 0;
    case WM_SETCURSOR:
      return OnSetCursor(this, static_cast<UINT>(lParam & 0xFFFF),
                         static_cast<UINT>((lParam >> 16) & 0xFFFF));
    case WM_ACTIVATE:
      OnActivate(static_cast<UINT>(wParam & 0xFFFF), nullptr,
                 static_cast<BOOL>((wParam >> 16) & 0xFFFF));
      return 0;
    case WM_NCACTIVATE:
      return OnNcActivate(static_cast<BOOL>(wParam));
    case WM_ACTIVATEAPP:
      OnActivateApp(static_cast<BOOL>(wParam), static_cast<uint32_t>(lParam));
      return 0;
    case WM_MOUSEMOVE:
      OnMouseMove(static_cast<UINT>(wParam), UnpackPoint(lParam));
      return 0;
    case WM_LBUTTONDOWN:
      OnLButtonDown(static_cast<UINT>(wParam), UnpackPoint(lParam));
      return 0;
    case WM_MBUTTONDOWN:
      OnMButtonDown(static_cast<UINT>(wParam), UnpackPoint(lParam));
      return 0;
    case WM_RBUTTONDOWN:
      OnRButtonDown(static_cast<UINT>(wParam), UnpackPoint(lParam));
      return 0;
    case WM_KEYDOWN:
      // The low half of lParam is the repeat count, the high half the flags. The system key sent
      // by DispatchInput, 1 | (1 << 29), arrives as count 1 and flags 0x2000.
      OnKeyDown(static_cast<UINT>(wParam), static_cast<UINT>(lParam & 0xFFFF),
                static_cast<UINT>((lParam >> 16) & 0xFFFF));
      return 0;
    case WM_SYSKEYDOWN:
      OnSysKeyDown(static_cast<UINT>(wParam), static_cast<UINT>(lParam & 0xFFFF),
                   static_cast<UINT>((lParam >> 16) & 0xFFFF));
      return 0;
    default:
      return Default();
  }
}

int Window::OnCreate(CREATESTRUCT*) { return 0; }
void Window::OnSize(UINT, int, int) {}
// Handlers that call Default have an effect of their own, which an override loses unless it calls
// the base: an OnClose that does not keeps the window open.
void Window::OnPaint() { Default(); }
void Window::OnTimer(UINT_PTR) {}
void Window::OnDestroy() {}
void Window::OnClose() { Default(); }
void Window::OnSysCommand(UINT, LPARAM) { Default(); }
BOOL Window::OnSetCursor(Window*, UINT, UINT) { return static_cast<BOOL>(Default()); }
void Window::OnActivate(UINT, Window*, BOOL) {}
BOOL Window::OnNcActivate(BOOL) { return static_cast<BOOL>(Default()); }
void Window::OnActivateApp(BOOL, uint32_t) {}
void Window::OnMouseMove(UINT, gdi::POINT) {}
void Window::OnLButtonDown(UINT, gdi::POINT) {}
void Window::OnMButtonDown(UINT, gdi::POINT) {}
void Window::OnRButtonDown(UINT, gdi::POINT) {}
void Window::OnKeyDown(UINT, UINT, UINT) {}
void Window::OnSysKeyDown(UINT, UINT, UINT) { Default(); }
void Window::PostNcDestroy() {}

// ---------------------------------------------------------------------------------------------
// Application
// ---------------------------------------------------------------------------------------------

Application::Application(Backend& backend) : m_backend(backend), m_previous(s_current) {
  s_current = this;
}

Application::~Application() {
  // Windows still alive are destroyed with the application (their objects may delete
  // themselves on the way).
  while (!m_windows.empty()) {
    Window* w = m_windows.back();
    // DestroyWindow answers 0 for a window already being destroyed; taking it off the list by hand
    // keeps this loop from running forever.
    if (!w->DestroyWindow()) RemoveWindow(w);
  }
  if (s_current == this) s_current = m_previous;
}

Application* Application::Current() { return s_current; }

int Application::Run() {
  if (!InitInstance()) return m_exitCode;
  return RunMessageLoop();
}

int Application::RunMessageLoop() {
  while (PumpOne()) {}
  return m_exitCode;
}

// Sets a flag rather than queuing a message: PumpOne tests it first, so messages still queued are
// not delivered.
void Application::PostQuitMessage(int exitCode) {
  m_quit = true;
  m_exitCode = exitCode;
}

void Application::AddWindow(Window* window) { m_windows.push_back(window); }

void Application::RemoveWindow(Window* window) {
  m_windows.erase(std::remove(m_windows.begin(), m_windows.end(), window), m_windows.end());
  // Entries are emptied, not erased; PumpOne takes them out and skips them.
  for (PostedMessage& m : m_posted) {
    if (m.window == window) m.window = nullptr;
  }
  if (m_mainWindow == window) m_mainWindow = nullptr;
}

// Compares addresses only, so it may be asked about a window that has been deleted.
bool Application::Alive(const Window* window) const {
  return std::find(m_windows.begin(), m_windows.end(), window) != m_windows.end();
}

// Handle 0 stands for input with no particular window: it goes to the main window, or else to the
// oldest one.
Window* Application::FindWindow(NativeHandle handle) const {
  if (handle == 0) {
    if (m_mainWindow != nullptr) return m_mainWindow;
    return m_windows.empty() ? nullptr : m_windows.front();
  }
  for (Window* w : m_windows) {
    if (w->m_native == handle) return w;
  }
  return nullptr;
}

// One event can become several messages, and any of them may destroy the window, hence the Alive
// test between them.
void Application::DispatchInput(const InputEvent& event) {
  if (event.kind == InputKind::Quit) {
    if (onSessionEnd) onSessionEnd();
    while (!m_windows.empty()) {
      Window* w = m_windows.back();
      if (!w->DestroyWindow()) RemoveWindow(w);
    }
    // Ends the loop even when no main window was there to post the quit message.
    m_quit = true;
    return;
  }
  Window* w = FindWindow(event.window);
  if (w == nullptr) return;
  LPARAM point = PackPoint(event.x, event.y);
  switch (event.kind) {
    case InputKind::KeyDown:
      // The cursor message comes first, with the hit test in the low half and the causing message
      // in the high half: 0x01000001 for a key press.
      w->SendMessage(WM_SETCURSOR, 0, HTCLIENT | (WM_KEYDOWN << 16));
      if (!Alive(w)) return;
      w->SendMessage(WM_KEYDOWN, static_cast<WPARAM>(event.key), 1);
      break;
    case InputKind::SysKeyDown:
      w->SendMessage(WM_SYSKEYDOWN, static_cast<WPARAM>(event.key), 1 | (1 << 29));
      break;
    case InputKind::KeyUp:
      w->SendMessage(WM_KEYUP, static_cast<WPARAM>(event.key), 1);
      break;
    case InputKind::MouseMove:
      w->SendMessage(WM_SETCURSOR, 0, HTCLIENT | (WM_MOUSEMOVE << 16));
      if (!Alive(w)) return;
      w->SendMessage(WM_MOUSEMOVE, 0, point);
      break;
    case InputKind::ButtonDown: {
      UINT msg = event.button == 1   ? WM_MBUTTONDOWN
                 : event.button == 2 ? WM_RBUTTONDOWN
                                     : WM_LBUTTONDOWN;
      UINT flags = event.button == 1 ? MK_MBUTTON : event.button == 2 ? MK_RBUTTON : MK_LBUTTON;
      w->SendMessage(WM_SETCURSOR, 0, HTCLIENT | (static_cast<LPARAM>(msg) << 16));
      if (!Alive(w)) return;
      w->SendMessage(msg, flags, point);
      break;
    }
    case InputKind::Activate:
      w->SendMessage(WM_ACTIVATEAPP, 1, 0);
      if (!Alive(w)) return;
      w->SendMessage(WM_NCACTIVATE, 1, 0);
      if (!Alive(w)) return;
      w->SendMessage(WM_ACTIVATE, WA_ACTIVE, 0);
      break;
    case InputKind::Deactivate:
      // The order of a switch to another application: the caption first, then the window,
      // then the application.
      w->SendMessage(WM_NCACTIVATE, 0, 0);
      if (!Alive(w)) return;
      w->SendMessage(WM_ACTIVATE, WA_INACTIVE, 0);
      if (!Alive(w)) return;
      w->SendMessage(WM_ACTIVATEAPP, 0, 0);
      break;
    case InputKind::CloseRequest:
      // Queued, so the next PumpOne delivers it and OnClose may still refuse.
      w->PostMessage(WM_CLOSE);
      break;
    case InputKind::ParentGone:
      // Destroys directly, without asking OnClose.
      w->DestroyWindow();
      break;
    case InputKind::Quit:
      break;
  }
}

// Sends at most one tick: the first due timer in window order, not the one that has waited
// longest.
bool Application::DispatchDueTimer() {
  uint32_t now = m_backend.TickCount();
  for (Window* w : m_windows) {
    for (Window::Timer& t : w->m_timers) {
      // The signed difference stays right when the tick count wraps: with due 0xFFFFFFFB and now 5
      // it is 10, so the timer is due.
      if (static_cast<int32_t>(now - t.due) >= 0) {
        // Late ticks are late, not repeated: the next one is a period after this one, or a
        // period from now when more than one period was missed.
        t.due += t.period;
        // With period 100 and due 1000, a tick at 1030 sets the next to 1100; one at 1250 finds
        // 1100 already past and sets 1350.
        if (static_cast<int32_t>(now - t.due) >= 0) t.due = now + t.period;
        // Copied because the handler may change m_timers or delete the window, leaving t invalid.
        // Returning right after the dispatch avoids going on with loops over changed lists.
        UINT_PTR id = t.id;
        w->SendMessage(WM_TIMER, id, 0);
        // The window may be gone now; look it up again before telling the observer.
        if (onTimerDispatched && Alive(w)) {
          onTimerDispatched(*w, id);
        }
        return true;
      }
    }
  }
  return false;
}

bool Application::PumpOne() {
  if (m_quit) return false;
  if (!m_posted.empty()) {
    // Copied and removed before dispatch, as the handler may post more messages or run the loop
    // itself.
    PostedMessage m = m_posted.front();
    m_posted.pop_front();
    if (m.window != nullptr && m.window->m_created)
      m.window->SendMessage(m.message, m.wParam, m.lParam);
    return !m_quit;
  }
  InputEvent event;
  uint32_t now = m_backend.TickCount();
  // The deadline is the current tick, so this only checks for input already there.
  if (m_backend.WaitEvent(now, event)) {
    DispatchInput(event);
    return !m_quit;
  }
  for (Window* w : m_windows) {
    if (w->NeedsPaint()) {
      // Cleared here as well as in BeginPaint, so an OnPaint that never calls BeginPaint is not
      // sent WM_PAINT without end.
      w->m_invalid = false;
      w->SendMessage(WM_PAINT);
      return !m_quit;
    }
  }
  if (DispatchDueTimer()) return !m_quit;
  // Nothing to do: wait for input or the next timer.
  uint32_t until = Backend::kNoDeadline;
  now = m_backend.TickCount();
  for (Window* w : m_windows) {
    for (const Window::Timer& t : w->m_timers) {
      // A timer that came due since the check above gives 0, not a huge unsigned difference. With
      // now 1200 and due 1500 the wait is 300.
      uint32_t wait = static_cast<int32_t>(t.due - now) > 0 ? t.due - now : 0;
      if (until == Backend::kNoDeadline || now + wait < until) until = now + wait;
    }
  }
  // When the wait ends without input this still answers true, and the next call sends the due
  // tick.
  if (m_backend.WaitEvent(until, event)) DispatchInput(event);
  return !m_quit;
}

// ---------------------------------------------------------------------------------------------
// Platform calls
// ---------------------------------------------------------------------------------------------

int MessageBox(Window* owner, const char* text, const char* caption, UINT type) {
  // Answers 0 without showing anything when no application is current. Null texts become empty
  // strings and a null owner becomes handle 0.
  Application* app = Application::Current();
  if (app == nullptr) return 0;
  return app->GetBackend().MessageBox(owner != nullptr ? owner->Handle() : 0,
                                      text != nullptr ? text : "",
                                      caption != nullptr ? caption : "", type);
}

void SetCursor(CursorShape shape) {
  if (Application* app = Application::Current()) app->GetBackend().SetCursor(shape);
}

void SetScreenSaverRunning(bool running) {
  if (Application* app = Application::Current()) app->GetBackend().SetScreenSaverRunning(running);
}

uint32_t GetLastError() { return t_lastError; }
void SetLastError(uint32_t code) { t_lastError = code; }

void PostQuitMessage(int exitCode) {
  if (Application* app = Application::Current()) app->PostQuitMessage(exitCode);
}

bool IsForeignWindow(NativeWindowId id) {
  Application* app = Application::Current();
  if (app == nullptr || id == 0) return false;
  int32_t w = 0;
  int32_t h = 0;
  // Only the backend's yes or no matters here; the size is discarded.
  return app->GetBackend().ForeignWindowSize(id, w, h);
}

}  // namespace fp
