/*
 * Builds message boxes as ordinary dialogs and runs dialogs from a script of queued input. Text,
 * caption and type flags are measured and laid out into a DialogTemplate, from which
 * MessageBoxDialog is constructed; that dialog paints its own icon and turns button ids into the
 * modal result. A scripted run records the dialog in a history, creates it, then feeds it queued
 * events and actions until it ends. Nested dialogs on the same host draw on the same queue and
 * history, so steps must be queued in the order the dialogs will consume them.
 */
#include "platform/dialog/dialog_host.h"

#include <algorithm>
#include <cmath>

namespace fp::ui {

namespace {

// The function-local static is built on first use, so the title can be read or set during static
// initialisation too.
std::string& TitleStore() {
  static std::string title = "frostpane";
  return title;
}

constexpr int kButtonWidth = 50;  // dialog units
constexpr int kButtonHeight = 14;
constexpr int kButtonGap = 6;
constexpr int kMargin = 10;
constexpr int kIconSize = 32;  // pixels, about 21 x 20 dialog units
constexpr int kIconCx = 24;

// Bits 4 to 7 of the type select the icon; 0 means a box without one.
uint32_t IconOf(uint32_t type) { return type & 0xF0; }

// The size of a text in dialog units, wrapped at a width of maxCx units, measured with the
// dialog font.
void MeasureText(const std::string& text, int maxCx, int& cx, int& cy) {
  cx = 0;
  cy = 8;
  gdi::HFONT font = gdi::CreateFontA(-11, 0, 0, 0, gdi::FW_NORMAL, 0, 0, 0, gdi::ANSI_CHARSET, 0, 0,
                                     0, gdi::VARIABLE_PITCH | gdi::FF_SWISS, "MS Sans Serif");
  gdi::HDC dc = gdi::CreateCompatibleDC(nullptr);
  if (font == nullptr || dc == nullptr) {
    // Without a font or DC the size is estimated at 4 units a character and 8 a line: 100
    // characters at maxCx 220 give cx 220 and cy 8 * (1 + 400 / 220) = 16.
    cx = std::min<int>(maxCx, static_cast<int>(text.size()) * 4);
    cy = 8 * (1 + static_cast<int>(text.size()) * 4 / std::max(1, maxCx));
    if (dc != nullptr) gdi::DeleteDC(dc);
    if (font != nullptr) gdi::DeleteObject(font);
    return;
  }
  gdi::SelectObject(dc, font);
  gdi::SIZE alpha;
  gdi::GetTextExtentPointA(dc, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz", 52, &alpha);
  gdi::TEXTMETRIC tm;
  gdi::GetTextMetricsA(dc, &tm);
  // Average letter width, rounded: 312 pixels for the 52 letters give (12 + 1) / 2 = 6. Four
  // horizontal units equal one baseX, so 220 units become 330 pixels. The lower bound of 1 keeps
  // the division by baseX below valid.
  int baseX = std::max(1, (static_cast<int>(alpha.cx) / 26 + 1) / 2);
  int maxPx = maxCx * baseX / 4;
  int lines = 0;
  int widest = 0;
  std::size_t pos = 0;
  // The <= lets an empty text, or the empty piece after a trailing newline, still count as one
  // line; pos then becomes size + 1 and ends the loop.
  while (pos <= text.size()) {
    std::size_t end = text.find('\n', pos);
    if (end == std::string::npos) end = text.size();
    std::string para = text.substr(pos, end - pos);
    // Greedy word wrap, as the static control does it.
    std::string line;
    std::size_t w = 0;
    int paraLines = 0;
    auto width = [&](const std::string& s) {
      gdi::SIZE size;
      gdi::GetTextExtentPointA(dc, s.data(), static_cast<int>(s.size()), &size);
      return static_cast<int>(size.cx);
    };
    while (w <= para.size()) {
      std::size_t space = para.find(' ', w);
      if (space == std::string::npos) space = para.size();
      std::string word = para.substr(w, space - w);
      std::string candidate = line.empty() ? word : line + " " + word;
      // A line breaks only when it already holds something, so a single word wider than maxPx
      // stays whole on its own line.
      if (!line.empty() && width(candidate) > maxPx) {
        widest = std::max(widest, width(line));
        ++paraLines;
        line = word;
      } else {
        line = candidate;
      }
      w = space + 1;
    }
    widest = std::max(widest, width(line));
    lines += paraLines + 1;
    pos = end + 1;
  }
  // Converts pixels back to units, rounding up and adding 2 units of slack: 100 pixels at baseX 6
  // give 67 + 2 = 69.
  cx = std::min(maxCx, (widest * 4 + baseX - 1) / baseX + 2);
  cy = lines * 8;
  // The font is still selected into the DC, so the DC has to go first.
  gdi::DeleteDC(dc);
  gdi::DeleteObject(font);
}

DialogTemplate MessageBoxTemplate(const std::string& text, const std::string& caption,
                                  uint32_t type) {
  DialogTemplate t;
  t.title = caption.empty() ? ApplicationTitle() : caption;
  int textCx, textCy;
  MeasureText(text, 220, textCx, textCy);
  bool icon = IconOf(type) != 0;
  int textX = kMargin + (icon ? kIconCx + 8 : 0);
  // Text lower than the 20-unit icon is centred beside it: one line of 8 units moves down by 6.
  int textY = kMargin + (icon ? std::max(0, (20 - textCy) / 2) : 0);
  std::vector<std::pair<int, std::string>> buttons;
  switch (type & 0xF) {
    case MB_OKCANCEL:
      buttons = {{IDOK, "OK"}, {IDCANCEL, "Cancel"}};
      break;
    case MB_YESNO:
      buttons = {{IDYES, "&Yes"}, {IDNO, "&No"}};
      break;
    default:
      buttons = {{IDOK, "OK"}};
      break;
  }
  int buttonsCx = static_cast<int>(buttons.size()) * kButtonWidth +
                  (static_cast<int>(buttons.size()) - 1) * kButtonGap;
  // The wider of text and button row decides. With an icon, 60 units of text need 42 + 60 + 10 =
  // 112, but two buttons need 106 + 20 = 126, so cx is 126 and the buttons start at 10.
  int cx = std::max(textX + textCx + kMargin, buttonsCx + 2 * kMargin);
  int bodyCy = std::max(textY + textCy, icon ? kMargin + 20 : 0);
  int buttonY = bodyCy + 8;
  t.cx = cx;
  t.cy = buttonY + kButtonHeight + 7;
  // kStyleNoPrefix keeps an '&' in the message from being taken as a mnemonic mark.
  t.controls.push_back(
      {ControlKind::Static, kIdStatic, text, textX, textY, textCx, textCy, kStyleNoPrefix});
  int bx = (cx - buttonsCx) / 2;
  for (std::size_t i = 0; i < buttons.size(); ++i) {
    uint32_t style = kStyleTabStop | (i == 0 ? kStyleDefault | kStyleGroup : 0);
    t.controls.push_back({ControlKind::PushButton, buttons[i].first, buttons[i].second, bx, buttonY,
                          kButtonWidth, kButtonHeight, style});
    bx += kButtonWidth + kButtonGap;
  }
  return t;
}

}  // namespace

const std::string& ApplicationTitle() { return TitleStore(); }
void SetApplicationTitle(const std::string& title) { TitleStore() = title; }

int DialogHost::MessageBox(Dialog* owner, const std::string& text, const std::string& caption,
                           uint32_t type) {
  MessageBoxDialog box(text, caption, type);
  return RunModal(box, owner);
}

int RunModal(Dialog& dialog, DialogHost& host, Dialog* owner) {
  return host.RunModal(dialog, owner);
}

MessageBoxDialog::MessageBoxDialog(const std::string& text, const std::string& caption,
                                   uint32_t type)
    : Dialog(MessageBoxTemplate(text, caption, type)), m_text(text), m_type(type) {}

bool MessageBoxDialog::OnInitDialog() { return true; }

void MessageBoxDialog::OnCommand(int id) {
  // Escape answers Cancel where there is one, and OK in a box with only OK.
  if (id == IDCANCEL && (m_type & 0xF) == MB_OK) id = IDOK;
  // A Yes/No box has no Cancel to answer with, so Escape leaves it open.
  if (id == IDCANCEL && (m_type & 0xF) == MB_YESNO) return;
  if (id == IDOK || id == IDCANCEL || id == IDYES || id == IDNO) EndDialog(id);
}

void MessageBoxDialog::OnPaint(gdi::DC* dc, gdi::POINT origin) {
  uint32_t icon = IconOf(m_type);
  if (icon == 0) return;
  int x0 = origin.x + DluToPixelsX(kMargin);
  int y0 = origin.y + DluToPixelsY(kMargin);
  for (int y = 0; y < kIconSize; ++y) {
    for (int x = 0; x < kIconSize; ++x) {
      // Shapes are tested at pixel centres, which makes them symmetric about 16.0 in the 32-pixel
      // square.
      double fx = x + 0.5, fy = y + 0.5;
      gdi::COLORREF colour = 0;
      bool paint = false;
      if (icon == MB_ICONEXCLAMATION) {
        // A yellow warning triangle with a black edge and a black exclamation mark.
        double halfWidth = (fy - 2.0) * 0.55;
        double dx = std::fabs(fx - 16.0);
        if (fy >= 2.0 && fy <= 30.0 && dx <= halfWidth) {
          paint = true;
          bool edge = dx > halfWidth - 1.5 || fy > 28.5;
          bool bar = dx < 1.8 && fy > 10.0 && fy < 22.0;
          bool dot = dx < 1.8 && fy > 24.0 && fy < 27.5;
          colour = (edge || bar || dot) ? gdi::RGB(0, 0, 0) : gdi::RGB(255, 255, 0);
        }
      } else {
        double dx = fx - 16.0, dy = fy - 16.0;
        double d = std::sqrt(dx * dx + dy * dy);
        if (d <= 15.0) {
          paint = true;
          if (icon == MB_ICONSTOP) {
            // Two diagonal bars, each about 3.5 pixels across, cut off 9 pixels from the centre.
            bool cross = (std::fabs(dx - dy) < 2.5 || std::fabs(dx + dy) < 2.5) && d < 9.0;
            colour = cross ? gdi::RGB(255, 255, 255) : gdi::RGB(255, 0, 0);
            // Tested last so that the black rim overrides the fill chosen above.
            if (d > 14.0) colour = gdi::RGB(0, 0, 0);
          } else {
            bool dot = std::fabs(dx) < 2.0 && dy > -10.0 && dy < -6.0;
            bool stem = std::fabs(dx) < 2.0 && dy > -3.0 && dy < 10.0;
            colour = (dot || stem) ? gdi::RGB(255, 255, 255) : gdi::RGB(0, 0, 255);
            if (d > 14.0) colour = gdi::RGB(0, 0, 0);
          }
        }
      }
      if (paint) gdi::SetPixel(dc, x0 + x, y0 + y, colour);
    }
  }
}

void ScriptedDialogHost::QueueAction(std::function<void(Dialog&)> action) {
  m_events.push_back(Step{DialogEvent{}, std::move(action)});
}

int ScriptedDialogHost::RunModal(Dialog& dialog, Dialog* owner) {
  dialog.SetHost(this);
  dialog.SetOwner(owner);
  // Kept as an index because nested dialogs may append entries before this one's result is
  // written.
  std::size_t index = m_history.size();
  Shown shown{dialog.TemplateId(), dialog.Title(), {}, 0};
  if (auto* box = dynamic_cast<MessageBoxDialog*>(&dialog)) shown.text = box->Text();
  m_history.push_back(shown);
  if (!dialog.IsCreated() && !dialog.Create()) {
    m_history[index].result = IDCANCEL;
    return IDCANCEL;
  }
  if (onOpen) onOpen(dialog);
  bool escaped = false;
  while (!dialog.Ended()) {
    if (m_events.empty()) {
      // When the script runs dry, Escape is sent once so the dialog can close through its own
      // handling; if it is still open with nothing queued, it is ended with IDCANCEL, which keeps
      // the loop finite.
      if (!escaped) {
        escaped = true;
        dialog.HandleEvent(DialogEvent::Key(VK_ESCAPE));
        continue;
      }
      dialog.EndDialog(IDCANCEL);
      break;
    }
    // The step leaves the queue before it runs, because it may open a nested dialog that reads the
    // same queue and would otherwise meet this step again.
    Step step = std::move(m_events.front());
    m_events.pop_front();
    if (step.action) step.action(dialog);
    else dialog.HandleEvent(step.event);
  }
  m_history[index].result = dialog.Result();
  return dialog.Result();
}

int ScriptedDialogHost::MessageBox(Dialog* owner, const std::string& text,
                                   const std::string& caption, uint32_t type) {
  // A queued answer replaces the box entirely; without one a real box is run and consumes queued
  // steps.
  if (m_answers.empty()) return DialogHost::MessageBox(owner, text, caption, type);
  int answer = m_answers.front();
  m_answers.pop_front();
  m_history.push_back({0, caption.empty() ? ApplicationTitle() : caption, text, answer});
  return answer;
}

std::vector<std::string> ScriptedDialogHost::Messages() const {
  std::vector<std::string> out;
  for (const Shown& s : m_history) {
    // Template id 0 marks message boxes, matching the entries recorded for queued answers.
    if (s.templateId == 0) out.push_back(s.text);
  }
  return out;
}

}  // namespace fp::ui
