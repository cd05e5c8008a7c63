/*
 * Runs the config command in-process against a temporary settings folder and checks three things:
 * its exit code, its text and what it leaves on disk. Run feeds typed input and captures both
 * output streams, while Stored and the password checks read the folder back independently of the
 * command's own report. The tests depend on state building up within a folder, so the order of
 * calls inside a test matters. An exit code of 2 marks bad arguments, and 1 marks a password
 * dialogue that did not go through.
 */
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../app/temp_dir.h"
#include "app/password_hash.h"
#include "app/settings.h"
#include "commands/config_command.h"
#include "core/engine.h"
#include "platform/settings/settings_store.h"

namespace fp {
namespace {

class ConfigCommandTest : public ::testing::Test {
 protected:
  // Both streams are emptied first, so a check sees the text of the latest run alone. What earlier
  // runs wrote to dir stays.
  int Run(const std::vector<std::string>& args, const std::string& input = "") {
    std::istringstream in(input);
    out.str("");
    err.str("");
    return RunConfigCommandWith(args, dir.Path(), in, out, err, false);
  }
  // Opens the store anew on each call, so the answer comes from the folder and not from a value
  // kept in memory.
  std::optional<int32_t> Stored(const char* name) {
    return SettingsStore(dir.Path()).ReadInt("Software\\Morvane\\frostpane\\Config", name);
  }

  // Googletest builds a new fixture for each test, so no settings or password carry over from one
  // test to the next.
  test::TempDir dir;
  std::ostringstream out, err;
};

TEST_F(ConfigCommandTest, ListsTheSixSettingsAndTheirFile) {
  ASSERT_EQ(Run({"TrueSaverDelay=45"}), 0);
  ASSERT_EQ(Run({}), 0);
  std::string text = out.str();
  EXPECT_NE(text.find(dir / "Morvane/frostpane.ini"), std::string::npos) << text;
  // One setting is changed beforehand so that both forms are seen: the newline right after 45
  // rules out a "(default)" mark there.
  for (const char* line : {"SoundEnabled=0  (default)", "TrueSaverEnabled=1  (default)",
                           "TrueSaverDelay=45\n", "ForceNoComplexClip=0", "ForceLoadGraphics=0",
                           "ForceRandomSeed=-1  (default)", "Password: not set"}) {
    SCOPED_TRACE(line);
    EXPECT_NE(text.find(line), std::string::npos) << text;
  }
}

TEST_F(ConfigCommandTest, SetsAllOrNone) {
  // Names match whatever their case, and values may be hexadecimal: 0x20 is stored as 32.
  EXPECT_EQ(Run({"soundenabled=1", "ForceRandomSeed=-7", "TrueSaverDelay=0x20"}), 0);
  EXPECT_EQ(Stored("SoundEnabled"), 1);
  EXPECT_EQ(Stored("ForceRandomSeed"), -7);
  EXPECT_EQ(Stored("TrueSaverDelay"), 32);

  struct Case {
    std::vector<std::string> args;
    const char* message;
  };
  // A valid assignment stands before the bad one in the first three cases. Writing while parsing
  // would leave 10 in the store instead of 32.
  const std::vector<Case> cases = {
      {{"TrueSaverDelay=10", "Bogus=1"}, "unknown setting \"Bogus\""},
      {{"TrueSaverDelay=10", "SoundEnabled=yes"}, "SoundEnabled must be an integer"},
      {{"TrueSaverDelay=10", "SoundEnabled=1.5"}, "must be an integer"},
      {{"TrueSaverDelay=99999999999"}, "must be an integer"},
      {{"TrueSaverDelay"}, "is not of the form Name=Value"},
      {{"--frobnicate"}, "unknown option"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    EXPECT_EQ(Run(c.args), 2);
    EXPECT_NE(err.str().find(c.message), std::string::npos) << err.str();
    EXPECT_EQ(Stored("TrueSaverDelay"), 32);  // nothing written
  }
}

TEST_F(ConfigCommandTest, SetsThePasswordWithoutStoringIt) {
  // With no password set the input is the new one twice; once one is set, the old one comes first.
  EXPECT_EQ(Run({"--password"}, "Holly&Ivy\nHolly&Ivy\n"), 0);
  EXPECT_NE(out.str().find("Password changed."), std::string::npos);
  Engine e;
  e.app.configRoot = dir.Path();
  EXPECT_TRUE(StoredPasswordMatches(e, "Holly&Ivy"));
  EXPECT_EQ(test::ReadWholeFile(dir / "frostpane/desktop.ini").find("Holly"), std::string::npos);

  EXPECT_EQ(Run({"--password"}, "wrong\nx\nx\n"), 1);
  EXPECT_NE(err.str().find("old password is not correct"), std::string::npos);
  EXPECT_EQ(Run({"--password"}, "Holly&Ivy\none\ntwo\n"), 1);
  EXPECT_NE(err.str().find("do not match"), std::string::npos);
  EXPECT_TRUE(StoredPasswordMatches(e, "Holly&Ivy"));
  // Input that ends early must fail, whereas two empty lines, as in the next call, are an empty
  // new password and remove the stored one.
  EXPECT_EQ(Run({"--password"}, "Holly&Ivy\n"), 1);  // input ends
  EXPECT_EQ(Run({"--password"}, "Holly&Ivy\n\n\n"), 0);
  EXPECT_NE(out.str().find("Password removed"), std::string::npos);
  EXPECT_FALSE(HasStoredPassword(e));
}

// The password status says what the password does on this system: stored as a hash, used only
// where the desktop's password option applies (no Linux desktop), and no screen lock.
TEST_F(ConfigCommandTest, ThePasswordStatusSaysWhatItDoesHere) {
  struct Case {
    const char* input;  // for --password; null: none set
    const char* status;
  };
  // The cases share one folder and run in order: the third gives the password set by the second as
  // its old one.
  const Case cases[] = {
      {nullptr, "Password: not set; the desktop's password option is off ("},
      {"Holly&Ivy\nHolly&Ivy\n",
       "Password: set, stored as a salted hash (never the password itself); the desktop's password "
       "option is on ("},
      {"Holly&Ivy\n\n\n", "Password: not set; the desktop's password option is off ("},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.status);
    if (c.input != nullptr) {
      ASSERT_EQ(Run({"--password"}, c.input), 0);
    }
    ASSERT_EQ(Run({}), 0);
    const std::string text = out.str();
    const std::size_t at = text.find("\nPassword: ");
    ASSERT_NE(at, std::string::npos) << text;
    // Skipping the newline puts "Password: " at position 0, so the rfind below tests for a prefix.
    const std::string status = text.substr(at + 1);
    EXPECT_EQ(status.rfind(c.status, 0), 0u) << status;
    EXPECT_NE(status.find(dir / "frostpane/desktop.ini"), std::string::npos) << status;
    EXPECT_NE(status.find("used only where the desktop's password option applies"),
              std::string::npos);
    EXPECT_NE(status.find("Linux desktops do not, so the saver ends without asking."),
              std::string::npos);
    EXPECT_NE(status.find("Frostpane does not lock the screen"), std::string::npos);
    EXPECT_EQ(status.find("asked for"), std::string::npos) << status;
    EXPECT_EQ(status.find("Holly"), std::string::npos) << status;
  }
}

}  // namespace
}  // namespace fp
