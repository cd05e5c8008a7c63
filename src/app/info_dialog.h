#pragma once
// The brief-information box (template 1124).
namespace fp {

struct Engine;
namespace ui {
class Dialog;
}

inline constexpr int kInfoDialogId = 1124;

// Runs the box over owner (nullptr: the screen). When the asset directory has a set "Info", its
// first frame is shown at (5,5) of the box.
void RunInfoDialog(Engine& e, ui::Dialog* owner);

}  // namespace fp
