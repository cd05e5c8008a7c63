#pragma once
// One frame of a loaded sprite set: the device surface, its size, the transparency mask and the
// link to the following frame. Frames of a set form a singly linked list in set order.
#include <cstdint>
#include <string>

namespace fp {

namespace gdi {
class DC;
class Bitmap;
}  // namespace gdi
class Window;
struct Engine;

struct SpriteFrame {
  gdi::Bitmap* image = nullptr;  // compatible with the display
  int32_t width = 0;             // read back from the image surface
  int32_t height = 0;
  gdi::Bitmap* mask = nullptr;  // monochrome, set where transparent; nullptr without a mask
  SpriteFrame* next = nullptr;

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
