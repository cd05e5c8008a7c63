#pragma once
// Runs dialogs as windows of the current Application: each modal dialog gets a pop-up window of
// its size at its centred position, painted by the dialog, and the message loop runs until the
// dialog ends. Works on any backend: a real window on SDL2, scripted input headless (input sent
// to window 0 reaches the dialog on top).
#include <functional>

#include "platform/dialog/dialog_host.h"

namespace fp {
class Application;
}

namespace fp::ui {

class WindowDialogHost : public DialogHost {
 public:
  // backendMessageBoxes: message boxes go to the backend's own (the headless backend records
  // and answers them); otherwise they are drawn with the toolkit.
  explicit WindowDialogHost(bool backendMessageBoxes = false)
      : m_backendMessageBoxes(backendMessageBoxes) {}

  int RunModal(Dialog& dialog, Dialog* owner) override;
  int MessageBox(Dialog* owner, const std::string& text, const std::string& caption,
                 uint32_t type) override;
  int ScreenWidth() const override;
  int ScreenHeight() const override;

  // Called when a dialog's window has been made (tests look at the native window).
  std::function<void(Dialog& dialog, int32_t nativeHandle)> onWindowCreated;

  // The dialogs running now, innermost last (input goes to the last one).
  const std::vector<Dialog*>& Running() const { return m_running; }

  // The Shift and Ctrl keys held now (kMod* bits), as the dialogs' windows saw them go down and
  // up. Kept here, not in a window: a key may go down in one dialog's window and come up in
  // another's (a dialog opened or closed in between).
  uint32_t& HeldModifiers() { return m_mods; }

 private:
  bool m_backendMessageBoxes;
  std::vector<Dialog*> m_running;
  uint32_t m_mods = 0;
};

}  // namespace fp::ui
