/*
 * Asks for the saver password in two dialogs, one to change it and one to verify it, and offers
 * both as the functions that the library registry exports. Each dialog takes the typed text out of
 * its edits, has the hash functions compare or store it, and wipes its copies. The outcome stays
 * in a flag of the dialog object, which the Run functions read after the dialog has ended and turn
 * into their answer.
 */
#include "app/password_dialogs.h"

#include "app/common_dialog.h"
#include "app/password_hash.h"
#include "core/engine.h"
#include "platform/dialog/dialog_host.h"

namespace fp {

namespace {

using ui::ControlKind;
using ui::kIdStatic;
using ui::kStyleDefault;
using ui::kStyleDisabled;
using ui::kStyleGroup;
using ui::kStylePassword;
using ui::kStyleTabStop;

ui::DialogTemplate ChangeTemplate(bool hasOld) {
  ui::DialogTemplate t;
  t.id = kChangePasswordDialogId;
  t.title = "Change Password";
  t.cx = 220;
  t.cy = 104;
  // With no password stored there is nothing to type here, so the edit is disabled, as is its
  // label below.
  uint32_t oldStyle = kStyleTabStop | kStyleGroup | kStylePassword | (hasOld ? 0 : kStyleDisabled);
  t.controls = {
      {ControlKind::Static, kIdStatic, "Change the password of the Frostpane screen saver.", 7, 7,
       206, 8, 0},
      {ControlKind::Static, kIdStatic, "&Old password:", 7, 25, 80, 8,
       hasOld ? 0u : kStyleDisabled},
      {ControlKind::Edit, IDC_OLD_PASSWORD, "", 92, 23, 121, 12, oldStyle},
      {ControlKind::Static, kIdStatic, "&New password:", 7, 43, 80, 8, 0},
      {ControlKind::Edit, IDC_NEW_PASSWORD, "", 92, 41, 121, 12,
       kStyleTabStop | kStyleGroup | kStylePassword},
      {ControlKind::Static, kIdStatic, "&Confirm new password:", 7, 61, 84, 8, 0},
      {ControlKind::Edit, IDC_CONFIRM_PASSWORD, "", 92, 59, 121, 12,
       kStyleTabStop | kStyleGroup | kStylePassword},
      {ControlKind::PushButton, 1, "OK", 100, 83, 54, 14,
       kStyleTabStop | kStyleGroup | kStyleDefault},
      {ControlKind::PushButton, 2, "Cancel", 159, 83, 54, 14, kStyleTabStop | kStyleGroup},
  };
  return t;
}

ui::DialogTemplate VerifyTemplate() {
  ui::DialogTemplate t;
  t.id = kVerifyPasswordDialogId;
  t.title = "Frostpane";
  t.cx = 200;
  t.cy = 70;
  t.controls = {
      {ControlKind::Static, kIdStatic,
       "The screen saver is protected by a password. Type it to return to your work.", 7, 7, 186,
       18, 0},
      {ControlKind::Static, kIdStatic, "&Password:", 7, 32, 46, 8, 0},
      {ControlKind::Edit, IDC_PASSWORD, "", 56, 30, 137, 12,
       kStyleTabStop | kStyleGroup | kStylePassword},
      {ControlKind::PushButton, 1, "OK", 80, 50, 54, 14,
       kStyleTabStop | kStyleGroup | kStyleDefault},
      {ControlKind::PushButton, 2, "Cancel", 139, 50, 54, 14, kStyleTabStop | kStyleGroup},
  };
  return t;
}

// Takes an edit's text out of the dialog, leaving the control empty.
std::string TakeText(ui::Dialog& d, int id) {
  std::string text;
  if (ui::Control* c = d.GetDlgItem(id)) {
    text = c->text;
    // The control's own buffer is wiped here; the returned copy is the caller's to wipe.
    WipeText(c->text);
    // Caret and selection anchor go back to 0 because their old positions would lie beyond the
    // emptied text.
    c->caret = c->anchor = 0;
  }
  return text;
}

class ChangePasswordDialog : public ui::Dialog {
 public:
  ChangePasswordDialog(Engine& e, bool hasOld)
      : ui::Dialog(ChangeTemplate(hasOld)), m_e(e), m_hasOld(hasOld) {}
  bool Stored() const { return m_stored; }

 protected:
  bool OnInitDialog() override {
    // Focus cannot start on the old-password edit when it is disabled. Returning false follows the
    // MFC convention for a handler that has set the focus itself.
    GotoDlgCtrl(m_hasOld ? IDC_OLD_PASSWORD : IDC_NEW_PASSWORD);
    return false;
  }

  // Empties all three edits first, then checks the old password, the confirmation and the saving
  // in that order. Only success ends the dialog; after a failure it stays open for another try.
  // Two empty new edits count as equal, so StorePassword receives the empty text and removes the
  // password. No branch may return early, since the copies are wiped at the end.
  void OnOK() override {
    std::string oldText = TakeText(*this, IDC_OLD_PASSWORD);
    std::string newText = TakeText(*this, IDC_NEW_PASSWORD);
    std::string confirm = TakeText(*this, IDC_CONFIRM_PASSWORD);
    if (m_hasOld && !StoredPasswordMatches(m_e, oldText)) {
      ShowMessageBox(m_e, this, kMsgOldPasswordWrong, "Change Password", MB_ICONEXCLAMATION);
      GotoDlgCtrl(IDC_OLD_PASSWORD);
    } else if (newText != confirm) {
      ShowMessageBox(m_e, this, kMsgPasswordsDiffer, "Change Password", MB_ICONEXCLAMATION);
      // The old password has already been found correct, and TakeText emptied its edit, so it is
      // put back and only the new one has to be typed again.
      if (m_hasOld) SetDlgItemText(IDC_OLD_PASSWORD, oldText);
      GotoDlgCtrl(IDC_NEW_PASSWORD);
    } else if (!StorePassword(m_e, newText)) {
      ShowMessageBox(m_e, this, kMsgPasswordNotSaved, "Change Password", MB_ICONSTOP);
    } else {
      m_stored = true;
      ShowMessageBox(m_e, this, kMsgPasswordChanged, "Change Password", MB_ICONINFORMATION);
      EndDialog(IDOK);
    }
    WipeText(oldText);
    WipeText(newText);
    WipeText(confirm);
  }

 private:
  Engine& m_e;
  bool m_hasOld;
  // Set only after StorePassword has succeeded, so a cancelled dialog reports false.
  bool m_stored = false;
};

class VerifyPasswordDialog : public ui::Dialog {
 public:
  explicit VerifyPasswordDialog(Engine& e) : ui::Dialog(VerifyTemplate()), m_e(e) {}
  bool Accepted() const { return m_accepted; }

 protected:
  // Allows a single try: a wrong password ends the dialog with IDCANCEL after the message. The
  // typed text is wiped before the message box opens, so it does not linger while the box waits.
  void OnOK() override {
    std::string typed = TakeText(*this, IDC_PASSWORD);
    m_accepted = StoredPasswordMatches(m_e, typed);
    WipeText(typed);
    if (!m_accepted) {
      ShowMessageBox(m_e, this, kMsgPasswordWrong, "Frostpane", MB_ICONEXCLAMATION);
      EndDialog(IDCANCEL);
      return;
    }
    EndDialog(IDOK);
  }

 private:
  Engine& m_e;
  bool m_accepted = false;
};

}  // namespace

bool RunChangePasswordDialog(Engine& e) {
  ChangePasswordDialog dialog(e, HasStoredPassword(e));
  RunAppDialog(e, dialog, nullptr);
  return dialog.Stored();
}

int32_t RunVerifyPasswordDialog(Engine& e) {
  // Without a way to ask, the verification is as unavailable as a missing library: the saver
  // closes rather than lock the user out.
  if (e.app.dialogHost == nullptr) return 1;
  VerifyPasswordDialog dialog(e);
  // Both conditions must hold, so cancelling gives 0. With no password stored, OK on an empty edit
  // is accepted and gives 1.
  return RunAppDialog(e, dialog, nullptr) == IDOK && dialog.Accepted() ? 1 : 0;
}

// The provider name must match exactly, case included. The owner handle and the reserved values
// are ignored, and 0 covers both another provider and a change that was not stored.
int32_t PwdChangePasswordA(Engine& e, const char* provider, std::intptr_t, uint32_t, uint32_t) {
  if (provider == nullptr || std::string(provider) != "SCRSAVE") return 0;
  return RunChangePasswordDialog(e) ? 1 : 0;
}

int32_t VerifyScreenSavePwd(Engine& e, std::intptr_t) { return RunVerifyPasswordDialog(e); }

}  // namespace fp
