#include <string>
#include <vector>

#include "app/test_dialog.h"
#include "dialog_fixture.h"

namespace fp {
namespace {

using test::DialogFixture;

class TestDialogTest : public DialogFixture {
 protected:
  TestDialogTest() {
    // Values from before the dialog, to see what it takes over.
    e.app.testChoice = {-1, false, 7, 8};
    e.app.ScreenFiles = false;
  }
};

TEST_F(TestDialogTest, OpensWithTheFocusOnTheDayAndItsDefaults) {
  int focus = 0;
  std::string day;
  bool hoursEnabled = true, realTime = false, files = false;
  host.QueueAction([&](ui::Dialog& d) {
    focus = d.FocusId();
    day = d.GetDlgItemText(IDC_DAY);
    hoursEnabled = d.IsDlgItemEnabled(IDC_HOURS) || d.IsDlgItemEnabled(IDC_MINUTES) ||
                   d.IsDlgItemEnabled(IDC_HOURS_LABEL) || d.IsDlgItemEnabled(IDC_MINUTES_LABEL);
    realTime = d.IsDlgButtonChecked(IDC_REAL_TIME) != 0;
    files = d.IsDlgButtonChecked(IDC_DISCRETE_FILES) != 0;
  });
  host.QueueKey(VK_RETURN);
  ASSERT_TRUE(RunTestDialog(e));
  EXPECT_EQ(focus, IDC_DAY);
  EXPECT_EQ(day, "1");
  EXPECT_FALSE(hoursEnabled);
  EXPECT_TRUE(realTime);
  EXPECT_TRUE(files);
  EXPECT_EQ(e.app.testChoice.day, 1);
  EXPECT_TRUE(e.app.testChoice.realTime);
  EXPECT_EQ(e.app.testChoice.hours, 7);  // real time: not taken over
  EXPECT_EQ(e.app.testChoice.minutes, 8);
  EXPECT_TRUE(e.app.ScreenFiles);
}

TEST_F(TestDialogTest, DaysAreHeldToTheirRange) {
  struct Case {
    const char* typed;
    bool accepted;
    int32_t day;
    const char* message;
  };
  const Case cases[] = {
      {"30000", true, 30000, ""},
      {"0", true, 0, ""},
      {" 12 ", true, 12, ""},
      {"30001", false, 0, "Please enter an integer between 0 and 30000."},
      {"-1", false, 0, "Please enter an integer between 0 and 30000."},
      {"x", false, 0, "Please enter an integer."},
      {"+0", false, 0, "Please enter an integer."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    host.Reset();
    int focus = 0;
    host.QueueText(c.typed);  // the day's text is selected on opening: typing replaces it
    host.QueueKey(VK_RETURN);
    if (!c.accepted) {
      host.QueueKey(VK_RETURN);
      host.QueueAction([&](ui::Dialog& d) { focus = d.FocusId(); });
      host.QueueKey(VK_ESCAPE);
    }
    EXPECT_EQ(RunTestDialog(e), c.accepted);
    if (c.accepted) {
      EXPECT_EQ(e.app.testChoice.day, c.day);
      EXPECT_TRUE(host.Messages().empty());
    } else {
      EXPECT_EQ(host.Messages(), std::vector<std::string>{c.message});
      EXPECT_EQ(focus, IDC_DAY);
    }
  }
}

TEST_F(TestDialogTest, TestTimeTakesHoursAndMinutes) {
  int focus = 0;
  bool enabled = false;
  host.QueueText("5");
  host.QueueKey('T', ui::kModAlt);  // "&Test time": enables the time and focuses the hours
  host.QueueAction([&](ui::Dialog& d) {
    focus = d.FocusId();
    enabled = d.IsDlgItemEnabled(IDC_HOURS) && d.IsDlgItemEnabled(IDC_MINUTES) &&
              d.IsDlgItemEnabled(IDC_HOURS_LABEL) && d.IsDlgItemEnabled(IDC_MINUTES_LABEL);
  });
  host.QueueText("13");
  host.QueueKey(VK_TAB);
  host.QueueText("45");
  host.QueueKey(VK_TAB);    // to the check box
  host.QueueKey(VK_SPACE);  // discrete files off
  host.QueueKey(VK_RETURN);
  ASSERT_TRUE(RunTestDialog(e));
  EXPECT_EQ(focus, IDC_HOURS);
  EXPECT_TRUE(enabled);
  EXPECT_EQ(e.app.testChoice.day, 5);
  EXPECT_FALSE(e.app.testChoice.realTime);
  EXPECT_EQ(e.app.testChoice.hours, 13);
  EXPECT_EQ(e.app.testChoice.minutes, 45);
  EXPECT_FALSE(e.app.ScreenFiles);
}

TEST_F(TestDialogTest, WithRealTimeTheTimeIsStillCheckedButNotTakenOver) {
  // An hour out of range typed under test time, then back to real time: still refused.
  host.QueueKey('T', ui::kModAlt);
  host.QueueText("24");
  host.QueueKey('R', ui::kModAlt);
  host.QueueKey(VK_RETURN);
  host.QueueKey(VK_RETURN);  // the message's OK
  host.QueueKey(VK_ESCAPE);
  EXPECT_FALSE(RunTestDialog(e));
  EXPECT_EQ(host.Messages(), std::vector<std::string>{"Please enter an integer between 0 and 23."});

  // In range: accepted, but the hours and minutes are not taken over.
  host.Reset();
  bool disabled = false;
  host.QueueKey('T', ui::kModAlt);
  host.QueueText("22");
  host.QueueKey(VK_TAB);
  host.QueueText("59");
  host.QueueKey('R', ui::kModAlt);
  host.QueueAction([&](ui::Dialog& d) {
    disabled = !d.IsDlgItemEnabled(IDC_HOURS) && !d.IsDlgItemEnabled(IDC_MINUTES) &&
               !d.IsDlgItemEnabled(IDC_HOURS_LABEL) && !d.IsDlgItemEnabled(IDC_MINUTES_LABEL);
  });
  host.QueueKey(VK_RETURN);
  ASSERT_TRUE(RunTestDialog(e));
  EXPECT_TRUE(disabled);
  EXPECT_TRUE(e.app.testChoice.realTime);
  EXPECT_EQ(e.app.testChoice.hours, 7);
  EXPECT_EQ(e.app.testChoice.minutes, 8);
}

TEST_F(TestDialogTest, CancelChangesNothing) {
  for (auto close : {+[](ui::ScriptedDialogHost& h) { h.QueueKey(VK_ESCAPE); },
                     +[](ui::ScriptedDialogHost& h) { h.Queue(ui::DialogEvent::Close()); },
                     +[](ui::ScriptedDialogHost&) {}}) {  // a script that runs dry
    host.Reset();
    host.QueueText("9");
    close(host);
    EXPECT_FALSE(RunTestDialog(e));
    EXPECT_EQ(e.app.testChoice.day, -1);
    EXPECT_FALSE(e.app.ScreenFiles);
  }
  // No host at all: the dialog cannot be shown and counts as cancelled.
  e.app.dialogHost = nullptr;
  EXPECT_FALSE(RunTestDialog(e));
}

}  // namespace
}  // namespace fp
