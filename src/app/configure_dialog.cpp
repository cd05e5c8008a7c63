/*
 * Builds the settings dialog, runs it modally and stores the saver's on/off switch and delay.
 * RunConfigureDialog loads the stored values into the dialog's public members before it starts;
 * from then on DoDataExchange is the path between members and controls, driven by
 * UpdateData(false) towards the controls and by UpdateData(true) back. OnOK reads and checks the
 * controls a last time before it writes, and the writes to the two settings sit there alone.
 */
#include "app/configure_dialog.h"

#include "app/about_dialog.h"
#include "app/common_dialog.h"
#include "app/info_dialog.h"
#include "app/settings.h"
#include "core/engine.h"
#include "platform/dialog/data_exchange.h"
#include "platform/dialog/dialog_host.h"
#include "platform/settings/settings_store.h"

namespace fp {

namespace {

using ui::ControlKind;
using ui::kIdStatic;

ui::DialogTemplate ConfigureTemplate() {
  using ui::kStyleDefault;
  using ui::kStyleDisabled;
  using ui::kStyleGroup;
  using ui::kStyleTabStop;
  ui::DialogTemplate t;
  t.id = kConfigureDialogId;
  t.title = "Frostpane Settings";
  t.cx = 362;
  t.cy = 186;
  // Each row gives kind, id, text, x, y, width, height and style. The right column leaves the same
  // margin of 7 as the left one: 236 + 119 = 355 of 362. The space after \xA9 ends the hex escape,
  // which would otherwise take in the digits of the year.
  t.controls = {
      // The maker's texts on the left.
      {ControlKind::Static, kIdStatic,
       "Frostpane is a winter-holiday scene for your screen from Morvane, a small studio that "
       "makes quiet software for long evenings.",
       7, 7, 220, 26, 0},
      {ControlKind::Static, kIdStatic,
       "It began as one animated greeting card and grew into a season of scenes: a different "
       "picture for every day of December and the first days of January, with snow, lights and "
       "visitors that come and go through the day.",
       7, 38, 220, 42, 0},
      {ControlKind::Static, kIdStatic,
       "Contact: Morvane, Frostpane project\nfrostpane@morvane.example", 7, 86, 220, 18, 0},
      {ControlKind::Static, kIdStatic,
       "This program is provided as it is, without warranty of any kind. You use it at your "
       "own risk.",
       7, 112, 220, 26, 0},
      {ControlKind::Static, kIdStatic,
       "Copyright \xA9 2026 The Frostpane developers. Frostpane is free software under the MIT "
       "licence, whose text comes with it.",
       7, 150, 220, 26, 0},
      // The options on the right.
      {ControlKind::GroupBox, kIdStatic, "True Saver Options", 236, 7, 119, 50, kStyleGroup},
      {ControlKind::CheckBox, IDC_ENABLE, "&Enable", 244, 20, 60, 10, kStyleTabStop | kStyleGroup},
      {ControlKind::Static, kIdStatic, "&Delay (Seconds)", 244, 38, 60, 8, kStyleGroup},
      {ControlKind::Edit, IDC_DELAY, "", 306, 36, 40, 12, kStyleTabStop | kStyleGroup},
      {ControlKind::GroupBox, kIdStatic, "Password Options", 236, 62, 119, 46, kStyleGroup},
      {ControlKind::CheckBox, IDC_PASSWORD_PROTECTED, "&Password Protected", 244, 75, 100, 10,
       kStyleTabStop | kStyleGroup | kStyleDisabled},
      {ControlKind::PushButton, IDC_SET_PASSWORD, "&Set Password", 244, 88, 60, 14,
       kStyleTabStop | kStyleGroup | kStyleDisabled},
      {ControlKind::PushButton, 1, "OK", 236, 118, 56, 14,
       kStyleTabStop | kStyleGroup | kStyleDefault},
      {ControlKind::PushButton, 2, "Cancel", 299, 118, 56, 14, kStyleTabStop | kStyleGroup},
      {ControlKind::PushButton, IDC_ABOUT, "&About", 236, 138, 56, 14, kStyleTabStop | kStyleGroup},
      {ControlKind::PushButton, IDC_INFO, "&Info", 299, 138, 56, 14, kStyleTabStop | kStyleGroup},
  };
  return t;
}

class ConfigureDialog : public ui::Dialog {
 public:
  explicit ConfigureDialog(Engine& e) : ui::Dialog(ConfigureTemplate()), m_e(e) {}

  int m_enabled = 1;
  uint32_t m_delay = 300;
  int m_passwordProtected = 0;

 protected:
  // The check boxes come before the delay, so m_enabled is already read when the delay is refused.
  // The range check must follow the DDX_Text that fills m_delay, since it tests the member.
  void DoDataExchange(ui::DataExchange& dx) override {
    ui::DDX_Check(dx, IDC_ENABLE, m_enabled);
    ui::DDX_Check(dx, IDC_PASSWORD_PROTECTED, m_passwordProtected);
    ui::DDX_Text(dx, IDC_DELAY, m_delay);
    ui::DDV_MinMaxUInt(dx, m_delay, 1, 32000);
  }

  bool OnInitDialog() override {
    UpdateData(false);
    // (Centred by Create.) Reading the controls back validates a delay that was stored by
    // other means: one outside the range shows its message now.
    UpdateData(true);
    EnableDlgItem(IDC_PASSWORD_PROTECTED, false);
    EnableDlgItem(IDC_SET_PASSWORD, false);
    EnableDlgItem(IDC_DELAY, m_enabled != 0);
    UpdateData(false);
    return true;
  }

  void OnCommand(int id) override {
    switch (id) {
      case IDC_ENABLE:
        // m_enabled must be fresh before it decides about the delay field. The result is not
        // checked, so the field follows the box even when the delay is invalid.
        UpdateData(true);
        EnableDlgItem(IDC_DELAY, m_enabled != 0);
        UpdateData(false);
        break;
      case IDC_ABOUT:
        RunAboutDialog(m_e, this);
        break;
      case IDC_INFO:
        RunInfoDialog(m_e, this);
        break;
      default:
        ui::Dialog::OnCommand(id);
        break;
    }
  }

  void OnOK() override {
    // A refused delay, such as 0 or 32001, keeps the dialog open with nothing written.
    if (!UpdateData(true)) return;
    bool stored = WriteProfileInt(m_e, kConfigSection, "TrueSaverEnabled", m_enabled);
    // The write stands left of && so that it runs even after the first one failed; stored ends
    // true only when both succeeded. The cast loses nothing, as the delay is at most 32000 by now.
    stored =
        WriteProfileInt(m_e, kConfigSection, "TrueSaverDelay", static_cast<int32_t>(m_delay)) &&
        stored;
    if (!stored) {
      // The store refused (a read-only or broken configuration folder): say so rather than
      // pretend the settings were kept.
      std::string file, section;
      OpenSettingsStore(m_e).Locate(ProfileKeyPath(m_e, kConfigSection), file, section);
      ShowMessageBox(m_e, this, "The settings could not be saved in " + file + ".", "",
                     MB_ICONEXCLAMATION);
    }
    // Closes with IDOK even after a failed write, so RunConfigureDialog answers true then as well.
    EndDialog(IDOK);
  }

 private:
  Engine& m_e;
};

}  // namespace

bool RunConfigureDialog(Engine& e) {
  ConfigureDialog dialog(e);
  dialog.m_enabled = GetProfileInt(e, kConfigSection, "TrueSaverEnabled", 1);
  // A negative stored delay wraps to a huge number, -5 to 4294967291, and so falls outside the
  // range that OnInitDialog checks.
  dialog.m_delay = static_cast<uint32_t>(GetProfileInt(e, kConfigSection, "TrueSaverDelay", 300));
  dialog.m_passwordProtected = 0;
  return RunAppDialog(e, dialog, nullptr) == IDOK;
}

}  // namespace fp
