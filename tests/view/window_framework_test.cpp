// The window framework on the headless backend: message order, timers, painting and showing,
// posted messages, destruction.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/headless/headless_backend.h"
#include "platform/window/window.h"

namespace fp {
namespace {

// Drives the window framework on the headless backend and checks what its windows log or show. The
// fixture owns the log, the backend and the application; a LogWindow writes an entry to that
// shared log from each handler it overrides, except PostNcDestroy, where it frees itself. The
// tests queue messages, timers or input, step the application with PumpOne or RunMessageLoop, then
// compare the log, the backend's tick count or its screen pixels.
class LoopApp : public Application {
 public:
  using Application::Application;
  bool InitInstance() override { return true; }
};

// Logs every handled message; deletes itself when its window is gone.
class LogWindow : public Window {
 public:
  // The log is held by reference and must outlive the window; deleted may be null, and then no
  // flag is set.
  LogWindow(std::vector<std::string>& log, bool* deleted) : m_log(log), m_deleted(deleted) {}
  ~LogWindow() override {
    if (m_deleted != nullptr) *m_deleted = true;
  }

 protected:
  void OnPaint() override {
    m_log.push_back("paint");
    Window::OnPaint();
  }
  void OnTimer(UINT_PTR id) override { m_log.push_back("timer" + std::to_string(id)); }
  void OnClose() override {
    m_log.push_back("close");
    Window::OnClose();
  }
  void OnDestroy() override { m_log.push_back("destroy"); }
  BOOL OnNcActivate(BOOL active) override {
    m_log.push_back(active ? "ncactivate" : "ncdeactivate");
    return Window::OnNcActivate(active);
  }
  void OnActivate(UINT state, Window*, BOOL) override {
    m_log.push_back(state == WA_INACTIVE ? "inactive" : "active");
  }
  void OnActivateApp(BOOL active, uint32_t) override {
    m_log.push_back(active ? "app-active" : "app-inactive");
  }
  void OnKeyDown(UINT key, UINT, UINT) override { m_log.push_back("key" + std::to_string(key)); }
  // The window must come from new, and no pointer to it may be used after this runs.
  void PostNcDestroy() override { delete this; }

 private:
  std::vector<std::string>& m_log;
  bool* m_deleted;
};

class FrameworkTest : public ::testing::Test {
 protected:
  FrameworkTest() : backend(Options()), app(backend) {}
  // This body runs before the members are destroyed, so log and deleted are still there for the
  // closing windows to write to.
  ~FrameworkTest() override {
    // Windows still open go with the application, logging on the way.
    while (app.MainWindow() != nullptr) app.MainWindow()->DestroyWindow();
  }
  static HeadlessBackend::Options Options() {
    HeadlessBackend::Options o;
    o.endMs = 1000;
    return o;
  }
  LogWindow* Make(uint32_t style = WS_POPUP | WS_VISIBLE) {
    auto* w = new LogWindow(log, &deleted);
    EXPECT_TRUE(w->CreateEx(0, style, gdi::RECT{0, 0, 40, 30}, 0));
    app.SetMainWindow(w);
    return w;
  }
  // Members are built in this order and destroyed in reverse: app needs backend, and windows write
  // to log and deleted.
  std::vector<std::string> log;
  bool deleted = false;
  HeadlessBackend backend;
  LoopApp app;
};

TEST_F(FrameworkTest, PostedMessagesComeBeforePaintAndPaintBeforeTimers) {
  LogWindow* w = Make();
  w->SetTimer(1, 100);
  w->PostMessage(WM_KEYDOWN, 'A', 0);
  // Stops at three entries, or earlier if PumpOne returns false, so a missing message fails the
  // comparison instead of hanging.
  while (log.size() < 3 && app.PumpOne()) {}
  EXPECT_EQ(log, (std::vector<std::string>{"key65", "paint", "timer1"}));
  EXPECT_EQ(backend.TickCount(), 100u);
}

TEST_F(FrameworkTest, ALateTimerFiresOnceLateAndIsNotRepeated) {
  // Without WS_VISIBLE no paint entry gets into the log.
  LogWindow* w = Make(WS_POPUP);
  w->SetTimer(7, 100);
  backend.Advance(350);  // busy for three and a half periods
  ASSERT_TRUE(app.PumpOne());
  EXPECT_EQ(log, std::vector<std::string>{"timer7"});
  log.clear();
  // The next one a period after the late one, not at once.
  while (log.empty() && app.PumpOne()) {}
  EXPECT_EQ(log, std::vector<std::string>{"timer7"});
  // The late timer fired at 350, so the next is due at 350 + 100 = 450, not at 400.
  EXPECT_EQ(backend.TickCount(), 450u);
  EXPECT_TRUE(w->KillTimer(7));
  EXPECT_FALSE(w->KillTimer(7));
}

TEST_F(FrameworkTest, CloseDestroysTheWindowWhichDeletesItselfAndEndsTheLoop) {
  LogWindow* w = Make();
  w->PostMessage(WM_CLOSE);
  w->PostMessage(WM_KEYDOWN, 'B', 0);  // dropped: the window is gone by then
  EXPECT_EQ(app.RunMessageLoop(), 0);
  EXPECT_TRUE(deleted);
  EXPECT_EQ(log, (std::vector<std::string>{"close", "destroy"}));
  EXPECT_EQ(app.MainWindow(), nullptr);
}

TEST_F(FrameworkTest, DeactivationSendsCaptionWindowAndApplicationMessages) {
  Make(WS_POPUP);
  InputEvent off;
  off.kind = InputKind::Deactivate;
  backend.AddInput(0, off);
  ASSERT_TRUE(app.PumpOne());
  EXPECT_EQ(log, (std::vector<std::string>{"ncdeactivate", "inactive", "app-inactive"}));
}

TEST_F(FrameworkTest, ReleaseDCShowsTheWholeWindowOrOnlyTheGivenRectangles) {
  LogWindow* w = Make();
  gdi::HDC dc = w->GetDC();
  ASSERT_NE(dc, nullptr);
  gdi::SelectObject(dc, gdi::GetStockBrush(gdi::WHITE_BRUSH));
  gdi::PatBlt(dc, 0, 0, 40, 30, gdi::PATCOPY);
  // Right and bottom are exclusive: columns 2 to 5 and rows 3 to 7 are shown, so the checks below
  // probe both corners and the pixels just past them.
  w->SetPresentRects({gdi::RECT{2, 3, 6, 8}});
  w->ReleaseDC(dc);
  const gdi::Bitmap* screen = backend.Screen();
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(screen->Row32(3)[2], 0xFFFFFFu);
  EXPECT_EQ(screen->Row32(7)[5], 0xFFFFFFu);
  EXPECT_EQ(screen->Row32(8)[5], 0u);  // outside the rectangle: not shown yet
  EXPECT_EQ(screen->Row32(3)[6], 0u);
  dc = w->GetDC();
  w->SetPresentRects({});
  w->ReleaseDC(dc);
  EXPECT_EQ(screen->Row32(20)[20], 0u);  // an empty list shows nothing
  // Nothing is drawn again; the white from the first fill appears now because the empty list
  // applied only to the previous release.
  dc = w->GetDC();
  w->ReleaseDC(dc);
  EXPECT_EQ(screen->Row32(20)[20], 0xFFFFFFu);  // no list: the whole window
}

}  // namespace
}  // namespace fp
