#pragma once
// A modal dialog drawn by ourselves with the drawing layer: statics, group boxes, edits, check
// boxes, radio buttons, push buttons, a list box and pictures, in the light-grey look of the
// period, with the keyboard (Tab, Shift+Tab, arrows, Space, Enter, Escape, Alt+mnemonic) and
// the mouse. A dialog knows nothing of windows: it paints itself into a drawing context and
// takes DialogEvents; a DialogHost (dialog_host.h) shows it and feeds it input.
//
// Derived dialogs override OnInitDialog, OnCommand, OnOK, OnCancel, DoDataExchange and OnPaint,
// the way dialogs of the classic frameworks do.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/dialog/dialog_input.h"
#include "platform/dialog/dialog_template.h"
#include "platform/gdi/gdi.h"
#include "platform/message_box.h"

namespace fp::ui {

class DataExchange;
class DialogHost;

// Colours of the dialog look.
constexpr gdi::COLORREF kFaceColour = gdi::RGB(192, 192, 192);
constexpr gdi::COLORREF kTextColour = gdi::RGB(0, 0, 0);
constexpr gdi::COLORREF kShadowColour = gdi::RGB(128, 128, 128);
constexpr gdi::COLORREF kHighlightColour = gdi::RGB(255, 255, 255);
constexpr gdi::COLORREF kDarkShadowColour = gdi::RGB(0, 0, 0);
constexpr gdi::COLORREF kWindowColour = gdi::RGB(255, 255, 255);
constexpr gdi::COLORREF kSelectionColour = gdi::RGB(0, 0, 128);
constexpr gdi::COLORREF kCaptionColour = gdi::RGB(0, 0, 128);

struct Control {
  ControlKind kind = ControlKind::Static;
  int id = kIdStatic;
  std::string text;  // as given, with '&' marking the mnemonic
  gdi::RECT rect;    // client coordinates, pixels
  uint32_t style = 0;
  bool enabled = true;
  bool visible = true;
  int checked = 0;       // check boxes, radio buttons
  bool pressed = false;  // push button held down
  // Edit state: caret and selection are byte positions in text; the selection runs from anchor
  // to caret.
  int caret = 0;
  int anchor = 0;
  int scrollX = 0;  // pixels of text scrolled out on the left
  std::size_t maxLength = 255;
  // List box.
  std::vector<std::string> items;
  int selected = -1;
  int topIndex = 0;
  // Picture: drawn at the control's top-left, not owned.
  const gdi::Bitmap* picture = nullptr;

  bool Focusable() const;
  char Mnemonic() const;  // upper-case mnemonic letter or 0
};

class Dialog {
 public:
  explicit Dialog(DialogTemplate dialogTemplate);
  Dialog(const Dialog&) = delete;
  Dialog& operator=(const Dialog&) = delete;
  virtual ~Dialog();

  // ---- Life --------------------------------------------------------------------------------
  // Makes fonts and controls and calls OnInitDialog (once). False when no font can be made.
  bool Create();
  bool IsCreated() const { return m_created; }
  // Ends the modal loop with a result.
  void EndDialog(int result);
  bool Ended() const { return m_ended; }
  int Result() const { return m_result; }
  const std::string& Title() const { return m_template.title; }
  int TemplateId() const { return m_template.id; }

  // The host that runs the dialog (set by RunModal); message boxes and nested dialogs use it.
  DialogHost* Host() const { return m_host; }
  void SetHost(DialogHost* host) { m_host = host; }
  // The dialog this one opens over (nullptr: the screen); Create centres it there.
  Dialog* Owner() const { return m_owner; }
  void SetOwner(Dialog* owner) { m_owner = owner; }

  // ---- Geometry ----------------------------------------------------------------------------
  int Width() const { return m_width; }  // whole dialog, frame included
  int Height() const { return m_height; }
  gdi::POINT ClientOrigin() const { return {kFrame, kFrame + kCaption}; }
  int DluToPixelsX(int dlu) const;
  int DluToPixelsY(int dlu) const;
  // Screen position: centred over the owner's rectangle, or on the screen when there is none.
  void CenterWindow(const gdi::RECT* ownerRect, int screenWidth, int screenHeight);
  gdi::POINT ScreenPosition() const { return m_screenPos; }

  // ---- Controls ----------------------------------------------------------------------------
  Control* GetDlgItem(int id);
  const Control* GetDlgItem(int id) const;
  std::vector<Control>& Controls() { return m_controls; }
  void EnableDlgItem(int id, bool enable);
  bool IsDlgItemEnabled(int id) const;
  void CheckDlgButton(int id, int check);
  int IsDlgButtonChecked(int id) const;
  // Checks id and unchecks the others of first..last.
  void CheckRadioButton(int firstId, int lastId, int id);
  void SetDlgItemText(int id, const std::string& text);
  std::string GetDlgItemText(int id) const;
  void AddListItem(int id, const std::string& text);
  // Moves the focus to a control (an edit gets all its text selected).
  void GotoDlgCtrl(int id);
  int FocusId() const;
  Control* FocusControl();

  // ---- Data exchange -----------------------------------------------------------------------
  // saveAndValidate: controls to members with validation (false and the focus on the field
  // when a value is refused); otherwise members to controls.
  bool UpdateData(bool saveAndValidate = true);

  // A message box over this dialog through the host (answers IDOK when there is no host).
  int MessageBox(const std::string& text, const std::string& caption, uint32_t type);

  // ---- Input and painting ------------------------------------------------------------------
  void HandleEvent(const DialogEvent& event);
  // Paints the whole dialog, frame and caption included, with its top-left at (0,0) of dc.
  void Paint(gdi::DC* dc);
  // Set whenever something changed since the last Paint.
  bool NeedsPaint() const { return m_dirty; }
  void Invalidate() { m_dirty = true; }
  // Paints into a picture of the dialog's size (kept by the dialog; nullptr on failure).
  const gdi::Bitmap* Render();
  bool SavePng(const std::string& path);

  // The fonts (valid after Create).

  // The centre of a control in dialog-picture coordinates (for tests driving the mouse).
  gdi::POINT ControlCentre(int id) const;

 protected:
  // Default: UpdateData(false) and the focus to the first control that takes it; answer false
  // after setting the focus yourself.
  virtual bool OnInitDialog();
  // A push button, check box or radio button was clicked (BN_CLICKED). Default: IDOK runs
  // OnOK, IDCANCEL OnCancel.
  virtual void OnCommand(int id);
  virtual void OnOK();
  virtual void OnCancel();
  virtual void DoDataExchange(DataExchange& dx);
  // After the background is painted, before the controls; origin is where the client area's
  // (0,0) lies in dc.
  virtual void OnPaint(gdi::DC* dc, gdi::POINT origin);

 private:
  friend class DataExchange;
  static constexpr int kFrame = 3;
  static constexpr int kCaption = 19;

  void Layout();
  int IndexOf(int id) const;
  void SetFocusIndex(int index, bool selectAll);
  void MoveFocus(bool backwards);
  void MoveInGroup(bool backwards);
  bool HandleMnemonic(char letter);
  void Click(int index);
  void HandleKey(const DialogEvent& event);
  void HandleEditKey(Control& c, const DialogEvent& event);
  void HandleListKey(Control& c, int32_t key);
  void InsertText(Control& c, const std::string& text);
  int HitTest(int x, int y) const;
  int EditPositionAt(const Control& c, int x);
  void KeepCaretVisible(Control& c);
  std::string DisplayText(const Control& c) const;
  int TextWidth(const std::string& text, int length = -1);
  int DefaultButtonIndex() const;
  bool InCloseBox(int x, int y) const;

  void PaintFrame(gdi::DC* dc);
  void PaintText(gdi::DC* dc, int x, int y, const std::string& text, gdi::COLORREF colour,
                 int underline, gdi::Font* font = nullptr);
  void PaintControl(gdi::DC* dc, const Control& c, bool focused);
  void PaintLabel(gdi::DC* dc, const std::string& text, const gdi::RECT& r, uint32_t style,
                  bool enabled, bool wrap);
  void PaintEdit(gdi::DC* dc, const Control& c, bool focused);
  void PaintListBox(gdi::DC* dc, const Control& c, bool focused);
  void PaintButton(gdi::DC* dc, const Control& c, bool focused);
  void PaintCheck(gdi::DC* dc, const Control& c, bool focused);

  DialogTemplate m_template;
  std::vector<Control> m_controls;
  DialogHost* m_host = nullptr;
  Dialog* m_owner = nullptr;
  gdi::Font* m_font = nullptr;
  gdi::Font* m_captionFont = nullptr;
  gdi::DC* m_measureDc = nullptr;  // text measurement
  gdi::Bitmap* m_surface = nullptr;
  int m_baseX = 6;
  int m_baseY = 13;
  int m_lineHeight = 13;
  int m_ascent = 10;
  int m_width = 0;
  int m_height = 0;
  int m_clientWidth = 0;
  int m_clientHeight = 0;
  gdi::POINT m_screenPos;
  int m_focus = -1;
  int m_capture = -1;  // control holding the mouse
  bool m_closePressed = false;
  bool m_selecting = false;  // dragging a selection in an edit
  bool m_created = false;
  bool m_ended = false;
  int m_result = 0;
  bool m_dirty = true;
  int m_defaultIndex = -1;
};

}  // namespace fp::ui
