/*
 * Owns the surfaces of sprite frames and keeps the process's picture tally in step with them. A
 * load replaces the surfaces, then measures what the frame holds and passes on the difference;
 * destruction returns that share. Loading leaves width and height alone, so ReadSize has to follow
 * it.
 */
#include "gfx/sprite_frame.h"

#include "core/error_report.h"
#include "gfx/dib_loading.h"
#include "gfx/picture_memory.h"
#include "platform/gdi/gdi.h"

namespace fp {

SpriteFrame::~SpriteFrame() {
  CountSurfaces(0);
  if (image != nullptr) gdi::DeleteObject(image);
  if (mask != nullptr) gdi::DeleteObject(mask);
}

// Only the change reaches the tally: a frame counted at 3000 bytes that now holds 5000 adds 2000,
// and a repeated call adds nothing.
void SpriteFrame::CountSurfaces(int64_t held) {
  CountPictureBytes(held - m_counted);
  m_counted = held;
}

int64_t SpriteFrame::HeldBytes() const { return SurfaceBytes(image) + SurfaceBytes(mask); }

bool SpriteFrame::LoadFromResource(Engine& e, Window* window, gdi::DC* dc, bool wantMask,
                                   int32_t id) {
  coverKnown = false;
  const bool ok = LoadDIBResource(e, window, dc, image, mask, wantMask, id);
  // Counted on failure too, since a failed conversion can leave surfaces that the frame owns.
  CountSurfaces(HeldBytes());
  return ok;
}

bool SpriteFrame::LoadFromFile(Engine& e, Window* window, gdi::DC* dc, bool wantMask,
                               const std::string& path) {
  coverKnown = false;
  const bool ok = LoadDIBFile(e, window, dc, image, mask, wantMask, path);
  CountSurfaces(HeldBytes());
  return ok;
}

void SpriteFrame::ReadSize() {
  gdi::BITMAP info;
  if (image != nullptr && gdi::GetObject(image, sizeof info, &info) != 0) {
    width = info.bmWidth;
    height = info.bmHeight;
  } else {
    width = height = 0;
  }
}

WorkSpriteFrame::~WorkSpriteFrame() {
  if (source != nullptr) gdi::DeleteObject(source);
  // Virtual calls no longer reach this class once the base destructor runs, so the share of source
  // is returned here.
  CountSurfaces(SpriteFrame::HeldBytes());  // the base gives back the rest
}

int64_t WorkSpriteFrame::HeldBytes() const {
  return SpriteFrame::HeldBytes() + SurfaceBytes(source);
}

// Needs source loaded first, as its size is copied; if creation fails, image stays null.
bool WorkSpriteFrame::MakeWorkSurface(Engine& e, gdi::DC* dc) {
  gdi::BITMAP info;
  if (source == nullptr || gdi::GetObject(source, sizeof info, &info) == 0) return false;
  if (image != nullptr) gdi::DeleteObject(image);
  image = gdi::CreateCompatibleBitmap(dc, info.bmWidth, info.bmHeight);
  if (image == nullptr) Checktb(e, 11);
  return image != nullptr;
}

bool WorkSpriteFrame::LoadFromResource(Engine& e, Window* window, gdi::DC* dc, bool wantMask,
                                       int32_t id) {
  const bool ok =
      LoadDIBResource(e, window, dc, source, mask, wantMask, id) && MakeWorkSurface(e, dc);
  CountSurfaces(HeldBytes());
  return ok;
}

bool WorkSpriteFrame::LoadFromFile(Engine& e, Window* window, gdi::DC* dc, bool wantMask,
                                   const std::string& path) {
  const bool ok =
      LoadDIBFile(e, window, dc, source, mask, wantMask, path) && MakeWorkSurface(e, dc);
  CountSurfaces(HeldBytes());
  return ok;
}

void FreeFrameList(SpriteFrame* head) {
  while (head != nullptr) {
    // Read before the delete, because a frame's destructor does not free its followers.
    SpriteFrame* next = head->next;
    delete head;
    head = next;
  }
}

}  // namespace fp
