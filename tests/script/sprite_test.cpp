// The Sprite record and the scene-list operations.
#include <gtest/gtest.h>

#include "core/state/scene_state.h"
#include "scene/sprite.h"

namespace fp::test {
namespace {

// Checks the sprite record by itself and then the linked lists built from it. The record tests use
// sprites on the stack, while the list tests let Make allocate items and insert them behind a head
// sprite. The z-order must be set before the insertion, because it decides the item's place. The
// tests then number, search or query the list through its head, and call ClearList before the head
// goes out of scope, since the items came from new.
Sprite* Make(Sprite& head, int z, const char* label, SpriteKind kind = Simple) {
  auto* s = new Sprite(kind);
  s->zOrder = z;
  s->label = label;
  s->setName = label;
  InsertByZOrder(head, s);
  return s;
}

TEST(SpriteRecord, NewValues) {
  Sprite s(Static, 7);
  EXPECT_EQ(s.kind, Static);
  EXPECT_EQ(s.state, Idle);
  EXPECT_EQ(s.clockLastUpdate, -16);
  EXPECT_EQ(s.clockLastMinute, -1);
  EXPECT_EQ(s.repeatCount, 0);  // loops without end
  EXPECT_EQ(s.absRel, TimingMode::None);
  EXPECT_FALSE(s.loaded);
  s.x = 5;
  s.clockLastMinute = 3;
  s.label = "x";
  // Reset brings fields back to their starting values, which are not all zero: clockLastMinute
  // goes from 3 to -1. The id and the kind given to the constructor survive it.
  s.Reset();
  EXPECT_EQ(s.x, 0);
  EXPECT_EQ(s.clockLastMinute, -1);
  EXPECT_TRUE(s.label.empty());
  EXPECT_EQ(s.id, 7);
  EXPECT_EQ(s.kind, Static);
  Sprite t;
  EXPECT_EQ(t.kind, Plain);
}

// The sprites an engine makes are numbered by its scene, its own four records first, so a fresh
// engine numbers from the start again whatever engines came before it.
TEST(SpriteRecord, EachSceneNumbersTheSpritesItMakes) {
  // One pass uses up the ids 1 to 6, so a counter shared by the whole process would start the
  // second pass at 7.
  for (int engine = 0; engine < 2; ++engine) {
    SCOPED_TRACE(engine);
    SceneState scene;
    EXPECT_EQ(scene.SceneList.id, 1);
    EXPECT_EQ(scene.SaverList.id, 2);
    EXPECT_EQ(scene.BackdropSprite.id, 3);
    EXPECT_EQ(scene.WindowSprite.id, 4);
    EXPECT_EQ(scene.NewSpriteId(), 5);
    EXPECT_EQ(scene.NewSpriteId(), 6);
  }
}

// With ten ticks to the second, 4 frames over 2 seconds give 2 * 10 / 4 = 5 ticks a frame, and a
// negative duration counts by its size. A zero duration or everyTick gives 1. A pixie divides its
// steps by its frames instead: 100 / 10 = 10, but 5 / 10 = 0. Having no frames is the one case
// that fails.
TEST(SpriteRecord, FrameIntervals) {
  struct Case {
    const char* name;
    SpriteKind kind;
    int32_t frames, duration, everyTick, steps;
    bool ok;
    int32_t interval;
  };
  const Case cases[] = {
      {"NoFrames", Static, 0, 2, 0, 0, false, 0},
      {"OneFrame", Static, 1, 2, 0, 0, true, 0},
      {"FourFramesTwoSeconds", Static, 4, 2, 0, 0, true, 5},
      {"NegativeDuration", Static, 4, -2, 0, 0, true, 5},
      {"DurationZero", Static, 4, 0, 0, 0, true, 1},
      {"EveryTick", Static, 4, 9, 1, 0, true, 1},
      {"PixieFewSteps", Pixie, 10, 0, 0, 5, true, 0},
      {"PixieManySteps", Pixie, 10, 0, 0, 100, true, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Sprite s(c.kind);
    s.frameCount = c.frames;
    s.duration = c.duration;
    s.everyTick = c.everyTick;
    s.steps = c.steps;
    EXPECT_EQ(s.ComputeFrameInterval(), c.ok);
    EXPECT_EQ(s.frameInterval, c.interval);
  }
}

TEST(SceneLists, OrderIdsAndSearch) {
  Sprite head;
  Make(head, 5, "a");
  Make(head, 5, "b");
  Make(head, -3, "c");
  Make(head, 5, "Star");
  Make(head, -32001, "star", Modify);
  // Items of equal z-order keep the order they were inserted in, so "a", "b" and "Star", all at 5,
  // follow one another after -32001 and -3.
  const char* order[] = {"star", "c", "a", "b", "Star"};
  Sprite* first = NumberItems(head);
  int i = 0;
  for (Sprite* s = head.next; s; s = s->next, ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(s->label, order[i]);
    // Numbering starts at 3 and follows the list order, with the modify item counted too.
    EXPECT_EQ(s->id, 3 + i);
    EXPECT_EQ(s->owner, &head);
  }
  EXPECT_EQ(i, 5);
  ASSERT_NE(first, nullptr);
  // The returned item is the first that is not a modify item, although "star" stands before it in
  // the list.
  EXPECT_EQ(first->label, "c");
  // The modify item is never found; the search ignores case.
  Sprite* found = FindByLabel(*head.next, "STAR");
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->label, "Star");
  // The search begins after the given item, so "Star", the last one, does not find itself.
  EXPECT_EQ(FindNextByLabel("star", found), nullptr);
  EXPECT_EQ(FindNextByLabel("b", first), first->next->next);
  EXPECT_EQ(FindByLabel(head, "nothing"), nullptr);
  ClearList(head);
  EXPECT_EQ(head.next, nullptr);
  EXPECT_EQ(NumberItems(head), nullptr);
}

TEST(SceneLists, IsSetShowing) {
  Sprite head;
  Sprite* a = Make(head, 1, "candle");
  EXPECT_FALSE(IsSetShowing(head, "candle"));  // idle
  a->state = Running;
  EXPECT_TRUE(IsSetShowing(head, "CANDLE"));
  EXPECT_FALSE(IsSetShowing(head, ""));
  a->fadeOut = 1;
  a->fadeOutStep = 3;
  // The item is still Running here, so the fade-out alone makes it count as not showing.
  EXPECT_FALSE(IsSetShowing(head, "candle"));
  a->state = Frozen;
  a->fadeOut = 0;
  // fadeOutStep is still 3, which shows that the step has no effect once fadeOut is 0. A frozen
  // item counts as showing, like a running one.
  EXPECT_TRUE(IsSetShowing(head, "candle"));
  ClearList(head);
}

}  // namespace
}  // namespace fp::test
