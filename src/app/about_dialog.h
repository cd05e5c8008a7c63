#pragma once
// The about box (template 1119): the product, the credits and the version line.
#include <string>

namespace fp {

struct Engine;
namespace ui {
class Dialog;
}

inline constexpr int kAboutDialogId = 1119;
inline constexpr int IDC_CREDITS = 1022;
inline constexpr int IDC_VERSION = 1030;

// "V<a.b.c.d> (32-bit on <OS>, <n> colours)", at most 99 characters; without a readable version
// it starts with " (32-bit on ".
std::string BuildVersionLine(Engine& e, const char* version);

// Runs the about box over owner (nullptr: the screen).
void RunAboutDialog(Engine& e, ui::Dialog* owner);

}  // namespace fp
