/*
 * Shows a box of fixed advice texts with an OK button, and paints the first frame of the asset set
 * "Info" over it when there is one. The template is built in code and passed to the dialog base.
 * The frames are loaded during the first paint, where a device context is at hand, and are
 * released with the dialog object. A missing or unloadable picture leaves the box with its texts
 * alone.
 */
#include "app/info_dialog.h"

#include "app/common_dialog.h"
#include "core/engine.h"
#include "core/error_report.h"
#include "gfx/asset_directory.h"
#include "gfx/sprite_frame.h"
#include "platform/dialog/dialog_host.h"
#include "scene/sprite.h"
#include "scene/sprite_loading.h"

namespace fp {

namespace {

using ui::ControlKind;
using ui::kIdStatic;

ui::DialogTemplate InfoTemplate() {
  using ui::kStyleDefault;
  using ui::kStyleGroup;
  using ui::kStyleTabStop;
  ui::DialogTemplate t;
  t.id = kInfoDialogId;
  t.title = "Brief Information";
  t.cx = 288;
  t.cy = 183;
  // The numbers after each text are left, top, width and height. The rows are placed by hand: the
  // one at 42 is 16 high and ends at 58, and the next starts at 61, so a longer text means moving
  // everything below it.
  t.controls = {
      {ControlKind::Static, kIdStatic, "See the readme file for more information.", 7, 4, 274, 8,
       0},
      {ControlKind::Static, kIdStatic,
       "Resources: This program makes significant demands on memory and system resources. You "
       "will see a message if it cannot continue and the animations will stop.",
       7, 15, 274, 24, 0},
      {ControlKind::Static, kIdStatic,
       "Video: 256 colours works best, speed and looks are SEVERELY impaired on 16 colour "
       "systems. DirectX and WinG extensions are NOT used.",
       7, 42, 274, 16, 0},
      {ControlKind::Static, kIdStatic,
       "Size: 800 x 600 will show the whole image. At 640 x 480 a significant amount is "
       "invisible.",
       7, 61, 274, 16, 0},
      {ControlKind::Static, kIdStatic,
       "Performance: A pentium class processor and a contemporary graphics card should be "
       "sufficient to deliver the full refresh rate",
       7, 80, 274, 16, 0},
      {ControlKind::Static, kIdStatic,
       "Memory: The saver uses a significant amount of memory. The exact figure depends on the "
       "colour depth of your video system. As a minimum, there must be about 4MB of free "
       "(virtual) memory. Obviously it will run more slowly if this comes from a swap file.",
       7, 99, 274, 40, 0},
      {ControlKind::Static, kIdStatic,
       "True Saver Mode: Enable this if you actually want the saver to run as a true screen "
       "\"saver\". After the preset time the majority of the screen will be blanked.",
       7, 142, 274, 16, 0},
      {ControlKind::PushButton, 1, "OK", 225, 165, 56, 14,
       kStyleTabStop | kStyleGroup | kStyleDefault},
  };
  return t;
}

class InfoDialog : public ui::Dialog {
 public:
  explicit InfoDialog(Engine& e)
      : ui::Dialog(InfoTemplate()), m_e(e), m_sprite(Plain, e.scene.NewSpriteId()) {}
  ~InfoDialog() override {
    // Only a load that succeeded is undone; a box that was never painted has nothing to release.
    if (m_loaded) UnloadFrames(m_sprite);
  }

 protected:
  void OnPaint(gdi::DC* dc, gdi::POINT origin) override {
    int32_t firstId = 0, frameCount = 0;
    if (!FindAsset("Info", firstId, frameCount)) return;
    // One try per dialog: success sets m_loaded and failure sets m_failed, and either keeps later
    // paints from loading again.
    if (!m_loaded && !m_failed) {
      // A temporary plain sprite holds the frames; no mask is wanted.
      m_sprite.kind = Plain;
      m_loaded = LoadFrames(m_e, m_sprite, "Info", dc, false);
      m_failed = !m_loaded;
    }
    if (!m_loaded || m_sprite.frames == nullptr || m_sprite.frames->image == nullptr) return;
    SpriteFrame& frame = *m_sprite.frames;
    gdi::HDC src = gdi::CreateCompatibleDC(dc);
    if (src == nullptr) return;
    // The previous bitmap is kept so that it can be selected back before the context is deleted,
    // which frees the frame's image for UnloadFrames.
    gdi::HBITMAP old = gdi::SelectObject(src, frame.image);
    if (!gdi::BitBlt(dc, origin.x + 5, origin.y + 5, frame.width, frame.height, src, 0, 0,
                     gdi::SRCCOPY)) {
      // A failed copy is reported without returning, so the clean-up below still runs.
      CheckBitBlt(m_e, __LINE__, "Splash");
    }
    if (old != nullptr) gdi::SelectObject(src, old);
    gdi::DeleteDC(src);
  }

 private:
  Engine& m_e;
  Sprite m_sprite;
  bool m_loaded = false;
  bool m_failed = false;
};

}  // namespace

void RunInfoDialog(Engine& e, ui::Dialog* owner) {
  InfoDialog dialog(e);
  RunAppDialog(e, dialog, owner);
}

}  // namespace fp
