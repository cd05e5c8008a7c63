#include "scene/sprite_loading.h"

#include <cstdio>

#include "core/engine.h"
#include "core/error_report.h"
#include "core/reporting_window.h"
#include "gfx/asset_directory.h"
#include "gfx/frame_files.h"
#include "gfx/sprite_frame.h"
#include "scene/sprite.h"

namespace fp {

namespace {

constexpr const char* kLoadError = "Bitmap load Error: ";
constexpr const char* kFollowOnError = "Bitmap load Error (follow on): ";

// Whether another sprite of the sprite's scene list points to the same frame list.
bool ListSharedByOther(const Sprite& sprite) {
  if (sprite.owner == nullptr || sprite.frames == nullptr) return false;
  for (const Sprite* s = sprite.owner->next; s != nullptr; s = s->next) {
    if (s != &sprite && s->frames == sprite.frames) return true;
  }
  return false;
}

// Frees the sprite's frame list unless another sprite of its list holds it too.
void DropFrameList(Sprite& sprite) {
  if (sprite.frames != nullptr && !ListSharedByOther(sprite)) FreeFrameList(sprite.frames);
  sprite.frames = nullptr;
}

bool IsSpecial(const Sprite& s) { return s.specialMode == 3 || s.specialMode == 4 || s.specialMode == 5; }

// Clocks and texts draw into a work picture of their own first frame, so their frames are
// shared only with other special sprites, and plain frames only with plain sprites: a text item
// and a plain card of the same set each keep their own list.
bool FramesAlike(const Sprite& a, const Sprite& b) { return IsSpecial(a) == IsSpecial(b); }

// Modify and control items name the set of their target but never show a picture: a list
// handed to one would outlive every item that shows it, and a later load of the set would take
// that old picture (with whatever was drawn into it) instead of a fresh one.
bool ShowsFrames(const Sprite& s) { return s.kind != Modify && s.kind != Control; }

// Reports a failed frame: the detail names the file or resource and, when the loader said what is
// wrong with the picture, that too.
int ReportFrame(Engine& e, const char* label, const std::string& where) {
  std::string detail = where;
  if (!e.gfx.pictureFault.empty()) detail += ": " + e.gfx.pictureFault;
  e.gfx.pictureFault.clear();
  return ReportProblem(e, label, detail.c_str());
}

int ReportId(Engine& e, const char* label, const char* format, int32_t id) {
  char detail[64];
  std::snprintf(detail, sizeof detail, format, id);
  return ReportFrame(e, label, detail);
}

// A frame path that does not fit the images-folder buffer.
void RefuseLongPath(Engine& e) {
  e.gfx.pictureFault = kFramePathTooLong;
  Checktb(e, -78);
}

}  // namespace

Window* ConversionWindow(Engine& e) { return e.mainWindow; }

bool ShareFrames(Sprite& sprite, Sprite& other, bool resourceMode) {
  sprite.frames = other.frames;
  if (resourceMode) sprite.frameCount = other.frameCount;
  return sprite.ComputeFrameInterval();
}

void UnloadFrames(Sprite& sprite) {
  ++sprite.pictureSerial;
  if (sprite.frames == nullptr) {
    sprite.loaded = false;
    return;
  }
  if (sprite.owner != nullptr && sprite.loaded && !sprite.setName.empty()) {
    for (Sprite* s = sprite.owner->next; s != nullptr; s = s->next) {
      if (s == &sprite || s->loaded || s->state == Finished || s->setName != sprite.setName ||
          !FramesAlike(*s, sprite) || !ShowsFrames(*s))
        continue;
      // Hand the list over to a sprite that still needs it. Its frame count comes along, so
      // that a sprite that never loaded has the set's count.
      ShareFrames(*s, sprite, true);
      s->loaded = true;
      break;
    }
  }
  DropFrameList(sprite);
  sprite.loaded = false;
}

bool LoadFrames(Engine& e, Sprite& sprite, const std::string& setName, gdi::DC* dc, bool wantMask) {
  // 1. Loaded frames are kept.
  if (sprite.loaded) return true;

  // 2. A loaded sprite of the same list lends its frames.
  const bool resourceMode = !e.app.ScreenFiles;
  if (sprite.owner != nullptr && !sprite.setName.empty()) {
    for (Sprite* s = sprite.owner->next; s != nullptr; s = s->next) {
      if (s == &sprite || !s->loaded || s->setName != sprite.setName || !FramesAlike(*s, sprite)) continue;
      if (ShareFrames(sprite, *s, resourceMode)) {
        sprite.loaded = true;
        return true;
      }
      UnloadFrames(sprite);
      ReportProblem(e, kLoadError, "FB-Copied");
      return false;
    }
  }

  // 3. Frames held while not loaded are replaced (and freed unless another sprite holds them).
  if (sprite.frames != nullptr) {
    ShowFatal(e, "Overloading Bitmaps.\nPress a key to abort.");
    DropFrameList(sprite);
  }

  e.gfx.pictureFault.clear();
  // 4. The first frame; a clock or text sprite's first frame is a work frame.
  const bool special = IsSpecial(sprite);
  SpriteFrame* first = special ? new WorkSpriteFrame : new SpriteFrame;
  sprite.frames = first;
  Window* window = ConversionWindow(e);

  std::string name, path;
  int32_t firstId = 0;
  if (!resourceMode) {
    // 5. Discrete files below the images folder.
    FirstFrameFileName(e, name, setName);
    const bool fits = FramePath(e, name, path);
    if (!fits) RefuseLongPath(e);
    if (!fits || !first->LoadFromFile(e, window, dc, wantMask, path)) {
      ReportFrame(e, kLoadError, path);
      UnloadFrames(sprite);
      return false;
    }
  } else {
    // 6. The built-in resources.
    int32_t count = 0;
    if (!FindAsset(setName.c_str(), firstId, count)) {
      char text[160];
      std::snprintf(text, sizeof text, "%s%s.\nPress a Key to abort", "Unable to to get baseID for ",
                    setName.c_str());
      ShowFatal(e, text);
      UnloadFrames(sprite);
      return false;
    }
    if (!first->LoadFromResource(e, window, dc, wantMask, firstId)) {
      UnloadFrames(sprite);
      ReportId(e, kLoadError, "BMid = %d", firstId);
      return false;
    }
    sprite.frameCount = count;
  }
  first->ReadSize();

  // 7. The frame interval needs frames.
  if (!sprite.ComputeFrameInterval()) {
    UnloadFrames(sprite);
    ReportId(e, kLoadError, "FB-BMid = %d", firstId);
    return false;
  }

  // 8. The other frames, appended in set order.
  SpriteFrame* last = first;
  for (int32_t i = 1; i < sprite.frameCount; ++i) {
    SpriteFrame* frame = new SpriteFrame;
    bool ok;
    if (!resourceMode) {
      NextFrameFileName(name);
      const bool fits = FramePath(e, name, path);
      if (!fits) RefuseLongPath(e);
      ok = fits && frame->LoadFromFile(e, window, dc, wantMask, path);
    } else {
      ok = frame->LoadFromResource(e, window, dc, wantMask, firstId + i);
    }
    if (!ok) {
      delete frame;
      if (!resourceMode) {
        ReportFrame(e, kFollowOnError, path);
      } else {
        ReportId(e, kFollowOnError, "BMid = %d", firstId + i);
      }
      UnloadFrames(sprite);
      return false;
    }
    frame->ReadSize();
    last->next = frame;
    last = frame;
  }

  // 9. Done.
  sprite.loaded = true;
  return true;
}

}  // namespace fp
