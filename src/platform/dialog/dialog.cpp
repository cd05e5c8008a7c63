/*
 * Runs a modal dialog from a template without native controls. Create measures the font, turns
 * dialog units into pixels and fills m_controls, which input, focus and painting all work on
 * through indexes. HandleEvent takes mouse and key events in window coordinates; presses of every
 * sort meet in Click, which updates the control and then calls OnCommand. OK goes through
 * UpdateData, and only a successful exchange ends the dialog. Render creates the dialog if needed
 * and paints it into a bitmap the dialog owns.
 */
#include "platform/dialog/dialog.h"

#include <algorithm>
#include <cstring>

#include "platform/dialog/data_exchange.h"
#include "platform/dialog/dialog_host.h"

namespace fp::ui {

namespace {

// Changes ASCII letters only, whatever the locale.
char UpperAscii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

bool IsButtonKind(ControlKind k) {
  return k == ControlKind::PushButton || k == ControlKind::CheckBox ||
         k == ControlKind::RadioButton;
}

}  // namespace

// Translates a virtual key into the character it types on a US keyboard, or 0 if it types none.
// Letter and digit codes equal their upper-case ASCII characters, so 'Q' without Shift becomes
// 'q'.
char CharForKey(int32_t vk, bool shift) {
  if (vk >= 'A' && vk <= 'Z') return static_cast<char>(shift ? vk : vk - 'A' + 'a');
  if (vk >= '0' && vk <= '9') {
    // Indexed by the digit, starting with 0: Shift and 2 give '@'.
    static const char shifted[] = ")!@#$%^&*(";
    return shift ? shifted[vk - '0'] : static_cast<char>(vk);
  }
  if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD9) return static_cast<char>('0' + vk - VK_NUMPAD0);
  switch (vk) {
    case VK_SPACE:
      return ' ';
    case VK_SUBTRACT:
      return '-';
    case VK_ADD:
      return '+';
    case VK_MULTIPLY:
      return '*';
    case VK_DIVIDE:
      return '/';
    case VK_DECIMAL:
      return '.';
    case VK_OEM_MINUS:
      return shift ? '_' : '-';
    case VK_OEM_PLUS:
      return shift ? '+' : '=';
    case VK_OEM_COMMA:
      return shift ? '<' : ',';
    case VK_OEM_PERIOD:
      return shift ? '>' : '.';
    case VK_OEM_1:
      return shift ? ':' : ';';
    case VK_OEM_2:
      return shift ? '?' : '/';
    case VK_OEM_3:
      return shift ? '~' : '`';
    case VK_OEM_4:
      return shift ? '{' : '[';
    case VK_OEM_5:
      return shift ? '|' : '\\';
    case VK_OEM_6:
      return shift ? '}' : ']';
    case VK_OEM_7:
      return shift ? '"' : '\'';
    default:
      return 0;
  }
}

// Labels and group boxes never take the focus, nor does anything disabled or hidden. HitTest uses
// the same rule for the mouse.
bool Control::Focusable() const {
  if (!enabled || !visible) return false;
  return kind == ControlKind::Edit || kind == ControlKind::ListBox || IsButtonKind(kind);
}

// Finds the letter after the first single ampersand; a doubled one stands for a literal & and is
// skipped. "Save && E&xit" gives 'X'. An ampersand at the very end marks nothing, and 0 means
// there is no mnemonic.
char Control::Mnemonic() const {
  if (style & kStyleNoPrefix) return 0;
  for (std::size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] != '&') continue;
    if (text[i + 1] == '&') {
      ++i;
      continue;
    }
    return UpperAscii(text[i + 1]);
  }
  return 0;
}

Dialog::Dialog(DialogTemplate dialogTemplate) : m_template(std::move(dialogTemplate)) {}

Dialog::~Dialog() {
  // Edits may have held a password: wipe what we can before the memory goes.
  for (Control& c : m_controls) {
    if (c.style & kStylePassword) std::fill(c.text.begin(), c.text.end(), '\0');
  }
  // The measuring context goes first because m_font is still selected into it, and a GDI object
  // should not be deleted while a context uses it.
  if (m_measureDc != nullptr) gdi::DeleteDC(m_measureDc);
  if (m_font != nullptr) gdi::DeleteObject(m_font);
  if (m_captionFont != nullptr) gdi::DeleteObject(m_captionFont);
  if (m_surface != nullptr) gdi::DeleteObject(m_surface);
}

// Does its work once; later calls answer true at once. The order matters: the font gives the base
// units, Layout needs those, centring needs the size from Layout, and OnInitDialog needs the
// controls.
bool Dialog::Create() {
  if (m_created) return true;
  // An 8-point face at 96 dots per inch is 11 pixels high.
  int height = -(m_template.pointSize * 96 + 36) / 72;
  // The negative height asks for the size of the characters rather than of the cell. The 36 rounds
  // to the nearest pixel: 8 points give (768 + 36) / 72 = 11.
  m_font = gdi::CreateFontA(height, 0, 0, 0, gdi::FW_NORMAL, 0, 0, 0, gdi::ANSI_CHARSET, 0, 0, 0,
                            gdi::VARIABLE_PITCH | gdi::FF_SWISS, m_template.fontFace.c_str());
  m_captionFont =
      gdi::CreateFontA(height, 0, 0, 0, gdi::FW_BOLD, 0, 0, 0, gdi::ANSI_CHARSET, 0, 0, 0,
                       gdi::VARIABLE_PITCH | gdi::FF_SWISS, m_template.fontFace.c_str());
  m_measureDc = gdi::CreateCompatibleDC(nullptr);
  if (m_font == nullptr || m_measureDc == nullptr) return false;
  gdi::SelectObject(m_measureDc, m_font);
  gdi::TEXTMETRIC tm;
  if (gdi::GetTextMetricsA(m_measureDc, &tm)) {
    // Kept at 1 or more because list rows are found by dividing by it.
    m_lineHeight = std::max<int>(tm.tmHeight, 1);
    m_ascent = tm.tmAscent;
  }
  // The base units: the average width of the alphabet and the font's height.
  static const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
  gdi::SIZE size;
  // The string has 52 letters, so dividing by 26 gives twice the average width, and (n + 1) / 2
  // rounds the half. A width of 312 gives 12 and then 6.
  if (gdi::GetTextExtentPointA(m_measureDc, kAlphabet, 52, &size) && size.cx > 0) {
    m_baseX = (size.cx / 26 + 1) / 2;
  }
  m_baseY = m_lineHeight;
  Layout();
  // Set before OnInitDialog runs, so a Render from inside it does not start building the dialog a
  // second time.
  m_created = true;
  m_focus = -1;
  if (m_host != nullptr) {
    if (m_owner != nullptr) {
      gdi::POINT p = m_owner->ScreenPosition();
      gdi::RECT ownerRect = {p.x, p.y, p.x + m_owner->Width(), p.y + m_owner->Height()};
      CenterWindow(&ownerRect, m_host->ScreenWidth(), m_host->ScreenHeight());
    } else {
      CenterWindow(nullptr, m_host->ScreenWidth(), m_host->ScreenHeight());
    }
  }
  // An override that answers false keeps the focus it has set itself. Otherwise the first usable
  // tab stop gets it.
  if (OnInitDialog()) {
    for (std::size_t i = 0; i < m_controls.size(); ++i) {
      if (m_controls[i].Focusable() && (m_controls[i].style & kStyleTabStop)) {
        SetFocusIndex(static_cast<int>(i), true);
        break;
      }
    }
  }
  m_dirty = true;
  return true;
}

// Rebuilds the controls from the template, dropping whatever state they had and invalidating
// pointers to them.
void Dialog::Layout() {
  m_controls.clear();
  for (const ControlTemplate& t : m_template.controls) {
    Control c;
    c.kind = t.kind;
    c.id = t.id;
    c.text = t.text;
    c.style = t.style;
    c.enabled = (t.style & kStyleDisabled) == 0;
    // The far edges are converted from the sum, not by adding a converted width, so controls that
    // touch in dialog units also touch in pixels. With m_baseX 6, a control at 5 that is 5 wide
    // spans 8 to 15, and its neighbour at 10 starts at 15.
    c.rect = {DluToPixelsX(t.x), DluToPixelsY(t.y), DluToPixelsX(t.x + t.cx),
              DluToPixelsY(t.y + t.cy)};
    m_controls.push_back(std::move(c));
  }
  m_clientWidth = DluToPixelsX(m_template.cx);
  m_clientHeight = DluToPixelsY(m_template.cy);
  // The client size plus a frame on each side, with the caption added to the height only.
  m_width = m_clientWidth + 2 * kFrame;
  m_height = m_clientHeight + 2 * kFrame + kCaption;
  // If several buttons carry the default style, the first one counts.
  m_defaultIndex = -1;
  for (std::size_t i = 0; i < m_controls.size(); ++i) {
    if (m_controls[i].kind == ControlKind::PushButton && (m_controls[i].style & kStyleDefault)) {
      m_defaultIndex = static_cast<int>(i);
      break;
    }
  }
}

// A horizontal unit is a quarter of the base width, and the 2 rounds to the nearest pixel: 50
// units at base 6 give 302 / 4 = 75.
int Dialog::DluToPixelsX(int dlu) const { return (dlu * m_baseX + 2) / 4; }
// A vertical unit is an eighth of the base height: 14 units at base 13 give 186 / 8 = 23.
int Dialog::DluToPixelsY(int dlu) const { return (dlu * m_baseY + 4) / 8; }

// Centres on the owner if there is one, otherwise on the screen.
void Dialog::CenterWindow(const gdi::RECT* ownerRect, int screenWidth, int screenHeight) {
  gdi::RECT area = {0, 0, screenWidth, screenHeight};
  if (ownerRect != nullptr) area = *ownerRect;
  int x = (area.left + area.right - m_width) / 2;
  int y = (area.top + area.bottom - m_height) / 2;
  // Kept on the screen.
  x = std::max(0, std::min(x, screenWidth - m_width));
  // The outer max has the last word, so a dialog larger than the screen starts at 0 and its top
  // left corner stays in view.
  y = std::max(0, std::min(y, screenHeight - m_height));
  m_screenPos = {x, y};
}

// Only records the end and the result; nothing is destroyed here. HandleEvent ignores events from
// then on.
void Dialog::EndDialog(int result) {
  m_ended = true;
  m_result = result;
}

// The first control with the id wins when several share it, and -1 means none.
int Dialog::IndexOf(int id) const {
  for (std::size_t i = 0; i < m_controls.size(); ++i) {
    if (m_controls[i].id == id) return static_cast<int>(i);
  }
  return -1;
}

// The pointer leads into m_controls and is good only until that vector is rebuilt.
Control* Dialog::GetDlgItem(int id) {
  int i = IndexOf(id);
  return i < 0 ? nullptr : &m_controls[static_cast<std::size_t>(i)];
}

const Control* Dialog::GetDlgItem(int id) const {
  int i = IndexOf(id);
  return i < 0 ? nullptr : &m_controls[static_cast<std::size_t>(i)];
}

void Dialog::EnableDlgItem(int id, bool enable) {
  Control* c = GetDlgItem(id);
  if (c == nullptr || c->enabled == enable) return;
  // Changed before the focus is moved, so that MoveFocus already passes over a control being
  // disabled.
  c->enabled = enable;
  c->pressed = false;
  if (!enable && m_focus == IndexOf(id)) {
    // A control that loses its use gives the focus to the next one that takes it.
    MoveFocus(false);
    // No other control would take the focus, so nobody has it.
    if (m_focus == IndexOf(id)) m_focus = -1;
  }
  m_dirty = true;
}

bool Dialog::IsDlgItemEnabled(int id) const {
  const Control* c = GetDlgItem(id);
  return c != nullptr && c->enabled;
}

// Sets the state silently: no OnCommand call, and the other buttons of a radio group stay as they
// are.
void Dialog::CheckDlgButton(int id, int check) {
  if (Control* c = GetDlgItem(id)) {
    c->checked = check;
    m_dirty = true;
  }
}

int Dialog::IsDlgButtonChecked(int id) const {
  const Control* c = GetDlgItem(id);
  return c == nullptr ? 0 : c->checked;
}

// Goes by the range of ids, not by the group style. An id outside the range clears all controls
// within it.
void Dialog::CheckRadioButton(int firstId, int lastId, int id) {
  for (Control& c : m_controls) {
    if (c.id >= firstId && c.id <= lastId) c.checked = c.id == id ? 1 : 0;
  }
  m_dirty = true;
}

void Dialog::SetDlgItemText(int id, const std::string& text) {
  Control* c = GetDlgItem(id);
  if (c == nullptr) return;
  // Only edits are cut to their maximum length.
  c->text = text.substr(0, c->kind == ControlKind::Edit ? c->maxLength : std::string::npos);
  c->caret = c->anchor = 0;
  c->scrollX = 0;
  // In the edit that has the focus the new text ends up fully selected, so typing replaces it.
  if (m_focus == IndexOf(id) && c->kind == ControlKind::Edit) {
    c->anchor = 0;
    c->caret = static_cast<int>(c->text.size());
  }
  m_dirty = true;
}

// Gives the real text even for a password field; only DisplayText masks it.
std::string Dialog::GetDlgItemText(int id) const {
  const Control* c = GetDlgItem(id);
  return c == nullptr ? std::string() : c->text;
}

void Dialog::AddListItem(int id, const std::string& text) {
  Control* c = GetDlgItem(id);
  if (c == nullptr || c->kind != ControlKind::ListBox) return;
  c->items.push_back(text);
  m_dirty = true;
}

// Selects the whole content of an edit, so a refused value can simply be typed over.
void Dialog::GotoDlgCtrl(int id) {
  int i = IndexOf(id);
  if (i >= 0) SetFocusIndex(i, true);
}

int Dialog::FocusId() const {
  return m_focus < 0 ? 0 : m_controls[static_cast<std::size_t>(m_focus)].id;
}

Control* Dialog::FocusControl() {
  return m_focus < 0 ? nullptr : &m_controls[static_cast<std::size_t>(m_focus)];
}

// A disabled or hidden target is refused and the focus stays where it was. Keyboard moves pass
// selectAll; a mouse click does not, because it places the caret itself.
void Dialog::SetFocusIndex(int index, bool selectAll) {
  if (index < 0 || index >= static_cast<int>(m_controls.size())) return;
  Control& c = m_controls[static_cast<std::size_t>(index)];
  if (!c.enabled || !c.visible) return;
  m_focus = index;
  if (c.kind == ControlKind::Edit && selectAll) {
    c.anchor = 0;
    c.caret = static_cast<int>(c.text.size());
    KeepCaretVisible(c);
  }
  // A list that gains the focus with nothing selected starts on its first row.
  if (c.kind == ControlKind::ListBox && c.selected < 0 && !c.items.empty()) c.selected = 0;
  m_dirty = true;
}

void Dialog::MoveFocus(bool backwards) {
  int n = static_cast<int>(m_controls.size());
  if (n == 0) return;
  // With no focus yet, the start is chosen so that the first step lands on control 0 going
  // forwards and on the last one going backwards.
  int start = m_focus < 0 ? (backwards ? 0 : n - 1) : m_focus;
  for (int step = 1; step <= n; ++step) {
    // The extra + n is needed because the remainder of a negative number is negative: with 5
    // controls, one step back from 0 gives -1 and then 4.
    int i = ((start + (backwards ? -step : step)) % n + n) % n;
    const Control& c = m_controls[static_cast<std::size_t>(i)];
    if (!c.Focusable() || !(c.style & kStyleTabStop)) continue;
    // Within a group of radio buttons, Tab lands on the checked one.
    if (c.kind == ControlKind::RadioButton && !c.checked) {
      bool groupHasChecked = false;
      int first = i;
      // Walks back to the control that opens the group, then looks forward for the checked button
      // up to the next group.
      while (first > 0 && !(m_controls[static_cast<std::size_t>(first)].style & kStyleGroup))
        --first;
      for (int j = first; j < n; ++j) {
        const Control& r = m_controls[static_cast<std::size_t>(j)];
        if (j > first && (r.style & kStyleGroup)) break;
        if (r.kind == ControlKind::RadioButton && r.checked && r.Focusable()) {
          groupHasChecked = true;
          SetFocusIndex(j, true);
          break;
        }
      }
      // In a group with nothing checked, the focus falls on the button that was found first.
      if (groupHasChecked) return;
    }
    SetFocusIndex(i, true);
    return;
  }
}

// Arrow keys move within the focused control's group, as radio buttons expect.
void Dialog::MoveInGroup(bool backwards) {
  // The group is the run of controls from the nearest kStyleGroup at or before the focus up to the
  // one before the next such style.
  if (m_focus < 0) return;
  int n = static_cast<int>(m_controls.size());
  int first = m_focus;
  while (first > 0 && !(m_controls[static_cast<std::size_t>(first)].style & kStyleGroup)) --first;
  int last = m_focus;
  while (last + 1 < n && !(m_controls[static_cast<std::size_t>(last + 1)].style & kStyleGroup))
    ++last;
  int size = last - first + 1;
  // Stops short of a full circle, so a control alone in its group stays put.
  for (int step = 1; step < size; ++step) {
    // Wraps inside the group: in a group of three, one step forward from offset 2 gives offset 0.
    int off = ((m_focus - first + (backwards ? -step : step)) % size + size) % size;
    int i = first + off;
    const Control& c = m_controls[static_cast<std::size_t>(i)];
    if (!c.Focusable()) continue;
    SetFocusIndex(i, true);
    // For radio buttons the check mark follows the focus, and OnCommand hears of it as with a
    // mouse click.
    if (c.kind == ControlKind::RadioButton) Click(i);
    return;
  }
}

// Answers true when the letter was used up. The first visible match in template order wins, but a
// disabled control other than a label is passed over in favour of a later one with the same
// letter.
bool Dialog::HandleMnemonic(char letter) {
  letter = UpperAscii(letter);
  int n = static_cast<int>(m_controls.size());
  for (int i = 0; i < n; ++i) {
    const Control& c = m_controls[static_cast<std::size_t>(i)];
    if (!c.visible || c.Mnemonic() != letter) continue;
    if (c.kind == ControlKind::Static || c.kind == ControlKind::GroupBox) {
      // A label's mnemonic moves to the next control that takes the focus.
      for (int j = i + 1; j < n; ++j) {
        const Control& next = m_controls[static_cast<std::size_t>(j)];
        if (next.kind == ControlKind::Static || next.kind == ControlKind::GroupBox) continue;
        // The search ends at the first control that is not a label, even if that one cannot take
        // the focus.
        if (next.Focusable()) SetFocusIndex(j, true);
        return true;
      }
      return true;
    }
    if (!c.enabled) continue;
    SetFocusIndex(i, true);
    if (IsButtonKind(c.kind)) Click(i);
    return true;
  }
  return false;
}

// The shared path for mouse, Enter, Space, mnemonics and arrow keys. Check marks change before
// OnCommand is called, so a handler already reads the new state.
void Dialog::Click(int index) {
  Control& c = m_controls[static_cast<std::size_t>(index)];
  if (!c.enabled) return;
  int id = c.id;
  if (c.kind == ControlKind::CheckBox) {
    c.checked = c.checked ? 0 : 1;
  } else if (c.kind == ControlKind::RadioButton) {
    int n = static_cast<int>(m_controls.size());
    int first = index;
    while (first > 0 && !(m_controls[static_cast<std::size_t>(first)].style & kStyleGroup)) --first;
    // Clears the other radio buttons up to the next group and checks this one. Clicking a checked
    // button leaves it checked.
    for (int j = first; j < n; ++j) {
      Control& r = m_controls[static_cast<std::size_t>(j)];
      if (j > first && (r.style & kStyleGroup)) break;
      if (r.kind == ControlKind::RadioButton) r.checked = j == index ? 1 : 0;
    }
  }
  m_dirty = true;
  OnCommand(id);
}

// A push button with the focus takes Enter ahead of the template's default. -1 means there is
// neither.
int Dialog::DefaultButtonIndex() const {
  if (m_focus >= 0 &&
      m_controls[static_cast<std::size_t>(m_focus)].kind == ControlKind::PushButton) {
    return m_focus;
  }
  return m_defaultIndex;
}

void Dialog::HandleEvent(const DialogEvent& event) {
  if (m_ended) return;
  m_dirty = true;
  // Events count from the window's corner, controls from the client area's, hence the subtractions
  // below. The close box is tested in window coordinates.
  gdi::POINT origin = ClientOrigin();
  switch (event.type) {
    case DialogEventType::Close:
      OnCancel();
      return;
    case DialogEventType::Key:
      HandleKey(event);
      return;
    case DialogEventType::Char: {
      // Keeps control characters and DEL out of the text. The cast is needed where char is signed,
      // since bytes from 0x80 up would otherwise be negative and fail the test.
      Control* c = FocusControl();
      if (c != nullptr && c->kind == ControlKind::Edit && c->enabled &&
          static_cast<unsigned char>(event.ch) >= 0x20 && event.ch != 0x7f) {
        InsertText(*c, std::string(1, event.ch));
      }
      return;
    }
    case DialogEventType::MouseDown: {
      if (event.button != 0) return;
      if (InCloseBox(event.x, event.y)) {
        // Only armed here. The dialog is cancelled on release, and only if the pointer is still in
        // the box.
        m_closePressed = true;
        return;
      }
      int i = HitTest(event.x - origin.x, event.y - origin.y);
      if (i < 0) return;
      Control& c = m_controls[static_cast<std::size_t>(i)];
      SetFocusIndex(i, false);
      if (IsButtonKind(c.kind)) {
        // Pressing does not click yet. The capture ties later moves and the release to this
        // button, wherever the pointer goes.
        c.pressed = true;
        m_capture = i;
      } else if (c.kind == ControlKind::Edit) {
        // Caret and anchor together mean an empty selection; dragging then moves the caret alone
        // and leaves the anchor behind.
        c.caret = c.anchor = EditPositionAt(c, event.x - origin.x);
        m_capture = i;
        m_selecting = true;
      } else if (c.kind == ControlKind::ListBox) {
        // The 2 is the inner margin above the first row. With rows 13 high and topIndex 4, a click
        // 30 pixels below the top edge gives 28 / 13 + 4 = row 6.
        int row = (event.y - origin.y - c.rect.top - 2) / m_lineHeight + c.topIndex;
        if (row >= 0 && row < static_cast<int>(c.items.size())) c.selected = row;
      }
      return;
    }
    case DialogEventType::MouseMove: {
      if (m_capture < 0) return;
      Control& c = m_controls[static_cast<std::size_t>(m_capture)];
      gdi::POINT p = {event.x - origin.x, event.y - origin.y};
      if (IsButtonKind(c.kind)) {
        // The button springs up when the pointer leaves it and goes down again when it returns.
        c.pressed = gdi::PtInRect(&c.rect, p) != 0;
      } else if (c.kind == ControlKind::Edit && m_selecting) {
        c.caret = EditPositionAt(c, p.x);
        KeepCaretVisible(c);
      }
      return;
    }
    case DialogEventType::MouseUp: {
      if (event.button != 0) return;
      if (m_closePressed) {
        m_closePressed = false;
        if (InCloseBox(event.x, event.y)) OnCancel();
        return;
      }
      // The capture is given up before Click, since the command behind it may open a message box
      // or end the dialog.
      int captured = m_capture;
      m_capture = -1;
      m_selecting = false;
      if (captured < 0) return;
      Control& c = m_controls[static_cast<std::size_t>(captured)];
      gdi::POINT p = {event.x - origin.x, event.y - origin.y};
      if (IsButtonKind(c.kind)) {
        bool inside = gdi::PtInRect(&c.rect, p) != 0;
        c.pressed = false;
        if (inside) Click(captured);
      }
      return;
    }
  }
}

// Tab, Escape and Enter are handled before the focused control is asked, so they work inside edits
// and lists too. Typed text does not come this way but as Char events.
void Dialog::HandleKey(const DialogEvent& event) {
  const int32_t key = event.key;
  const bool alt = (event.mods & kModAlt) != 0;
  Control* focus = FocusControl();
  if (key == VK_TAB && !alt) {
    MoveFocus((event.mods & kModShift) != 0);
    return;
  }
  if (key == VK_ESCAPE) {
    OnCommand(IDCANCEL);
    return;
  }
  if (key == VK_RETURN) {
    int i = DefaultButtonIndex();
    // A disabled default button swallows Enter. IDOK is sent directly only when there is no
    // default button at all.
    if (i >= 0 && m_controls[static_cast<std::size_t>(i)].enabled) {
      Click(i);
    } else if (i < 0) {
      OnCommand(IDOK);
    }
    return;
  }
  if (alt) {
    if ((key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9')) {
      HandleMnemonic(static_cast<char>(key));
    }
    return;
  }
  // An edit keeps all remaining keys to itself, so letters typed there do not set off mnemonics
  // and arrows do not leave the field.
  if (focus != nullptr && focus->kind == ControlKind::Edit) {
    HandleEditKey(*focus, event);
    return;
  }
  if (focus != nullptr && focus->kind == ControlKind::ListBox) {
    HandleListKey(*focus, key);
    return;
  }
  if (key == VK_SPACE) {
    if (focus != nullptr && IsButtonKind(focus->kind)) Click(m_focus);
    return;
  }
  if (key == VK_LEFT || key == VK_UP) {
    MoveInGroup(true);
    return;
  }
  if (key == VK_RIGHT || key == VK_DOWN) {
    MoveInGroup(false);
    return;
  }
  // Outside an edit a plain letter works as its mnemonic.
  if ((key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9'))
    HandleMnemonic(static_cast<char>(key));
}

void Dialog::HandleEditKey(Control& c, const DialogEvent& event) {
  const bool shift = (event.mods & kModShift) != 0;
  const bool ctrl = (event.mods & kModCtrl) != 0;
  const int len = static_cast<int>(c.text.size());
  // The selection is the stretch between caret and anchor, in either order, and is empty when they
  // are equal.
  int lo = std::min(c.caret, c.anchor);
  int hi = std::max(c.caret, c.anchor);
  // Limits the caret to the text. With Shift the anchor stays behind and the selection grows;
  // without it the selection collapses.
  auto moveTo = [&](int pos) {
    c.caret = std::clamp(pos, 0, len);
    if (!shift) c.anchor = c.caret;
  };
  switch (event.key) {
    case VK_LEFT:
      // With characters 2 to 5 selected, plain Left goes to 2 and plain Right to 5 instead of one
      // step from the caret.
      if (!shift && lo != hi) moveTo(lo);
      else moveTo(c.caret - 1);
      break;
    case VK_RIGHT:
      if (!shift && lo != hi) moveTo(hi);
      else moveTo(c.caret + 1);
      break;
    case VK_HOME:
      moveTo(0);
      break;
    case VK_END:
      moveTo(len);
      break;
    case VK_BACK:
      if (!c.enabled) break;
      if (lo != hi) {
        // Replacing the selection with nothing deletes it.
        InsertText(c, "");
      } else if (c.caret > 0) {
        c.text.erase(static_cast<std::size_t>(c.caret - 1), 1);
        c.caret = c.anchor = c.caret - 1;
      }
      break;
    case VK_DELETE:
      if (!c.enabled) break;
      if (lo != hi) {
        InsertText(c, "");
      } else if (c.caret < len) {
        c.text.erase(static_cast<std::size_t>(c.caret), 1);
      }
      break;
    default:
      if (ctrl && event.key == 'A') {
        c.anchor = 0;
        c.caret = len;
      }
      break;
  }
  KeepCaretVisible(c);
}

void Dialog::HandleListKey(Control& c, int32_t key) {
  int n = static_cast<int>(c.items.size());
  if (n == 0) return;
  // The rows that fit between the margins, at least one: a list 69 pixels high with rows of 13
  // shows 65 / 13 = 5.
  int visibleRows = std::max(1, (c.rect.bottom - c.rect.top - 4) / m_lineHeight);
  int sel = c.selected < 0 ? 0 : c.selected;
  switch (key) {
    case VK_UP:
      sel -= 1;
      break;
    case VK_DOWN:
      sel += 1;
      break;
    case VK_PRIOR:
      sel -= visibleRows;
      break;
    case VK_NEXT:
      sel += visibleRows;
      break;
    case VK_HOME:
      sel = 0;
      break;
    case VK_END:
      sel = n - 1;
      break;
    default:
      return;
  }
  // A page step past either end stops on the first or last row.
  c.selected = std::clamp(sel, 0, n - 1);
  if (c.selected < c.topIndex) c.topIndex = c.selected;
  // Scrolls just far enough to make the selection the bottom row: row 7 with 5 visible gives
  // topIndex 3.
  if (c.selected >= c.topIndex + visibleRows) c.topIndex = c.selected - visibleRows + 1;
}

// Replaces the selection, or inserts at the caret if there is none, and cuts what does not fit.
void Dialog::InsertText(Control& c, const std::string& text) {
  int lo = std::min(c.caret, c.anchor);
  int hi = std::max(c.caret, c.anchor);
  // The selected characters are about to go, so their space counts as free: a full field of 10
  // with 3 selected has room for 3.
  std::size_t room = c.maxLength - (c.text.size() - static_cast<std::size_t>(hi - lo));
  std::string piece = text.substr(0, std::min(room, text.size()));
  if (piece.empty() && !text.empty()) return;  // full: the platform just beeps
  c.text.replace(static_cast<std::size_t>(lo), static_cast<std::size_t>(hi - lo), piece);
  c.caret = c.anchor = lo + static_cast<int>(piece.size());
  KeepCaretVisible(c);
}

// Takes client coordinates. Group boxes and labels are not focusable, so a click reaches the
// control lying inside a group box.
int Dialog::HitTest(int x, int y) const {
  gdi::POINT p = {x, y};
  for (std::size_t i = 0; i < m_controls.size(); ++i) {
    const Control& c = m_controls[i];
    if (!c.Focusable()) continue;
    if (gdi::PtInRect(&c.rect, p)) return static_cast<int>(i);
  }
  return -1;
}

// One star for each character keeps positions the same in the real and the shown text, so caret
// arithmetic works on either.
std::string Dialog::DisplayText(const Control& c) const {
  if (c.style & kStylePassword) return std::string(c.text.size(), '*');
  return c.text;
}

// A negative length means the whole text. Without a measuring context the answer is 0.
int Dialog::TextWidth(const std::string& text, int length) {
  if (length < 0) length = static_cast<int>(text.size());
  if (length == 0 || m_measureDc == nullptr) return 0;
  gdi::SIZE size;
  if (!gdi::GetTextExtentPointA(m_measureDc, text.data(), length, &size)) return 0;
  return size.cx;
}

// Measures each prefix of the shown text and picks the nearest boundary. With boundaries at 0, 7
// and 14, a click at 10 gives position 1. On a tie the earlier one wins.
int Dialog::EditPositionAt(const Control& c, int x) {
  std::string shown = DisplayText(c);
  int textX = c.rect.left + 3 - c.scrollX;
  int best = 0;
  int bestDist = 1 << 30;
  for (int i = 0; i <= static_cast<int>(shown.size()); ++i) {
    int d = std::abs(textX + TextWidth(shown, i) - x);
    if (d < bestDist) {
      bestDist = d;
      best = i;
    }
  }
  return best;
}

// Scrolls only when the caret leaves the inner width, which is the control less 3 pixels on each
// side. With 94 inside and the caret at 120, scrollX becomes 26; moving back to 10 makes it 10.
void Dialog::KeepCaretVisible(Control& c) {
  int inner = std::max(1, c.rect.right - c.rect.left - 6);
  int caretX = TextWidth(DisplayText(c), c.caret);
  if (caretX - c.scrollX > inner) c.scrollX = caretX - inner;
  if (caretX - c.scrollX < 0) c.scrollX = caretX;
  if (c.scrollX < 0) c.scrollX = 0;
}

// A box 16 by 14 in window coordinates, 2 pixels inside the frame; its right and bottom edges are
// outside.
bool Dialog::InCloseBox(int x, int y) const {
  int right = m_width - kFrame - 2;
  return x >= right - 16 && x < right && y >= kFrame + 2 && y < kFrame + 2 + 14;
}

// Answers in window coordinates, the same that HandleEvent expects, or -1, -1 for an unknown id.
gdi::POINT Dialog::ControlCentre(int id) const {
  const Control* c = GetDlgItem(id);
  if (c == nullptr) return {-1, -1};
  gdi::POINT o = ClientOrigin();
  return {o.x + (c->rect.left + c->rect.right) / 2, o.y + (c->rect.top + c->rect.bottom) / 2};
}

// True reads the controls into the members, false writes them out. After a refusal the focus goes
// to the field noted last, once its message has been answered.
bool Dialog::UpdateData(bool saveAndValidate) {
  DataExchange dx(*this, saveAndValidate);
  DoDataExchange(dx);
  if (dx.Failed()) {
    GotoDlgCtrl(dx.LastControl());
    return false;
  }
  return true;
}

int Dialog::MessageBox(const std::string& text, const std::string& caption, uint32_t type) {
  // With no host there is nobody to ask, so the answer is OK.
  if (m_host == nullptr) return IDOK;
  return m_host->MessageBox(this, text, caption, type);
}

bool Dialog::OnInitDialog() {
  UpdateData(false);
  return true;
}

// Ids other than OK and Cancel do nothing here. An override that handles its own buttons has to
// pass these two on to keep them working.
void Dialog::OnCommand(int id) {
  if (id == IDOK) OnOK();
  else if (id == IDCANCEL) OnCancel();
}

void Dialog::OnOK() {
  // A refused field keeps the dialog open.
  if (UpdateData(true)) EndDialog(IDOK);
}

void Dialog::OnCancel() { EndDialog(IDCANCEL); }

void Dialog::DoDataExchange(DataExchange&) {}

void Dialog::OnPaint(gdi::DC*, gdi::POINT) {}

// The bitmap remains the dialog's property: callers must not delete it, and a later Render paints
// over it or replaces it when the size has changed. Null means that creating the dialog, the
// bitmap or its context failed.
const gdi::Bitmap* Dialog::Render() {
  if (!m_created && !Create()) return nullptr;
  if (m_surface != nullptr && (m_surface->Width() != m_width || m_surface->Height() != m_height)) {
    gdi::DeleteObject(m_surface);
    m_surface = nullptr;
  }
  if (m_surface == nullptr) {
    m_surface = gdi::CreateBitmap(m_width, m_height, 1, 32, nullptr);
    if (m_surface == nullptr) return nullptr;
  }
  gdi::DC* dc = gdi::CreateWindowDC(m_surface);
  if (dc == nullptr) return nullptr;
  Paint(dc);
  gdi::DeleteDC(dc);
  return m_surface;
}

bool Dialog::SavePng(const std::string& path) {
  const gdi::Bitmap* picture = Render();
  return picture != nullptr && gdi::SavePng(*picture, path);
}

}  // namespace fp::ui
