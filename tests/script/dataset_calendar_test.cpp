// Datasets (rows, columns, lookups) and the day calendar (dates, weekdays, day sections by mode).
#include "scene/dataset.h"
#include "script/calendar.h"
#include "script_fixture.h"

namespace fp::test {
namespace {

using Datasets = ScriptFixture;

// The first data line fixes the width at 3 columns. The second brings six fields and so fills two
// rows, which with the third line makes 4 rows and 12 fields.
TEST_F(Datasets, RowsAndColumns) {
  ASSERT_TRUE(Read(kScene + "data a, b, c\ndata d,e,f,g,h,i\ndata \"j, k\",,\"l\"\n"));
  const Dataset& d = e->script.datasets[0];
  EXPECT_EQ(d.columns, 3);
  EXPECT_EQ(d.rows, 4);
  EXPECT_EQ(d.rowState, 0);
  // Fields lie row after row, so index 9 is row 3, column 0 (3 * 3 + 0). The comma inside the
  // quotes does not split the field, and the empty field after it still takes up index 10.
  EXPECT_EQ(d.fields[9], "j, k");
  EXPECT_EQ(d.fields[10], "");
  // The reader's text of the end of the fields stays in place without failing the line.
  EXPECT_EQ(e->script.ScriptErrorText, "No more data line");
}

TEST_F(Datasets, SlotsFromIds) {
  // The slot is -32001 minus the id: -32005 gives slot 4 and -32001 gives slot 0. Data lines go to
  // the slot named by the dataset line before them.
  ASSERT_TRUE(Read(kScene + "dataset -32005\ndata x,y\ndataset -32001\ndata z\n"));
  EXPECT_EQ(e->script.datasets[4].columns, 2);
  EXPECT_EQ(e->script.datasets[0].columns, 1);
}

TEST_F(Datasets, Lookups) {
  ASSERT_TRUE(Read(kScene + "data a,b,c\ndata d,e,f\ndata g,h,i\n"));
  auto look = [&](int column, int selector) { return DatasetLookup(*e, 0, column, selector); };
  // Next row: a new dataset starts at row 0 and wraps.
  EXPECT_EQ(look(0, -3), "a");
  // Selector -3 moves one row on with each call, whichever column is asked for: rows 0, 1 and 2
  // give a, d and h, and the fourth call is back at row 0 with c.
  EXPECT_EQ(look(0, -3), "d");
  EXPECT_EQ(look(1, -3), "h");
  EXPECT_EQ(look(2, -3), "c");
  EXPECT_EQ(look(1, -1), "b");  // the row chosen last
  EXPECT_EQ(look(0, 7), "a");   // out of range: row 0
  EXPECT_EQ(look(2, 2), "i");
  // Column -1 only moves the current row; column 3 of three is none.
  EXPECT_EQ(look(-1, 1), std::nullopt);
  // The lookup gave no value but still left row 1 as the current one, so a later lookup with
  // selector -1 would read from d, e, f.
  EXPECT_EQ(e->script.datasets[0].currentRow, 1);
  EXPECT_EQ(look(3, 0), std::nullopt);
  EXPECT_EQ(look(-2, 0), std::nullopt);
  EXPECT_EQ(DatasetLookup(*e, 5, 0, 0), std::nullopt);
  // Selector -2 picks a row that the test cannot predict, so twenty draws are checked for being
  // some value of column 0.
  for (int i = 0; i < 20; ++i) {
    const auto v = look(0, -2);
    ASSERT_TRUE(v == "a" || v == "d" || v == "g");
  }
  // Through a modify item: slot -32001 - zOrder, column y, selector startTime.
  Sprite m(Modify);
  m.zOrder = -32001;
  m.y = 1;
  m.startTime = 2;
  // Row 2 holds g, h, i, and column 1 of it is h.
  EXPECT_EQ(DatasetLookup(*e, m), "h");
}

// A row counts once it is closed: the field is already stored after AddDatasetField, but lookups
// find nothing until EndDatasetRow has run.
TEST_F(Datasets, AnUnfinishedRowAnswersNothing) {
  ASSERT_TRUE(AddDatasetField(*e, 1, "a"));
  EXPECT_EQ(DatasetLookup(*e, 1, 0, 0), std::nullopt);
  EXPECT_TRUE(EndDatasetRow(*e, 1));
  EXPECT_EQ(DatasetLookup(*e, 1, 0, 0), "a");
  // A slot number below zero is refused, and so is closing a row in slot 5, to which nothing was
  // added.
  EXPECT_FALSE(AddDatasetField(*e, -1, "x"));
  EXPECT_FALSE(EndDatasetRow(*e, 5));
}

TEST_F(Datasets, ReadingsAddRowsAndReleaseFreesThem) {
  const std::string script = kScene + "data a,b\n";
  ASSERT_TRUE(Read(script));
  // A repeat reading appends to the rows already there, so a caller that wants a clean dataset has
  // to call ReleaseDatasets between readings.
  ASSERT_TRUE(Read(script, true));
  EXPECT_EQ(e->script.datasets[0].rows, 2);
  ReleaseDatasets(*e);
  EXPECT_TRUE(e->script.datasets[0].fields.empty());
  // The counts are left as they were; a lookup must not read the freed fields.
  EXPECT_EQ(DatasetLookup(*e, 0, 1, 1), std::nullopt);
  // After the release the same script gives one row again, not three, so the stale counts do not
  // leak into the new reading.
  ASSERT_TRUE(Read(script));
  EXPECT_EQ(e->script.datasets[0].rows, 1);
  EXPECT_EQ(DatasetLookup(*e, 0, 1, 0), "b");
}

// --- Calendar ------------------------------------------------------------------------------

TEST(Calendar, DatesToDayNumbers) {
  // Day numbers count from 1 January 1970 as day 0. 1 January 1998 is 28 * 365 + 7 leap days =
  // 10227, and 24 December is 357 days later, which gives 10584.
  EXPECT_EQ(DateToDayNumber(24, 12, 1998), 10584);
  EXPECT_EQ(DateToDayNumber(1, 1, 1970), 0);
  // Days and months past their end roll over: February 1999 has 28 days, so its 31st is 3 March,
  // and month 13 is January of the next year.
  EXPECT_EQ(DateToDayNumber(31, 2, 1999), DateToDayNumber(3, 3, 1999));
  EXPECT_EQ(DateToDayNumber(1, 13, 1999), DateToDayNumber(1, 1, 2000));
  EXPECT_EQ(DateToDayNumber(31, 12, 1969), 0);  // before 1970
  // Day 24855 starts at second 2147472000, which still fits a signed 32-bit count. One day more
  // does not, and the result falls back to 0, the same value as for 1 January 1970.
  EXPECT_EQ(DateToDayNumber(19, 1, 2038), 24855);
  EXPECT_EQ(DateToDayNumber(20, 1, 2038), 0);  // past the 32-bit seconds
  // The start value of -1 is no valid day number, so the check for 10584 proves that the parser
  // stored its result.
  int32_t d = -1;
  EXPECT_TRUE(ParseCalendarDate("24/12/1998", d));
  EXPECT_EQ(d, 10584);
  // Day and month need their leading zeros: the short form is refused.
  EXPECT_FALSE(ParseCalendarDate("1/1/1999", d));
}

using Days = ScriptFixture;

TEST_F(Days, Weekdays) {
  e->view.CalendarMode = Week;
  // Weekdays run from 0 for Sunday to 6 for Saturday. In a week calendar day 1 is Monday, so day 7
  // wraps to 0.
  EXPECT_EQ(Weekday(*e, 7), 0);
  EXPECT_EQ(Weekday(*e, 1), 1);
  e->view.CalendarMode = Absolute;
  // Day 0, 1 January 1970, was a Thursday, so the weekday is (day + 4) modulo 7: day 2 gives 6,
  // and 10584, a multiple of 7, gives 4.
  EXPECT_EQ(Weekday(*e, 0), 4);
  EXPECT_EQ(Weekday(*e, 2), 6);
  EXPECT_EQ(Weekday(*e, 10584), 4);  // 24 December 1998 was a Thursday
}

TEST_F(Days, WeekdaySections) {
  const std::string script = kScene +
                             "days 1\nday Sun\nsimple a 1 1 1 r 0 0\nday Monday\n"
                             "simple b 1 1 2 r 0 0\nday 7\nsimple c 1 1 3 r 0 0\nday\n";
  // Day 7 of the week is matched twice, by its name Sun and by its number, so a and c both appear
  // while b stays out.
  ASSERT_TRUE(ReadOnDay(script, 7));
  ASSERT_EQ(ItemCount(), 2);
  EXPECT_EQ(Item(0)->label, "a");
  EXPECT_EQ(Item(1)->label, "c");
  // Day 1 is a Monday, but the heading with the full name gives no item. The names that match in
  // this test, Sun and sat, have three letters, in either case.
  ASSERT_TRUE(ReadOnDay(script, 1));
  EXPECT_EQ(ItemCount(), 0);
  // Absolute mode: day 2 is a Saturday.
  ASSERT_TRUE(ReadOnDay(kScene + "days 3\nday sat\nsimple a 1 1 1 r 0 0\n", 2));
  EXPECT_EQ(ItemCount(), 1);
}

TEST_F(Days, RangesByMode) {
  // ok is the result of the reading itself and items the number of items it left, so a section
  // that does not match (true, 0) is told apart from a day line that is refused (false, 0).
  struct Case {
    const char* name;
    std::string lines;
    int32_t day;
    bool ok;
    int items;
  };
  const std::string item = "simple a 1 1 1 r 0 0\n";
  // Both ends of a range are included, and a backwards range matches nothing, not even its first
  // day. What counts as too large depends on the mode: 32 passes in the default calendar but fails
  // in mode 2, as does 8 in mode 1. Day 63 of the default calendar is accepted although no 63rd
  // day is read. Day 0 fails.
  const Case cases[] = {
      {"Inside", "day 3 5\n" + item, 4, true, 1},
      {"LastDay", "day 3 5\n" + item, 5, true, 1},
      {"After", "day 3 5\n" + item, 6, true, 0},
      {"Backwards", "day 5 3\n" + item, 4, true, 0},
      {"BackwardsFirst", "day 5 3\n" + item, 5, true, 0},
      {"SeasonDay32", "day 32\n" + item, 32, true, 1},
      {"SeasonDay63", "day 63\n" + item, 1, true, 0},
      {"MonthDay32", "days 2\nday 32\n" + item, 1, false, 0},
      {"WeekDay8", "days 1\nday 2 8\n" + item, 1, false, 0},
      {"DayZero", "day 0\n" + item, 1, false, 0},
      {"BackToEveryDay", "day 5\nday\n" + item, 9, true, 1},
      {"Date", "days 3\ndate 24/12/1998\n" + item, 10584, true, 1},
      {"DateOtherDay", "days 3\ndate 24/12/1998\n" + item, 10585, true, 0},
      {"DateRange", "days 3\ndate 24/12/1998 31/12/1998\n" + item, 10590, true, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ReadOnDay(kScene + c.lines, c.day), c.ok);
    EXPECT_EQ(ItemCount(), c.items);
  }
}

TEST_F(Days, DaysVerbKeepsAChosenDay) {
  // The day is chosen before the script is read. The days line changes the mode to Month but must
  // leave 17 alone, and the active range has to start at that same day.
  ASSERT_TRUE(ReadOnDay(kScene + "days 2\n", 17));
  EXPECT_EQ(e->view.CalendarMode, Month);
  EXPECT_EQ(e->view.CurrentDay, 17);
  EXPECT_EQ(e->script.ActiveDaysFirst, 17);
}

}  // namespace
}  // namespace fp::test
