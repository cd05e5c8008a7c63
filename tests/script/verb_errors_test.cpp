// Every text a reading can fail with, each produced by a minimal script, with the message exactly
// as the error screen shows it (the offending line in parentheses, with its newline).
#include "script_fixture.h"

namespace fp::test {
namespace {

// Feeds faulty scripts to the reader and checks that each is refused with the right text. Rows of
// a table pass one by one through a single parameterised test, which writes the script to a file,
// reads it and compares the whole formatted message. The tests after the table use the fixture
// directly for what a row cannot express: sizes at and just over a limit, warnings that do not
// fail, and texts left over from an earlier line. Error text stays in the engine, so a test that
// reads several scripts makes a new engine between them.
struct ErrorCase {
  const char* name;
  std::string script;     // read on day 1
  std::string text;       // ScriptErrorText
  std::string shownLine;  // the line the message quotes
};

// ScriptFixture already derives from the test base class, so the parameter comes in through
// WithParamInterface. TestWithParam would bring in that base class a second time.
class VerbErrors : public ScriptFixture, public ::testing::WithParamInterface<ErrorCase> {};

// The fixture has just made a fresh engine set to day 1, so no text from another row can be in the
// message. Comparing the full message also checks which line is quoted, which the false result
// alone would not show.
TEST_P(VerbErrors, FailsWithItsText) {
  const ErrorCase& c = GetParam();
  EXPECT_FALSE(Read(c.script));
  EXPECT_EQ(Message(), ScriptMessage(c.text, c.shownLine));
}

// The reader keeps the newline in the line it quotes, so the same helper serves for the script and
// for the expected line. A last line without its newline is itself an error, as the
// LastLineWithoutNewline row shows.
std::string L(const std::string& line) { return line + "\n"; }

// Rows that start with kScene have a valid backdrop and prepare count, so the line under test is
// the one thing wrong. Rows without it fail at their own line before the end-of-script checks are
// reached, or are about those checks, which quote no line. A start such as 1234567 has one digit
// more than hours, minutes and seconds can fill. An optional last field may be left out, but is
// refused when given as zero: "r 0 0" is a good ending for simple, "r 0 0 0" a bad creator
// trigger. kScene is defined earlier in this translation unit, so it is ready when the table is
// built.
const ErrorCase kErrorCases[] = {
    // The reader and the end of the script.
    {"EmptyScript", "", "no Backdrop or size/background specified", ""},
    {"NoPrepare", "backdrop rooma\n", "no Prepare frame count!", ""},
    {"SizeWithoutPrepare", "size 640 480\n", "no Prepare frame count!", ""},
    {"UnknownVerb", kScene + L("frobnicate 1 2"), "verb not recognised.", L("frobnicate 1 2")},
    {"LastLineWithoutNewline", "backdrop rooma\nprepare 5", "bad line", "prepare 5"},
    {"MissingField", kScene + L("size 100"), "bad line", L("size 100")},
    // Scene set-up.
    {"PrepareZero", L("prepare 0"), "Prepare frame count.", L("prepare 0")},
    {"MSimpleEndsZero", L("msimpleends 0"), "MSimpleEnds count.", L("msimpleends 0")},
    {"FadeWidthZero", L("fadepat fadpat 0 10"), "invalid fadePattern x.", L("fadepat fadpat 0 10")},
    {"FadeHeightZero", L("fadepat fadpat 10 0"), "invalid fadePattern y.",
     L("fadepat fadpat 10 0")},
    {"NoBackdropSet", L("backdrop nosuch"), "invalid/No resource for Backdrop bitmap.",
     L("backdrop nosuch")},
    {"NoWindowSet", L("window nosuch 10 10"), "Error in / No resource for Window bitmap.",
     L("window nosuch 10 10")},
    {"WindowXZero", L("window winbcka 0 10"), "invalid window x coord.", L("window winbcka 0 10")},
    {"WindowYZero", L("window winbcka 10 0"), "invalid window y coord.", L("window winbcka 10 0")},
    {"WindowXWithOrigin", L("origin 5 5") + L("window winbcka 10 10"), "invalid window x coord.",
     L("window winbcka 10 10")},
    {"PaletteFailsWithoutText", L("palette nosuch"), "(missing parameter?)", L("palette nosuch")},
    // Items.
    {"ZOrderZero", kScene + L("simple candle 1 1 0 r 0 0"), "invalid zOrder (0 not allowed).",
     L("simple candle 1 1 0 r 0 0")},
    {"TriggerZero", kScene + L("simple candle 1 1 1 t 0 0 0"), "invalid trigger index..",
     L("simple candle 1 1 1 t 0 0 0")},
    {"TriggerMissing", kScene + L("simple candle 1 1 1 trig"), "bad line",
     L("simple candle 1 1 1 trig")},
    {"BadMode", kScene + L("simple candle 1 1 1 x 0 0"), "invalid Abs/Rel).",
     L("simple candle 1 1 1 x 0 0")},
    {"BadStart", kScene + L("simple candle 1 1 1 r 1234567 0"), "invalid Start time).",
     L("simple candle 1 1 1 r 1234567 0")},
    {"ClockHours", kScene + L("clock clock 1 1 1 r 0 0 0 5"), "Clock Hrs.",
     L("clock clock 1 1 1 r 0 0 0 5")},
    {"ClockMinutes", kScene + L("clock clock 1 1 1 r 0 0 5 0"), "Clock Mins.",
     L("clock clock 1 1 1 r 0 0 5 0")},
    {"CreatorZero", kScene + L("simple candle 1 1 1 r 0 0 0"), "bad creator trigger.",
     L("simple candle 1 1 1 r 0 0 0")},
    {"FontSeven", kScene + L("simple (f7) candle 1 1 1 r 0 0"), "bad font id.",
     L("simple (f7) candle 1 1 1 r 0 0")},
    {"AttributesOutOfOrder", kScene + L("simple (qd) candle 1 1 1 r 0 0"), "bad attributes.",
     L("simple (qd) candle 1 1 1 r 0 0")},
    {"AttributeBlank", kScene + L("simple (d q) candle 1 1 1 r 0 0"), "bad attributes.",
     L("simple (d q) candle 1 1 1 r 0 0")},
    {"ModifyNotDataset", kScene + L("modify candle 1 3 -32000 r 0 0"),
     "invalid zOrder (dataset id) for modify (must == -32001).",
     L("modify candle 1 3 -32000 r 0 0")},
    {"StaticMissingRepeat", kScene + L("static candle 1 1 1 r 0 0 5"), "bad line",
     L("static candle 1 1 1 r 0 0 5")},
    {"PixieMissingAngle", kScene + L("pixie fairy 1 1 1 r 0 0 0 5 5 0 0 10 0"), "bad line",
     L("pixie fairy 1 1 1 r 0 0 0 5 5 0 0 10 0")},
    // Datasets.
    {"ShortRow", kScene + L("data a,b,c") + L("data d,e"), "Incorrect number of fields in row",
     L("data d,e")},
    {"DatasetOutOfRange", kScene + L("dataset -32006") + L("data a"), "invalid data item",
     L("data a")},
    // Calendar.
    {"DayZero", kScene + L("day 0"), "invalid first day.", L("day 0")},
    {"MonthDay32", kScene + L("days 2") + L("day 32"), "invalid first day.", L("day 32")},
    {"MonthSecondDay32", kScene + L("days 2") + L("day 3 32"), "invalid second day.",
     L("day 3 32")},
    {"WeekdayOutOfRange", kScene + L("days 1") + L("day 8"), "invalid first day.", L("day 8")},
    {"DateShortFields", kScene + L("date 1/1/1999"), "invalid calendar date", L("date 1/1/1999")},
    {"SecondDateBad", kScene + L("date 01/01/1999 2/2/1999"), "invalid calendar date",
     L("date 01/01/1999 2/2/1999")},
    // Snow.
    {"SnowMaxZero", kScene + L("snow 0 0 1 1 1 1"), "max no. of snow flakes invalid.",
     L("snow 0 0 1 1 1 1")},
    {"SnowStart", kScene + L("snow 10 1234567 1 1 1 1"), "invalid Snow start time).",
     L("snow 10 1234567 1 1 1 1")},
    {"SnowMinDuration", kScene + L("snow 10 0 0 1 1 1"), "min snow duration invalid.",
     L("snow 10 0 0 1 1 1")},
    {"SnowMaxDuration", kScene + L("snow 10 0 1 0 1 1"), "max snow duration invalid.",
     L("snow 10 0 1 0 1 1")},
    {"SnowMinLapse", kScene + L("snow 10 0 1 1 0 1"), "min snow lapse invalid.",
     L("snow 10 0 1 1 0 1")},
    {"SnowMaxLapse", kScene + L("snow 10 0 1 1 1 0"), "max snow lapse invalid.",
     L("snow 10 0 1 1 1 0")},
    // Sounds.
    {"SoundMode", kScene + L("sound bell x 0 1 1 1 1"), "invalid Abs/Rel).",
     L("sound bell x 0 1 1 1 1")},
    {"SoundTrigger", kScene + L("sound bell t 0 0 1 1 1 1"), "invalid trigger index..",
     L("sound bell t 0 0 1 1 1 1")},
    {"SoundStart", kScene + L("sound bell r 1234567 1 1 1 1"), "invalid Start time).",
     L("sound bell r 1234567 1 1 1 1")},
    {"SoundRepeatDelay", kScene + L("sound bell r 0 1234567 1 1 1"), "invalid Repeat delay).",
     L("sound bell r 0 1234567 1 1 1")},
    {"SoundRepeatCount", kScene + L("sound bell r 0 1 0 1 1"), "Repeat count.",
     L("sound bell r 0 1 0 1 1")},
    {"SoundRescheduleDelay", kScene + L("sound bell r 0 1 1 1234567 1"),
     "invalid Reschedule delay).", L("sound bell r 0 1 1 1234567 1")},
    {"SoundRescheduleCount", kScene + L("sound bell r 0 1 1 1 0"), "Repeat count.",
     L("sound bell r 0 1 1 1 0")},
    {"SoundCreator", kScene + L("sound bell r 0 1 1 1 1 0"), "bad creator trigger.",
     L("sound bell r 0 1 1 1 1 0")},
    {"SoundNameTooLong", kScene + L("sound " + std::string(32, 'w') + " r 0 1 1 1 1"),
     "sound name too long (more than 31 characters).",
     L("sound " + std::string(32, 'w') + " r 0 1 1 1 1")},
    // Limits of the buffers.
    {"AttributesTooLong", kScene + L("simple (" + std::string(56, 'd') + ") candle 1 1 1 r 0 0"),
     "attribute group too long (more than 55 characters)",
     L("simple (" + std::string(56, 'd') + ") candle 1 1 1 r 0 0")},
};

// The row's name becomes part of the test's name, so it must be unique and made of letters, digits
// or underscores, or the test framework rejects it.
INSTANTIATE_TEST_SUITE_P(AllTexts, VerbErrors, ::testing::ValuesIn(kErrorCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A quoted field that goes on over several lines and outgrows the field buffer fails the
// reading, whichever verb reads it; the rows after it are never read in its place.
TEST_F(ScriptFixture, OverlongQuotedFieldFailsTheReadingInEveryVerb) {
  // Each line stays well below the line limit of 2046, so the line check cannot fire first. Two
  // pieces joined by their newline make 1500 + 1 + 1500 = 3001 characters, over the field limit of
  // 2047.
  const std::string part(1500, 'x');
  struct Case {
    const char* name;
    std::string script;
  } cases[] = {
      {"DataTwoLines", kScene + "data a,\"" + part + "\n" + part + "\"\ndata b,c\n"},
      {"DataThreeLines",
       kScene + "data a,\"" + part + "\n" + part + "\n" + part + "\"\ndata b,c\n"},
      {"DataFirstField", kScene + "data \"" + part + "\n" + part + "\",a\n"},
      {"TextTwoLines", kScene + "text \"" + part + "\n" + part + "\"\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh engine for each case keeps the text of the case before from satisfying the check
    // below.
    NewEngine();
    EXPECT_FALSE(Read(c.script));
    // The text is compared without the quoted line, so these cases do not fix which of the lines
    // would be shown.
    EXPECT_EQ(e->script.ScriptErrorText, "quoted field too long (more than 2047 characters)");
  }
  // At the limit the field is whole.
  NewEngine();
  // The newline inside the quotes counts as part of the field: 1000 + 1 + 1046 = 2047, exactly the
  // limit.
  const std::string fits(2047 - 1001, 'y');
  ASSERT_TRUE(Read(kScene + "data a,\"" + std::string(1000, 'y') + "\n" + fits + "\"\n"));
  ASSERT_EQ(e->script.datasets[0].fields.size(), 2u);
  // The full 2047 characters show that the newline was stored and nothing was cut off.
  EXPECT_EQ(e->script.datasets[0].fields[1].size(), 2047u);
}

// A line longer than the line buffer is refused (never cut into pieces that would be read as
// lines of their own); the message is cut to the 1023 characters of the error screen.
TEST_F(ScriptFixture, OverlongLineIsRefused) {
  // The marker and its space take 2 characters, so 2044 more reach the limit of 2046. The newline
  // is not counted, and a comment line is held to the limit like other lines.
  EXPECT_TRUE(Read(kScene + "# " + std::string(2044, 'x') + "\n"));  // 2046 characters fit
  NewEngine();
  // One more character makes 2047, and the reading fails even though the line is a comment.
  EXPECT_FALSE(Read(kScene + "# " + std::string(2045, 'x') + "\n"));
  EXPECT_EQ(e->script.ScriptErrorText, "line too long (more than 2046 characters)");
  EXPECT_EQ(e->script.shownLineNumber, 3);
  const std::string m = Message();
  EXPECT_EQ(m.size(), 1023u);
  // The quoted line is longer than the whole message may be, so the end is lost and the test
  // compares the beginning alone.
  EXPECT_EQ(m.rfind("Error in script.txt: line too long (more than 2046 characters)\n(# xxx", 0),
            0u);
}

// A failure without a text of its own shows the last text set, even by a legitimately absent
// optional field.
TEST_F(ScriptFixture, LaterFailureWithoutTextShowsTheLastTextSet) {
  // The data verb looks for further rows, and finding none sets "No more data line" although it
  // succeeded. When palette then fails without setting a text, that older one is shown. With
  // nothing set before, the message is "(missing parameter?)", as in the PaletteFailsWithoutText
  // row.
  EXPECT_FALSE(Read(kScene + "data a,b\npalette nosuch\n"));
  EXPECT_EQ(Message(), ScriptMessage("No more data line", "palette nosuch\n"));
}

// A snow maximum above 500 is cut to 500 with a warning text, without failing the reading.
TEST_F(ScriptFixture, SnowAboveTheLimitWarnsAndGoesOn) {
  // ScriptErrorText is filled here although the reading succeeds, so a text being present does not
  // mean failure; the returned value decides. The maximum of 600 is stored as 500.
  EXPECT_TRUE(Read(kScene + "snow 600 -500 5 5 10 10\n"));
  EXPECT_EQ(e->effects.snowParameters.maximum, 500);
  EXPECT_EQ(e->script.ScriptErrorText,
            "Maximum available snow flakes exceeded, proceeding with less than requested.");
}

}  // namespace
}  // namespace fp::test
