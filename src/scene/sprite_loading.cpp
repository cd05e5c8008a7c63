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

bool IsSpecial(const Sprite& s) {
  return s.specialMode == 3 || s.specialMode == 4 || s.specialMode == 5;
}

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

namespace {

// Where a set's frames come from: the frame files below the images folder or the built-in
// resources, and the frame being read (its file name and path, or its resource id).
struct FrameSource {
  bool resourceMode = false;
  std::string name;
  std::string path;
  int32_t firstId = 0;
};

enum class Lending { None, Lent, Failed };

// A loaded sprite of the same list lends its frames; Failed (reported) when the lent list has no
// frames.
Lending BorrowFrames(Engine& e, Sprite& sprite, bool resourceMode) {
  if (sprite.owner == nullptr || sprite.setName.empty()) return Lending::None;
  for (Sprite* s = sprite.owner->next; s != nullptr; s = s->next) {
    if (s == &sprite || !s->loaded || s->setName != sprite.setName || !FramesAlike(*s, sprite))
      continue;
    if (ShareFrames(sprite, *s, resourceMode)) {
      sprite.loaded = true;
      return Lending::Lent;
    }
    UnloadFrames(sprite);
    ReportProblem(e, kLoadError, "FB-Copied");
    return Lending::Failed;
  }
  return Lending::None;
}

// The first frame into `first`: from the set's first frame file, or from the resources (which
// also give the set's frame count). Failures are reported and the frames given up.
bool LoadFirstFrame(Engine& e, Sprite& sprite, SpriteFrame* first, const std::string& setName,
                    Window* window, gdi::DC* dc, bool wantMask, FrameSource& src) {
  if (!src.resourceMode) {
    FirstFrameFileName(e.script.ImagesFolder, src.name, setName);
    const bool fits = FramePath(e.script.ImagesFolder, src.name, src.path);
    if (!fits) RefuseLongPath(e);
    if (!fits || !first->LoadFromFile(e, window, dc, wantMask, src.path)) {
      ReportFrame(e, kLoadError, src.path);
      UnloadFrames(sprite);
      return false;
    }
    return true;
  }
  int32_t count = 0;
  if (!FindAsset(setName.c_str(), src.firstId, count)) {
    char text[160];
    std::snprintf(text, sizeof text, "%s%s.\nPress a Key to abort", "Unable to to get baseID for ",
                  setName.c_str());
    ShowFatal(e, text);
    UnloadFrames(sprite);
    return false;
  }
  if (!first->LoadFromResource(e, window, dc, wantMask, src.firstId)) {
    UnloadFrames(sprite);
    ReportId(e, kLoadError, "BMid = %d", src.firstId);
    return false;
  }
  sprite.frameCount = count;
  return true;
}

// The other frames of the set, appended after `first` in set order. A failure is reported as a
// follow-on error and the frames given up.
bool LoadFollowingFrames(Engine& e, Sprite& sprite, SpriteFrame* first, Window* window, gdi::DC* dc,
                         bool wantMask, FrameSource& src) {
  SpriteFrame* last = first;
  for (int32_t i = 1; i < sprite.frameCount; ++i) {
    SpriteFrame* frame = new SpriteFrame;
    bool ok;
    if (!src.resourceMode) {
      NextFrameFileName(src.name);
      const bool fits = FramePath(e.script.ImagesFolder, src.name, src.path);
      if (!fits) RefuseLongPath(e);
      ok = fits && frame->LoadFromFile(e, window, dc, wantMask, src.path);
    } else {
      ok = frame->LoadFromResource(e, window, dc, wantMask, src.firstId + i);
    }
    if (!ok) {
      delete frame;
      if (!src.resourceMode) {
        ReportFrame(e, kFollowOnError, src.path);
      } else {
        ReportId(e, kFollowOnError, "BMid = %d", src.firstId + i);
      }
      UnloadFrames(sprite);
      return false;
    }
    frame->ReadSize();
    last->next = frame;
    last = frame;
  }
  return true;
}

}  // namespace

bool LoadFrames(Engine& e, Sprite& sprite, const std::string& setName, gdi::DC* dc, bool wantMask) {
  // Loaded frames are kept.
  if (sprite.loaded) return true;

  FrameSource src;
  src.resourceMode = !e.app.ScreenFiles;
  switch (BorrowFrames(e, sprite, src.resourceMode)) {
    case Lending::Lent:
      return true;
    case Lending::Failed:
      return false;
    case Lending::None:
      break;
  }

  // Frames held while not loaded are replaced (and freed unless another sprite holds them).
  if (sprite.frames != nullptr) {
    ShowFatal(e, "Overloading Bitmaps.\nPress a key to abort.");
    DropFrameList(sprite);
  }

  e.gfx.pictureFault.clear();
  // A clock or text sprite's first frame is a work frame.
  SpriteFrame* first = IsSpecial(sprite) ? new WorkSpriteFrame : new SpriteFrame;
  sprite.frames = first;
  Window* window = ConversionWindow(e);
  if (!LoadFirstFrame(e, sprite, first, setName, window, dc, wantMask, src)) return false;
  first->ReadSize();

  // The frame interval needs frames.
  if (!sprite.ComputeFrameInterval()) {
    UnloadFrames(sprite);
    ReportId(e, kLoadError, "FB-BMid = %d", src.firstId);
    return false;
  }

  if (!LoadFollowingFrames(e, sprite, first, window, dc, wantMask, src)) return false;
  sprite.loaded = true;
  return true;
}

}  // namespace fp
