// The line loop (comments, skip/resume, macros, attribute groups, repeat readings) and the item
// verbs' declarations (day rule, carry-over, past starts, attributes, ids and order).
#include "scene/sprite.h"
#include "script_fixture.h"

namespace fp::test {
namespace {

using Reading = ScriptFixture;

TEST_F(Reading, IgnoresHeadingsCommentsAndBlankLines) {
  // None of these lines may reach the verb check, which would fail the reading: the VERB heading,
  // # with or without a blank after it, and lines that begin with a tab, a blank or a comma.
  EXPECT_TRUE(Read("VERB name x y\n# note\n#x\n   \n\t tabbed line\n, comma line\n" + kScene));
  EXPECT_EQ(ItemCount(), 0);
}

TEST_F(Reading, SkipHidesEverythingUpToResume) {
  // Nothing between skip and resume takes effect: the unknown verb is not reported, and the end
  // line does not stop the script, or the prepare line after it would be missed.
  EXPECT_TRUE(Read("backdrop rooma\nskip\nend\nfrobnicate\nresume\nprepare 5\n"));
  NewEngine();
  // Without resume the rest of the script is ignored, the prepare line included.
  EXPECT_FALSE(Read("backdrop rooma\nskip\nprepare 5\n"));
  EXPECT_EQ(e->script.ScriptErrorText, "no Prepare frame count!");
  NewEngine();
  // Outside a skipped part, end does stop the reading, so the prepare line below it is not seen.
  EXPECT_FALSE(Read("backdrop rooma\nend\nprepare 5\n"));
  EXPECT_EQ(e->script.ScriptErrorText, "no Prepare frame count!");
}

TEST_F(Reading, MacroWordsOverwriteTheTemplate) {
  // The template reserves room after each "$"; a missing word leaves its "$".
  const std::string tmpl = "m static $      $      300\n";
  // Each word is written over the template from its $ onwards and nothing is shifted, so the
  // columns after it stay where they were: robin and 100 use up blanks that follow the two $
  // signs. The reading fails because a static line needs more fields than these.
  EXPECT_FALSE(Read(kScene + tmpl + "u robin 100\n"));
  EXPECT_EQ(e->script.expansion, "static robin  100    300\n");
  EXPECT_EQ(Message(), ScriptMessage("bad line", "static robin  100    300\n"));
  NewEngine();
  EXPECT_FALSE(Read(kScene + tmpl + "u robin\n"));
  EXPECT_EQ(e->script.expansion, "static robin  $      300\n");
  // A complete expansion is read like a line of its own; the template is kept across lines.
  NewEngine();
  EXPECT_TRUE(Read(kScene + "m simple $       10 20 $  r 0 0\nu candle 5\nu fire   6\n"));
  // The second use starts from the untouched template, so the shorter word fire leaves no trailing
  // letters of candle behind.
  ASSERT_EQ(ItemCount(), 2);
  EXPECT_EQ(Item(0)->setName, "candle");
  EXPECT_EQ(Item(0)->zOrder, 5);
  EXPECT_EQ(Item(1)->setName, "fire");
  EXPECT_EQ(Item(1)->x, 10);
}

TEST_F(Reading, AttributeGroups) {
  // Attribute letters stand side by side without separators, and a number belongs to the letter
  // right before it: f3 gives fontId 3 and x5 gives specialMode 5.
  ASSERT_TRUE(Read(kScene + "simple (dqf3omx5) candle 1 1 1 r 0 0\n"));
  Sprite* a = Item(0);
  EXPECT_EQ(a->discardFrames, 1);
  EXPECT_EQ(a->noMask, 1);
  EXPECT_EQ(a->fontId, 3);
  EXPECT_EQ(a->alignY, 1);
  EXPECT_EQ(a->specialMode, 5);
  EXPECT_EQ(a->drawPath, 0);
}

TEST_F(Reading, AttributeLettersInOrder) {
  // Numbers may have more than one digit, as k12 shows. A letter can mean something else after an
  // o: the r in or is an alignment, while r7 further on sets the random trigger. The text comes
  // from the line before the item.
  ASSERT_TRUE(Read(kScene + "text \"Merry\"\n"
                            "simple (zdqf2ocorx5m3pk12r7b) candle 1 1 1 r 0 0\n"));
  Sprite* a = Item(0);
  EXPECT_EQ(a->drawPath, 1);
  EXPECT_EQ(a->discardFrames, 1);
  EXPECT_EQ(a->noMask, 1);
  EXPECT_EQ(a->fontId, 2);
  EXPECT_EQ(a->alignX, 2);
  EXPECT_EQ(a->alignY, 1);
  EXPECT_EQ(a->specialMode, 5);
  EXPECT_EQ(a->text, "Merry");
  EXPECT_EQ(a->modeDigit, 3);
  EXPECT_EQ(a->persistent, 1);
  EXPECT_EQ(a->killTrigger, 12);
  EXPECT_EQ(a->randomTrigger, 7);
  EXPECT_EQ(a->showBefore, 1);
}

TEST_F(Reading, SaverItemsGoToTheSaverListExceptInPreview) {
  ASSERT_TRUE(Read(kScene + "simple (s) star 1 1 1 r 0 0\n"));
  EXPECT_EQ(ItemCount(), 0);
  ASSERT_NE(e->scene.SaverList.next, nullptr);
  // An item in the saver list records that list's head as its owner.
  EXPECT_EQ(e->scene.SaverList.next->owner, &e->scene.SaverList);
  NewEngine();
  // The run mode has to be set before the reading, because the list is chosen as the line is read.
  e->app.runMode = Preview;
  ASSERT_TRUE(Read(kScene + "simple (s) star 1 1 1 r 0 0\n"));
  EXPECT_EQ(e->scene.SaverList.next, nullptr);
}

TEST_F(Reading, NamesGiveLabelAndSet) {
  ASSERT_TRUE(Read(kScene + "simple Tree-2:Tree16 1 1 1 r 0 0\n"));
  EXPECT_EQ(Item(0)->label, "tree-2");
  // The label is the first name in lower case with its -2 kept, so that items sharing a set can be
  // told apart. The set name drops the suffix.
  EXPECT_EQ(Item(0)->setName, "tree");
  NewEngine();
  e->gfx.classified = true;
  e->gfx.force16Colours = true;  // a sixteen-colour display
  ASSERT_TRUE(Read(kScene + "simple tree-2:tree16 1 1 1 r 0 0\n"));
  EXPECT_EQ(Item(0)->label, "tree-2");
  EXPECT_EQ(Item(0)->setName, "tree16");
}

TEST_F(Reading, ItemFieldsByKind) {
  // The seven lines use depths 1 to 7, so that Item(n) is the item of line n + 1.
  ASSERT_TRUE(Read(kScene + "static candle 1 1 1 r 0 0 * 3 1\n"
                            "static candle 1 1 2 r 0 0 -12 3 1 2:30 -1 9\n"
                            "pixie fairy 1 2 3 a 120000 1 x4 50 60 10 2 40 90 270 1 2\n"
                            "fly fairy 1 2 4 i 0 1 4 50 60 10 2 40 90 270\n"
                            "control ctl 11 12 5 t 3 0 13 14 15 16\n"
                            "msimple candle 1 1 6 r 130 0 -1 -1 8\n"
                            "clock clock 1 1 7 r 0 0 20 30 9\n"));
  Sprite* st = Item(0);
  EXPECT_EQ(st->kind, Static);
  // A * as duration stores 0 and sets everyTick.
  EXPECT_EQ(st->duration, 0);
  EXPECT_EQ(st->everyTick, 1);
  EXPECT_EQ(st->repeatCount, 3);
  EXPECT_EQ(st->reschedule, 0);
  Sprite* hold = Item(1);
  // A negative duration is stored as its positive value with holdAtEnd set: -12 becomes 12 seconds
  // held at the end.
  EXPECT_EQ(hold->holdAtEnd, 1);
  EXPECT_EQ(hold->duration, 12);
  // In a reschedule pair 2:30 is 150 seconds, a bare positive number counts minutes, so that the
  // pixie's 1 2 gives 60 and 120, and -1 stays -1.
  EXPECT_EQ(hold->rescheduleMin, 150);
  EXPECT_EQ(hold->rescheduleMax, -1);
  EXPECT_EQ(hold->reschedule, 1);
  EXPECT_EQ(hold->creatorTrigger, 9);
  Sprite* px = Item(2);
  EXPECT_EQ(px->kind, Pixie);
  EXPECT_EQ(px->alignX, 1);
  // The x before the 4 turns everyTick off. The fly line below has the same field without it and
  // keeps everyTick at 1.
  EXPECT_EQ(px->everyTick, 0);
  EXPECT_EQ(px->fadeOut, 4);
  EXPECT_EQ(px->endX, 50);
  EXPECT_EQ(px->endAngle, 270);
  EXPECT_EQ(px->rescheduleMin, 60);
  EXPECT_EQ(px->rescheduleMax, 120);
  EXPECT_EQ(px->startTime, 12 * 3600);
  Sprite* fly = Item(3);
  EXPECT_EQ(fly->alignX, 0);
  EXPECT_EQ(fly->everyTick, 1);
  Sprite* ctl = Item(4);
  EXPECT_EQ(ctl->kind, Control);
  EXPECT_EQ(ctl->x, 11);
  // With timing t the number after the letter is the trigger index, and the start time follows it
  // as a field of its own.
  EXPECT_EQ(ctl->triggerIndex, 3);
  EXPECT_EQ(ctl->fadeIn, 13);
  EXPECT_EQ(ctl->duration, 14);
  EXPECT_EQ(ctl->repeatCount, 15);
  EXPECT_EQ(ctl->fadeOut, 16);
  EXPECT_EQ(ctl->reschedule, 0);
  Sprite* ms = Item(5);
  EXPECT_EQ(ms->startTime, 90);
  // Both halves of the pair are -1, which means no reschedule. The pair still has to be written
  // here so that the 8 lands in the creator trigger.
  EXPECT_EQ(ms->reschedule, 0);
  EXPECT_EQ(ms->creatorTrigger, 8);
  Sprite* ck = Item(6);
  // The clock verb sets the special mode by itself and takes two hand lengths before the creator
  // trigger.
  EXPECT_EQ(ck->specialMode, 3);
  EXPECT_EQ(ck->creatorTrigger, 9);
  EXPECT_EQ(e->effects.clock.HourHandLength, 20);
  EXPECT_EQ(e->effects.clock.MinuteHandLength, 30);
}

TEST_F(Reading, SimpleLinesReadNoReschedulePair) {
  // On a simple line the field after the start times is at once the creator trigger, whereas an
  // msimple line has the reschedule pair in between.
  ASSERT_TRUE(Read(kScene + "simple candle 1 1 1 r 0 0 7\n"));
  EXPECT_EQ(Item(0)->creatorTrigger, 7);
  EXPECT_EQ(Item(0)->reschedule, 0);
  // Whatever follows the creator trigger is not read.
  NewEngine();
  ASSERT_TRUE(Read(kScene + "simple candle 1 1 1 r 0 0 7 8\n"));
  EXPECT_EQ(Item(0)->creatorTrigger, 7);
}

TEST_F(Reading, IdsFollowListOrderAndEqualDepthsKeepDeclarationOrder) {
  ASSERT_TRUE(Read(kScene + "simple a 1 1 5 r 0 0\n"
                            "simple b 1 1 5 r 0 0\n"
                            "simple c 1 1 -3 r 0 0\n"
                            "simple d 1 1 5 r 0 0\n"
                            "modify e 1 -2 -32001 t 4 0 0\n"));
  // Items are sorted by rising depth: e at -32001, c at -3, then a, b and d, which share 5 and
  // keep the order of their lines. Ids are given after the sorting, from 3 upwards, so they follow
  // the list and not the script.
  const char* order[] = {"e", "c", "a", "b", "d"};
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    ASSERT_NE(Item(i), nullptr);
    EXPECT_EQ(Item(i)->label, order[i]);
    EXPECT_EQ(Item(i)->id, 3 + i);
  }
  // The modify item at the head of the list is passed over, so the scene starts at c.
  EXPECT_EQ(e->scene.FirstSceneItem, Item(1));
  EXPECT_EQ(e->scene.PrepareCountdown, 1);
  EXPECT_TRUE(e->scene.Preparing);
}

TEST_F(Reading, ModifyZOrderRule) {
  EXPECT_TRUE(Read(kScene + "modify m 1 -2 5 t 4 0 0\n"));  // y -2 accepts any non-zero z
  NewEngine();
  EXPECT_TRUE(Read(kScene + "modify m 1 3 -32005 t 4 -3 0\n"));
  EXPECT_EQ(Item(0)->startTime, -3);  // the row selector is an integer, not a time
}

TEST_F(Reading, CoordinateContextOfOriginCurrentViewport) {
  // The fields of origin are x, y and depth. For candle x is 50 + 10 + 5 = 65 and the depth +1
  // becomes 100 + 0 + 1 = 101. That depth puts it behind fire at 4, which is why fire is Item(0)
  // although its line comes later.
  ASSERT_TRUE(Read(kScene + "origin 50 0 100\ncurrent +10 0\nsimple candle +5 7 +1 r 0 0\n"
                            "viewport 20 5\nsimple fire 30 30 @4 r 0 0\n"));
  EXPECT_EQ(e->script.placement[Axis::X].C, 10);
  Sprite* candle = Item(1);
  EXPECT_EQ(candle->x, 65);
  EXPECT_EQ(candle->y, 7);
  EXPECT_EQ(candle->zOrder, 101);
  // The viewport's own fields are converted too: its x offset is 50 + 20.
  EXPECT_EQ(e->script.placement[Axis::X].V, 70);
  Sprite* fire = Item(0);
  // The plain 30 adds the origin but not the current position, and the viewport is taken off: 50 +
  // 30 - 70 = 10.
  EXPECT_EQ(fire->x, 50 + 30 - 70);
  EXPECT_EQ(fire->zOrder, 4);
}

TEST_F(Reading, OriginAndCurrentWrapAtTheEndsOfTheRange) {
  // Hand-written values are not range-checked: the differences wrap instead of overflowing.
  ASSERT_TRUE(Read(kScene + "origin -2147483469 -2147483469\norigin -180 -180\n"
                            "current -2147483648 2147483647\n"));
  // A new origin replaces the old one. The signed -180 is first added to -2147483469, which is one
  // below INT32_MIN and wraps, and taking the old origin off again wraps back to exactly -180.
  EXPECT_EQ(e->script.placement[Axis::X].O, -180);
  EXPECT_EQ(e->script.placement[Axis::Y].O, -180);
  EXPECT_EQ(e->script.placement[Axis::X].C, INT32_MIN);
  EXPECT_EQ(e->script.placement[Axis::Y].C, INT32_MAX);
}

TEST_F(Reading, SetupValues) {
  e->app.settings.TrueSaverDelay = 305;
  ASSERT_TRUE(
      Read("size 800 600 0x102030\nbackdrop rooma\nbackdrop nosuch\nprepare 7\n"
           "gravity 10\nmsimpleends 20\noptions freeze\nfadepat fadpat 200 100\n"
           "window winbcka 270 60\nwindow winbckb 10 20\ntruemask trumsk_ 3 4 candle\n"
           "truemask _oldstar\npixiepath Tree:tree16\n"));
  EXPECT_EQ(e->view.SceneWidth, 800);
  // The colour on the size line decides the background, and the two backdrop lines after it do not
  // undo that. The same colour goes to the border.
  EXPECT_TRUE(e->draw.PlainBackground);
  EXPECT_EQ(e->draw.BackgroundColour, 0x102030u);
  EXPECT_EQ(e->draw.BorderColour, 0x102030u);
  EXPECT_EQ(e->script.PrepareFrames, 7);
  EXPECT_EQ(e->view.Gravity, 10);
  EXPECT_EQ(e->script.MSimpleEnds, 20);
  EXPECT_TRUE(e->scene.FreezeUnderStar);
  EXPECT_EQ(e->script.fadePatternSetName, "fadpat");
  EXPECT_EQ(e->script.fadePatternWidth, 200);
  // Of two window lines the last one counts, unlike truemask, where the first one does.
  EXPECT_EQ(e->script.WindowX, 10);
  EXPECT_EQ(e->script.WindowY, 20);
  // The window sprite is running on its first frame as soon as the reading ends.
  EXPECT_EQ(e->scene.WindowSprite.state, Running);
  EXPECT_EQ(e->scene.WindowSprite.currentFrame, 1);
  // The underscore at the end of trumsk_ is a placeholder that the reading replaces with a letter.
  EXPECT_EQ(e->scene.SaverList.setName, "trumskf");  // the second truemask line is ignored
  EXPECT_EQ(e->effects.star.gateSetName, "candle");
  // The pixie path name goes through the same choice by colours and the same lower case as item
  // names.
  EXPECT_EQ(e->script.PixieTarget, "tree");
}

TEST_F(Reading, OpeningKindFromDelayAndName) {
  struct Case {
    int32_t delay;
    const char* line;
    RunMode mode;
    bool configured;
  };
  // For these delays the run mode and the verb decide together: truemask is taken when running as
  // a saver, smallmask in the preview, and the line for the other mode is passed over without an
  // error.
  const Case cases[] = {
      {301, "truemask star_\n", Saver, true},    {300, "truemask star_\n", Saver, true},
      {300, "truemask star_\n", Preview, false}, {300, "smallmask star_\n", Preview, true},
      {300, "smallmask star_\n", Saver, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.line) + std::to_string(c.delay));
    NewEngine();
    e->app.runMode = c.mode;
    e->app.settings.TrueSaverDelay = c.delay;
    ASSERT_TRUE(Read(kScene + c.line));
    EXPECT_EQ(e->script.maskTaken, c.configured);
  }
}

TEST_F(Reading, SplashOnlyOnTheFirstReading) {
  // The first splash line is shown for 5 seconds; the second one has no seconds and fails neither
  // the reading nor the 5 already set.
  ASSERT_TRUE(Read(kScene + "splash splash 5 Hello there\nsplash nosuch\n"));
  EXPECT_EQ(e->view.SplashSeconds, 5);
  EXPECT_TRUE(e->script.splashShown);
  NewEngine();
  // On a repeat reading, as after a day change, the splash line has no effect, so the seconds stay
  // 0.
  ASSERT_TRUE(Read(kScene + "splash nosuch 5\n", /*isRepeat=*/true));
  EXPECT_EQ(e->view.SplashSeconds, 0);
  NewEngine();
  e->app.runMode = Preview;
  ASSERT_TRUE(Read(kScene + "splash splash 5\n"));
  EXPECT_EQ(e->view.SplashSeconds, 0);
}

TEST_F(Reading, ARepeatReadingStartsAtTheFirstLine) {
  const std::string script = kScene + "simple candle 1 1 1 r 0 0\n";
  ASSERT_TRUE(Read(script));
  ASSERT_TRUE(Read(script, true));
  // A second item can appear here just because the reader went back to the start; had it gone on
  // from the end, the count would still be 1.
  EXPECT_EQ(ItemCount(), 2);  // the caller clears the lists between readings
}

// --- The day rule and the msimple carry-over -----------------------------------------------

TEST_F(Reading, DayRuleAndMSimpleCarryOver) {
  // Only the msimple item outlives its day. Its section is day 5, and it is carried on through day
  // 19, the day before msimpleends 20; the simple item beside it is gone on day 6. The clock item
  // stands after the bare day line and is there on each day.
  const std::string script = kScene +
                             "msimpleends 20\nday 5\nmsimple candle 1 1 1 r 100 0\n"
                             "simple fire 1 1 2 r 0 0\nday\nsimple clock 1 1 3 r 0 0\n";
  struct Case {
    int32_t day;
    int items;
    // The timing letter expected on the msimple item, or 0 when no such item should exist that
    // day. Its depth of 1 makes it Item(0) whenever it is there.
    char msimpleMode;
  };
  const Case cases[] = {{4, 1, 0}, {5, 3, 'r'}, {6, 2, 'p'}, {19, 2, 'p'}, {20, 1, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.day);
    ASSERT_TRUE(ReadOnDay(script, c.day));
    EXPECT_EQ(ItemCount(), c.items);
    if (c.msimpleMode) {
      EXPECT_EQ(TimingLetter(Item(0)->absRel), c.msimpleMode);
      // On its own day the item keeps its relative start, 100 or one minute. When carried over it
      // gets the letter p and a start of 0.
      EXPECT_EQ(Item(0)->startTime, c.msimpleMode == 'p' ? 0 : 60);
    }
  }
}

TEST_F(Reading, MisspeltVerbsOutsideTheRangeAreNotReported) {
  const std::string script = kScene + "day 5\nsimpel candle 1 1 1 r 0 0\n";
  // A line before its section's first day is not checked, so a misspelt verb there shows up just
  // when the reading is made for day 5 or later.
  EXPECT_TRUE(ReadOnDay(script, 4));
  EXPECT_FALSE(ReadOnDay(script, 5));
  EXPECT_EQ(e->script.ScriptErrorText, "verb not recognised.");
}

TEST_F(Reading, GatedSetupLinesOutsideTheRange) {
  // On day 3 the section for day 9 is closed, so its size, viewport and data lines must change
  // nothing, while the size line above it has already taken effect.
  ASSERT_TRUE(ReadOnDay(kScene + "size 300 200\nday 9\nsize 100 100\nviewport 5 5\ndata x\n"
                                 "sound bell x\n",
                        3));
  EXPECT_EQ(e->view.SceneWidth, 300);
  EXPECT_EQ(e->script.placement[Axis::X].V, 0);
  EXPECT_TRUE(e->script.datasets[0].fields.empty());
}

// --- Past absolute starts --------------------------------------------------------------------

TEST_F(Reading, PastAbsoluteStarts) {
  // Starts at 10:00:00 and runs 5 times 60 seconds, so it is over at 10:05:00. The clocks below
  // are 10:03, inside the run, and 10:06, after it.
  const std::string stat = "static candle 1 1 1 a 100000 0 60 5 0";
  struct Case {
    const char* name;
    std::string line;
    int32_t clock;
    int items;
    // 1 when the item is kept although its start has passed, 0 when the start is still ahead, was
    // moved forward, or the item is gone.
    int32_t startPassed;
  };
  // The average of the reschedule pair decides whether a missed start can catch up. A positive
  // bare number counts minutes and a negative one is taken as it stands: -60 2 spans -60 to 120
  // seconds, on average 30 forward, and is kept; -180 2 averages -30 and is discarded. A pixie is
  // stricter: a minimum of -1 already discards it. A repeat count of 0 means a run without end.
  const Case cases[] = {
      {"StaticInsideItsRun", stat + "\n", 10 * 3600 + 180, 1, 1},
      {"StaticRunOver", stat + "\n", 10 * 3600 + 360, 0, 0},
      {"StaticRescheduled", stat + " 1 2\n", 10 * 3600 + 360, 1, 0},
      {"StaticWithoutEnd", "static candle 1 1 1 a 100000 0 60 0 0\n", 23 * 3600, 1, 1},
      {"StaticNotYet", stat + "\n", 9 * 3600, 1, 0},
      {"PixieWithoutReschedule", "pixie fairy 1 1 1 a 100000 0 0 5 5 0 0 10 0 0\n", 11 * 3600, 0,
       0},
      {"PixieRescheduled", "pixie fairy 1 1 1 a 100000 0 0 5 5 0 0 10 0 0 1 2\n", 11 * 3600, 1, 0},
      {"PixieNonPositiveDelay", "pixie fairy 1 1 1 a 100000 0 0 5 5 0 0 10 0 0 -1 2\n", 11 * 3600,
       0, 0},
      {"SimplePassed", "simple candle 1 1 1 a 100000 0\n", 11 * 3600, 1, 1},
      {"StaticZeroDelaysDiscarded", stat + " 0 0\n", 10 * 3600 + 360, 0, 0},
      // Any pair that moves the start forward on average keeps adding delays, even with a max
      // of 0 (the delays then lie between it and the min).
      {"StaticRescheduledMinOnly", stat + " 5 0\n", 10 * 3600 + 360, 1, 0},
      {"StaticRescheduledLongMinOnly", stat + " 300 0\n", 10 * 3600 + 360, 1, 0},
      {"StaticRescheduledFromBelowZero", stat + " -60 2\n", 10 * 3600 + 360, 1, 0},
      {"StaticBothNegativeDiscarded", stat + " -60 -30\n", 10 * 3600 + 360, 0, 0},
      {"StaticNegativeAverageDiscarded", stat + " -180 2\n", 10 * 3600 + 360, 0, 0},
      // A drift of a few seconds in a million draws: the loop is bounded and the item discarded.
      {"StaticBarelyMovingDiscarded", "static candle 1 1 1 a 0 0 60 5 0 -1 0:2\n", 23 * 3600, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NewEngine();
    // The clock is set before the reading, because whether a start has passed is decided while the
    // item's line is read.
    e->view.ClockSeconds = c.clock;
    ASSERT_TRUE(Read(kScene + c.line));
    ASSERT_EQ(ItemCount(), c.items);
    if (c.items) {
      EXPECT_EQ(Item(0)->startPassed, c.startPassed);
      // The case name is part of the test: a name holding Rescheduled turns on the check of the
      // new start, so renaming a case can silently drop it.
      if (std::string(c.name).find("Rescheduled") != std::string::npos) {
        // The exact start depends on the delays drawn, so the check asks just that it is no longer
        // in the past.
        EXPECT_GE(Item(0)->startTime, c.clock);
      }
    }
  }
}

TEST_F(Reading, EveryReadingForgetsTheClockHandsOfTheLastScene) {
  // A scene that ended showing 00:00 kept the minute hand straight up; the next day's clock,
  // built at midnight, must still draw its hands on its first tick.
  e->effects.clock.minuteHandEnd = gdi::POINT{0, -15};
  e->effects.clock.hourHandEnd = gdi::POINT{0, -10};
  ASSERT_TRUE(Read(kScene + "clock clock 10 10 30 r 0 0\n"));
  // The reset value differs from every position a hand can take at midnight, such as 0, -15, so
  // the first tick sees a change and draws.
  EXPECT_EQ(e->effects.clock.minuteHandEnd.x, -32768);
  EXPECT_EQ(e->effects.clock.minuteHandEnd.y, -32768);
}

TEST_F(Reading, AFailedReadingLeavesNoFirstSceneItemOfTheOldList) {
  // The first reading must succeed, so that there is a pointer that the failed one could leave
  // behind.
  ASSERT_TRUE(Read(kScene + "simple candle 10 10 30 r 0 0\n"));
  ASSERT_NE(e->scene.FirstSceneItem, nullptr);
  // A day change frees the old scene and reads again; this reading fails.
  ClearScene();
  // The faulty verb comes after a good item, so the reading fails when the new list is already
  // filled. The first item must still be null, not the new candle.
  EXPECT_FALSE(Read(kScene + "simple candle 10 10 30 r 0 0\nfrob\n", /*isRepeat=*/true));
  EXPECT_EQ(e->scene.FirstSceneItem, nullptr) << "no pointer into the freed list is left";
}

TEST_F(Reading, CommandTailNamesAFileOrFolderWithoutItsSeparatingBlank) {
  // "/d ~/myscene/" leaves the blank before the folder in the tail; the name does not hold it.
  const std::string dir = Dir().string();
  // The two scripts differ in their width, so the scene width alone tells which of them was read.
  WriteScript("size 640 480\nprepare 5\n", "Script.txt");
  WriteScript("size 320 200\nprepare 5\n", "other.txt");
  struct Case {
    std::string tail;
    int32_t width;  // which script was read
  } cases[] = {
      {dir + "/", 640},          {" " + dir + "/", 640},
      {"   " + dir + "/", 640},  {" " + dir + "/other.txt", 320},
      {dir + "/other.txt", 320},
  };
  for (const Case& c : cases) {
    NewEngine();
    e->app.ScreenFiles = true;
    e->app.hasCommandTail = true;
    e->app.CommandTail = c.tail;
    // This has to come before the reading. It takes the folder from the tail, so a tail naming
    // other.txt still gives the images folder beside that file.
    BuildImagesFolder(*e);
    EXPECT_EQ(e->script.ImagesFolder, dir + "/images/") << "[" << c.tail << "]";
    EXPECT_TRUE(InterpretTextFile(*e, nullptr, true)) << "[" << c.tail << "] " << Message();
    // A tail that ends in a slash names a folder, and Script.txt is added to it; otherwise the
    // named file is read as given.
    EXPECT_EQ(e->script.scriptFileName, c.width == 640 ? dir + "/Script.txt" : dir + "/other.txt");
    EXPECT_EQ(e->view.SceneWidth, c.width) << "[" << c.tail << "]";
    EXPECT_EQ(e->app.CommandTail, c.tail) << "the tail itself stays as the command line gave it";
  }
}

}  // namespace
}  // namespace fp::test
