#pragma once
// Dialog templates: a dialog's size, title, font and controls in dialog units. A horizontal
// dialog unit is a quarter of the dialog font's average character width, a vertical one an
// eighth of its height, so that a template keeps its proportions in any font.
#include <cstdint>
#include <string>
#include <vector>

namespace fp::ui {

enum class ControlKind : int {
  Static,
  GroupBox,
  Edit,
  CheckBox,
  RadioButton,
  PushButton,
  ListBox,
  Picture
};

// Style bits of a control.
constexpr uint32_t kStyleGroup = 0x0001;     // first control of a group (radio buttons, arrows)
constexpr uint32_t kStyleTabStop = 0x0002;   // reached by Tab
constexpr uint32_t kStyleDisabled = 0x0004;  // starts disabled
constexpr uint32_t kStyleDefault = 0x0008;   // the default push button (Enter)
constexpr uint32_t kStyleCentre = 0x0010;    // text centred
constexpr uint32_t kStyleRight = 0x0020;     // text right-aligned
constexpr uint32_t kStylePassword = 0x0040;  // edit shows '*' for each character
constexpr uint32_t kStyleNoPrefix = 0x0080;  // '&' is shown, not a mnemonic

constexpr int kIdStatic = -1;

struct ControlTemplate {
  ControlKind kind = ControlKind::Static;
  int id = kIdStatic;
  std::string text;
  int x = 0;  // dialog units
  int y = 0;
  int cx = 0;
  int cy = 0;
  uint32_t style = 0;
};

struct DialogTemplate {
  int id = 0;
  std::string title;
  int cx = 0;  // client size in dialog units
  int cy = 0;
  std::string fontFace = "MS Sans Serif";
  int pointSize = 8;
  std::vector<ControlTemplate> controls;
};

}  // namespace fp::ui
