#pragma once
// The window an engine shows its scene in, as error reporting sees it: a Window that can draw
// the boxed error screen. The animation window (view/) implements it; the engine holds its main
// window as this type, so reporting needs nothing above core.
#include "platform/window/window.h"

namespace fp {

class ReportingWindow : public Window {
 public:
  // Draws the boxed error screen with `text` straight onto the window; `stopTimer` also stops
  // the frame timer.
  virtual void DrawErrorScreen(const char* text, bool stopTimer) = 0;
};

}  // namespace fp
