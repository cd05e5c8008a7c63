#include "app/password.h"

#include "app/common_dialog.h"
#include "app/password_library.h"
#include "app/settings.h"
#include "core/engine.h"
#include "core/time_base.h"
#include "platform/dialog/dialog_host.h"
#include "platform/settings/settings_store.h"
#include "view/animation_window.h"

namespace fp {

bool PasswordOptionOn(Engine& e) {
  // Read at each use; absent or unreadable counts as off. Reading never creates the key.
  std::optional<int32_t> value = OpenSettingsStore(e).ReadInt(kDesktopKey, "ScreenSaveUsePassword");
  return value.has_value() && *value != 0;
}

bool VerifyPasswordForClose(Engine& e) {
  if (e.view.ModalActive) return false;
  if (e.app.osKind != OsKind::Windows95 || !PasswordOptionOn(e)) return true;

  HMODULE library = LoadLibraryA("PASSWORD.CPL");
  if (library == nullptr) return true;
  auto verify =
      reinterpret_cast<VerifyScreenSavePwdProc>(GetProcAddress(library, "VerifyScreenSavePwd"));
  if (verify == nullptr) {
    FreeLibrary(library);
    e.view.ModalActive = true;
    ShowMessageBox(e, nullptr, "Couldn't get pword verify routine", "Error", MB_OK);
    e.view.ModalActive = false;
    return true;
  }
  std::intptr_t window = e.mainWindow != nullptr ? e.mainWindow->Handle() : 0;
  e.view.ModalActive = true;
  int32_t accepted = verify(e, window);
  e.view.ModalActive = false;
  FreeLibrary(library);
  if (accepted != 0) return true;

  // Refused: back to waiting. The next movement only sets a new reference point, and a star
  // opening that had started is taken back so the scene shows whole and the delay starts anew.
  e.app.mouseRefX = -1;
  e.app.mouseRefY = -1;
  if (e.view.StarStarted) {
    e.view.StarStarted = false;
    AdvanceClock(e);
    e.view.FullRedraw = true;
    e.view.TrueSaverMark = e.view.ClockSeconds;
  }
  return false;
}

void RunChangePassword(Engine& e, std::intptr_t ownerWindow) {
  HMODULE library = LoadLibraryA("MPR.DLL");
  if (library == nullptr) {
    // The text names the library as the desktop's own message always did.
    ShowMessageBox(e, nullptr, "Couldn't load MRP.DLL", "Error", MB_OK);
    return;
  }
  auto change =
      reinterpret_cast<PwdChangePasswordProc>(GetProcAddress(library, "PwdChangePasswordA"));
  if (change == nullptr) {
    ShowMessageBox(e, nullptr, "Couldn't get PwdChangePassword", "Error", MB_OK);
  } else {
    change(e, "SCRSAVE", ownerWindow, 0, 0);  // its result is not used
  }
  FreeLibrary(library);
}

}  // namespace fp
