// The four dialogs and a message box as they open, compared with small golden pictures.
#include "app/about_dialog.h"
#include "app/configure_dialog.h"
#include "app/info_dialog.h"
#include "app/password.h"
#include "app/password_dialogs.h"
#include "app/password_hash.h"
#include "app/test_dialog.h"
#include "dialog_fixture.h"

namespace fp {
namespace {

using test::DialogFixture;
using test::ExpectMatchesGolden;

// The dialogs run modally, so a picture can only be taken from inside a host callback, which must
// be set before the Run call.
class DialogGoldenTest : public DialogFixture {
 protected:
  // The name is captured by copy because the hook runs after this call has returned and its
  // argument may be gone.
  void CaptureFirst(const std::string& name) {
    host.onOpen = [this, name](ui::Dialog& d) {
      // Dialogs opened later in the same run are passed over, so they cannot overwrite or fail the
      // first picture.
      if (m_captured) return;
      m_captured = true;
      ExpectMatchesGolden(d, name);
    };
  }
  bool m_captured = false;
};

TEST_F(DialogGoldenTest, Configure) {
  CaptureFirst("configure");
  RunConfigureDialog(e);
  // Without this check a run that opened no dialog would pass with nothing compared.
  EXPECT_TRUE(m_captured);
}

TEST_F(DialogGoldenTest, About) {
  CaptureFirst("about");
  RunAboutDialog(e, nullptr);
  EXPECT_TRUE(m_captured);
}

TEST_F(DialogGoldenTest, Info) {
  CaptureFirst("info");
  RunInfoDialog(e, nullptr);
  EXPECT_TRUE(m_captured);
}

TEST_F(DialogGoldenTest, Test) {
  CaptureFirst("test");
  RunTestDialog(e);
  EXPECT_TRUE(m_captured);
}

TEST_F(DialogGoldenTest, TestTimeWithAMessage) {
  // The state after choosing test time and refusing a day, the message box over it.
  host.QueueText("30001");
  host.QueueKey('T', ui::kModAlt);
  host.QueueText("12");
  host.QueueKey(VK_RETURN);
  bool captured = false;
  host.onOpen = [&](ui::Dialog& d) {
    // Template id 0 picks out the message box; its owner is then the test dialog beneath it, so
    // both pictures show the same moment.
    if (d.TemplateId() != 0) return;
    captured = true;
    ExpectMatchesGolden(d, "message");
    ExpectMatchesGolden(*d.Owner(), "test-time");
  };
  RunTestDialog(e);
  EXPECT_TRUE(captured);
}

TEST_F(DialogGoldenTest, PasswordChangeAndPrompt) {
  // With a password stored the old-password field is enabled; without one it would open disabled
  // and the picture would differ.
  ASSERT_TRUE(StorePassword(e, "old"));
  host.QueueText("typed");  // shown as stars
  bool captured = false;
  host.onOpen = [&](ui::Dialog& d) {
    if (d.TemplateId() != kChangePasswordDialogId) return;
    captured = true;
  };
  // Queued behind the text, unlike the open hook, so the picture already holds the typed stars.
  host.QueueAction([&](ui::Dialog& d) { ExpectMatchesGolden(d, "password-change"); });
  RunChangePasswordDialog(e);
  EXPECT_TRUE(captured);
  host.Reset();
  host.onOpen = [&](ui::Dialog& d) { ExpectMatchesGolden(d, "password-prompt"); };
  RunVerifyPasswordDialog(e);
}

}  // namespace
}  // namespace fp
