#pragma once
// A small window framework in the shape of the classic application frameworks: an Application
// whose start-up hook answers whether to enter the message loop, and a Window with virtual
// message handlers. Calling a base-class handler from an override is the "default processing"
// of that message. Windows draw into a picture of their client size through the drawing
// layer's contexts; ReleaseDC and EndPaint show what was drawn through the Backend.
//
// The message loop hands out, in this order: posted messages, input, paint (for a window whose
// picture is invalid), due timers; and otherwise waits for input or the next timer. A timer that
// is late fires once, late; missed periods are not repeated.
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/gdi/gdi.h"
#include "platform/window/virtual_keys.h"

namespace fp {

// UINT and BOOL are the drawing layer's (declared once, in gdi.h).
using gdi::BOOL;
using gdi::UINT;
using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;
using UINT_PTR = std::uintptr_t;

// Messages.
constexpr UINT WM_NULL = 0x0000;
constexpr UINT WM_CREATE = 0x0001;
constexpr UINT WM_DESTROY = 0x0002;
constexpr UINT WM_SIZE = 0x0005;
constexpr UINT WM_ACTIVATE = 0x0006;
constexpr UINT WM_PAINT = 0x000F;
constexpr UINT WM_CLOSE = 0x0010;
constexpr UINT WM_QUIT = 0x0012;
constexpr UINT WM_SHOWWINDOW = 0x0018;
constexpr UINT WM_ACTIVATEAPP = 0x001C;
constexpr UINT WM_SETCURSOR = 0x0020;
constexpr UINT WM_NCDESTROY = 0x0082;
constexpr UINT WM_NCACTIVATE = 0x0086;
constexpr UINT WM_KEYDOWN = 0x0100;
constexpr UINT WM_KEYUP = 0x0101;
constexpr UINT WM_SYSKEYDOWN = 0x0104;
constexpr UINT WM_SYSKEYUP = 0x0105;
constexpr UINT WM_SYSCOMMAND = 0x0112;
constexpr UINT WM_TIMER = 0x0113;
constexpr UINT WM_MOUSEMOVE = 0x0200;
constexpr UINT WM_LBUTTONDOWN = 0x0201;
constexpr UINT WM_RBUTTONDOWN = 0x0204;
constexpr UINT WM_MBUTTONDOWN = 0x0207;
constexpr UINT WM_USER = 0x0400;

// System commands.
constexpr UINT SC_CLOSE = 0xF060;
constexpr UINT SC_SCREENSAVE = 0xF140;
constexpr UINT SC_KEYMENU = 0xF100;

// Activation states of WM_ACTIVATE.
constexpr UINT WA_INACTIVE = 0;
constexpr UINT WA_ACTIVE = 1;
constexpr UINT WA_CLICKACTIVE = 2;

// Hit-test code of WM_SETCURSOR.
constexpr UINT HTCLIENT = 1;

// Window styles.
constexpr uint32_t WS_OVERLAPPED = 0x00000000;
constexpr uint32_t WS_POPUP = 0x80000000;
constexpr uint32_t WS_CHILD = 0x40000000;
constexpr uint32_t WS_VISIBLE = 0x10000000;
constexpr uint32_t WS_THICKFRAME = 0x00040000;
constexpr uint32_t WS_EX_TOPMOST = 0x00000008;
constexpr uint32_t CS_VREDRAW = 0x0001;
constexpr uint32_t CS_HREDRAW = 0x0002;

// ShowWindow commands.
constexpr int SW_HIDE = 0;
constexpr int SW_SHOW = 5;

// Mouse-key flags of mouse messages.
constexpr UINT MK_LBUTTON = 0x0001;
constexpr UINT MK_RBUTTON = 0x0002;
constexpr UINT MK_MBUTTON = 0x0010;

struct CREATESTRUCT {
  uint32_t dwExStyle = 0;
  uint32_t style = 0;
  int32_t x = 0;
  int32_t y = 0;
  int32_t cx = 0;
  int32_t cy = 0;
  NativeWindowId parent = 0;
};

struct PAINTSTRUCT {
  gdi::DC* hdc = nullptr;
  BOOL fErase = 0;
  gdi::RECT rcPaint;
};

class Application;

class Window {
 public:
  Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;
  virtual ~Window();

  // Creates the window: a native window of the backend and a picture of its client size, then
  // WM_CREATE (OnCreate answering -1 fails the creation) and WM_SIZE. With WS_VISIBLE the window
  // is shown and invalid, so it is painted by the message loop. parent is a native window id
  // (0: none). Answers whether it was created; after a failure the object still belongs to the
  // caller (PostNcDestroy is not called).
  bool CreateEx(uint32_t exStyle, uint32_t style, const gdi::RECT& rect, NativeWindowId parent);
  bool IsCreated() const { return m_created; }
  NativeHandle Handle() const { return m_native; }
  uint32_t Style() const { return m_style; }
  uint32_t ExStyle() const { return m_exStyle; }
  bool IsVisible() const { return m_visible; }

  // WM_DESTROY, the native window goes, WM_NCDESTROY, then PostNcDestroy (which may delete the
  // object: do not touch it afterwards).
  BOOL DestroyWindow();
  BOOL ShowWindow(int command);

  // Queues a message for the message loop (dropped if the window is gone by then).
  BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
  // Delivers a message at once.
  LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);

  // A repeating timer; answers id (nonzero) or 0 on failure. Setting an existing id restarts it.
  UINT_PTR SetTimer(UINT_PTR id, UINT elapseMs);
  BOOL KillTimer(UINT_PTR id);

  // The window's drawing context over its picture. ReleaseDC shows what was drawn: the
  // rectangles given to SetPresentRects since GetDC, or the whole client area when none were
  // given. Answers nullptr when the window has no picture (or GetDC is made to fail).
  gdi::DC* GetDC();
  int ReleaseDC(gdi::DC* dc);
  // The rectangles that the next ReleaseDC or EndPaint shows (replaces earlier ones); an empty
  // list shows nothing.
  void SetPresentRects(const std::vector<gdi::RECT>& rects);

  gdi::DC* BeginPaint(PAINTSTRUCT* paint);
  void EndPaint(const PAINTSTRUCT* paint);
  // Marks the whole client area invalid: a WM_PAINT follows when the queue is empty.
  void Invalidate();
  bool NeedsPaint() const { return m_invalid && m_visible; }

  void GetClientRect(gdi::RECT* rect) const;
  // The native window's client area changed: a new (black) picture of that size, then WM_SIZE.
  // Answers false (keeping the old picture) when it cannot be made.
  bool ResizeClient(int32_t width, int32_t height);
  // The native window's size now as the backend sees it (a window resized by its user or
  // host): in screen pixels, or in picture pixels (through the window's enlargement). False when
  // the backend does not know it or it is empty.
  enum class SizeUnits { Screen, Picture };
  bool NativeSizeNow(SizeUnits units, int32_t& width, int32_t& height) const;
  gdi::Bitmap* Picture() { return m_picture.get(); }
  const gdi::Bitmap* Picture() const { return m_picture.get(); }

  // A modal message box owned by this window.
  int MessageBox(const char* text, const char* caption = "", UINT type = MB_OK);

  // The cursor the window's class shows over the client area (default processing of
  // WM_SETCURSOR).
  void SetClassCursor(CursorShape shape) { m_classCursor = shape; }

  // Dispatches one message to its handler.
  virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);

  // Test hook: the next n GetDC calls answer nullptr (BeginPaint is not affected).
  void FailNextGetDC(int n = 1) { m_failGetDC = n; }

 protected:
  // Default processing of the message being handled.
  LRESULT Default();

  virtual int OnCreate(CREATESTRUCT* create);
  virtual void OnSize(UINT type, int cx, int cy);
  virtual void OnPaint();
  virtual void OnTimer(UINT_PTR id);
  virtual void OnDestroy();
  virtual void OnClose();
  virtual void OnSysCommand(UINT id, LPARAM lParam);
  virtual BOOL OnSetCursor(Window* window, UINT hitTest, UINT message);
  virtual void OnActivate(UINT state, Window* other, BOOL minimized);
  virtual BOOL OnNcActivate(BOOL active);
  virtual void OnActivateApp(BOOL active, uint32_t threadId);
  virtual void OnMouseMove(UINT flags, gdi::POINT point);
  virtual void OnLButtonDown(UINT flags, gdi::POINT point);
  virtual void OnMButtonDown(UINT flags, gdi::POINT point);
  virtual void OnRButtonDown(UINT flags, gdi::POINT point);
  virtual void OnKeyDown(UINT key, UINT repeatCount, UINT flags);
  virtual void OnSysKeyDown(UINT key, UINT repeatCount, UINT flags);
  // After the window is gone; the place where a window object deletes itself.
  virtual void PostNcDestroy();

 private:
  friend class Application;
  struct Timer {
    UINT_PTR id;
    UINT period;
    uint32_t due;
  };
  void PresentPending();

  Application* m_app = nullptr;
  std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
  bool m_created = false;
  bool m_destroying = false;
  bool m_creating = false;
  bool m_visible = false;
  bool m_invalid = false;
  uint32_t m_style = 0;
  uint32_t m_exStyle = 0;
  NativeHandle m_native = 0;
  NativeWindowId m_parent = 0;
  int32_t m_width = 0;
  int32_t m_height = 0;
  std::unique_ptr<gdi::Bitmap> m_picture;
  std::vector<Timer> m_timers;
  std::vector<gdi::RECT> m_presentRects;
  std::vector<gdi::RECT> m_clippedPresentRects;  // the presented part of m_presentRects
  bool m_presentRectsSet = false;
  CursorShape m_classCursor = CursorShape::Arrow;
  int m_failGetDC = 0;
  // The message being handled, for Default().
  UINT m_curMessage = 0;
  WPARAM m_curWParam = 0;
  LPARAM m_curLParam = 0;
};

struct PostedMessage {
  Window* window;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
};

// The application object: one per process (tests make one per case). It owns the message loop;
// windows belong to the application that is current when they are created.
class Application {
 public:
  explicit Application(Backend& backend);
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;
  virtual ~Application();

  static Application* Current();
  Backend& GetBackend() { return m_backend; }

  // The start-up hook: answers true to enter the message loop with the main window.
  virtual bool InitInstance() = 0;
  // InitInstance, then the message loop when it answered true. Answers the exit code.
  int Run();
  // Runs the message loop until the quit message; answers its exit code.
  int RunMessageLoop();
  // Handles one message or waits for the next one; false once the quit message came.
  bool PumpOne();

  Window* MainWindow() const { return m_mainWindow; }
  void SetMainWindow(Window* window) { m_mainWindow = window; }
  void PostQuitMessage(int exitCode);

  // Observers for the `render` command and tests: after each timer message dispatched, and
  // just before the windows are destroyed because the backend ended the session.
  std::function<void(Window& window, UINT_PTR id)> onTimerDispatched;
  std::function<void()> onSessionEnd;

 private:
  friend class Window;
  void AddWindow(Window* window);
  void RemoveWindow(Window* window);
  Window* FindWindow(NativeHandle handle) const;
  bool Alive(const Window* window) const;
  void DispatchInput(const InputEvent& event);
  bool DispatchDueTimer();

  // The application that is current: the one made last and not yet destroyed. The framework's
  // free calls (MessageBox, SetCursor, PostQuitMessage, a window's creation) reach the backend
  // through it, as the calls of the classic frameworks reach theirs, so it is one for the
  // process; each application keeps the one it replaced and puts it back when it goes.
  static inline Application* s_current = nullptr;

  Backend& m_backend;
  Application* m_previous = nullptr;
  Window* m_mainWindow = nullptr;
  std::vector<Window*> m_windows;
  std::deque<PostedMessage> m_posted;
  bool m_quit = false;
  int m_exitCode = 0;
};

// The platform calls of the framework, through the current application's backend.
int MessageBox(Window* owner, const char* text, const char* caption, UINT type);
void SetCursor(CursorShape shape);
// SystemParametersInfo(SPI_SCREENSAVERRUNNING, running): the screen-saver-running notice.
void SetScreenSaverRunning(bool running);
uint32_t GetLastError();
void SetLastError(uint32_t code);
void PostQuitMessage(int exitCode);
// IsWindow for a foreign native window.
bool IsForeignWindow(NativeWindowId id);

}  // namespace fp
