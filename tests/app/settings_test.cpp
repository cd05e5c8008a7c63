/*
 * Tests how settings are kept on disk: defaults, number formats, damaged files, interrupted writes
 * and the mapping of registry-style key paths to INI files. The fixture points an engine at a
 * temporary folder. Tests put a file there directly or through WriteProfileInt, call ReadSettings
 * to load it into e.app.settings, and compare the fields or the raw file. ReadSettings has to be
 * called again after each change to the file, as the fields are filled only by that call. The
 * store tests use SettingsStore without an engine.
 */
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "app/settings.h"
#include "core/engine.h"
#include "platform/settings/settings_store.h"
#include "temp_dir.h"

namespace fp {
namespace {

using test::ReadWholeFile;
using test::TempDir;
using test::WriteWholeFile;

// Keeps only the permission bits. A missing file gives -1, which no mode can equal, so a
// comparison with 0600 fails as it should.
int ModeOf(const std::string& path) {
  struct stat st {};
  if (stat(path.c_str(), &st) != 0) return -1;
  return static_cast<int>(st.st_mode & 0777);
}

class SettingsTest : public ::testing::Test {
 protected:
  SettingsTest() { e.app.configRoot = dir.Path(); }
  // The file that the Config key of the program maps to; tests that plant contents by hand depend
  // on this path matching the store's own mapping.
  std::string IniPath() const { return dir / "Morvane/frostpane.ini"; }

  TempDir dir;
  Engine e;
};

TEST_F(SettingsTest, FreshUserGetsDefaultsAndTheKeyPathIsCreated) {
  e.app.settings.SoundEnabled = 7;  // stale values must be replaced
  e.app.settings.ForceRandomSeed = 3;
  ReadSettings(e);
  EXPECT_EQ(e.app.settings.SoundEnabled, 0);
  EXPECT_EQ(e.app.settings.TrueSaverEnabled, 1);
  EXPECT_EQ(e.app.settings.TrueSaverDelay, 300);
  EXPECT_EQ(e.app.settings.ForceNoComplexClip, 0);
  EXPECT_EQ(e.app.settings.ForceLoadGraphics, 0);
  EXPECT_EQ(e.app.settings.ForceRandomSeed, -1);

  // Nothing has been written explicitly: the read alone created the folder, the file and the
  // section.
  ASSERT_TRUE(std::filesystem::exists(IniPath()));
  EXPECT_NE(ReadWholeFile(IniPath()).find("[Config]"), std::string::npos);
  EXPECT_EQ(ModeOf(IniPath()), 0600);
  EXPECT_EQ(ModeOf(dir / "Morvane"), 0700);
  // Reading again neither fails nor grows the file.
  std::string before = ReadWholeFile(IniPath());
  ReadSettings(e);
  EXPECT_EQ(ReadWholeFile(IniPath()), before);
}

TEST_F(SettingsTest, StoredValuesAreTakenAsFourByteIntegers) {
  struct Case {
    const char* stored;
    int32_t expected;  // for TrueSaverDelay (default 300)
  };
  // The limit is 32 bits, signed or not. 4294967295 is the largest that fits and comes back as -1;
  // 4294967296 is one more and gives the default, 300. Trailing letters and an empty value also
  // give the default, not a partly read number.
  const Case cases[] = {
      {"0", 0},            // used unchanged: the star starts on the first tick
      {"-5", -5},          // likewise
      {"13542", 13542},    // the reader's trace switch is an ordinary value here
      {" 42 ", 42},        // blanks around are allowed
      {"0x10", 16},        // hexadecimal
      {"4294967295", -1},  // a 4-byte unsigned value wraps
      {"-2147483648", INT32_MIN},
      {"4294967296", 300},  // more than 4 bytes: unreadable, the default
      {"12abc", 300},
      {"", 300},
      {"0x123456789", 300},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    // The whole file is replaced for each row, so no value carries over from the row before.
    WriteWholeFile(IniPath(), std::string("[Config]\nTrueSaverDelay=") + c.stored + "\n");
    ReadSettings(e);
    EXPECT_EQ(e.app.settings.TrueSaverDelay, c.expected);
  }
}

TEST_F(SettingsTest, AllSixAreReadByName) {
  // The six values differ from one another and from the defaults, so a setting read under the
  // wrong name, or not read, shows up.
  WriteWholeFile(IniPath(),
                 "[config]\n"  // names and sections are case-insensitive, as in the registry
                 "soundenabled=1\nTrueSaverEnabled=0\nTrueSaverDelay=77\n"
                 "ForceNoComplexClip=2\nForceLoadGraphics=3\nForceRandomSeed=1234\n");
  ReadSettings(e);
  EXPECT_EQ(e.app.settings.SoundEnabled, 1);
  EXPECT_EQ(e.app.settings.TrueSaverEnabled, 0);
  EXPECT_EQ(e.app.settings.TrueSaverDelay, 77);
  EXPECT_EQ(e.app.settings.ForceNoComplexClip, 2);
  EXPECT_EQ(e.app.settings.ForceLoadGraphics, 3);
  EXPECT_EQ(e.app.settings.ForceRandomSeed, 1234);
}

TEST_F(SettingsTest, PreviewIgnoresTheStoredTrueSaverValues) {
  WriteWholeFile(IniPath(), "[Config]\nTrueSaverEnabled=0\nTrueSaverDelay=900\nSoundEnabled=1\n");
  e.app.runMode = Preview;
  ReadSettings(e);
  // The preview uses its own fixed values, 1 and a delay of 5, for these two settings;
  // SoundEnabled still comes from the file.
  EXPECT_EQ(e.app.settings.TrueSaverEnabled, 1);
  EXPECT_EQ(e.app.settings.TrueSaverDelay, 5);
  EXPECT_EQ(e.app.settings.SoundEnabled, 1);
  // Reading again as the saver gives 0 and 900, which shows that the preview did not write its
  // values over the stored ones.
  e.app.runMode = Saver;
  ReadSettings(e);
  EXPECT_EQ(e.app.settings.TrueSaverEnabled, 0);
  EXPECT_EQ(e.app.settings.TrueSaverDelay, 900);
}

TEST_F(SettingsTest, DamagedFileKeepsWorkingAndKeepsItsOtherLines) {
  // The length is given because the bytes include a zero, at which a plain C string would end:
  // three bytes and the seven of " binary" make 10.
  const std::string binary("\x01\xff\x00 binary", 10);
  std::string damaged = "garbage without equals\n" + binary + "\n" +
                        "; a comment\n"
                        "[Config\n"                     // broken header: just a line
                        "[Other]\nTrueSaverDelay=11\n"  // another section's value is not ours
                        "[Config]\n=novalue\nTrueSaverDelay=oops\nSoundEnabled=1\r\n"
                        "TrueSaverDelay\n";
  WriteWholeFile(IniPath(), damaged);
  ReadSettings(e);
  // "oops" is no number, so the default applies. The 11 under [Other] is not used in its place.
  EXPECT_EQ(e.app.settings.TrueSaverDelay, 300);
  // This line ends in a carriage return as well as a line feed, and the value is still read as 1.
  EXPECT_EQ(e.app.settings.SoundEnabled, 1);

  // The write has to change only the TrueSaverDelay line under [Config] and carry the others over,
  // even those it cannot interpret.
  ASSERT_TRUE(WriteProfileInt(e, "Config", "TrueSaverDelay", 60));
  std::string after = ReadWholeFile(IniPath());
  for (const char* kept : {"garbage without equals", "; a comment", "[Config\n",
                           "[Other]\nTrueSaverDelay=11\n", "=novalue", "SoundEnabled=1"}) {
    SCOPED_TRACE(kept);
    EXPECT_NE(after.find(kept), std::string::npos);
  }
  // Compared as a string with its length, so the zero byte and what follows it are checked too.
  EXPECT_NE(after.find(binary), std::string::npos);
  EXPECT_EQ(after.find("oops"), std::string::npos);  // the value line was replaced
  ReadSettings(e);
  EXPECT_EQ(e.app.settings.TrueSaverDelay, 60);
}

TEST_F(SettingsTest, WritesReplaceInPlaceAndAddMissingValues) {
  ASSERT_TRUE(WriteProfileInt(e, "Config", "TrueSaverEnabled", 0));
  ASSERT_TRUE(WriteProfileInt(e, "Config", "TrueSaverDelay", 120));
  // The second write to this name changes its line where it stands; the exact text below would
  // show a duplicate or a moved line.
  ASSERT_TRUE(WriteProfileInt(e, "Config", "TrueSaverEnabled", 1));
  EXPECT_EQ(ReadWholeFile(IniPath()), "[Config]\nTrueSaverEnabled=1\nTrueSaverDelay=120\n");
  EXPECT_EQ(ModeOf(IniPath()), 0600);
}

TEST_F(SettingsTest, ACrashBetweenWriteAndRenameLeavesTheOldFileWhole) {
  ASSERT_TRUE(WriteProfileInt(e, "Config", "TrueSaverDelay", 120));
  std::string before = ReadWholeFile(IniPath());

  // A separate store on the same folder carries the hook, so later writes through the engine are
  // not stopped by it.
  SettingsStore store(dir.Path());
  std::string tempSeen;
  // The hook is called when the new contents are complete in the temporary file but the real file
  // is still the old one. Returning false gives up before the rename.
  store.SetBeforeRenameHook([&](const std::string& temp) {
    tempSeen = temp;
    EXPECT_EQ(ModeOf(temp), 0600);  // never readable by others, even half-way
    EXPECT_NE(ReadWholeFile(temp).find("TrueSaverDelay=999"), std::string::npos);
    return false;  // the process dies here
  });
  // The full key path leads to the same file and section as WriteProfileInt with "Config".
  EXPECT_FALSE(store.WriteInt("Software\\Morvane\\frostpane\\Config", "TrueSaverDelay", 999));
  EXPECT_EQ(ReadWholeFile(IniPath()), before);
  EXPECT_TRUE(std::filesystem::exists(tempSeen));  // left behind as by a crash

  // The next run reads the old value and can still write.
  ReadSettings(e);
  EXPECT_EQ(e.app.settings.TrueSaverDelay, 120);
  // The temporary file left behind must not block the next write.
  ASSERT_TRUE(WriteProfileInt(e, "Config", "TrueSaverDelay", 130));
  ReadSettings(e);
  EXPECT_EQ(e.app.settings.TrueSaverDelay, 130);
}

TEST_F(SettingsTest, UnusableFolderGivesDefaultsAndFailedWrites) {
  // The folder cannot be created while a file has its name, so neither reading nor writing can
  // reach the INI file.
  WriteWholeFile(dir / "Morvane", "a file where the folder should be");
  ReadSettings(e);
  EXPECT_EQ(e.app.settings.TrueSaverDelay, 300);
  // The default here is the caller's 12, not the 300 that ReadSettings uses.
  EXPECT_EQ(GetProfileInt(e, "Config", "TrueSaverDelay", 12), 12);
  EXPECT_FALSE(WriteProfileInt(e, "Config", "TrueSaverDelay", 60));
}

TEST(SettingsStoreTest, KeyPathsMapToFilesAndSections) {
  SettingsStore store("/cfg");
  struct Case {
    const char* key;
    bool ok;
    const char* file;
    const char* section;
  };
  // Below Software the first part is the folder, the second the file and the rest the section:
  // Software\A\b\X\Y gives A/b.ini with section X\Y. The desktop key has a file of its own. Parts
  // that are empty, are "..", or contain a slash are refused, as they could lead to a path outside
  // this layout.
  const Case cases[] = {
      {"Software\\Morvane\\frostpane\\Config", true, "/cfg/Morvane/frostpane.ini", "Config"},
      {"Software\\A\\b\\X\\Y", true, "/cfg/A/b.ini", "X\\Y"},
      {"Control Panel\\Desktop", true, "/cfg/frostpane/desktop.ini", "Control Panel\\Desktop"},
      {"Software\\..\\x\\Config", false, "", ""},
      {"Software\\a/b\\x\\Config", false, "", ""},
      {"Software\\\\x\\Config", false, "", ""},
      {"", false, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    std::string file, section;
    ASSERT_EQ(store.Locate(c.key, file, section), c.ok);
    // For a refused key the two output strings are not compared.
    if (!c.ok) continue;
    EXPECT_EQ(file, c.file);
    EXPECT_EQ(section, c.section);
  }
}

TEST(SettingsStoreTest, ReadingTheDesktopKeyDoesNotCreateIt) {
  TempDir dir;
  SettingsStore store(dir.Path());
  // With false the key is only looked for. The folder check below confirms that neither this nor
  // the read made anything on disk.
  EXPECT_FALSE(store.OpenKey("Control Panel\\Desktop", false));
  EXPECT_FALSE(store.ReadInt("Control Panel\\Desktop", "ScreenSaveUsePassword").has_value());
  EXPECT_FALSE(std::filesystem::exists(dir / "frostpane"));
  // Writing, unlike reading, creates the file and section it needs.
  ASSERT_TRUE(store.WriteInt("Control Panel\\Desktop", "ScreenSaveUsePassword", 1));
  EXPECT_EQ(store.ReadInt("Control Panel\\Desktop", "ScreenSaveUsePassword"), 1);
  ASSERT_TRUE(store.DeleteValue("Control Panel\\Desktop", "ScreenSaveUsePassword"));
  EXPECT_FALSE(store.ReadInt("Control Panel\\Desktop", "ScreenSaveUsePassword").has_value());
  // Texts that would break the file are refused.
  EXPECT_FALSE(store.WriteString("Control Panel\\Desktop", "X", "two\nlines"));
  // An equals sign in a name would make the line split in the wrong place when read back.
  EXPECT_FALSE(store.WriteString("Control Panel\\Desktop", "a=b", "1"));
}

TEST(SettingsStoreTest, DefaultRootFollowsTheEnvironment) {
  // Only this test touches the real environment, and it puts it back.
  const char* oldXdg = std::getenv("XDG_CONFIG_HOME");
  // Copied because setenv may overwrite or free the text that getenv pointed to.
  std::string saved = oldXdg ? oldXdg : "";
  setenv("XDG_CONFIG_HOME", "/some/where", 1);
  EXPECT_EQ(SettingsStore::DefaultRoot(), "/some/where");
  setenv("XDG_CONFIG_HOME", "relative", 1);  // not absolute: ignored
  const char* home = std::getenv("HOME");
  // HOME may be unset where the tests run, and there is then no fallback path to compare.
  if (home != nullptr) {
    EXPECT_EQ(SettingsStore::DefaultRoot(), std::string(home) + "/.config");
  }
  // A variable that was not set before is removed again; setting it to an empty text would leave a
  // different environment.
  if (oldXdg) {
    setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
  } else {
    unsetenv("XDG_CONFIG_HOME");
  }
}

}  // namespace
}  // namespace fp
