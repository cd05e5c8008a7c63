#include "scene/render_list.h"

#include <cstdint>
#include <new>
#include <vector>

#include "core/engine.h"
#include "core/error_report.h"
#include "core/failure_points.h"
#include "platform/gdi/gdi.h"
#include "scene/frame_access.h"

namespace fp {

namespace {
constexpr const char* kBuildTime = __TIME__;
constexpr const char* kListBuildTime = "10:38:34";

// Script positions are not range-checked; sums of them stay inside the coordinate range.
int32_t ClampedSum(int64_t a, int64_t b) {
  const int64_t v = a + b;
  return static_cast<int32_t>(v < INT32_MIN ? INT32_MIN : (v > INT32_MAX ? INT32_MAX : v));
}
}  // namespace

namespace {

// Freed entries, linked through their first bytes; a bounded number is kept.
struct FreeEntry {
  FreeEntry* next;
};
static_assert(sizeof(FreeEntry) <= sizeof(CRenderListItem));
constexpr int kKeptEntries = 4096;

struct EntryPool {
  FreeEntry* head = nullptr;
  int count = 0;
  ~EntryPool() {
    while (head) {
      FreeEntry* n = head->next;
      ::operator delete(static_cast<void*>(head));
      head = n;
    }
  }
};
EntryPool& Pool() {
  thread_local EntryPool pool;
  return pool;
}

}  // namespace

void* CRenderListItem::operator new(std::size_t size, const std::nothrow_t&) noexcept {
  EntryPool& pool = Pool();
  if (size == sizeof(CRenderListItem) && !pool.head) {
    // Out of entries: a batch at once, so that a list longer than any before (an item coming
    // into view) seldom allocates in a frame of its own.
    constexpr int kBatch = 128;
    for (int i = 0; i < kBatch && pool.count < kKeptEntries; ++i) {
      void* p = ::operator new(size, std::nothrow);
      if (!p) break;
      FreeEntry* e = static_cast<FreeEntry*>(p);
      e->next = pool.head;
      pool.head = e;
      ++pool.count;
    }
  }
  if (size == sizeof(CRenderListItem) && pool.head) {
    FreeEntry* e = pool.head;
    pool.head = e->next;
    --pool.count;
    return e;
  }
  return ::operator new(size, std::nothrow);
}

void* CRenderListItem::operator new(std::size_t size) {
  void* p = operator new(size, std::nothrow);
  if (!p) throw std::bad_alloc();
  return p;
}

void CRenderListItem::operator delete(void* p) noexcept {
  if (!p) return;
  EntryPool& pool = Pool();
  if (pool.count >= kKeptEntries) {
    ::operator delete(p);
    return;
  }
  FreeEntry* e = static_cast<FreeEntry*>(p);
  e->next = pool.head;
  pool.head = e;
  ++pool.count;
}

void FreeRenderList(CRenderListItem*& head) {
  while (head) {
    CRenderListItem* n = head->next;
    delete head;
    head = n;
  }
}

SceneState::~SceneState() {
  FreeRenderList(CurrentRenderList);
  FreeRenderList(PreviousRenderList);
}

void RegionFailure(Engine& e, const char* callName, int line, const char* place) {
  if (!e.view.SlowRefresh) {
    // The first shortage switches to whole-scene redraws for good, silently.
    e.view.SlowRefresh = true;
    return;
  }
  ReportApiFailure(e, callName, line, place, kBuildTime);
}

bool BuildRenderList(Engine& e, int originX, int originY) {
  SceneState& sc = e.scene;
  if (!sc.PreviousRenderList) {
    sc.PreviousRenderList = sc.CurrentRenderList;
    sc.CurrentRenderList = nullptr;
  } else if (sc.CurrentRenderList) {
    FreeRenderList(sc.PreviousRenderList);
    sc.PreviousRenderList = sc.CurrentRenderList;
    sc.CurrentRenderList = nullptr;
  }

  CRenderListItem* head = new (std::nothrow) CRenderListItem;
  if (!head) {
    ReportApiFailure(e, "new CRenderListItem", failure::kRenderListStart, "Starting",
                     kListBuildTime);
    return false;
  }
  CRenderListItem* tail = head;
  for (Sprite* s = sc.SceneList.next; s; s = s->next) {
    if (s->zOrder < 0 || !s->IsVisible()) continue;
    CRenderListItem* entry = new (std::nothrow) CRenderListItem;
    if (!entry) {
      ReportApiFailure(e, "new CRenderListItem", failure::kRenderListAdd, "adding", kListBuildTime);
      FreeRenderList(head);
      return false;
    }
    const SpriteFrame* f = FrameNumber(*s, s->currentFrame);
    entry->id = s->id;
    entry->x = ClampedSum(originX, s->drawX);
    entry->y = ClampedSum(originY, s->drawY);
    entry->fadeLevel = s->fadeLevel;
    entry->changed = s->changed;
    entry->picture = s->pictureSerial;
    entry->frame = s->currentFrame;
    entry->width = FrameWidth(f);
    entry->height = FrameHeight(f);
    tail->next = entry;
    tail = entry;
  }
  sc.CurrentRenderList = head;
  return true;
}

namespace {

// Whether r lies wholly inside the region whose rectangles are `bands` (sorted by top, one band
// sharing top and bottom, touching rectangles of a band merged, as the region calls leave
// them): each band across r's rows must hold r's columns in one rectangle, with no gap.
bool Holds(const std::vector<gdi::RECT>& bands, const gdi::RECT& r) {
  if (r.right <= r.left || r.bottom <= r.top) return true;
  int32_t y = r.top;
  for (const gdi::RECT& c : bands) {
    if (c.bottom <= y) continue;
    if (c.top > y) return false;
    if (c.left <= r.left && c.right >= r.right) {
      y = c.bottom;
      if (y >= r.bottom) return true;
    }
  }
  return false;
}

}  // namespace

bool AddToClip(Engine& e, const CRenderListItem& entry, gdi::Region* region) {
  const gdi::RECT rect{entry.x, entry.y, ClampedSum(entry.x, entry.width),
                       ClampedSum(entry.y, entry.height)};
  // A rectangle the region holds already (a sprite that changed in place, one inside another
  // that changed) adds nothing: no region is made for it.
  if (region != nullptr && Holds(region->Rects(), rect)) return true;
  gdi::HRGN r = gdi::CreateRectRgn(rect.left, rect.top, rect.right, rect.bottom);
  if (!r) {
    RegionFailure(e, "CreateRectRgn()", failure::kDirtyRegion, "AddtoClipCreate");
    return false;
  }
  const bool ok = gdi::CombineRgn(region, region, r, gdi::RGN_OR) != gdi::ERROR;
  gdi::DeleteObject(r);
  if (!ok) {
    RegionFailure(e, "CombineRgn()", failure::kDirtyCombine, "AddtoClip");
    return false;
  }
  return true;
}

// The render lists are merged by id (both are in ascending id): an entry found in one list only
// is a sprite that appeared or went away; an entry in both dirties its old and new rectangles
// when its position, fade, frame or frame list (a set changed by a modify, started again in the
// same tick) changed, and its current one when its picture was redrawn.
bool DiffRenderLists(Engine& e, gdi::Region* region) {
  const CRenderListItem* q = e.scene.CurrentRenderList ? e.scene.CurrentRenderList->next : nullptr;
  const CRenderListItem* s =
      e.scene.PreviousRenderList ? e.scene.PreviousRenderList->next : nullptr;
  while (q) {
    if (!s) {
      for (; q; q = q->next)
        if (!AddToClip(e, *q, region)) return false;
      return true;
    }
    if (q->id < s->id) {
      if (!AddToClip(e, *q, region)) return false;
      q = q->next;
    } else if (q->id > s->id) {
      if (!AddToClip(e, *s, region)) return false;
      s = s->next;
    } else {
      if (q->x != s->x || q->y != s->y || q->fadeLevel != s->fadeLevel || q->frame != s->frame ||
          q->picture != s->picture) {
        if (!AddToClip(e, *q, region) || !AddToClip(e, *s, region)) return false;
      } else if (q->changed) {
        if (!AddToClip(e, *q, region)) return false;
      }
      q = q->next;
      s = s->next;
    }
  }
  for (; s; s = s->next)
    if (!AddToClip(e, *s, region)) return false;
  return true;
}

}  // namespace fp
