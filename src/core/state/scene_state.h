#pragma once
// The scene: the two scene lists, the backdrop and window pictures, and the scheduler's values.
#include <cstdint>
#include <vector>

#include "core/state/sprite.h"
#include "platform/gdi/gdi.h"

namespace fp {

struct CRenderListItem;  // scene/render_list.h

constexpr int kFrameTimeHistory = 11;

// Storage the frame composition reuses from frame to frame, so that a steady frame allocates
// nothing: the draws of the layer being drawn (the window band, then the foreground), each with
// the part of the window it can still change and the part it covers whatever was under it; the
// solid rectangles met so far; and the backdrop's clip while it is cut.
struct ComposeScratch {
  struct Draw {
    Sprite* sprite = nullptr;
    gdi::RECT part;
    gdi::RECT solid[kCoverSolids];
  };
  std::vector<Draw> draws;
  std::vector<gdi::RECT> covered;
  std::vector<gdi::RECT> pieces;
  gdi::Region backdropClip;
};

struct SceneState {
  // Sprites made by this engine so far (the four records below first): each takes the next
  // number as its id.
  int32_t spritesMade = 0;
  int32_t NewSpriteId() { return ++spritesMade; }

  Sprite SceneList{Plain, NewSpriteId()};  // head of the main list
  // Head of the true-saver list; also the true-saver picture's sprite.
  Sprite SaverList{Plain, NewSpriteId()};
  Sprite BackdropSprite{Plain, NewSpriteId()};
  Sprite WindowSprite{Plain, NewSpriteId()};
  Sprite* FirstSceneItem = nullptr;

  // Prepare phase: the reader sets Preparing when it begins a script and PrepareCountdown to 1
  // when the whole script has been read; each pre-run item is given PrepareFrames ticks (a
  // script value).
  bool Preparing = false;
  int32_t PrepareCountdown = 0;
  // How many prepare phases have ended since the engine started (a day change reads anew).
  int32_t PreparePhasesEnded = 0;
  // SceneSeconds when the prepare phase ended; timing mode 'i' adds it.
  int32_t PrepareSeconds = 0;
  // Items with a modeDigit take part only while SceneMode equals it.
  int32_t SceneMode = 0;
  // Set by the options verb: running items stop advancing while the star opening runs.
  bool FreezeUnderStar = false;

  // Render lists: this frame's entries and the last composed frame's (head entries).
  CRenderListItem* CurrentRenderList = nullptr;
  CRenderListItem* PreviousRenderList = nullptr;

  // Tick counts (ms) of the last eleven composed frames, oldest first, for the frame rate.
  uint32_t frameTimes[kFrameTimeHistory] = {};
  // The scene was blanked because NumLock was on (test run mode).
  bool NumLockBlanked = false;

  // The rectangles (window coordinates) the last composed frame copied to the window: the
  // dirty region, or the full scene/screen on a full redraw. Empty when nothing changed.
  std::vector<gdi::RECT> lastDirtyRects;
  bool lastFrameFull = false;

  ComposeScratch compose;

  // Items whose kill is in progress: a kill chain that comes back to one of them does not stop it
  // again (see FireTrigger).
  std::vector<const Sprite*> stoppingItems;
  int32_t triggerDepth = 0;

  SceneState() = default;
  SceneState(const SceneState&) = delete;
  SceneState& operator=(const SceneState&) = delete;
  // Frees the render lists.
  ~SceneState();
};

}  // namespace fp
