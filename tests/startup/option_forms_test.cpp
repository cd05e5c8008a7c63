// The long options of every subcommand and of the desktop: one table reader, so `--opt=value`
// and `--opt value` mean the same everywhere, and the refusals read alike.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/hack_options.h"
#include "commands/check_command.h"
#include "commands/config_command.h"
#include "commands/render_command.h"
#include "platform/option_table.h"

namespace fp {
namespace {

// Both spellings of one option with a value.
struct Form {
  const char* name;   // "--date"
  const char* value;  // "2026-12-25"
};

// Builds the two argument lists to compare: {"--day", "12"} as two arguments and {"--day=12"} as
// one. The strings are copied, so the lists do not depend on the Form afterwards.
std::vector<std::vector<std::string>> Spellings(const Form& f) {
  return {{f.name, f.value}, {std::string(f.name) + "=" + f.value}};
}

// The pointers refer into the strings of args, so args must outlive the result and stay unchanged
// while it is used. No null pointer is added at the end; callers pass the size as argc.
std::vector<const char*> Pointers(const std::vector<std::string>& args) {
  std::vector<const char*> p;
  for (const std::string& a : args) p.push_back(a.c_str());
  return p;
}

// Everything a render run takes from its options, as text, to compare two parses.
std::string Describe(const RenderOptions& o) {
  std::ostringstream out;
  out << o.year << '-' << o.month << '-' << o.day << ' ' << o.hour << ':' << o.minute << ':'
      << o.second << ' ' << o.timeZone << ' ' << o.mode << ' ' << o.testDay << ' ' << o.testTime
      << o.testHours << ':' << o.testMinutes << ' ' << o.haveFiles << o.files << ' '
      << o.screenWidth << 'x' << o.screenHeight << ' ' << o.haveSeed << o.seed << ' ' << o.ticks
      << ' ' << o.input.size() << ' ' << o.out << ' ' << o.every << ' ' << o.trace << ' '
      << o.previewParent << o.parentWidth << 'x' << o.parentHeight << ' ' << o.help;
  // Settings and environment names are listed one by one, so that --set and --env also change the
  // text. An option whose target is absent from this description would fail the comparison with
  // the defaults below.
  for (const auto& [name, value] : o.settings) out << ' ' << name << '=' << value;
  for (const std::string& env : o.environment) out << ' ' << env;
  return out.str();
}

TEST(OptionForms, RenderTakesBothFormsOfEveryOption) {
  const Form forms[] = {
      {"--date", "2026-12-25"},    {"--time", "07:30:15"},   {"--tz", "CET-1"},
      {"--mode", "test"},          {"--day", "12"},          {"--test-time", "07:45"},
      {"--files", "show/"},        {"--screen", "1024x768"}, {"--seed", "-7"},
      {"--set", "SoundEnabled=1"}, {"--ticks", "12"},        {"--seconds", "2.5"},
      {"--input", "3:key:space"},  {"--out", "x.png"},       {"--trace", "-"},
      {"--env", "ZVTSTRICT"},      {"--parent", "200x150"},
  };
  // The baseline proves that an option had an effect. Two parses that both ignored an option would
  // still match each other, so every row of the table needs a value that differs from the default.
  const std::string defaults = Describe(RenderOptions{});
  for (const Form& f : forms) {
    SCOPED_TRACE(f.name);
    std::string shown[2];
    int k = 0;
    for (const auto& args : Spellings(f)) {
      std::vector<const char*> argv = Pointers(args);
      RenderOptions o;
      std::string error;
      // The list starts directly with the option: this parser gets no program or subcommand name
      // in front, unlike ParseHackOptions and RunCheckCommand further down.
      EXPECT_TRUE(ParseRenderOptions(static_cast<int>(argv.size()), argv.data(), o, error))
          << args[0] << ": " << error;
      shown[k++] = Describe(o);
    }
    EXPECT_EQ(shown[0], shown[1]);
    EXPECT_NE(shown[0], defaults);
  }
}

TEST(OptionForms, RefusalsNameTheOption) {
  struct Case {
    std::vector<std::string> args;
    const char* mentions;
  } cases[] = {
      {{"--date"}, "--date needs a value"},
      {{"--date="}, "bad --date \"\""},
      {{"--help=yes"}, "--help takes no value"},
      {{"--frobnicate=1"}, "unknown option --frobnicate=1"},
      {{"stray"}, "unexpected argument \"stray\""},
      {{"--set=Volume=3"}, "unknown setting \"Volume\""},
      {{"--set", "SoundEnabled=x"}, "SoundEnabled must be an integer"},
      {{"--set=ScreenScale=9"},
       "ScreenScale is -1 (fill the screen), 0 (the largest whole factor) or a factor from 1 to 8"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[0]);
    std::vector<const char*> argv = Pointers(c.args);
    RenderOptions o;
    std::string error;
    EXPECT_FALSE(ParseRenderOptions(static_cast<int>(argv.size()), argv.data(), o, error));
    // Only a part of the message has to match, so the parser may put more text around it. The
    // quoted argument is part of what is checked: an empty value has to appear as "".
    EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
  }
}

TEST(OptionForms, DesktopOptionsTakeBothFormsWithOneDashOrTwo) {
  for (const char* dashes : {"-", "--"}) {
    for (const Form& f :
         {Form{"scale", "3"}, Form{"set", "truesaverdelay=9"}, Form{"window-id", "0x51"}}) {
      const std::string name = std::string(dashes) + f.name;
      // The Form borrows name.c_str(), which is fine because name lives through the whole loop
      // body and Spellings copies it into its own strings.
      for (const auto& args : Spellings(Form{name.c_str(), f.value})) {
        SCOPED_TRACE(args[0]);
        // Here the program name comes first, as in a real argv. It must be all that remains in
        // h.rest, which shows that the option and, in the two-argument form, its separate value
        // were both consumed.
        std::vector<std::string> all = {"frostpane"};
        all.insert(all.end(), args.begin(), args.end());
        std::vector<const char*> argv = Pointers(all);
        HackOptions h;
        std::string error;
        ASSERT_TRUE(ParseHackOptions(static_cast<int>(argv.size()), argv.data(), nullptr, h, error))
            << error;
        EXPECT_EQ(h.rest, std::vector<std::string>{"frostpane"});
        if (std::string(f.name) == "scale") {
          EXPECT_EQ(h.scale, 3);
        }
        if (std::string(f.name) == "window-id") {
          EXPECT_EQ(h.windowId, 0x51u);
        }
        if (std::string(f.name) == "set") {
          ASSERT_EQ(h.settings.size(), 1u);
          // The option was typed as truesaverdelay; the stored name must have the setting's own
          // capitals, so name lookup ignores case but the result does not keep the user's
          // spelling.
          EXPECT_EQ(h.settings[0].first, "TrueSaverDelay");
          EXPECT_EQ(h.settings[0].second, 9);
        }
      }
    }
  }
}

int Check(std::vector<std::string> args, std::string& out) {
  // The command name goes in before any pointer is taken, because inserting can move the strings.
  // args is a copy held by value, so RunCheckCommand gets writable char pointers without touching
  // the caller's list.
  args.insert(args.begin(), "check");
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  ::testing::internal::CaptureStdout();
  ::testing::internal::CaptureStderr();
  const int rc = RunCheckCommand(static_cast<int>(argv.size()), argv.data());
  // Standard output comes first, then standard error, joined in one text. The exact comparison in
  // CheckTakesBothForms therefore also fails if a successful run writes anything to standard
  // error.
  out = ::testing::internal::GetCapturedStdout() + ::testing::internal::GetCapturedStderr();
  return rc;
}

TEST(OptionForms, CheckTakesBothForms) {
  const std::vector<std::vector<std::string>> runs = {
      {"--days", "3", "--time", "09:30"},
      {"--days=3", "--time=09:30"},
      {"--days=3", "--time", "09:30"},
  };
  for (const auto& args : runs) {
    SCOPED_TRACE(args[0] + " " + args[1]);
    std::string out;
    EXPECT_EQ(Check(args, out), 0) << out;
    EXPECT_EQ(out, "ok: 1 day read\n");
  }
  std::string out;
  EXPECT_EQ(Check({"--days=40000"}, out), 2);
  EXPECT_NE(out.find("--days wants A-B"), std::string::npos) << out;
  EXPECT_EQ(Check({"--help=1"}, out), 2);
  EXPECT_NE(out.find("--help takes no value"), std::string::npos) << out;
}

TEST(OptionForms, ConfigRefusesValuesOnItsFlags) {
  std::istringstream in;
  for (const char* arg : {"--password=secret", "--help=1"}) {
    SCOPED_TRACE(arg);
    std::ostringstream out, err;
    // Both flags must end with code 2 and a message on one of the streams passed in, here err. The
    // input stream is empty, so no answer to a prompt could come from it.
    EXPECT_EQ(RunConfigCommandWith({arg}, ::testing::TempDir(), in, out, err, false), 2);
    EXPECT_NE(err.str().find("takes no value"), std::string::npos) << err.str();
  }
}

// The reader on its own: a single-dash form without its value is left to the caller (`-set`
// alone is the saver switch /s with the tail "et"), a double-dash one is refused.
TEST(OptionTable, SingleDashWithoutValueIsNotTheOption) {
  std::string seen, error;
  int value = 0;
  const LongOption table[] = {
      {"set", OptionValue::Required,
       [&](std::string_view v, std::string&) { return (value = int(v.size()), true); }},
  };
  OptionSyntax syntax;
  syntax.singleDash = true;
  // Every argument that the table does not claim is appended with a semicolon. seen is not cleared
  // between the calls, so later expectations still begin with the "-set;" of the first call.
  syntax.other = [&](std::string_view arg, std::string&) {
    return (seen += std::string(arg) + ";", true);
  };
  EXPECT_TRUE(ParseOptions({"-set"}, table, syntax, error));
  EXPECT_EQ(seen, "-set;");
  // "-set" takes "ab" as its value (length 2), "-sfoo" is no table entry and goes to the other
  // handler, and "-set=abc" sets the length to 3. "ab" must not show up in seen.
  EXPECT_TRUE(ParseOptions({"-set", "ab", "-sfoo", "-set=abc"}, table, syntax, error));
  EXPECT_EQ(seen, "-set;-sfoo;");
  EXPECT_EQ(value, 3);
  EXPECT_FALSE(ParseOptions({"--set"}, table, syntax, error));
  EXPECT_EQ(error, "--set needs a value");
}

}  // namespace
}  // namespace fp
