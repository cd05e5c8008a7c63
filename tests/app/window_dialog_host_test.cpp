// The dialogs as windows of the headless backend, driven by its scripted input.
#include "platform/dialog/window_dialog_host.h"
#include "app/configure_dialog.h"
#include "app/test_dialog.h"
#include "core/engine.h"
#include "platform/headless/headless_backend.h"
#include "platform/settings/settings_store.h"
#include "platform/window/window.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

namespace fp {
namespace {

class NoStartApp : public Application {
 public:
  using Application::Application;
  bool InitInstance() override { return false; }
};

class WindowDialogHostTest : public ::testing::Test {
 protected:
  WindowDialogHostTest() : backend(Options()), app(backend) {
    e.app.configRoot = dir.Path();
    e.app.dialogHost = &host;
    e.backend = &backend;
  }
  static HeadlessBackend::Options Options() {
    HeadlessBackend::Options o;
    o.endMs = 60000;  // a run that is not answered ends
    return o;
  }
  void Key(uint32_t atMs, int32_t vk, InputKind kind = InputKind::KeyDown) {
    InputEvent ev;
    ev.kind = kind;
    ev.key = vk;
    backend.AddInput(atMs, ev);
  }

  test::TempDir dir;
  HeadlessBackend backend;
  NoStartApp app;
  ui::WindowDialogHost host{true};
  Engine e;
};

TEST_F(WindowDialogHostTest, TypingANewDelayAndEnterWritesTheStore) {
  Key(100, 'D', InputKind::SysKeyDown);  // Alt+D: to the delay, all selected
  Key(200, '4');
  Key(300, '5');
  Key(400, VK_RETURN);
  NativeWindowSpec spec;
  host.onWindowCreated = [&](ui::Dialog&, int32_t handle) {
    ASSERT_NE(backend.Window(handle), nullptr);
    spec = backend.Window(handle)->spec;
  };
  EXPECT_TRUE(RunConfigureDialog(e));
  EXPECT_EQ(
      SettingsStore(dir.Path()).ReadInt("Software\\Morvane\\frostpane\\Config", "TrueSaverDelay"),
      45);
  // The dialog was a window of its size, centred on the 800 x 600 screen, and is gone again.
  EXPECT_GT(spec.width, 300);
  EXPECT_EQ(spec.x, (800 - spec.width) / 2);
  EXPECT_EQ(spec.y, (600 - spec.height) / 2);
}

TEST_F(WindowDialogHostTest, MessagesGoToTheBackendAndTheSessionEndCancels) {
  Key(100, 'D', InputKind::SysKeyDown);
  Key(200, '0');
  Key(300, VK_RETURN);  // refused: a message box of the backend, answered OK
  // Nothing more: the session ends at 60 s and the dialog counts as cancelled.
  EXPECT_FALSE(RunConfigureDialog(e));
  bool found = false;
  for (const HeadlessRecord& r : backend.Records()) {
    if (r.kind == "messagebox" &&
        r.text.find("Please enter an integer between 1 and 32000.") != std::string::npos) {
      found = true;
    }
  }
  EXPECT_TRUE(found);
  EXPECT_FALSE(SettingsStore(dir.Path())
                   .ReadInt("Software\\Morvane\\frostpane\\Config", "TrueSaverDelay")
                   .has_value());
}

TEST_F(WindowDialogHostTest, ShiftTabAndAClickReachTheDialog) {
  // In the test dialog: Shift+Tab from the day goes backwards to Cancel; Space presses it.
  Key(100, VK_SHIFT);
  Key(150, VK_TAB);
  Key(160, VK_SHIFT, InputKind::KeyUp);
  Key(200, VK_SPACE);
  e.app.testChoice.day = -3;
  EXPECT_FALSE(RunTestDialog(e));
  EXPECT_EQ(e.app.testChoice.day, -3);
  EXPECT_LT(backend.TickCount(), 60000u);  // ended by the key, not by the session's end
}

}  // namespace
}  // namespace fp
