#pragma once
// The saver as a guest of the desktop: drawn into a host's window (an XScreenSaver hack, the
// root window) or into a plain resizable window of its own. It keeps the saver's semantics
// (today's day, real time, the settings' true saver) but never closes on input and never ends by
// itself: the host ends it with a signal or by destroying its window. It follows the window's
// size, re-placing the scene, since nobody tells a guest that its host's window changed.
#include <cstdint>

#include "app/hack_options.h"
#include "view/animation_window.h"

namespace fp {

// Host windows narrower than this are a settings dialog's preview: the preview's behaviour.
constexpr int32_t kPreviewHostWidth = 320;

class HackWindow : public AnimationWindow {
 public:
  // host: the window to draw into; 0 makes a plain window of the saver's screen size.
  // requestedScale: the enlargement asked for (kScaleFill, kScaleLargestWhole or 1..8), which
  // chooses the factor again whenever the window's size changes.
  HackWindow(Engine& e, uint64_t host, bool followSize, int32_t requestedScale);
  bool Create();

 protected:
  void OnTimer(UINT_PTR id) override;
  // No key, button or movement ends a guest (the host decides when it ends).
  void OnSysKeyDown(UINT key, UINT repeatCount, UINT flags) override;
  // Nor does a close request, such as the frame loop's after a script error on a day change (the
  // host would count the exit as a crash); a plain window of its own closes as usual.
  void OnClose() override;

 private:
  // Looks at the window's size; after a change the factor, the picture, the drawing resources
  // and the scene's place follow it.
  void FollowSize();

  uint64_t m_host;
  bool m_followSize;
  int32_t m_requestedScale;
};

// Applies what the command line adds to any run once the settings are read: --set overrides,
// and for the full-screen modes the screen scale (--scale, else the ScreenScale setting), which
// divides ScreenWidth/ScreenHeight and tells the backend to enlarge what it shows.
void ApplyRunOptions(Engine& e);

// The start-up of a desktop run (--root, --window-id, XSCREENSAVER_WINDOW, --window): the
// settings, the saver's semantics, the window. Answers whether the message loop is entered.
bool StartHack(Engine& e, const HackOptions& options, uint64_t rootWindow);

}  // namespace fp
