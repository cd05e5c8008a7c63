#pragma once
// One frame of a loaded sprite set: the device surface, its size, the transparency mask and the
// link to the following frame. Frames of a set form a singly linked list in set order.
#include <cstdint>
#include <string>

#include "core/state/sprite.h"
#include "platform/gdi/gdi.h"

namespace fp {

class Window;
struct Engine;

// What drawing a frame can change on its target, in frame coordinates (found by FrameCoverOf,
// gfx/frame_cover.h). Outside `live` the frame leaves the target as it is (its mask is set and
// its image black there); inside each `solid` rectangle the result does not depend on the
// target (the mask is clear there, or the frame has none): the largest such rectangle found,
// then the widest strips along the frame's top, bottom, left and right edges (empty where there
// is none).
struct FrameCover {
  gdi::RECT live;
  gdi::RECT solid[kCoverSolids];
};

struct SpriteFrame {
  gdi::Bitmap* image = nullptr;  // compatible with the display
  int32_t width = 0;             // read back from the image surface
  int32_t height = 0;
  gdi::Bitmap* mask = nullptr;  // monochrome, set where transparent; nullptr without a mask
  SpriteFrame* next = nullptr;

  // The cover of image and mask, found when first asked for and kept while the frame holds the
  // same pictures; coverKnown = false makes it be found again (a picture drawn into).
  FrameCover cover;
  const gdi::Bitmap* coverImage = nullptr;
  const gdi::Bitmap* coverMask = nullptr;
  bool coverKnown = false;

  SpriteFrame() = default;
  SpriteFrame(const SpriteFrame&) = delete;
  SpriteFrame& operator=(const SpriteFrame&) = delete;
  // Frees the surfaces (not the following frames).
  virtual ~SpriteFrame();

  virtual bool LoadFromResource(Engine& e, Window* window, gdi::DC* dc, bool wantMask, int32_t id);
  virtual bool LoadFromFile(Engine& e, Window* window, gdi::DC* dc, bool wantMask,
                            const std::string& path);
  // Reads width and height back from the image surface.
  void ReadSize();
  // True for a frame whose picture is drawn anew while it is shown (a clock's or a text's work
  // image): nothing about its pixels can be kept.
  virtual bool Redrawn() const { return false; }

 protected:
  // Brings the process's tally of picture memory to what the frame's surfaces hold now.
  void CountSurfaces(int64_t held);
  virtual int64_t HeldBytes() const;

 private:
  int64_t m_counted = 0;  // this frame's part of the tally
};

// The first frame of a clock or text sprite: the picture is kept in `source` and `image` is a
// blank work surface of the same size that the special sprite redraws.
struct WorkSpriteFrame : SpriteFrame {
  gdi::Bitmap* source = nullptr;

  ~WorkSpriteFrame() override;
  bool Redrawn() const override { return true; }
  int64_t HeldBytes() const override;
  bool LoadFromResource(Engine& e, Window* window, gdi::DC* dc, bool wantMask, int32_t id) override;
  bool LoadFromFile(Engine& e, Window* window, gdi::DC* dc, bool wantMask,
                    const std::string& path) override;

 private:
  bool MakeWorkSurface(Engine& e, gdi::DC* dc);
};

// Frees a whole frame list.
void FreeFrameList(SpriteFrame* head);

}  // namespace fp
