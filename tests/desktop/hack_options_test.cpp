// The hack options: what XScreenSaver and people pass, and what is left for the switches.
#include "app/hack_options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace fp {
namespace {

struct Parsed {
  bool ok;
  HackOptions options;
  std::string error;
};

// Takes the arguments without the program name and puts it in front, as a real argument vector has
// it; that is why the leftovers in the tests below begin with it. The vector is passed by value
// because it is changed here. A null environment stands for a variable that is not set.
Parsed Parse(std::vector<const char*> args, const char* environment = nullptr) {
  args.insert(args.begin(), "frostpane");
  Parsed p;
  // The count includes the program name. No null pointer follows the last argument, so the parser
  // has to stop by the count alone.
  p.ok =
      ParseHackOptions(static_cast<int>(args.size()), args.data(), environment, p.options, p.error);
  return p;
}

// An id is accepted from 1 to 4294967295, the 32-bit range, in decimal or after 0x or 0X. Signs,
// blanks, trailing characters and zero are refused.
TEST(WindowId, DecimalAndHexadecimal) {
  struct Case {
    const char* text;
    bool ok;
    uint64_t id;
  } cases[] = {
      {"12345", true, 12345},
      {"0x1e00007", true, 0x1e00007},
      {"0X1E00007", true, 0x1e00007},
      {"0x00000000001e00007", true, 0x1e00007},  // leading zeros beyond 8 digits are harmless
      {"4294967295", true, 0xFFFFFFFFu},
      {"0xffffffff", true, 0xFFFFFFFFu},
      {"4294967296", false, 0},
      {"0x100000000", false, 0},
      {"0", false, 0},
      {"0x0", false, 0},
      {"0x", false, 0},
      {"", false, 0},
      {"-5", false, 0},
      {"+5", false, 0},
      {"12a", false, 0},
      {"0x1g", false, 0},
      {" 5", false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // A marker that no row expects as its id. A refused text must leave the output as it was, so
    // 0x100000000 has to end with 77 here, not with 0 or a truncated number.
    uint64_t id = 77;
    EXPECT_EQ(ParseWindowId(c.text, id), c.ok);
    EXPECT_EQ(id, c.ok ? c.id : 77u);
  }
}

// Pins the order of precedence: a screen-saver switch leaves no hack target, an explicit window id
// comes next, then the environment's window, and the root last.
TEST(HackOptions, TargetsInBothDashForms) {
  struct Case {
    std::vector<const char*> args;
    const char* environment;
    HackTarget target;
    uint64_t id;
    // True only when the id in use came from the variable. With --window-id 0x51 and a variable
    // naming 0x2a00003, the id is 0x51 and this is false.
    bool fromEnvironment;
  } cases[] = {
      {{"-root"}, nullptr, HackTarget::Root, 0, false},
      {{"--root"}, nullptr, HackTarget::Root, 0, false},
      {{"-window-id", "0x400001"}, nullptr, HackTarget::WindowId, 0x400001, false},
      {{"--window-id", "4194305"}, nullptr, HackTarget::WindowId, 0x400001, false},
      {{"--window-id=0x400001"}, nullptr, HackTarget::WindowId, 0x400001, false},
      {{"--window"}, nullptr, HackTarget::PlainWindow, 0, false},
      {{"-window"}, nullptr, HackTarget::PlainWindow, 0, false},
      // XScreenSaver 6 starts hacks with --root and names its window in the environment.
      {{"--root"}, "0x2a00003", HackTarget::WindowId, 0x2a00003, true},
      {{"--root"}, "44040195", HackTarget::WindowId, 44040195, true},
      {{}, "0x2a00003", HackTarget::WindowId, 0x2a00003, true},
      {{"--scale", "2"}, "0x2a00003", HackTarget::WindowId, 0x2a00003, true},
      // An explicit window beats the environment; an unusable variable falls back to the root.
      {{"--window-id", "0x51"}, "0x2a00003", HackTarget::WindowId, 0x51, false},
      {{"--root"}, "garbage", HackTarget::Root, 0, false},
      {{"--root"}, "", HackTarget::Root, 0, false},
      // A screen-saver switch wins over the environment: the variable is then not ours.
      {{"/s"}, "0x2a00003", HackTarget::None, 0, false},
      {{"/c"}, "0x2a00003", HackTarget::None, 0, false},
      {{}, nullptr, HackTarget::None, 0, false},
      {{"/p", "123"}, nullptr, HackTarget::None, 0, false},
  };
  for (const Case& c : cases) {
    std::string name;
    for (const char* a : c.args) name += std::string(a) + " ";
    // The variable may be null, which must not be appended to a string, so a fixed text takes its
    // place.
    SCOPED_TRACE(name + (c.environment ? c.environment : "(no environment)"));
    Parsed p = Parse(c.args, c.environment);
    // A failed parse ends the whole test here, because the options compared below would mean
    // nothing.
    ASSERT_TRUE(p.ok) << p.error;
    EXPECT_EQ(p.options.target, c.target);
    EXPECT_EQ(p.options.windowId, c.id);
    EXPECT_EQ(p.options.fromEnvironment, c.fromEnvironment);
  }
}

// The argument vectors XScreenSaver sends, exactly: the daemon runs the settings page's command
// (`frostpane --root` and the page's options, a user's `programs:` line may add -fps or --set)
// with XSCREENSAVER_WINDOW; the settings program's preview appends `--window-id ID` to that
// command (and may set the variable to the same window). The window id wins over --root.
TEST(HackOptions, WhatXScreenSaverSends) {
  struct Case {
    const char* sender;
    std::vector<const char*> args;
    const char* environment;
    uint64_t id;
    int32_t scale;
    bool fps;
    // Only the number of --set pairs is compared here; the next test checks names and values.
    size_t settings;
  };
  // The scale when no --scale is given. It differs from 0, which is itself a request, for the
  // largest whole factor.
  constexpr int32_t kNone = kScaleAsStored;
  const Case cases[] = {
      {"daemon", {"--root"}, "0x1a00004", 0x1a00004, kNone, false, 0},
      {"daemon, page options",
       {"--root", "--set", "TrueSaverDelay=120", "--set", "SoundEnabled=1", "--scale", "2"},
       "0x1a00004",
       0x1a00004,
       2,
       false,
       2},
      {"daemon, user's -fps", {"--root", "-fps"}, "0x1a00004", 0x1a00004, kNone, true, 0},
      {"daemon, old single dash", {"-root"}, "27262980", 27262980, kNone, false, 0},
      {"preview", {"--root", "--window-id", "0x3c00009"}, nullptr, 0x3c00009, kNone, false, 0},
      {"preview, variable too",
       {"--root", "--window-id", "0x3c00009"},
       "0x3c00009",
       0x3c00009,
       kNone,
       false,
       0},
      {"preview, variable of the daemon's window",
       {"--root", "--window-id", "0x3c00009"},
       "0x1a00004",
       0x3c00009,
       kNone,
       false,
       0},
      {"preview, page options and -fps",
       {"--root", "--set", "TrueSaverEnabled=0", "-fps", "--scale", "1", "--window-id", "62914569"},
       nullptr,
       62914569,
       1,
       true,
       1},
      {"preview, id first",
       {"-window-id", "0x3c00009", "-root"},
       nullptr,
       0x3c00009,
       kNone,
       false,
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sender);
    Parsed p = Parse(c.args, c.environment);
    ASSERT_TRUE(p.ok) << p.error;
    EXPECT_EQ(p.options.target, HackTarget::WindowId);
    EXPECT_EQ(p.options.windowId, c.id);
    // The expected origin is worked out from the arguments instead of being a column. Searching
    // for the name without dashes finds both dash forms. It matters most where the variable names
    // the same window as the option: the ids are then equal and only this flag tells which one was
    // used.
    bool givenId = false;
    for (const char* a : c.args)
      givenId = givenId || std::string(a).find("window-id") != std::string::npos;
    EXPECT_EQ(p.options.fromEnvironment, !givenId);
    EXPECT_EQ(p.options.scale, c.scale);
    EXPECT_EQ(p.options.showFrameRate, c.fps);
    EXPECT_EQ(p.options.settings.size(), c.settings);
    // Each option and its value must be consumed. Anything left besides the program name would be
    // handed on to the switches.
    EXPECT_EQ(p.options.rest, std::vector<std::string>{"frostpane"});
  }
}

TEST(HackOptions, AdjustmentsAndWhatIsLeftForTheSwitches) {
  // Hack options stand on both sides of the switch, so parsing must go on after /s. Values come
  // both as the next argument and after an equals sign; in --set=SoundEnabled=1 only the first
  // sign ends the option's name.
  Parsed p = Parse({"--scale", "3", "/s", "-fps", "--set", "truesaverenabled=0",
                    "--set=SoundEnabled=1", "My Script.txt"});
  ASSERT_TRUE(p.ok) << p.error;
  EXPECT_EQ(p.options.target, HackTarget::None);
  EXPECT_EQ(p.options.scale, 3);
  EXPECT_TRUE(p.options.showFrameRate);
  // Stops the test before the indexing below if a pair is absent.
  ASSERT_EQ(p.options.settings.size(), 2u);
  // The settings table's spelling, whatever the case given.
  EXPECT_EQ(p.options.settings[0].first, "TrueSaverEnabled");
  EXPECT_EQ(p.options.settings[0].second, 0);
  EXPECT_EQ(p.options.settings[1].first, "SoundEnabled");
  EXPECT_EQ(p.options.settings[1].second, 1);
  // The leftovers keep their order, and an argument with a space in it stays in one piece.
  EXPECT_EQ(p.options.rest, (std::vector<std::string>{"frostpane", "/s", "My Script.txt"}));

  // A value may begin with a dash, and -5 is passed on without a range check at this stage. The
  // --scale option and the ScreenScale setting are kept apart: the first reads 0 while the second
  // holds 2.
  Parsed q = Parse({"--root", "--scale=0", "--set", "TrueSaverDelay=-5", "--set", "screenscale=2"});
  ASSERT_TRUE(q.ok) << q.error;
  EXPECT_EQ(q.options.scale, 0);
  EXPECT_EQ(q.options.settings[0].second, -5);
  EXPECT_EQ(q.options.settings[1].first, "ScreenScale");
  EXPECT_EQ(q.options.rest, std::vector<std::string>{"frostpane"});
  EXPECT_FALSE(q.options.showFrameRate);
  EXPECT_EQ(Parse({}).options.scale, kScaleAsStored);
  // The fill by name or by number, and the largest whole factor.
  for (auto [text, want] :
       {std::pair{"fit", kScaleFill}, {"-1", kScaleFill}, {"0", kScaleLargestWhole}, {"8", 8}}) {
    SCOPED_TRACE(text);
    Parsed f = Parse({"--scale", text});
    ASSERT_TRUE(f.ok) << f.error;
    EXPECT_EQ(f.options.scale, want);
  }
}

TEST(HackOptions, UsageErrors) {
  struct Case {
    std::vector<const char*> args;
    // A part of the message that must appear in it, so the rest of the wording can change without
    // breaking the row.
    const char* mentions;
  } cases[] = {
      {{"--window-id"}, "--window-id needs a value"},
      {{"--window-id", "root"}, "window id"},
      {{"--window-id", "0"}, "window id"},
      {{"--scale"}, "--scale needs a value"},
      {{"--scale", "9"},
       "--scale needs fit (or -1: fill the screen), 0 (the largest whole factor) or a factor"},
      {{"--scale", "-2"}, "--scale needs fit"},
      {{"--scale", "two"}, "--scale needs fit"},
      {{"--scale", "Fit"}, "--scale needs fit"},
      {{"--set", "NoSuchSetting=1"}, "unknown setting"},
      {{"--set", "SoundEnabled"}, "Name=Value"},
      {{"--set", "=1"}, "Name=Value"},
      {{"--set", "SoundEnabled=yes"}, "integer"},
      {{"--set", "SoundEnabled=99999999999"}, "integer"},
      {{"--set"}, "--set needs a value"},
      {{"--root", "--window"}, "--window cannot be combined"},
      {{"--window", "--window-id", "5"}, "--window cannot be combined"},
      {{"--window-id", "5", "-window"}, "--window cannot be combined"},
      {{"--root", "/s"}, "cannot be combined"},
      {{"--window", "/p", "5"}, "cannot be combined"},
  };
  // The rows cover absent values, values out of range or not numbers, and options that exclude
  // each other in either order. "Fit" is refused although "fit" is accepted, unlike setting names,
  // whose case does not matter.
  for (const Case& c : cases) {
    std::string name;
    for (const char* a : c.args) name += std::string(a) + " ";
    SCOPED_TRACE(name);
    Parsed p = Parse(c.args);
    // Does not stop the test, so the message is still compared when a bad command line is
    // accepted.
    EXPECT_FALSE(p.ok);
    EXPECT_NE(p.error.find(c.mentions), std::string::npos) << p.error;
  }
}

}  // namespace
}  // namespace fp
