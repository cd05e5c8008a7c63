/*
 * Asks for the day, the time of day and the picture source of a test run. The template lays out
 * the controls, DoDataExchange ties them to the dialog's members, and OnCommand enables the hour
 * and minute fields for test time and disables them for real time. RunTestDialog copies the
 * members to e.app after OK, so a cancel leaves those values as they were.
 */
#include "app/test_dialog.h"

#include "app/common_dialog.h"
#include "core/engine.h"
#include "platform/dialog/data_exchange.h"
#include "platform/dialog/dialog_host.h"

namespace fp {

namespace {

using ui::ControlKind;
using ui::kIdStatic;

ui::DialogTemplate TestTemplate() {
  using ui::kStyleDefault;
  using ui::kStyleDisabled;
  using ui::kStyleGroup;
  using ui::kStyleTabStop;
  ui::DialogTemplate t;
  t.id = kTestDialogId;
  t.title = "ZVT Screen Saver Engine Test";
  t.cx = 142;
  t.cy = 246;
  // Order matters: a kStyleGroup control opens a group that runs to the next one, so the two radio
  // buttons form one group and the hours field ends it. The time fields start disabled to match
  // m_clock = 0.
  t.controls = {
      {ControlKind::Static, kIdStatic, "Please enter a day :", 12, 12, 118, 8, 0},
      {ControlKind::Edit, IDC_DAY, "", 12, 24, 60, 12, kStyleTabStop | kStyleGroup},
      {ControlKind::GroupBox, kIdStatic, "Time of day", 12, 50, 118, 100, kStyleGroup},
      {ControlKind::RadioButton, IDC_REAL_TIME, "&Real time", 22, 66, 90, 10,
       kStyleTabStop | kStyleGroup},
      {ControlKind::RadioButton, IDC_TEST_TIME, "&Test time", 22, 82, 90, 10, 0},
      {ControlKind::Edit, IDC_HOURS, "", 34, 100, 30, 12,
       kStyleTabStop | kStyleGroup | kStyleDisabled},
      {ControlKind::Static, IDC_HOURS_LABEL, "hours", 70, 102, 50, 8, kStyleDisabled},
      {ControlKind::Edit, IDC_MINUTES, "", 34, 122, 30, 12,
       kStyleTabStop | kStyleGroup | kStyleDisabled},
      {ControlKind::Static, IDC_MINUTES_LABEL, "minutes", 70, 124, 50, 8, kStyleDisabled},
      {ControlKind::CheckBox, IDC_DISCRETE_FILES, "&Load from discrete files", 12, 166, 118, 10,
       kStyleTabStop | kStyleGroup},
      {ControlKind::PushButton, 1, "OK", 12, 222, 56, 14,
       kStyleTabStop | kStyleGroup | kStyleDefault},
      {ControlKind::PushButton, 2, "Cancel", 74, 222, 56, 14, kStyleTabStop | kStyleGroup},
  };
  return t;
}

class TestDialog : public ui::Dialog {
 public:
  TestDialog() : ui::Dialog(TestTemplate()) {}

  int32_t m_day = 1;
  int m_clock = 0;  // 0 real time, 1 test time
  int32_t m_hours = 0;
  int32_t m_minutes = 0;
  int m_screenFiles = 1;

 protected:
  // Each range check directly follows the transfer of its own field. Hours and minutes are checked
  // in real time too, where their initial 0 passes.
  void DoDataExchange(ui::DataExchange& dx) override {
    ui::DDX_Text(dx, IDC_DAY, m_day);
    ui::DDV_MinMaxInt(dx, m_day, 0, 30000);
    ui::DDX_Radio(dx, IDC_REAL_TIME, m_clock);
    ui::DDX_Text(dx, IDC_HOURS, m_hours);
    ui::DDV_MinMaxInt(dx, m_hours, 0, 23);
    ui::DDX_Text(dx, IDC_MINUTES, m_minutes);
    ui::DDV_MinMaxInt(dx, m_minutes, 0, 59);
    ui::DDX_Check(dx, IDC_DISCRETE_FILES, m_screenFiles);
  }

  bool OnInitDialog() override {
    ui::Dialog::OnInitDialog();
    GotoDlgCtrl(IDC_DAY);
    // False says the focus is already placed, so the day field keeps it.
    return false;
  }

  void OnCommand(int id) override {
    if (id == IDC_REAL_TIME) {
      for (int c : {IDC_HOURS, IDC_MINUTES, IDC_HOURS_LABEL, IDC_MINUTES_LABEL})
        EnableDlgItem(c, false);
    } else if (id == IDC_TEST_TIME) {
      for (int c : {IDC_MINUTES, IDC_HOURS_LABEL, IDC_MINUTES_LABEL, IDC_HOURS})
        EnableDlgItem(c, true);
      // Comes after the loop, since a disabled field cannot take the focus.
      GotoDlgCtrl(IDC_HOURS);
    } else {
      ui::Dialog::OnCommand(id);
    }
  }
};

}  // namespace

bool RunTestDialog(Engine& e) {
  TestDialog dialog;
  if (RunAppDialog(e, dialog, nullptr) != IDOK) return false;
  e.app.testChoice.day = dialog.m_day;
  // Test time with 14 and 30 gives realTime false, hours 14 and minutes 30; with real time the two
  // numbers in testChoice stay untouched.
  e.app.testChoice.realTime = dialog.m_clock != 1;
  if (!e.app.testChoice.realTime) {
    e.app.testChoice.hours = dialog.m_hours;
    e.app.testChoice.minutes = dialog.m_minutes;
  }
  e.app.ScreenFiles = dialog.m_screenFiles != 0;
  return true;
}

}  // namespace fp
