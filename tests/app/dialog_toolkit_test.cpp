// The dialog toolkit on its own: focus, keyboard, mouse, edits, message boxes, number reading.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/dialog/data_exchange.h"
#include "platform/dialog/dialog_host.h"

namespace fp::ui {
namespace {

// The three radio ids are consecutive because CheckRadioButton is given the first and last id of
// the range.
enum : int {
  kEditA = 10,
  kCheck = 11,
  kRadio1 = 12,
  kRadio2 = 13,
  kRadio3 = 14,
  kDisabled = 15,
  kEditB = 16,
  kList = 17
};

// A dialog of each kind of control, recording the commands it gets.
class SampleDialog : public Dialog {
 public:
  SampleDialog() : Dialog(Template()) {}
  std::vector<int> commands;

  // The order of the controls is the order Tab follows. A control with the group style opens a
  // group that lasts until the next one, so kRadio2 and kRadio3, which have no style, belong to
  // the group of kRadio1.
  static DialogTemplate Template() {
    DialogTemplate t;
    t.id = 99;
    t.title = "Sample";
    t.cx = 200;
    t.cy = 150;
    t.controls = {
        {ControlKind::Static, kIdStatic, "&Name", 5, 5, 40, 8, 0},
        {ControlKind::Edit, kEditA, "", 50, 4, 80, 12, kStyleTabStop | kStyleGroup},
        {ControlKind::CheckBox, kCheck, "&Check", 5, 20, 60, 10, kStyleTabStop | kStyleGroup},
        {ControlKind::RadioButton, kRadio1, "One", 5, 34, 40, 10, kStyleTabStop | kStyleGroup},
        {ControlKind::RadioButton, kRadio2, "Two", 5, 46, 40, 10, 0},
        {ControlKind::RadioButton, kRadio3, "Three", 5, 58, 40, 10, 0},
        {ControlKind::Edit, kDisabled, "", 50, 34, 40, 12,
         kStyleTabStop | kStyleGroup | kStyleDisabled},
        {ControlKind::Edit, kEditB, "", 50, 50, 40, 12, kStyleGroup},  // no tab stop
        {ControlKind::ListBox, kList, "", 100, 20, 90, 40, kStyleTabStop | kStyleGroup},
        {ControlKind::PushButton, IDOK, "OK", 80, 130, 50, 14,
         kStyleTabStop | kStyleGroup | kStyleDefault},
        {ControlKind::PushButton, IDCANCEL, "Cancel", 140, 130, 50, 14,
         kStyleTabStop | kStyleGroup},
    };
    return t;
  }

 protected:
  bool OnInitDialog() override {
    // The middle button is checked so that a test can tell "the checked radio" from "the first
    // radio" when Tab enters the group.
    CheckRadioButton(kRadio1, kRadio3, kRadio2);
    // Eight rows are more than the list can show at once, which the scrolling check in the mouse
    // test depends on.
    for (const char* item : {"a", "b", "c", "d", "e", "f", "g", "h"}) AddListItem(kList, item);
    return true;
  }
  void OnCommand(int id) override {
    // The id is recorded first and then passed to the base class, whose own handling of the
    // command still has to run.
    commands.push_back(id);
    Dialog::OnCommand(id);
  }
};

class ToolkitTest : public ::testing::Test {
 protected:
  ToolkitTest() {
    d.SetHost(&host);
    // A fatal ASSERT cannot be used in a constructor, since it returns from the function, so a
    // failed Create is only recorded here.
    EXPECT_TRUE(d.Create());
  }
  void Key(int32_t vk, uint32_t mods = 0) { d.HandleEvent(DialogEvent::Key(vk, mods)); }
  void Type(const std::string& s) {
    for (const DialogEvent& ev : TypeText(s)) d.HandleEvent(ev);
  }
  // Press and Release are separate so that a test can move the mouse between them; Click is both
  // at one point.
  void Press(gdi::POINT p) {
    d.HandleEvent(DialogEvent::Mouse(DialogEventType::MouseDown, p.x, p.y));
  }
  void Release(gdi::POINT p) {
    d.HandleEvent(DialogEvent::Mouse(DialogEventType::MouseUp, p.x, p.y));
  }
  void Click(gdi::POINT p) {
    Press(p);
    Release(p);
  }
  Control& Edit() { return *d.GetDlgItem(kEditA); }

  // Declared before the dialog that keeps a pointer to it: members are destroyed in reverse order,
  // so the host outlives the dialog.
  ScriptedDialogHost host;
  SampleDialog d;
};

TEST_F(ToolkitTest, TabVisitsTabStopsInOrderAndLandsOnTheCheckedRadio) {
  EXPECT_EQ(d.FocusId(), kEditA);  // the first tab stop
  std::vector<int> order;
  // From kEditA there are five other stops, so the sixth Tab has to wrap back to the start.
  for (int i = 0; i < 6; ++i) {
    Key(VK_TAB);
    order.push_back(d.FocusId());
  }
  // The disabled edit and the edit without a tab stop are passed over; it wraps around.
  EXPECT_EQ(order, (std::vector<int>{kCheck, kRadio2, kList, IDOK, IDCANCEL, kEditA}));
  // Shift+Tab from the first stop wraps the other way, to the last one.
  Key(VK_TAB, kModShift);
  EXPECT_EQ(d.FocusId(), IDCANCEL);
}

TEST_F(ToolkitTest, ArrowsMoveWithinARadioGroupAndCheckAsTheyGo) {
  d.GotoDlgCtrl(kRadio2);
  Key(VK_DOWN);
  EXPECT_EQ(d.FocusId(), kRadio3);
  EXPECT_EQ(d.IsDlgButtonChecked(kRadio3), 1);
  EXPECT_EQ(d.IsDlgButtonChecked(kRadio2), 0);
  Key(VK_DOWN);  // wraps within the group
  EXPECT_EQ(d.FocusId(), kRadio1);
  Key(VK_UP);
  EXPECT_EQ(d.FocusId(), kRadio3);
  // Each arrow sends one command for the button it lands on. Placing the focus on kRadio2 by
  // GotoDlgCtrl sent none, so kRadio2 is not in the list.
  EXPECT_EQ(d.commands, (std::vector<int>{kRadio3, kRadio1, kRadio3}));
}

TEST_F(ToolkitTest, EditKeys) {
  // The steps share one edit, and each starts from the text and caret the one before it left, so
  // they cannot be reordered or removed singly.
  struct Step {
    const char* what;
    std::function<void()> act;
    const char* text;
    int caret;
    // The fixed end of the selection, while the caret is the moving end. Equal values mean nothing
    // is selected.
    int anchor;
  };
  // After "hello" and one Left the caret is at 4. Shift+Home moves it to 0 and leaves the anchor
  // at 4, selecting "hell", so typing J replaces those four letters and gives "Jo" with the caret
  // at 1.
  const std::vector<Step> steps = {
      {"type", [&] { Type("hello"); }, "hello", 5, 5},
      {"left", [&] { Key(VK_LEFT); }, "hello", 4, 4},
      {"shift+home", [&] { Key(VK_HOME, kModShift); }, "hello", 0, 4},
      {"type over", [&] { Type("J"); }, "Jo", 1, 1},
      {"end", [&] { Key(VK_END); }, "Jo", 2, 2},
      {"backspace", [&] { Key(VK_BACK); }, "J", 1, 1},
      {"home, delete",
       [&] {
         Key(VK_HOME);
         Key(VK_DELETE);
       },
       "", 0, 0},
      {"backspace at start", [&] { Key(VK_BACK); }, "", 0, 0},
      {"type, ctrl+a",
       [&] {
         Type("abc");
         // Select all puts the anchor at 0 and the caret at the end, 3. The Right that follows
         // drops the selection and leaves the caret at 3.
         Key('A', kModCtrl);
       },
       "abc", 3, 0},
      {"right ends a selection", [&] { Key(VK_RIGHT); }, "abc", 3, 3},
      {"shift+left twice, delete",
       [&] {
         // Two steps left from 3 give caret 1 and anchor 3, so Delete removes "bc" and leaves "a".
         Key(VK_LEFT, kModShift);
         Key(VK_LEFT, kModShift);
         Key(VK_DELETE);
       },
       "a", 1, 1},
      {"control characters are not typed", [&] { d.HandleEvent(DialogEvent::Char('\x08')); }, "a",
       1, 1},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    // The lambdas capture by reference and run here, not when the table is built, so each acts on
    // the edit as it stands now.
    s.act();
    EXPECT_EQ(Edit().text, s.text);
    EXPECT_EQ(Edit().caret, s.caret);
    EXPECT_EQ(Edit().anchor, s.anchor);
  }
  // The text is "a" with the caret after it, so three more characters fit: "xyz" goes in and the
  // last two of "xyzzy" are dropped.
  Edit().maxLength = 4;
  Type("xyzzy");
  EXPECT_EQ(Edit().text, "axyz");
}

TEST_F(ToolkitTest, MnemonicsOfLabelsAndButtons) {
  // Starting from a button shows that the focus really moves; kEditA has it when the dialog opens.
  d.GotoDlgCtrl(IDOK);
  Key('N', kModAlt);  // the label's mnemonic: the control after it
  EXPECT_EQ(d.FocusId(), kEditA);
  Key('C', kModAlt);  // a check box: focused and clicked
  EXPECT_EQ(d.FocusId(), kCheck);
  EXPECT_EQ(d.IsDlgButtonChecked(kCheck), 1);
  // The focus is now on the check box, so the second click clears the check again.
  Key('C');  // outside an edit a plain letter works too
  EXPECT_EQ(d.IsDlgButtonChecked(kCheck), 0);
  d.GotoDlgCtrl(kEditA);
  // Had this key clicked the box, it would have gone from 0 back to 1.
  Key('C');  // inside an edit it does not
  EXPECT_EQ(d.IsDlgButtonChecked(kCheck), 0);
}

TEST_F(ToolkitTest, EnterPressesTheFocusedButtonElseTheDefault) {
  d.GotoDlgCtrl(IDCANCEL);
  Key(VK_RETURN);
  EXPECT_TRUE(d.Ended());
  EXPECT_EQ(d.Result(), IDCANCEL);

  // The first dialog has ended, so the default button needs a fresh one. A check box has the focus
  // there, not a push button, and Enter therefore goes to OK.
  SampleDialog other;
  other.SetHost(&host);
  ASSERT_TRUE(other.Create());
  other.GotoDlgCtrl(kCheck);
  other.HandleEvent(DialogEvent::Key(VK_RETURN));
  EXPECT_EQ(other.Result(), IDOK);
}

TEST_F(ToolkitTest, TheMouseClicksOnReleaseInsideOnly) {
  gdi::POINT check = d.ControlCentre(kCheck);
  Click(check);
  EXPECT_EQ(d.IsDlgButtonChecked(kCheck), 1);
  EXPECT_EQ(d.FocusId(), kCheck);
  // Pressed on Cancel, released outside it: nothing.
  Press(d.ControlCentre(IDCANCEL));
  // The button shows as pressed only while the pointer is over it; moving away clears that before
  // the release, and the release then clicks nothing.
  EXPECT_TRUE(d.GetDlgItem(IDCANCEL)->pressed);
  d.HandleEvent(DialogEvent::Mouse(DialogEventType::MouseMove, 1, 1));
  EXPECT_FALSE(d.GetDlgItem(IDCANCEL)->pressed);
  Release({1, 1});
  EXPECT_FALSE(d.Ended());
  // Disabled controls take no clicks.
  Click(d.ControlCentre(kDisabled));
  EXPECT_NE(d.FocusId(), kDisabled);
  // A click in the list selects the row under it.
  Control& list = *d.GetDlgItem(kList);
  gdi::POINT o = d.ClientOrigin();
  // The click lands 31 below the top of the list: 2 to the first row, two rows of 13, then 3 into
  // the third row, whose index is 2.
  Click({o.x + list.rect.left + 5, o.y + list.rect.top + 2 + 13 * 2 + 3});
  EXPECT_EQ(list.selected, 2);
  // End reaches the list because the click gave it the focus; the last of eight rows has index 7.
  Key(VK_END);
  EXPECT_EQ(list.selected, 7);
  EXPECT_GT(list.topIndex, 0);  // scrolled to show it
  // The caption's close box cancels.
  Click({d.Width() - 3 - 2 - 8, 3 + 2 + 7});
  // The client origin is not added for this click, as the caption lies outside the client area and
  // mouse points are counted from the window's corner.
  EXPECT_TRUE(d.Ended());
  EXPECT_EQ(d.Result(), IDCANCEL);
}

TEST_F(ToolkitTest, AClickInAnEditPlacesTheCaret) {
  d.SetDlgItemText(kEditA, "snowfall");
  Control& edit = Edit();
  gdi::POINT o = d.ClientOrigin();
  // The first click falls near the left edge, before the first letter. The second falls near the
  // right edge, beyond the end of the short text, and gives the caret its length, 8.
  Click({o.x + edit.rect.left + 3, o.y + (edit.rect.top + edit.rect.bottom) / 2});
  EXPECT_EQ(edit.caret, 0);
  Click({o.x + edit.rect.right - 4, o.y + (edit.rect.top + edit.rect.bottom) / 2});
  EXPECT_EQ(edit.caret, 8);
}

TEST_F(ToolkitTest, DisablingTheFocusedControlMovesTheFocusOn) {
  d.GotoDlgCtrl(kCheck);
  d.EnableDlgItem(kCheck, false);
  EXPECT_NE(d.FocusId(), kCheck);
  // The first check alone would also pass if the focus were simply dropped and the id became 0.
  EXPECT_NE(d.FocusId(), 0);
}

// A box of Yes and No has no cancel answer, so Escape leaves it open. With OK alone, Escape
// answers OK.
TEST(MessageBoxTest, EscapeAndEnterAnswerAsThePlatformDoes) {
  struct Case {
    uint32_t type;
    int32_t key;
    bool ends;
    int result;
  };
  const Case cases[] = {
      {MB_OK, VK_ESCAPE, true, IDOK},
      {MB_OK, VK_RETURN, true, IDOK},
      {MB_OKCANCEL, VK_ESCAPE, true, IDCANCEL},
      {MB_OKCANCEL, VK_RETURN, true, IDOK},
      {MB_YESNO, VK_ESCAPE, false, 0},
      {MB_YESNO, VK_RETURN, true, IDYES},
      {MB_YESNO | MB_ICONSTOP, 'N', true, IDNO},
  };
  for (const Case& c : cases) {
    // Joins type and key into one number that names the failing row; MB_OKCANCEL with Escape gives
    // 1 * 1000 + 27 = 1027.
    SCOPED_TRACE(static_cast<int>(c.type) * 1000 + c.key);
    MessageBoxDialog box("Text", "Caption", c.type);
    ASSERT_TRUE(box.Create());
    box.HandleEvent(DialogEvent::Key(c.key));
    EXPECT_EQ(box.Ended(), c.ends);
    // A box still open has no answer to compare.
    if (c.ends) {
      EXPECT_EQ(box.Result(), c.result);
    }
  }
}

TEST(MessageBoxTest, ScriptedHostRecordsAndCentresOverTheOwner) {
  ScriptedDialogHost host;
  SampleDialog owner;
  owner.SetHost(&host);
  ASSERT_TRUE(owner.Create());
  // The action runs while the box is open, the only time its position can be read. The tolerance
  // of 1 allows for rounding when the sizes differ by an odd number.
  host.QueueAction([&](Dialog& box) {
    gdi::POINT op = owner.ScreenPosition();
    gdi::POINT bp = box.ScreenPosition();
    EXPECT_NEAR(bp.x + box.Width() / 2.0, op.x + owner.Width() / 2.0, 1.0);
    EXPECT_NEAR(bp.y + box.Height() / 2.0, op.y + owner.Height() / 2.0, 1.0);
  });
  // Input has to be queued before MessageBox is called, because the call does not return until the
  // box is answered.
  host.QueueKey(VK_RETURN);
  EXPECT_EQ(owner.MessageBox("Hello", "", MB_OKCANCEL), IDOK);
  // A prepared answer needs no key events, yet the text of the box is still recorded among the
  // messages.
  host.QueueMessageBoxAnswer(IDCANCEL);
  EXPECT_EQ(owner.MessageBox("Again", "T", MB_OKCANCEL), IDCANCEL);
  EXPECT_EQ(host.Messages(), (std::vector<std::string>{"Hello", "Again"}));
  // The first box was given an empty caption, which is replaced by the application's title.
  EXPECT_EQ(host.History()[0].title, ApplicationTitle());
  EXPECT_EQ(host.PendingEvents(), 0u);
}

TEST(NumberTextTest, ReadsAsThePlatformDoes) {
  struct Case {
    const char* text;
    bool signedOk;
    int32_t signedValue;
    bool unsignedOk;
    uint32_t unsignedValue;
  };
  const Case cases[] = {
      {"42", true, 42, true, 42},
      {"  7\t", true, 7, true, 7},
      {"-5", true, -5, false, 0},
      {"+3", true, 3, true, 3},
      {"0", true, 0, true, 0},
      {"00", true, 0, true, 0},
      {"+0", false, 0, false, 0},  // zero must begin with the digit
      {"", false, 0, false, 0},
      {"1 2", false, 0, false, 0},
      {"12a", false, 0, false, 0},
      {"0x10", false, 0, false, 0},
      {"99999999999", true, INT32_MAX, true, UINT32_MAX},  // saturates; the range check refuses
      {"-99999999999", true, INT32_MIN, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Neither start value is expected in any row, so a parser that reports success without storing
    // a number is caught.
    int32_t s = -1;
    uint32_t u = 1;
    EXPECT_EQ(ParseSignedText(c.text, s), c.signedOk);
    // The value is compared only after success; what a refused text leaves in it is not laid down
    // here.
    if (c.signedOk) {
      EXPECT_EQ(s, c.signedValue);
    }
    EXPECT_EQ(ParseUnsignedText(c.text, u), c.unsignedOk);
    if (c.unsignedOk) {
      EXPECT_EQ(u, c.unsignedValue);
    }
  }
  // The two arguments fill the message's places in order.
  EXPECT_EQ(FormatMessage2(kMsgEnterIntegerBetween, "1", "32000"),
            "Please enter an integer between 1 and 32000.");
}

}  // namespace
}  // namespace fp::ui
