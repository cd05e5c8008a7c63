#include "scene/render_list.h"

#include "app/engine.h"

namespace fp {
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
bool BuildRenderList(Engine&, int, int) { return true; }
bool DiffRenderLists(Engine&, gdi::Region*) { return true; }
bool AddToClip(Engine&, const CRenderListItem&, gdi::Region*) { return true; }
void RegionFailure(Engine&, const char*, int, const char*) {}
}  // namespace fp
