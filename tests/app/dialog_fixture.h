#pragma once
// An engine whose dialogs run on a scripted host, with its settings in a fresh folder.
#include <string>

#include <gtest/gtest.h>

#include "core/engine.h"
#include "platform/dialog/dialog_host.h"
#include "platform/settings/settings_store.h"
#include "temp_dir.h"

namespace fp::test {

class DialogFixture : public ::testing::Test {
 protected:
  DialogFixture() {
    e.app.configRoot = dir.Path();
    e.app.dialogHost = &host;
  }
  SettingsStore Store() const { return SettingsStore(dir.Path()); }
  std::string ConfigKey() const { return "Software\\Morvane\\frostpane\\Config"; }
  std::string IniPath() const { return dir / "Morvane/frostpane.ini"; }

  // Selects all of an edit's text and types over it.
  void QueueReplaceText(const std::string& text) {
    host.QueueKey(VK_HOME);
    host.QueueKey(VK_END, ui::kModShift);
    host.QueueText(text);
  }
  // A left click at a control's centre.
  void QueueClick(int id) {
    host.QueueAction([this, id](ui::Dialog& d) {
      gdi::POINT p = d.ControlCentre(id);
      d.HandleEvent(ui::DialogEvent::Mouse(ui::DialogEventType::MouseDown, p.x, p.y));
      d.HandleEvent(ui::DialogEvent::Mouse(ui::DialogEventType::MouseUp, p.x, p.y));
    });
  }

  TempDir dir;
  Engine e;
  ui::ScriptedDialogHost host;
};

// Compares a dialog's picture with tests/app/golden/<name>.png (byte for byte, as the encoder
// is deterministic); FP_UPDATE_GOLDEN=1 writes the golden file instead.
void ExpectMatchesGolden(ui::Dialog& dialog, const std::string& name);

}  // namespace fp::test
