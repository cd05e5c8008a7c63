/*
 * Turns a key's name into its virtual-key code. The lookup tries a single letter or digit first,
 * then the name table, then the keypad digits, and answers -1 when none of them fits. It keeps no
 * state, so calls need no order.
 */
#include "platform/window/virtual_keys.h"

#include <cctype>
#include <cstring>

#include "platform/text.h"

namespace fp {
namespace {

struct KeyName {
  const char* name;
  int32_t key;
};

// Several names may share a code, as "return" and "enter" do. The scan stops at the first match,
// so a second entry with the same name would never be reached.
constexpr KeyName kKeyNames[] = {
    {"backspace", VK_BACK},
    {"tab", VK_TAB},
    {"return", VK_RETURN},
    {"enter", VK_RETURN},
    {"shift", VK_SHIFT},
    {"control", VK_CONTROL},
    {"ctrl", VK_CONTROL},
    {"alt", VK_MENU},
    {"menu", VK_MENU},
    {"pause", VK_PAUSE},
    {"capslock", VK_CAPITAL},
    {"capital", VK_CAPITAL},
    {"escape", VK_ESCAPE},
    {"esc", VK_ESCAPE},
    {"space", VK_SPACE},
    {"pageup", VK_PRIOR},
    {"pagedown", VK_NEXT},
    {"end", VK_END},
    {"home", VK_HOME},
    {"left", VK_LEFT},
    {"up", VK_UP},
    {"right", VK_RIGHT},
    {"down", VK_DOWN},
    {"insert", VK_INSERT},
    {"delete", VK_DELETE},
    {"subtract", VK_SUBTRACT},
    {"kpminus", VK_SUBTRACT},
    {"add", VK_ADD},
    {"kpplus", VK_ADD},
    {"multiply", VK_MULTIPLY},
    {"divide", VK_DIVIDE},
    {"decimal", VK_DECIMAL},
    {"numlock", VK_NUMLOCK},
    {"scrolllock", VK_SCROLL},
    {"f1", VK_F1},
    {"f2", VK_F2},
    {"f3", VK_F3},
    {"f4", VK_F4},
    {"f5", VK_F5},
    {"f6", VK_F6},
    {"f7", VK_F7},
    {"f8", VK_F8},
    {"f9", VK_F9},
    {"f10", VK_F10},
    {"f11", VK_F11},
    {"f12", VK_F12},
    {"minus", VK_OEM_MINUS},
    {"plus", VK_OEM_PLUS},
    {"comma", VK_OEM_COMMA},
    {"period", VK_OEM_PERIOD},
};

}  // namespace

int32_t VirtualKeyFromName(const char* name) {
  if (name == nullptr || name[0] == '\0') return -1;
  // A letter or digit is its own code once upper-cased: "a" gives 0x41. Other single characters
  // fall through and end at -1, since the table has no one-character names.
  if (name[1] == '\0') {
    unsigned char c = static_cast<unsigned char>(std::toupper(static_cast<unsigned char>(name[0])));
    if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return c;
  }
  for (const KeyName& k : kKeyNames) {
    if (EqualNoCase(name, k.name)) return k.key;
  }
  // The tests stop at the first mismatch, so a short name such as "k" or "kp" is not read past its
  // terminating zero.
  if ((name[0] == 'k' || name[0] == 'K') && (name[1] == 'p' || name[1] == 'P') && name[2] >= '0' &&
      name[2] <= '9' && name[3] == '\0') {
    // "kp7" gives 0x60 + 7 = 0x67, while plain "7" has already returned 0x37 above.
    return VK_NUMPAD0 + (name[2] - '0');
  }
  return -1;
}

}  // namespace fp
