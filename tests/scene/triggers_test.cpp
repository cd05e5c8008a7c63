// Trigger keys: starts, random candidates, kills, Control and Modify items, chains.
#include <gtest/gtest.h>

#include "scene/dataset.h"
#include "scene_fixture.h"

namespace fp::scenetest {
namespace {

// Exercises what a trigger key does to items that wait for it, are killed by it, or carry out
// changes as Modify and Control items. Apart from the RandomBelow test, each test builds items by
// hand, sets their key fields, fires a key directly or lets Step run a Control, and then reads the
// outcome from the items' own fields. Add makes items Relative, so one that should wait for a key
// must be switched to Triggered, while one that a key should kill needs to be Running first.
// Modify items sit in the same list as their targets and find them by label.
class Triggers : public SceneFixture {
 protected:
  // A Modify item on `label` applied by key: op in x, the dataset column in y (-2: none) and the
  // value a in startTime.
  Sprite* AddModify(const char* label, int32_t op, int32_t column, int32_t a, int32_t key,
                    int32_t zOrder = -32001) {
    // The label given here is the target's, not a name for the Modify. The z-order also picks the
    // dataset: -32001 reads dataset 0 and -32002 reads dataset 1, so a test with a column must
    // pass the matching value.
    Sprite* m = Add(Modify, zOrder, 0, 0, 0, label);
    m->x = op;
    m->y = column;
    m->startTime = a;
    m->triggerIndex = key;
    return m;
  }
};

TEST_F(Triggers, KeyStartsAWaitingItemAtOnceAndAdvancesItOneTick) {
  Sprite* s = Add(Static, 1, 3);
  s->absRel = TimingMode::Triggered;
  s->triggerIndex = 5;
  s->everyTick = true;
  // Add computed the interval before everyTick was set, so it has to be computed again.
  s->ComputeFrameInterval();
  FireTrigger(e, e.scene.SceneList, windowDc, 5);
  EXPECT_EQ(s->state, Running);
  EXPECT_EQ(s->absRel, TimingMode::Triggered) << "the waiting mode returns to t when it starts";
  // No Step has run yet, so these values come from the firing alone: the first frame is already
  // current.
  EXPECT_EQ(s->ticksSinceStart, 0);
  EXPECT_EQ(s->currentFrame, 1);
  EXPECT_EQ(s->triggerTime, e.view.ClockSeconds);
}

TEST_F(Triggers, KeyWithADelayStartsThreeSecondsLater) {
  Sprite* s = Add(Static, 1, 3);
  s->absRel = TimingMode::Triggered;
  s->triggerIndex = 5;
  s->startTime = 3;
  SetClock(clockStart);
  FireTrigger(e, *s, windowDc, 5);
  EXPECT_EQ(s->state, Idle);
  EXPECT_EQ(s->absRel, TimingMode::TriggerDelay);
  // The clock gains one second per ten Steps, so it reaches clockStart + 3 in the 30th Step. The
  // item must be Idle before each of those Steps and Running after the last.
  while (e.view.ClockSeconds < clockStart + 3) {
    EXPECT_EQ(s->state, Idle) << e.view.ClockSeconds;
    Step();
  }
  EXPECT_EQ(s->state, Running);
  EXPECT_EQ(s->absRel, TimingMode::Triggered);
}

TEST_F(Triggers, KeyFiredInTheSaverListActsOnThatListOnly) {
  Sprite* main = Add(Static, 1, 1);
  main->absRel = TimingMode::Triggered;
  main->triggerIndex = 5;
  // Built by hand because Add only inserts into SceneList. TearDown clears SaverList too, so the
  // test does not delete the item.
  auto* saver = new Sprite(Static, e.scene.NewSpriteId());
  saver->zOrder = 1;
  saver->absRel = TimingMode::Triggered;
  saver->triggerIndex = 5;
  saver->frames = MakeFrames(1, 4, 4, false, {0xFF});
  saver->frameCount = 1;
  saver->loaded = true;
  InsertByZOrder(e.scene.SaverList, saver);
  // This overload is given an item instead of a list, and the key acts on the list holding that
  // item. Both items wait for key 5, so a search of both lists would start main as well.
  FireTrigger(e, *saver, windowDc, 5);
  EXPECT_EQ(saver->state, Running);
  EXPECT_EQ(main->state, Idle);
}

TEST_F(Triggers, KeyZeroFiresNothing) {
  Sprite* s = Add(Static, 1, 1);
  s->absRel = TimingMode::Triggered;
  // The item's index equals the fired key, so a plain comparison would start it; 0 has to mean "no
  // key" on both sides.
  s->triggerIndex = 0;
  FireTrigger(e, *s, windowDc, 0);
  EXPECT_EQ(s->state, Idle);
}

TEST_F(Triggers, OneOfThreeRandomCandidatesStartsEachAboutAThirdOfTheTime) {
  Sprite* c[3];
  for (auto& p : c) {
    p = Add(Static, 1, 1);
    p->absRel = TimingMode::Triggered;
    p->randomTrigger = 7;
  }
  int started[3] = {};
  const int runs = 3000;
  for (int run = 0; run < runs; ++run) {
    // The product wraps modulo 2^32, and the odd multiplier keeps the seeds distinct. Fixed seeds
    // make the counts below repeatable.
    e.view.random.Seed(uint32_t(run) * 2654435761u);
    // The previous run left one candidate Running; all three must be waiting again or the draw
    // would not be among three.
    for (auto* p : c) {
      p->state = Idle;
      p->absRel = TimingMode::Triggered;
    }
    FireTrigger(e, *c[0], windowDc, 7);
    int count = 0;
    for (int i = 0; i < 3; ++i)
      if (c[i]->state == Running) {
        ++started[i];
        ++count;
      }
    ASSERT_EQ(count, 1) << "run " << run;
  }
  for (int i = 0; i < 3; ++i) {
    // The expected count is 1000 with a standard deviation of about 26, so the band of 150 either
    // side is wide for a fair draw.
    EXPECT_GT(started[i], runs / 3 - 150) << i;
    EXPECT_LT(started[i], runs / 3 + 150) << i;
  }
  EXPECT_TRUE(messages.empty());
}

TEST_F(Triggers, TriggerIndexWinsOverRandomCandidacy) {
  Sprite* both = Add(Static, 1, 1);
  both->absRel = TimingMode::Triggered;
  both->triggerIndex = 7;
  both->randomTrigger = 7;
  Sprite* b = Add(Static, 2, 1);
  b->absRel = TimingMode::Triggered;
  b->randomTrigger = 7;
  Sprite* c = Add(Static, 3, 1);
  c->absRel = TimingMode::Triggered;
  c->randomTrigger = 7;
  int bStarts = 0;
  for (uint32_t seed = 1; seed <= 200; ++seed) {
    e.view.random.Seed(seed);
    for (auto* p : {both, b, c}) {
      p->state = Idle;
      p->absRel = TimingMode::Triggered;
    }
    FireTrigger(e, *b, windowDc, 7);
    ASSERT_EQ(both->state, Running);
    // On two bools this is an exclusive or. If the item with the trigger index also took part in
    // the draw, some seeds would start neither b nor c and fail here.
    ASSERT_NE(b->state == Running, c->state == Running) << "exactly one of the other two";
    bStarts += b->state == Running;
  }
  // A fair draw gives about 100 of 200, with a standard deviation near 7.
  EXPECT_GT(bStarts, 60);
  EXPECT_LT(bStarts, 140);
}

TEST_F(Triggers, RandomBelowIsUniformAndAlwaysEnds) {
  // Bounds of zero or less have no valid result, so the answer is defined as 0.
  EXPECT_EQ(RandomBelow(e.view.random, 0), 0);
  EXPECT_EQ(RandomBelow(e.view.random, -5), 0);
  EXPECT_EQ(RandomBelow(e.view.random, 1), 0);
  int counts[5] = {};
  for (int i = 0; i < 5000; ++i) {
    const int r = RandomBelow(e.view.random, 5);
    ASSERT_GE(r, 0);
    ASSERT_LT(r, 5);
    ++counts[r];
  }
  for (int n : counts) EXPECT_NEAR(n, 1000, 150);
  // Bounds beyond the generator's range still answer (no endless rejection loop).
  for (int i = 0; i < 100; ++i) {
    const int r = RandomBelow(e.view.random, 100000);
    ASSERT_GE(r, 0);
    ASSERT_LT(r, 100000);
  }
}

TEST_F(Triggers, KillFiresTheCreatorTriggerFirstThenFadesFreezesOrFinishes) {
  struct Case {
    const char* name;
    int fadeOut, holdAtEnd, persistent;
    SpriteState after;
    int fadeOutStep;
  };
  const Case cases[] = {
      {"fade-out", 1, 0, 0, Running, 1},
      {"hold", 0, 1, 0, Frozen, 0},
      {"finish", 0, 0, 0, Finished, 0},
      // A persistent item goes back to Idle; had it been finished before its creator trigger
      // fired, that trigger (its own trigger index) would have started it again.
      {"persistent, creator first", 0, 0, 1, Idle, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Drops the last case's items, so its watcher cannot react to key 10 again; pointers from that
    // case are dead from here on.
    ClearList(e.scene.SceneList);
    Sprite* k = Add(Simple, 1, 2);
    k->killTrigger = 9;
    k->creatorTrigger = 10;
    k->triggerIndex = 10;
    k->fadeOut = c.fadeOut;
    k->holdAtEnd = c.holdAtEnd;
    k->persistent = c.persistent;
    Sprite* watcher = Add(Static, 2, 1);
    watcher->absRel = TimingMode::Triggered;
    watcher->triggerIndex = 10;
    // The Relative item k starts in this Step, while the watcher keeps waiting for key 10.
    Step();
    ASSERT_EQ(k->state, Running);
    FireTrigger(e, *k, windowDc, 9);
    EXPECT_EQ(watcher->state, Running) << "the creator trigger fired";
    EXPECT_EQ(k->state, c.after);
    EXPECT_EQ(k->fadeOutStep, c.fadeOutStep);
  }
}

TEST_F(Triggers, KillChainsThatLeadBackToTheStoppedItemEnd) {
  // Its own creator trigger is its kill key.
  Sprite* self = Add(Simple, 1, 2);
  self->killTrigger = 9;
  self->creatorTrigger = 9;
  // Two items that kill each other through their creator triggers.
  Sprite* a = Add(Simple, 2, 2);
  // Key 11 stops a, which fires 12; that stops b, which fires 11 again. By then a is already being
  // stopped, so the chain ends there.
  a->killTrigger = 11;
  a->creatorTrigger = 12;
  Sprite* b = Add(Simple, 3, 2);
  b->killTrigger = 12;
  b->creatorTrigger = 11;
  // A fading item whose kill fires itself again.
  Sprite* fader = Add(Simple, 4, 2);
  fader->killTrigger = 13;
  fader->creatorTrigger = 13;
  fader->fadeOut = 1;
  Step();
  FireTrigger(e, *self, windowDc, 9);
  EXPECT_EQ(self->state, Finished);
  FireTrigger(e, *a, windowDc, 11);
  EXPECT_EQ(a->state, Finished);
  EXPECT_EQ(b->state, Finished);
  FireTrigger(e, *fader, windowDc, 13);
  EXPECT_EQ(fader->state, Running);
  EXPECT_EQ(fader->fadeOutStep, 1) << "stopped once: the fade-out begun once";
  // The record of items being stopped must be empty once the outermost firing returns, even though
  // fader is still fading out.
  EXPECT_TRUE(e.scene.stoppingItems.empty());
  EXPECT_EQ(e.scene.triggerDepth, 0);
}

TEST_F(Triggers, ControlFiresItsKeysInOrderAndFinishes) {
  Sprite* target = Add(Static, 5, 1, 4, 4, "target");
  AddModify("target", 4, -2, 3, 3);  // op 4: x = a
  AddModify("target", 4, -2, 4, 4);
  for (int persistent : {0, 1}) {
    SCOPED_TRACE(persistent);
    Sprite* ctl = Add(Control, 1, 0);
    ctl->creatorTrigger = 0;
    // A Control takes its keys from fields that serve other purposes on shown items: here x holds
    // 3 and duration holds 4, and the zeros between them fire nothing.
    ctl->x = 3;
    ctl->y = 0;
    ctl->fadeIn = 0;
    ctl->duration = 4;
    ctl->repeatCount = 0;
    ctl->fadeOut = 0;
    ctl->startTime = 0;
    ctl->persistent = persistent;
    // Without this reset the 4 left by the first pass would hide a Control that fired nothing.
    // Firing in the reverse order would leave 3.
    target->x = 0;
    Step();
    EXPECT_EQ(target->x, 4) << "3 fired, then 4";
    EXPECT_EQ(ctl->state, persistent ? Idle : Finished);
    ctl->absRel = TimingMode::Triggered;  // out of the way of the next case
    ctl->state = Finished;
  }
}

TEST_F(Triggers, ModifyLabelForms) {
  Sprite* star1 = Add(Static, 1, 1, 4, 4, "star");
  Sprite* star2 = Add(Static, 2, 1, 4, 4, "STAR");
  Sprite* a1 = Add(Static, 3, 1, 4, 4, "a");
  Sprite* a2 = Add(Static, 4, 1, 4, 4, "a");
  Sprite* b1 = Add(Static, 5, 1, 4, 4, "b");
  // The "-*" ending reaches every item with the label, and the match ignores case, so "STAR" is
  // changed too.
  AddModify("star-*", 4, -2, 100, 21);
  // A "+" list names several labels; one that matches no item, like "nobody", does not stop the
  // others. Op 10 writes creatorTrigger.
  AddModify("a+b+nobody", 10, -2, 12, 22);
  // With column -5, op 6 takes both values from the Modify itself: x from startTime (7) and y from
  // fadeIn (8).
  Sprite* both = AddModify("a", 6, -5, 7, 23);
  both->fadeIn = 8;
  AddModify("b", 1, -2, 0, 24);  // a set name needs a dataset
  AddModify("b", 11, -2, 3, 25);

  FireTrigger(e, e.scene.SceneList, windowDc, 21);
  EXPECT_EQ(star1->x, 100);
  EXPECT_EQ(star2->x, 100);
  EXPECT_EQ(a1->x, 0);

  FireTrigger(e, e.scene.SceneList, windowDc, 22);
  EXPECT_EQ(a1->creatorTrigger, 12);
  EXPECT_EQ(a2->creatorTrigger, 0) << "only the first item of each label";
  EXPECT_EQ(b1->creatorTrigger, 12);

  FireTrigger(e, e.scene.SceneList, windowDc, 23);
  EXPECT_EQ(a1->x, 7);
  EXPECT_EQ(a1->y, 8);

  const std::string before = b1->setName;
  FireTrigger(e, e.scene.SceneList, windowDc, 24);
  EXPECT_EQ(b1->setName, before);
  // Still loaded, because a refused set change must not give up the frames.
  EXPECT_TRUE(b1->loaded);

  FireTrigger(e, e.scene.SceneList, windowDc, 25);
  EXPECT_EQ(b1->currentFrame, 3);
}

TEST_F(Triggers, ModifyFromADatasetStepsThroughItsRowsAndWraps) {
  // Dataset 0: two columns, three rows.
  const char* rows[3][2] = {{"alpha", " -12x"}, {"beta", "7"}, {"gamma", "words"}};
  for (auto& row : rows) {
    ASSERT_TRUE(AddDatasetField(e, 0, row[0]));
    ASSERT_TRUE(AddDatasetField(e, 0, row[1]));
    ASSERT_TRUE(EndDatasetRow(e, 0));
  }
  Sprite* target = Add(Simple, 1, 2, 4, 4, "target");
  Step();
  ASSERT_EQ(target->state, Running);
  // Startime -3 means "the row after the current one"; the first lookup gives row 0, and after row
  // 2 it wraps to row 0.
  AddModify("target", 1, 0, -3, 30);  // the next row each time

  FireTrigger(e, *target, windowDc, 30);
  EXPECT_EQ(target->setName, "alpha");
  EXPECT_EQ(target->state, Idle) << "a shown target goes back to idle";
  EXPECT_FALSE(target->loaded) << "and gives up its frames";
  const char* expected[] = {"beta", "gamma", "alpha", "beta"};
  for (const char* name : expected) {
    FireTrigger(e, *target, windowDc, 30);
    EXPECT_EQ(target->setName, name);
  }

  // Integer operations take the number at the start of the text; x only with a dataset value.
  AddModify("target", 6, 1, 0, 31);
  // A nonzero y makes the 0 written below visible. The Modify's startTime 0 selects row 0, not the
  // current row "beta": " -12x" reads as -12, where beta's column would give 7.
  target->y = 55;
  FireTrigger(e, *target, windowDc, 31);
  EXPECT_EQ(target->x, -12);
  EXPECT_EQ(target->y, 0) << "b is 0 with a dataset value";

  // Column -1 only moves the current row: the next -3 lookup then reads the row after it.
  AddModify("target", 0, -1, 2, 32);
  // Moves to row 2, "gamma", so the following lookup wraps to "alpha".
  FireTrigger(e, *target, windowDc, 32);
  FireTrigger(e, *target, windowDc, 30);
  EXPECT_EQ(target->setName, "alpha");

  // A missing column leaves the target as it is.
  AddModify("target", 4, 5, 0, 33);
  FireTrigger(e, *target, windowDc, 33);
  // The columns are 0 and 1, so 5 finds nothing; treating that as the number 0 would have
  // overwritten the -12.
  EXPECT_EQ(target->x, -12);
}

TEST_F(Triggers, ModifyTextRestartsAShownText) {
  ASSERT_TRUE(AddDatasetField(e, 1, "new words here"));
  ASSERT_TRUE(EndDatasetRow(e, 1));
  Sprite* target = Add(Simple, 1, 1, 4, 4, "words");
  target->text = "old";
  target->state = Running;
  // Cursor and position are set as if the text were partly written, so the return to its beginning
  // can be seen.
  target->textCursor = 2;
  target->textX = 40;
  target->textY = 20;
  AddModify("words", 2, 0, 0, 40, -32002);
  FireTrigger(e, *target, windowDc, 40);
  EXPECT_EQ(target->text, "new words here");
  EXPECT_EQ(target->textCursor, 0u);
  EXPECT_EQ(target->textX, 1);
  EXPECT_EQ(target->textY, 0);
}

// Each way a run ends leaves its cause, the clock, the key and the item whose key or modify it
// was in lastEnd, where the end begins (a fade-out follows it).
TEST_F(Triggers, EachEndOfARunRecordsItsCauseTimeKeyAndItem) {
  ASSERT_TRUE(AddDatasetField(e, 0, "other"));
  ASSERT_TRUE(EndDatasetRow(e, 0));
  Sprite* killed = Add(Simple, 1, 2, 4, 4, "killed");
  killed->killTrigger = 9;
  killed->fadeOut = 1;
  Sprite* passes = Add(Static, 2, 2, 4, 4, "passes");
  // One pass of two frames at a frame per tick, so the run ends by itself within the few Steps
  // below.
  passes->repeatCount = 1;
  passes->everyTick = 1;
  passes->ComputeFrameInterval();
  Sprite* recast = Add(Simple, 3, 2, 4, 4, "recast");
  Sprite* moded = Add(Static, 4, 1, 4, 4, "moded");
  // Long enough that the run is still going when the mode change is tested.
  moded->duration = 100;
  Sprite* ctl = Add(Control, 5, 0);
  ctl->x = 9;
  Sprite* killer = Add(Simple, 6, 1, 4, 4, "killer");
  Sprite* m = AddModify("recast", 1, 0, -3, 30);
  for (Sprite* s : {killed, passes, recast, moded, ctl, killer})
    EXPECT_EQ(s->lastEnd.cause, RunEndCause::None);

  Step();  // the control fires key 9 and ends; passes shows its first frame
  EXPECT_EQ(ctl->lastEnd.cause, RunEndCause::Control);
  EXPECT_EQ(killed->lastEnd.cause, RunEndCause::KillKey);
  EXPECT_EQ(killed->lastEnd.key, 9);
  // The record names the Control whose key it was, not the killed item.
  EXPECT_EQ(killed->lastEnd.by, ctl->id);
  EXPECT_EQ(killed->lastEnd.clock, e.view.ClockSeconds);
  EXPECT_EQ(killed->state, Running) << "fading out";

  for (int i = 0; i < 3 && passes->state == Running; ++i) Step();
  EXPECT_EQ(passes->state, Finished);
  EXPECT_EQ(passes->lastEnd.cause, RunEndCause::RunOver);

  FireTrigger(e, *killer, windowDc, 30);
  EXPECT_EQ(recast->state, Idle);
  EXPECT_EQ(recast->lastEnd.cause, RunEndCause::SetChanged);
  EXPECT_EQ(recast->lastEnd.key, 30);
  // The firing was started from killer, yet the item recorded is the Modify that made the change.
  EXPECT_EQ(recast->lastEnd.by, m->id);

  ASSERT_EQ(moded->state, Running);
  moded->modeDigit = 2;  // the scene mode is 0
  Step();
  EXPECT_EQ(moded->lastEnd.cause, RunEndCause::ModeChanged);
  EXPECT_EQ(killer->lastEnd.cause, RunEndCause::None) << "still running";
}

}  // namespace
}  // namespace fp::scenetest
