/*
 * Tests the password question asked when the saver closes, the dialog that changes the password,
 * and the hashing beneath both. A typical test stores a password, queues the whole of the user's
 * input on the scripted host, then calls the function, which returns only after its dialogs have
 * closed. Results are then read from the host's messages and history, the engine's view state and
 * the settings folder. The system libraries are stood in for by a registry from which a test can
 * remove a library or an export, and whose open count shows whether each load was matched by a
 * free.
 */
#include <filesystem>
#include <string>
#include <vector>

#include "app/password.h"
#include "app/password_dialogs.h"
#include "app/password_hash.h"
#include "app/password_library.h"
#include "app/settings.h"
#include "dialog_fixture.h"

namespace fp {
namespace {

using test::DialogFixture;

constexpr const char* kSecret = "Sn0wGlobe!";

// The operating system is set to Windows 95 because the other kinds close without asking, and most
// checks here would then see no dialog.
class PasswordTest : public DialogFixture {
 protected:
  PasswordTest() : registry(LibraryRegistry::Standard()), scope(registry) {
    e.app.osKind = OsKind::Windows95;
  }
  // A failed ASSERT in a helper returns from the helper only; the calling test goes on with the
  // failure recorded.
  void SetPassword(const std::string& password) { ASSERT_TRUE(StorePassword(e, password)); }
  void SetOption(int32_t on) {
    ASSERT_TRUE(Store().WriteInt(kDesktopKey, "ScreenSaveUsePassword", on));
  }
  // Every file of the settings folder, concatenated.
  std::string AllStoredText() const {
    std::string all;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir.Path())) {
      if (entry.is_regular_file()) all += test::ReadWholeFile(entry.path().string());
    }
    return all;
  }

  // Must stay ahead of scope, which is built from it and destroyed first. Tests change this object
  // in place, and the code under test sees the change through scope.
  LibraryRegistry registry;
  ScopedLibraryRegistry scope;
};

TEST_F(PasswordTest, OnlyWindows95WithTheOptionOnAsks) {
  SetPassword(kSecret);
  struct Case {
    OsKind os;
    int32_t option;  // -1: value absent
    bool asks;
  };
  const Case cases[] = {
      {OsKind::Other, 1, false},     {OsKind::WindowsNT, 1, false},  {OsKind::Win32s, 1, false},
      {OsKind::Windows95, 0, false}, {OsKind::Windows95, -1, false}, {OsKind::Windows95, 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.os) * 10 + c.option);
    host.Reset();
    e.app.osKind = c.os;
    // Storing the password turned the option on, so the absent value has to be made by deleting
    // it.
    if (c.option < 0) ASSERT_TRUE(Store().DeleteValue(kDesktopKey, "ScreenSaveUsePassword"));
    else SetOption(c.option);
    // Queued for the rows that do not ask as well, so that a prompt shown by mistake is answered
    // and turns up in the history.
    host.QueueText(kSecret);
    host.QueueKey(VK_RETURN);
    // The result is true in each row, since a prompt gets the right password. Only the number of
    // dialogs shown tells the rows apart.
    EXPECT_TRUE(VerifyPasswordForClose(e));
    EXPECT_EQ(host.History().size(), c.asks ? 1u : 0u);
  }
}

TEST_F(PasswordTest, AcceptedRefusedAndCancelled) {
  // Storing a password also turns the option on, so the prompt appears without a call to
  // SetOption.
  SetPassword(kSecret);
  struct Case {
    const char* name;
    std::vector<ui::DialogEvent> script;
    bool closes;
    std::vector<std::string> messages;
  };
  std::vector<ui::DialogEvent> accept = ui::TypeText(kSecret);
  accept.push_back(ui::DialogEvent::Key(VK_RETURN));
  std::vector<ui::DialogEvent> refuse = ui::TypeText("snowglobe!");
  refuse.push_back(ui::DialogEvent::Key(VK_RETURN));
  refuse.push_back(ui::DialogEvent::Key(VK_RETURN));  // the message's OK
  // The right password is typed before Escape, which shows that cancelling keeps the saver running
  // whatever the field holds.
  std::vector<ui::DialogEvent> cancel = ui::TypeText(kSecret);
  cancel.push_back(ui::DialogEvent::Key(VK_ESCAPE));
  const Case cases[] = {
      {"accepted", accept, true, {}},
      {"refused", refuse, false, {kMsgPasswordWrong}},
      {"cancelled", cancel, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    host.Reset();
    bool modalDuringPrompt = false;
    // Queued ahead of the script, whose keys close the prompt; the flag can be seen only while the
    // prompt is open.
    host.QueueAction([&](ui::Dialog&) { modalDuringPrompt = e.view.ModalActive; });
    host.Queue(c.script);
    e.app.mouseRefX = 40;
    e.app.mouseRefY = 50;
    e.view.StarStarted = true;
    e.view.FullRedraw = false;
    // A value the clock would not give, so it is plain whether the mark was set again.
    e.view.TrueSaverMark = -77;
    EXPECT_EQ(VerifyPasswordForClose(e), c.closes);
    EXPECT_TRUE(modalDuringPrompt);
    // If the flag stayed set, later attempts to close would be ignored as coming from inside a
    // modal loop.
    EXPECT_FALSE(e.view.ModalActive);
    EXPECT_EQ(host.Messages(), c.messages);
    EXPECT_EQ(registry.OpenCount(), 0);  // the library was freed
    if (c.closes) {
      EXPECT_EQ(e.app.mouseRefX, 40);
      EXPECT_TRUE(e.view.StarStarted);
    } else {
      // Back to waiting: a fresh reference point, the star taken back, its delay restarted.
      EXPECT_EQ(e.app.mouseRefX, -1);
      EXPECT_EQ(e.app.mouseRefY, -1);
      EXPECT_FALSE(e.view.StarStarted);
      EXPECT_TRUE(e.view.FullRedraw);
      EXPECT_EQ(e.view.TrueSaverMark, e.view.ClockSeconds);
    }
  }
}

TEST_F(PasswordTest, ARefusalWithoutAStarLeavesTheClockAlone) {
  SetPassword(kSecret);
  host.QueueKey(VK_ESCAPE);
  // With no star running, a refusal resets only the mouse reference. The mark of 123 and the
  // redraw flag have to come through untouched.
  e.view.StarStarted = false;
  e.view.TrueSaverMark = 123;
  e.view.FullRedraw = false;
  EXPECT_FALSE(VerifyPasswordForClose(e));
  EXPECT_EQ(e.view.TrueSaverMark, 123);
  EXPECT_FALSE(e.view.FullRedraw);
  EXPECT_EQ(e.app.mouseRefX, -1);
}

TEST_F(PasswordTest, MissingLibraryOrExportOfTheVerification) {
  SetPassword(kSecret);
  // No library: closes without asking.
  registry.RemoveLibrary("password.cpl");
  EXPECT_TRUE(VerifyPasswordForClose(e));
  EXPECT_TRUE(host.History().empty());

  // No export: the message without owner, under ModalActive, then closes.
  registry = LibraryRegistry::Standard();
  // The name is in capitals here and in small letters above, and both removals take effect:
  // library names are matched without regard to case.
  registry.RemoveExport("PASSWORD.CPL", "VerifyScreenSavePwd");
  bool modalDuringMessage = false;
  host.QueueAction([&](ui::Dialog&) { modalDuringMessage = e.view.ModalActive; });
  host.QueueKey(VK_RETURN);
  EXPECT_TRUE(VerifyPasswordForClose(e));
  EXPECT_EQ(host.Messages(), std::vector<std::string>{"Couldn't get pword verify routine"});
  // One entry means the message alone was shown, with no prompt before or after it.
  ASSERT_EQ(host.History().size(), 1u);
  EXPECT_EQ(host.History()[0].title, "Error");
  EXPECT_TRUE(modalDuringMessage);
  EXPECT_FALSE(e.view.ModalActive);
  // The library was loaded before the export was looked up, so it has to be freed on this path
  // too.
  EXPECT_EQ(registry.OpenCount(), 0);
}

TEST_F(PasswordTest, ACloseDuringAModalLoopIsIgnored) {
  SetPassword(kSecret);
  e.view.ModalActive = true;
  EXPECT_FALSE(VerifyPasswordForClose(e));
  EXPECT_TRUE(host.History().empty());
  // The flag belongs to the loop that set it; clearing it here would let a second close through
  // while that loop still runs.
  EXPECT_TRUE(e.view.ModalActive);
}

TEST_F(PasswordTest, ChangeWithMissingLibraryOrExport) {
  registry.RemoveLibrary("MPR.DLL");
  RunChangePassword(e, 0);
  registry = LibraryRegistry::Standard();
  registry.RemoveExport("MPR.DLL", "PwdChangePasswordA");
  RunChangePassword(e, 0);
  EXPECT_EQ(host.Messages(),
            (std::vector<std::string>{"Couldn't load MRP.DLL", "Couldn't get PwdChangePassword"}));
  for (const auto& shown : host.History()) EXPECT_EQ(shown.title, "Error");
  EXPECT_EQ(registry.OpenCount(), 0);
  EXPECT_FALSE(HasStoredPassword(e));
}

TEST_F(PasswordTest, ChangeStoresOnlyASaltedHash) {
  // A first password: the old field is disabled.
  bool oldEnabled = true;
  int focus = 0;
  // Queued before any typing, so it sees the dialog exactly as it opened.
  host.QueueAction([&](ui::Dialog& d) {
    oldEnabled = d.IsDlgItemEnabled(IDC_OLD_PASSWORD);
    focus = d.FocusId();
  });
  // The focus starts in the new-password field because the old one is disabled, so a single Tab
  // leads to the confirmation.
  host.QueueText(kSecret);
  host.QueueKey(VK_TAB);
  host.QueueText(kSecret);
  host.QueueKey(VK_RETURN);
  host.QueueKey(VK_RETURN);  // "changed"
  RunChangePassword(e, 0);
  EXPECT_FALSE(oldEnabled);
  EXPECT_EQ(focus, IDC_NEW_PASSWORD);
  EXPECT_EQ(host.Messages(), std::vector<std::string>{kMsgPasswordChanged});
  // A successful change switches the option on as well, though nothing set it before.
  EXPECT_TRUE(PasswordOptionOn(e));
  std::optional<std::string> hash = Store().ReadString(kDesktopKey, kPasswordHashValue);
  ASSERT_TRUE(hash.has_value());
  // rfind with position 0 looks only at the start of the text, so the result 0 means the hash
  // begins with this prefix.
  EXPECT_EQ(hash->rfind("$y$", 0), 0u) << *hash;
  std::string all = AllStoredText();
  EXPECT_EQ(all.find(kSecret), std::string::npos) << "the password is in the clear";
  // Looks for the password without its last character too, in case only part of it was written.
  EXPECT_EQ(all.find("Sn0wGlobe"), std::string::npos);
  EXPECT_TRUE(StoredPasswordMatches(e, kSecret));
  EXPECT_FALSE(StoredPasswordMatches(e, "sn0wglobe!"));
  EXPECT_FALSE(StoredPasswordMatches(e, ""));
}

TEST_F(PasswordTest, ChangeRefusesAWrongOldPasswordAndAMismatch) {
  SetPassword(kSecret);
  // Hashes are salted, so storing even the same password again would change this text. Finding it
  // equal later proves that nothing was written.
  std::string hashBefore = *Store().ReadString(kDesktopKey, kPasswordHashValue);
  struct Case {
    const char* oldText;
    const char* newText;
    const char* confirm;
    const char* message;
    int focus;
  };
  const Case cases[] = {
      {"wrong", "a", "a", kMsgOldPasswordWrong, IDC_OLD_PASSWORD},
      {kSecret, "one", "two", kMsgPasswordsDiffer, IDC_NEW_PASSWORD},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    host.Reset();
    int focus = 0;
    // Neither this value nor the focus of 0 is expected, so the checks fail if the queued action
    // does not run.
    std::string newLeft = "x";
    host.QueueText(c.oldText);
    host.QueueKey(VK_TAB);
    host.QueueText(c.newText);
    host.QueueKey(VK_TAB);
    host.QueueText(c.confirm);
    host.QueueKey(VK_RETURN);
    host.QueueKey(VK_RETURN);  // the message
    // Runs after the Return that closes the message, when the change dialog is in front again. A
    // refusal keeps it open, with the focus on the field to correct.
    host.QueueAction([&](ui::Dialog& d) {
      focus = d.FocusId();
      newLeft = d.GetDlgItemText(IDC_NEW_PASSWORD);
    });
    // The dialog is still open after the refusal and needs its own cancel for the call to return.
    host.QueueKey(VK_ESCAPE);
    RunChangePassword(e, 0);
    EXPECT_EQ(host.Messages(), std::vector<std::string>{c.message});
    EXPECT_EQ(focus, c.focus);
    EXPECT_EQ(newLeft, "");  // typed passwords do not stay in the fields
    EXPECT_EQ(*Store().ReadString(kDesktopKey, kPasswordHashValue), hashBefore);
  }
}

TEST_F(PasswordTest, AnEmptyNewPasswordTurnsTheOptionOff) {
  SetPassword(kSecret);
  // With a password stored the focus starts in the old field, so no Tab is needed before typing.
  host.QueueText(kSecret);
  host.QueueKey(VK_RETURN);  // new and confirm empty
  host.QueueKey(VK_RETURN);
  RunChangePassword(e, 0);
  EXPECT_FALSE(HasStoredPassword(e));
  EXPECT_FALSE(PasswordOptionOn(e));
  EXPECT_TRUE(VerifyPasswordForClose(e));  // nothing to ask
}

TEST_F(PasswordTest, AChangeThatCannotBeStoredSaysSo) {
  // The desktop key is stored in a folder of this name under the settings root. A plain file in
  // its place makes each write fail.
  test::WriteWholeFile(dir / "frostpane", "a file where the folder should be");
  host.QueueText("new");
  host.QueueKey(VK_TAB);
  host.QueueText("new");
  host.QueueKey(VK_RETURN);
  host.QueueKey(VK_RETURN);  // the message
  // A failed save leaves the dialog open, so it takes one key to close the message and another to
  // close the dialog.
  host.QueueKey(VK_ESCAPE);
  EXPECT_FALSE(RunChangePasswordDialog(e));
  EXPECT_EQ(host.Messages(), std::vector<std::string>{kMsgPasswordNotSaved});
  EXPECT_FALSE(PasswordOptionOn(e));
}

TEST_F(PasswordTest, TheChangeExportWantsTheSaverProvider) {
  // A different provider name and a null one both return 0 before any dialog is shown.
  EXPECT_EQ(PwdChangePasswordA(e, "OTHER", 0, 0, 0), 0);
  EXPECT_EQ(PwdChangePasswordA(e, nullptr, 0, 0, 0), 0);
  EXPECT_TRUE(host.History().empty());
}

TEST(PasswordHashTest, HashesAreSaltedAndChecked) {
  std::string a, b;
  ASSERT_TRUE(HashPassword(kSecret, a));
  ASSERT_TRUE(HashPassword(kSecret, b));
  // Equal passwords give different texts, so a check has to reuse the salt held in the stored hash
  // and cannot just compare new hashes.
  EXPECT_NE(a, b);
  EXPECT_TRUE(CheckPassword(kSecret, a));
  EXPECT_TRUE(CheckPassword(kSecret, b));
  EXPECT_FALSE(CheckPassword("Sn0wGlobe", a));
  // None of these is a complete hash. Each has to be refused, including the empty text and a bare
  // prefix with no salt or digest.
  for (const char* bad : {"", "plain", "$y$", "*0", "$1$"}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(CheckPassword(kSecret, bad));
  }
}

}  // namespace
}  // namespace fp
