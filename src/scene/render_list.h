#pragma once
// Render lists: one entry per shown foreground sprite, diffed frame to frame for the dirty region.
#include <cstddef>
#include <cstdint>
#include <new>

namespace fp {

namespace gdi {
class Region;
}
struct Engine;

struct CRenderListItem {
  int32_t id = 0;
  int32_t x = 0;  // window position of the frame as drawn
  int32_t y = 0;
  int32_t fadeLevel = 0;
  int32_t frame = 0;
  int32_t width = 0;
  int32_t height = 0;
  int32_t changed = 0;
  uint32_t picture = 0;  // the sprite's pictureSerial: another picture at the same place
  CRenderListItem* next = nullptr;

  // Entries come from a free list of earlier frames' entries, so that a steady frame
  // allocates nothing (two lists of a few dozen entries are built and freed every frame).
  static void* operator new(std::size_t size, const std::nothrow_t&) noexcept;
  static void* operator new(std::size_t size);
  static void operator delete(void* p) noexcept;
};

// Frees a list from its head entry.
void FreeRenderList(CRenderListItem*& head);
// Rotates the lists and fills CurrentRenderList; false (reported) when out of memory.
bool BuildRenderList(Engine& e, int originX, int originY);
// Unites the changed entries' rectangles into region; false on a region failure.
bool DiffRenderLists(Engine& e, gdi::Region* region);
// Unites the entry's rectangle into region (nothing is made for a rectangle the region holds
// already); false on a region failure.
bool AddToClip(Engine& e, const CRenderListItem& entry, gdi::Region* region);
// A region call failed: the first time switch to the slow refresh silently, later report it.
void RegionFailure(Engine& e, const char* callName, int line, const char* place);

}  // namespace fp
