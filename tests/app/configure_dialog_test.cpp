/*
 * Drives the configuration dialog, and the about and info boxes opened from it, through a scripted
 * host and checks what the user would see and what reaches the settings store. A test queues its
 * keys, clicks and actions first, then calls RunConfigureDialog, which plays them in order. A
 * queued action looks at the dialog while it is open and copies what it finds into locals, and the
 * checks follow once the run has returned. The last test needs no dialog and checks the version
 * line alone.
 */
#include <string>
#include <vector>

#include "app/about_dialog.h"
#include "app/configure_dialog.h"
#include "app/info_dialog.h"
#include "app/settings.h"
#include "dialog_fixture.h"
#include "platform/dialog/data_exchange.h"

namespace fp {
namespace {

using test::DialogFixture;

constexpr const char* kRangeMessage = "Please enter an integer between 1 and 32000.";
// Expected for typed text that is not a plain row of digits; digits with a value outside 1 to
// 32000 get the range message instead.
constexpr const char* kPositiveMessage = "Please enter a positive integer.";

class ConfigureDialogTest : public DialogFixture {
 protected:
  // An empty result means the value was never written, which the tests rely on to tell "nothing
  // stored" from a stored 0.
  std::optional<int32_t> Stored(const char* name) { return Store().ReadInt(ConfigKey(), name); }
  void StoreDelay(int32_t delay) {
    // A failed ASSERT leaves only this helper, so the calling test would still go on.
    ASSERT_TRUE(Store().WriteInt(ConfigKey(), "TrueSaverDelay", delay));
  }
};

TEST_F(ConfigureDialogTest, ADelayOutsideTheRangeIsRefusedAndTheFocusReturnsToIt) {
  struct Case {
    const char* typed;
    const char* message;
  };
  // 0 and 32001 lie just outside the two limits; 99999999999 does not fit 32 bits and must still
  // count as out of range.
  const Case cases[] = {
      {"0", kRangeMessage},      {"32001", kRangeMessage}, {"-5", kPositiveMessage},
      {"abc", kPositiveMessage}, {"", kPositiveMessage},   {"99999999999", kRangeMessage},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    // One host serves every case, and each case expects exactly one message.
    host.Reset();
    int focusAfter = 0;
    host.QueueKey('D', ui::kModAlt);  // "&Delay (Seconds)" moves to the edit, all selected
    // The "" case types no character, so this key is what empties the edit there.
    host.QueueKey(VK_DELETE);
    host.QueueText(c.typed);
    host.QueueKey(VK_RETURN);  // OK: the message box opens
    host.QueueKey(VK_RETURN);  // its OK closes it
    host.QueueAction([&](ui::Dialog& d) { focusAfter = d.FocusId(); });
    // The refused OK leaves the dialog open, so Escape is needed to end the run, with false as its
    // result.
    host.QueueKey(VK_ESCAPE);
    EXPECT_FALSE(RunConfigureDialog(e));
    EXPECT_EQ(host.Messages(), std::vector<std::string>{c.message});
    EXPECT_EQ(focusAfter, IDC_DELAY);
    EXPECT_FALSE(Stored("TrueSaverDelay").has_value());
  }
}

TEST_F(ConfigureDialogTest, OkStoresBothValues) {
  StoreDelay(120);
  host.QueueKey('D', ui::kModAlt);
  // The upper limit itself is accepted; it replaces the selected 120.
  host.QueueText("32000");
  host.QueueKey(VK_RETURN);
  EXPECT_TRUE(RunConfigureDialog(e));
  EXPECT_TRUE(host.Messages().empty());
  EXPECT_EQ(Stored("TrueSaverDelay"), 32000);
  // Only the delay was stored beforehand, so the 1 shows that Enable starts out checked.
  EXPECT_EQ(Stored("TrueSaverEnabled"), 1);
}

TEST_F(ConfigureDialogTest, UncheckingEnableDisablesTheDelayAtOnceAndOkStillStoresIt) {
  StoreDelay(120);
  // Each flag starts as the opposite of what is expected, so an action that never ran fails the
  // test.
  bool enabledBefore = false, enabledAfter = true;
  std::string shown;
  host.QueueAction([&](ui::Dialog& d) { enabledBefore = d.IsDlgItemEnabled(IDC_DELAY); });
  QueueClick(IDC_ENABLE);
  host.QueueAction([&](ui::Dialog& d) {
    enabledAfter = d.IsDlgItemEnabled(IDC_DELAY);
    shown = d.GetDlgItemText(IDC_DELAY);
  });
  host.QueueKey(VK_RETURN);
  EXPECT_TRUE(RunConfigureDialog(e));
  EXPECT_TRUE(enabledBefore);
  EXPECT_FALSE(enabledAfter);
  EXPECT_EQ(shown, "120");
  EXPECT_EQ(Stored("TrueSaverEnabled"), 0);
  // A disabled edit keeps its text, and OK writes it along with the cleared Enable.
  EXPECT_EQ(Stored("TrueSaverDelay"), 120);

  // Opening again with the true saver off: the edit starts disabled; Space on Enable turns it on.
  bool startsEnabled = true, afterSpace = false;
  host.QueueAction([&](ui::Dialog& d) { startsEnabled = d.IsDlgItemEnabled(IDC_DELAY); });
  host.QueueKey(VK_SPACE);  // the focus starts on "Enable"
  host.QueueAction([&](ui::Dialog& d) { afterSpace = d.IsDlgItemEnabled(IDC_DELAY); });
  host.QueueKey(VK_RETURN);
  EXPECT_TRUE(RunConfigureDialog(e));
  EXPECT_FALSE(startsEnabled);
  EXPECT_TRUE(afterSpace);
  EXPECT_EQ(Stored("TrueSaverEnabled"), 1);
}

TEST_F(ConfigureDialogTest, AStoredDelayOutsideTheRangeShowsTheMessageOnOpening) {
  // A stored -5 gets the range message, unlike a typed "-5", which is refused as not being a
  // positive integer.
  for (int32_t stored : {0, 32001, -5}) {
    SCOPED_TRACE(stored);
    StoreDelay(stored);
    host.Reset();
    host.QueueKey(VK_RETURN);  // closes the message that the opening showed
    host.QueueKey(VK_ESCAPE);
    EXPECT_FALSE(RunConfigureDialog(e));
    ASSERT_GE(host.History().size(), 2u);
    EXPECT_EQ(host.Messages(), std::vector<std::string>{kRangeMessage});
    EXPECT_EQ(Stored("TrueSaverDelay"), stored);  // Cancel writes nothing
  }
}

TEST_F(ConfigureDialogTest, CancelWritesNothingAndThePasswordControlsStayDisabled) {
  bool p1 = true, p2 = true;
  host.QueueAction([&](ui::Dialog& d) {
    p1 = d.IsDlgItemEnabled(IDC_PASSWORD_PROTECTED);
    p2 = d.IsDlgItemEnabled(IDC_SET_PASSWORD);
  });
  // Both clicks land on disabled controls and must have no effect.
  QueueClick(IDC_SET_PASSWORD);
  QueueClick(IDC_PASSWORD_PROTECTED);
  host.QueueKey('D', ui::kModAlt);
  // 77 is a valid delay, so only the cancelling can keep it out of the store.
  host.QueueText("77");
  host.QueueKey(VK_ESCAPE);
  EXPECT_FALSE(RunConfigureDialog(e));
  EXPECT_FALSE(p1);
  EXPECT_FALSE(p2);
  // The configuration dialog itself is the one entry.
  EXPECT_EQ(host.History().size(), 1u);  // nothing opened
  EXPECT_FALSE(Stored("TrueSaverDelay").has_value());
  EXPECT_FALSE(Stored("TrueSaverEnabled").has_value());
}

// The legal notices of the configuration dialog and the about box name the holder and the
// licence of the LICENSE file at the top of the source tree (the one the package carries).
TEST_F(ConfigureDialogTest, TheNoticesNameTheLicenceThatShips) {
  const std::string licence = test::ReadWholeFile(std::string(FP_SOURCE_DIR) + "/LICENSE");
  // rfind with position 0 matches only at the start of the text. The notices checked below repeat
  // this holder and year, so they have to change together.
  ASSERT_EQ(licence.rfind("MIT License\n\nCopyright (c) 2026 The Frostpane developers\n", 0), 0u);
  auto notice = [](ui::Dialog& d) {
    std::string found;
    for (const ui::Control& c : d.Controls()) {
      // Each control's text ends with a line break, so a phrase split over two controls would not
      // be found.
      if (c.kind == ui::ControlKind::Static) found += c.text + "\n";
    }
    return found;
  };
  std::string configure, about;
  host.QueueAction([&](ui::Dialog& d) { configure = notice(d); });
  host.QueueKey('A', ui::kModAlt);
  // Alt+A has opened the about box by now, so this action reads that box and not the configuration
  // dialog.
  host.QueueAction([&](ui::Dialog& d) { about = notice(d); });
  host.QueueKey(VK_RETURN);
  host.QueueKey(VK_ESCAPE);
  EXPECT_FALSE(RunConfigureDialog(e));
  for (const std::string& text : {configure, about}) {
    EXPECT_NE(text.find("Copyright \xA9 2026 The Frostpane developers"), std::string::npos) << text;
    EXPECT_NE(text.find("under the MIT licence"), std::string::npos) << text;
    EXPECT_EQ(text.find("All rights reserved"), std::string::npos) << text;
  }
}

TEST_F(ConfigureDialogTest, AboutAndInfoOpenOverTheDialog) {
  std::vector<std::string> credits;
  std::string version;
  host.QueueKey('A', ui::kModAlt);
  host.QueueAction([&](ui::Dialog& d) {
    credits = d.GetDlgItem(IDC_CREDITS)->items;
    version = d.GetDlgItemText(IDC_VERSION);
  });
  host.QueueKey(VK_RETURN);
  QueueClick(IDC_INFO);
  // The first Escape closes the info box, the second the configuration dialog.
  host.QueueKey(VK_ESCAPE);
  host.QueueKey(VK_ESCAPE);
  EXPECT_FALSE(RunConfigureDialog(e));
  // The history is in order of opening: entry 0 is the configuration dialog, then about, then
  // info.
  ASSERT_EQ(host.History().size(), 3u);
  EXPECT_EQ(host.History()[1].templateId, kAboutDialogId);
  EXPECT_EQ(host.History()[2].templateId, kInfoDialogId);
  EXPECT_EQ(host.History()[2].title, "Brief Information");
  ASSERT_GE(credits.size(), 4u);
  EXPECT_EQ(credits.front(), "The following people contributed to this screen saver:");
  EXPECT_EQ(credits[1], " ");
  EXPECT_EQ(credits.back(), " ");
  EXPECT_NE(version.find(" (32-bit on Unknown OS, "), std::string::npos) << version;
  // " colours)" has 9 characters, so this position means that the line ends with it.
  EXPECT_EQ(version.rfind(" colours)"), version.size() - 9) << version;
}

TEST(VersionLineTest, IsBuiltFromTheFileVersion) {
  Engine e;
  struct Case {
    const char* version;
    const char* start;
  };
  // Missing parts are filled with 0, so "0.1.0" gives V0.1.0.0. A version that cannot be read
  // drops the V part, and the line then starts with the space before the bracket.
  const Case cases[] = {
      {"0.1.0", "V0.1.0.0 (32-bit on Unknown OS, "},
      {"2.3.4.5", "V2.3.4.5 (32-bit on Unknown OS, "},
      {"", " (32-bit on Unknown OS, "},
      {"x.y", " (32-bit on Unknown OS, "},
      {"70000.1", " (32-bit on Unknown OS, "},  // a part must fit 16 bits
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.version);
    std::string line = BuildVersionLine(e, c.version);
    EXPECT_EQ(line.rfind(c.start, 0), 0u) << line;
    EXPECT_LT(line.size(), 100u);
  }
  e.app.osKind = OsKind::Windows95;
  EXPECT_NE(BuildVersionLine(e, "1.0").find("on Windows 95, "), std::string::npos);
}

}  // namespace
}  // namespace fp
