/*
 * Paints a splash picture straight onto the caller's device context, and loads a sprite set just
 * for the effect of loading it. Both functions build a temporary sprite that belongs to no scene
 * list, so its frames are neither borrowed from another sprite nor handed to one, and are freed
 * before the return.
 */
#include "scene/splash.h"

#include <cstring>

#include "core/engine.h"
#include "core/error_report.h"
#include "core/failure_points.h"
#include "gfx/sprite_frame.h"
#include "platform/gdi/gdi.h"
#include "scene/sprite.h"
#include "scene/sprite_loading.h"

namespace fp {
namespace {

constexpr const char* kBuildTime = __TIME__;

}  // namespace

bool ShowSplash(Engine& e, gdi::DC* dc, const char* text, const char* spriteSetName) {
  if (dc == nullptr) return false;
  gdi::HBRUSH oldBrush = gdi::SelectObject(dc, gdi::GetStockBrush(gdi::BLACK_BRUSH));
  gdi::HPEN oldPen = gdi::SelectObject(dc, gdi::GetStockPen(gdi::BLACK_PEN));
  gdi::COLORREF oldText = gdi::SetTextColor(dc, gdi::RGB(255, 255, 255));
  gdi::COLORREF oldBk = gdi::SetBkColor(dc, gdi::RGB(0, 0, 0));

  // Rectangle outlines with the pen and fills with the brush, so both have to be black to leave no
  // visible border.
  gdi::Rectangle(dc, 0, 0, e.app.ScreenWidth, e.app.ScreenHeight);
  gdi::SelectObject(dc, gdi::GetStockPen(gdi::WHITE_PEN));
  if (text != nullptr && text[0] != '\0')
    gdi::TextOutA(dc, 10, 10, text, static_cast<int>(std::strlen(text)));

  bool result = true;
  if (spriteSetName != nullptr && spriteSetName[0] != '\0') {
    Sprite splash(Plain, e.scene.NewSpriteId());
    splash.setName = spriteSetName;
    splash.frameCount = 1;
    if (!LoadFrames(e, splash, spriteSetName, dc, false) || splash.frames == nullptr ||
        splash.frames->image == nullptr) {
      result = false;
    } else {
      SpriteFrame& frame = *splash.frames;
      gdi::HDC source = gdi::CreateCompatibleDC(dc);
      gdi::HBITMAP oldBitmap = source != nullptr ? gdi::SelectObject(source, frame.image) : nullptr;
      // A frame larger than the screen gets a negative offset and shows its middle: 1000 wide on
      // 800 gives x = -100.
      int x = (e.app.ScreenWidth - frame.width) / 2;
      int y = (e.app.ScreenHeight - frame.height) / 2;
      if (source == nullptr ||
          !gdi::BitBlt(dc, x, y, frame.width, frame.height, source, 0, 0, gdi::SRCCOPY)) {
        // A failed copy is reported but leaves the result true, unlike a failed load.
        ReportApiFailure(e, "BitBlt()", failure::kSplashBlit, "Splash", kBuildTime);
      }
      if (source != nullptr) {
        // GDI cannot delete a bitmap while it is selected into a device context, so it is taken
        // out before UnloadFrames gives up the frame.
        if (oldBitmap != nullptr) gdi::SelectObject(source, oldBitmap);
        gdi::DeleteDC(source);
      }
    }
    UnloadFrames(splash);
  }

  if (oldBrush != nullptr) gdi::SelectObject(dc, oldBrush);
  if (oldPen != nullptr) gdi::SelectObject(dc, oldPen);
  gdi::SetTextColor(dc, oldText);
  gdi::SetBkColor(dc, oldBk);
  return result;
}

bool LoadPaletteSet(Engine& e, gdi::DC* dc, const char* spriteSetName) {
  if (spriteSetName == nullptr || spriteSetName[0] == '\0') return true;
  Sprite palette(Plain, e.scene.NewSpriteId());
  palette.setName = spriteSetName;
  palette.frameCount = 1;
  bool ok = LoadFrames(e, palette, spriteSetName, dc, false);
  UnloadFrames(palette);
  return ok;
}

}  // namespace fp
