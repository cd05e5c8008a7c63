/*
 * Builds and runs the about box. A template lays out the controls, and the dialog fills in the
 * rest when it starts: an icon drawn pixel by pixel, the credits split from string resources into
 * list entries, and the version line. BuildVersionLine does not need the dialog, only the engine,
 * from which it takes the OS kind and the colour count.
 */
#include "app/about_dialog.h"

#include <cmath>
#include <cstdio>

#include "app/command_line.h"
#include "app/common_dialog.h"
#include "core/engine.h"
#include "gfx/colours.h"
#include "platform/dialog/dialog_host.h"

#ifndef FP_VERSION
#define FP_VERSION ""
#endif

namespace fp {

namespace {

using ui::ControlKind;
using ui::kIdStatic;

constexpr int kIconId = 1023;  // the static that shows "MYICON"

// The credits list and the version static have no text here; OnInitDialog finds them by their ids
// and fills them, so the ids must stay in step with it.
ui::DialogTemplate AboutTemplate() {
  using ui::kStyleCentre;
  using ui::kStyleDefault;
  using ui::kStyleGroup;
  using ui::kStyleTabStop;
  ui::DialogTemplate t;
  t.id = kAboutDialogId;
  t.title = "About Frostpane";
  t.cx = 222;
  t.cy = 176;
  t.controls = {
      {ControlKind::PushButton, 1, "OK", 83, 152, 56, 14,
       kStyleTabStop | kStyleGroup | kStyleDefault},
      {ControlKind::Picture, kIconId, "MYICON", 10, 10, 21, 20, 0},
      {ControlKind::Static, kIdStatic, "Frostpane - a winter-holiday screen saver", 40, 10, 175, 8,
       0},
      {ControlKind::Static, kIdStatic, "Copyright \xA9 2026 The Frostpane developers", 40, 20, 175,
       8, 0},
      {ControlKind::Static, kIdStatic, "Free software under the MIT licence", 40, 30, 175, 8, 0},
      {ControlKind::Static, kIdStatic, "Morvane, frostpane@morvane.example", 40, 40, 175, 8, 0},
      {ControlKind::ListBox, IDC_CREDITS, "", 10, 50, 202, 78, kStyleTabStop | kStyleGroup},
      {ControlKind::Static, IDC_VERSION, "", 10, 134, 202, 8, kStyleCentre},
  };
  return t;
}

// The program's icon: a white six-armed snowflake on a winter-night tile.
gdi::Bitmap* MakeIcon() {
  gdi::Bitmap* icon = gdi::CreateBitmap(32, 32, 1, 32, nullptr);
  if (icon == nullptr) return nullptr;
  const gdi::Pixel night = 0x00203A78;
  const gdi::Pixel snow = 0x00FFFFFF;
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 32; ++x) {
      // Grey goes to a 2 by 2 block in each corner, which makes the tile look rounded.
      bool corner = (x < 2 || x > 29) && (y < 2 || y > 29);
      icon->Row32(y)[x] = corner ? 0x00C0C0C0 : night;
    }
  }
  // Rounds to the nearest pixel and drops points outside the 32 by 32 image, so no stroke can
  // write past a row.
  auto plot = [&](double fx, double fy) {
    int x = static_cast<int>(std::lround(fx));
    int y = static_cast<int>(std::lround(fy));
    if (x >= 0 && x < 32 && y >= 0 && y < 32) icon->Row32(y)[x] = snow;
  };
  // The middle of pixels 0 to 31 lies between 15 and 16, which keeps the flake symmetrical.
  const double cx = 15.5, cy = 15.5;
  for (int arm = 0; arm < 6; ++arm) {
    double a = arm * 3.14159265358979 / 3.0;
    double dx = std::cos(a), dy = std::sin(a);
    // Steps of a quarter pixel are shorter than a pixel, so rounding leaves no gaps in the line.
    for (double r = 0; r <= 13.0; r += 0.25) plot(cx + dx * r, cy + dy * r);
    // Two pairs of branches on each arm.
    for (double at : {6.0, 10.0}) {
      for (int side : {-1, 1}) {
        // Each branch leaves its arm at 60 degrees, one to either side.
        double b = a + side * 3.14159265358979 / 3.0;
        for (double r = 0; r <= 3.5; r += 0.25) {
          plot(cx + dx * at + std::cos(b) * r, cy + dy * at + std::sin(b) * r);
        }
      }
    }
  }
  return icon;
}

// Owns the icon bitmap for as long as the dialog lives; the picture control is only lent the
// pointer.
class AboutDialog : public ui::Dialog {
 public:
  explicit AboutDialog(Engine& e) : ui::Dialog(AboutTemplate()), m_e(e), m_icon(MakeIcon()) {}
  ~AboutDialog() override {
    if (m_icon != nullptr) gdi::DeleteObject(m_icon);
  }

 protected:
  bool OnInitDialog() override {
    ui::Dialog::OnInitDialog();
    if (ui::Control* icon = GetDlgItem(kIconId)) icon->picture = m_icon;
    // Every non-empty piece of the three credit strings is one entry.
    for (int32_t id : {1025, 1026, 1027}) {
      std::string text = LoadStringResource(id);
      std::size_t pos = 0;
      // With pos equal to the size there is one last empty piece, which is not added; pos then
      // passes the size and the loop ends. "A\r\n\r\nB" gives the entries "A" and "B".
      while (pos <= text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string::npos) end = text.size();
        std::string piece = text.substr(pos, end - pos);
        if (!piece.empty() && piece.back() == '\r') piece.pop_back();
        if (!piece.empty()) AddListItem(IDC_CREDITS, piece);
        pos = end + 1;
      }
    }
    SetDlgItemText(IDC_VERSION, BuildVersionLine(m_e, FP_VERSION));
    return true;
  }

 private:
  Engine& m_e;
  gdi::Bitmap* m_icon;
};

// The file version's four 16-bit parts from "a.b.c[.d]"; false when it cannot be read.
bool ReadFileVersion(const char* version, unsigned parts[4]) {
  if (version == nullptr || version[0] == '\0') return false;
  int n = 0;
  const char* p = version;
  while (n < 4) {
    if (*p < '0' || *p > '9') return false;
    unsigned long v = 0;
    while (*p >= '0' && *p <= '9') {
      v = v * 10 + static_cast<unsigned long>(*p - '0');
      // Checked after each digit, so a long run of digits is refused before v can overflow.
      if (v > 0xFFFF) return false;
      ++p;
    }
    parts[n++] = static_cast<unsigned>(v);
    if (*p != '.') break;
    ++p;
  }
  if (n < 2 || (*p != '\0' && *p != '-' && *p != '+')) return false;
  for (int i = n; i < 4; ++i) parts[i] = 0;
  return true;
}

}  // namespace

std::string BuildVersionLine(Engine& e, const char* version) {
  char line[100];
  int used = 0;
  unsigned parts[4];
  if (ReadFileVersion(version, parts)) {
    // The longest result, four parts of 65535, takes 24 characters, so used stays well inside the
    // buffer.
    used = std::snprintf(line, sizeof line, "V%u.%u.%u.%u", parts[0], parts[1], parts[2], parts[3]);
    if (used < 0) used = 0;
  }
  line[used] = '\0';
  int32_t colours = 0;
  // A memory device context is enough to ask for the colour count; if none can be made, the line
  // shows 0 colours.
  gdi::HDC dc = gdi::CreateCompatibleDC(nullptr);
  if (dc != nullptr) {
    colours = DeviceColourCount(e, dc);
    gdi::DeleteDC(dc);
  }
  // Appends at used, with the size reduced by the same amount, so an overlong line is cut and
  // still terminated.
  std::snprintf(line + used, sizeof line - static_cast<std::size_t>(used),
                " (32-bit on %s, %ld colours)", OsKindName(e.app.osKind),
                static_cast<long>(colours));
  return line;
}

void RunAboutDialog(Engine& e, ui::Dialog* owner) {
  AboutDialog dialog(e);
  RunAppDialog(e, dialog, owner);
}

}  // namespace fp
