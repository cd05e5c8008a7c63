/*
 * Gives keys and mouse buttons their Windows numbers as typed constants, so that code can compare
 * key codes without the Windows headers. Letters and digits have no constants because their codes
 * equal the ASCII capitals and digits. VirtualKeyFromName turns a name into one of these codes;
 * its signed result leaves room for -1, which no key uses.
 */
#pragma once
// The platform's virtual-key codes (the Windows values), which input reaches the windows with.
#include <cstdint>

namespace fp {

constexpr int32_t VK_LBUTTON = 0x01;
constexpr int32_t VK_RBUTTON = 0x02;
constexpr int32_t VK_CANCEL = 0x03;
constexpr int32_t VK_MBUTTON = 0x04;
constexpr int32_t VK_BACK = 0x08;
constexpr int32_t VK_TAB = 0x09;
constexpr int32_t VK_CLEAR = 0x0C;
// Both "return" and "enter" resolve to this code.
constexpr int32_t VK_RETURN = 0x0D;
// Shift without regard to side; VK_LSHIFT and VK_RSHIFT tell the two keys apart. The names
// "shift", "control" and "alt" give the codes without a side.
constexpr int32_t VK_SHIFT = 0x10;
constexpr int32_t VK_CONTROL = 0x11;
constexpr int32_t VK_MENU = 0x12;  // Alt
constexpr int32_t VK_PAUSE = 0x13;
constexpr int32_t VK_CAPITAL = 0x14;  // Caps Lock
constexpr int32_t VK_ESCAPE = 0x1B;
constexpr int32_t VK_SPACE = 0x20;
constexpr int32_t VK_PRIOR = 0x21;  // Page Up
constexpr int32_t VK_NEXT = 0x22;   // Page Down
constexpr int32_t VK_END = 0x23;
constexpr int32_t VK_HOME = 0x24;
constexpr int32_t VK_LEFT = 0x25;
constexpr int32_t VK_UP = 0x26;
constexpr int32_t VK_RIGHT = 0x27;
constexpr int32_t VK_DOWN = 0x28;
constexpr int32_t VK_SELECT = 0x29;
constexpr int32_t VK_PRINT = 0x2A;
constexpr int32_t VK_SNAPSHOT = 0x2C;
constexpr int32_t VK_INSERT = 0x2D;
constexpr int32_t VK_DELETE = 0x2E;
constexpr int32_t VK_HELP = 0x2F;
// '0'..'9' are 0x30..0x39 and 'A'..'Z' are 0x41..0x5A.
constexpr int32_t VK_LWIN = 0x5B;
constexpr int32_t VK_RWIN = 0x5C;
constexpr int32_t VK_APPS = 0x5D;
// VirtualKeyFromName adds the digit to this code, so the ten keypad digits must stay consecutive:
// "kp9" is 0x60 + 9 = 0x69.
constexpr int32_t VK_NUMPAD0 = 0x60;
constexpr int32_t VK_NUMPAD1 = 0x61;
constexpr int32_t VK_NUMPAD2 = 0x62;
constexpr int32_t VK_NUMPAD3 = 0x63;
constexpr int32_t VK_NUMPAD4 = 0x64;
constexpr int32_t VK_NUMPAD5 = 0x65;
constexpr int32_t VK_NUMPAD6 = 0x66;
constexpr int32_t VK_NUMPAD7 = 0x67;
constexpr int32_t VK_NUMPAD8 = 0x68;
constexpr int32_t VK_NUMPAD9 = 0x69;
constexpr int32_t VK_MULTIPLY = 0x6A;
constexpr int32_t VK_ADD = 0x6B;
constexpr int32_t VK_SEPARATOR = 0x6C;
// Distinct from VK_OEM_MINUS: "subtract" and "kpminus" give this code, "minus" gives the other.
constexpr int32_t VK_SUBTRACT = 0x6D;  // keypad minus
constexpr int32_t VK_DECIMAL = 0x6E;
constexpr int32_t VK_DIVIDE = 0x6F;
constexpr int32_t VK_F1 = 0x70;
constexpr int32_t VK_F2 = 0x71;
constexpr int32_t VK_F3 = 0x72;
// Window::Default compares a WM_SYSKEYDOWN key with this code to recognise Alt+F4.
constexpr int32_t VK_F4 = 0x73;
constexpr int32_t VK_F5 = 0x74;
constexpr int32_t VK_F6 = 0x75;
constexpr int32_t VK_F7 = 0x76;
constexpr int32_t VK_F8 = 0x77;
constexpr int32_t VK_F9 = 0x78;
constexpr int32_t VK_F10 = 0x79;
constexpr int32_t VK_F11 = 0x7A;
constexpr int32_t VK_F12 = 0x7B;
constexpr int32_t VK_NUMLOCK = 0x90;
constexpr int32_t VK_SCROLL = 0x91;
constexpr int32_t VK_LSHIFT = 0xA0;
constexpr int32_t VK_RSHIFT = 0xA1;
constexpr int32_t VK_LCONTROL = 0xA2;
constexpr int32_t VK_RCONTROL = 0xA3;
constexpr int32_t VK_LMENU = 0xA4;
constexpr int32_t VK_RMENU = 0xA5;
// The characters beside the numbered OEM codes are those of the US layout; other layouts put other
// characters on these keys.
constexpr int32_t VK_OEM_1 = 0xBA;  // ;:
constexpr int32_t VK_OEM_PLUS = 0xBB;
constexpr int32_t VK_OEM_COMMA = 0xBC;
constexpr int32_t VK_OEM_MINUS = 0xBD;
constexpr int32_t VK_OEM_PERIOD = 0xBE;
constexpr int32_t VK_OEM_2 = 0xBF;  // /?
constexpr int32_t VK_OEM_3 = 0xC0;  // `~
constexpr int32_t VK_OEM_4 = 0xDB;  // [{
constexpr int32_t VK_OEM_5 = 0xDC;  // \|
constexpr int32_t VK_OEM_6 = 0xDD;  // ]}
constexpr int32_t VK_OEM_7 = 0xDE;  // '"

// Names for the command line ("space", "subtract", "f1", "a", "alt"...): the code for a name
// (letter case ignored), -1 when unknown.
int32_t VirtualKeyFromName(const char* name);

}  // namespace fp
