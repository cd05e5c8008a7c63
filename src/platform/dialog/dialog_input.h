#pragma once
// Input as a dialog takes it: plain records, so that a test drives a dialog directly and a
// window feeds it what its backend delivers. Keys carry the platform's virtual-key codes.
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/window/virtual_keys.h"

namespace fp::ui {

// Modifier bits of a key event.
constexpr uint32_t kModShift = 1;
constexpr uint32_t kModCtrl = 2;
constexpr uint32_t kModAlt = 4;

enum class DialogEventType : int { Key, Char, MouseMove, MouseDown, MouseUp, Close };

// Mouse positions are in the coordinates of the dialog's picture (frame included).
struct DialogEvent {
  DialogEventType type = DialogEventType::Key;
  int32_t key = 0;    // Key: virtual-key code
  uint32_t mods = 0;  // Key: kMod* bits
  char ch = 0;        // Char: one Windows-1252 character
  int32_t x = 0;      // mouse
  int32_t y = 0;
  int32_t button = 0;  // 0 left, 1 middle, 2 right

  static DialogEvent Key(int32_t vk, uint32_t mods = 0) {
    DialogEvent e;
    e.type = DialogEventType::Key;
    e.key = vk;
    e.mods = mods;
    return e;
  }
  static DialogEvent Char(char c) {
    DialogEvent e;
    e.type = DialogEventType::Char;
    e.ch = c;
    return e;
  }
  static DialogEvent Mouse(DialogEventType type, int32_t x, int32_t y, int32_t button = 0) {
    DialogEvent e;
    e.type = type;
    e.x = x;
    e.y = y;
    e.button = button;
    return e;
  }
  static DialogEvent Close() {
    DialogEvent e;
    e.type = DialogEventType::Close;
    return e;
  }
};

// The Char events of a text.
inline std::vector<DialogEvent> TypeText(std::string_view text) {
  std::vector<DialogEvent> out;
  for (char c : text) out.push_back(DialogEvent::Char(c));
  return out;
}

// The character a key makes on a US keyboard layout (0 when none): what a window that only
// receives key codes types into an edit.
char CharForKey(int32_t vk, bool shift);

}  // namespace fp::ui
