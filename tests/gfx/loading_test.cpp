// Loading sprite sets: frame file names and counts, sharing and hand-over within a scene list,
// work frames, and every load failure with its report.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "gfx/frame_files.h"
#include "gfx/sprite_frame.h"
#include "gfx_test_support.h"
#include "scene/sprite.h"
#include "scene/sprite_loading.h"

namespace fp {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;
namespace fs = std::filesystem;

// A small 8-bit picture: 4 x 2, colours black, red, green, blue.
std::vector<uint8_t> SmallDib(uint8_t fill = 1) {
  // A positive height means rows stored bottom-up, so fill, 2, 3, 0 is the bottom row and 0, 1, 2,
  // 3 the top one. Four 8-bit pixels fill a row of 4 bytes, so no padding is needed. The packed
  // form takes 40 + 16 + 8 = 64 bytes and the file 78, with its pixels at offset 70; the damaged
  // files further down are worked out from these sizes.
  return test::MakeDib(4, 2, 8, 0, {{0, 0, 0}, {255, 0, 0}, {0, 255, 0}, {0, 0, 255}},
                       {fill, 2, 3, 0, 0, 1, 2, 3});
}

// Works on names and files alone: no display and no sprites. The engine is here just for its
// images folder setting.
class FrameFiles : public ::testing::Test {
 protected:
  // The setting ends in a slash, and the names that come back are relative to it, as in
  // twig/twig1.bmp.
  void SetUp() override { t.e.script.ImagesFolder = dir.str() + "/images/"; }
  // The 4 must match the number of colours in SmallDib, because MakeFile computes the pixel offset
  // from it.
  void Add(const std::string& rel) {
    test::WriteFile(dir.path() / "images" / rel, test::MakeFile(SmallDib(), 4));
  }
  // Declared before the engine, so it is destroyed after it and the folder outlives its user.
  test::FrameTempDir dir;
  test::TestEngine t;
};

// Leading zeros are used up before the name grows: 09 becomes 10 and 007 becomes 008, both at the
// same width, while 99 has no room and becomes 100. No file is written here; the step is purely on
// the string.
TEST(FrameFileNames, NextIncrementsTheNumberBeforeTheDot) {
  struct Case {
    const char* from;
    const char* to;
  } cases[] = {{"candle/candle9.bmp", "candle/candle10.bmp"},
               {"candle/candle09.bmp", "candle/candle10.bmp"},
               {"candle/candle19.bmp", "candle/candle20.bmp"},
               {"candle/candle99.bmp", "candle/candle100.bmp"},
               {"candle/candle1.bmp", "candle/candle2.bmp"},
               {"sa/sa007.bmp", "sa/sa008.bmp"}};
  for (const Case& c : cases) {
    std::string name = c.from;
    // The name is changed in place, so each case needs its own copy.
    NextFrameFileName(name);
    EXPECT_EQ(name, c.to) << c.from;
  }
}

// The one-digit name is chosen when its file exists, otherwise the two-digit name is given
// unchecked. A set without files therefore shows up only when the file is opened, and the report
// then names twig01.bmp, as the "missing" case of FileFailures expects.
TEST_F(FrameFiles, FirstNameFallsBackToTwoDigits) {
  std::string name;
  FirstFrameFileName(t.e.script.ImagesFolder, name, "twig");
  EXPECT_EQ(name, "twig/twig01.bmp") << "written without checking that it exists";
  Add("twig/twig1.bmp");
  FirstFrameFileName(t.e.script.ImagesFolder, name, "twig");
  EXPECT_EQ(name, "twig/twig1.bmp");
}

TEST_F(FrameFiles, CountsOneDigitNames) {
  // Ten files rather than nine, so that the count has to pass from twig9 to twig10, where the name
  // gets longer.
  for (int i = 1; i <= 10; ++i) Add("twig/twig" + std::to_string(i) + ".bmp");
  EXPECT_EQ(CountFrameFiles(t.e.script.ImagesFolder, "twig"), 10);
}

TEST_F(FrameFiles, CountsTwoDigitNames) {
  // Gives twig01 to twig10. There is no twig1.bmp, so counting has to start from the two-digit
  // fallback name.
  for (int i = 1; i <= 10; ++i)
    Add("twig/twig" + std::string(i < 10 ? "0" : "") + std::to_string(i) + ".bmp");
  EXPECT_EQ(CountFrameFiles(t.e.script.ImagesFolder, "twig"), 10);
}

TEST_F(FrameFiles, CountStopsAtTheFirstGap) {
  // Files 1 to 4 and 6 to 10 exist. The result is 4, not 9, because the frames after the gap
  // cannot be reached by stepping the name.
  for (int i = 1; i <= 10; ++i)
    if (i != 5) Add("twig/twig" + std::to_string(i) + ".bmp");
  EXPECT_EQ(CountFrameFiles(t.e.script.ImagesFolder, "twig"), 4);
  EXPECT_EQ(CountFrameFiles(t.e.script.ImagesFolder, "nothere"), 0);
}

TEST_F(FrameFiles, PathLongerThanTheFolderBufferIsNotCounted) {
  // The relative name alone has 90 + 1 + 90 + 5 = 186 characters, well over the 100 of the folder
  // buffer. The file really is written, so the 0 comes from the length of the path and not from a
  // missing file.
  const std::string longName(90, 'q');
  Add(longName + "/" + longName + "1.bmp");
  EXPECT_EQ(CountFrameFiles(t.e.script.ImagesFolder, longName), 0);
}

// A scene list with sprites hanging from its head, loading from the built-in resources.
class SceneListLoading : public ::testing::Test {
 protected:
  // The rising zOrder keeps the list in the order of the calls, and the owner link ties the sprite
  // to this head. Frames are not loaded here: a test first sets mode, kind or state, then calls
  // LoadFrames.
  Sprite* Add(const std::string& set) {
    Sprite* s = new Sprite(Simple, t.e.scene.NewSpriteId());
    s->setName = set;
    s->zOrder = int32_t(++m_count);
    s->owner = &head;
    InsertByZOrder(head, s);
    return s;
  }
  // The test framework calls this before it destroys the fixture, so the list is cleared while the
  // display and the engine still exist.
  void TearDown() override { ClearList(head); }

  // Comes first so that its device is already the default one when the engine and the sprites are
  // made, and is still there when they go.
  test::Display display;
  test::TestEngine t;
  Sprite head;
  int m_count = 0;
};

// Sharing means the same list, not a copy: b ends up with the very pointer a holds. The list must
// then live until the last holder gives it up, whichever of them loaded it.
TEST_F(SceneListLoading, SecondSpriteOfASetSharesTheFirstOnesFrames) {
  Sprite* a = Add("candle");
  Sprite* b = Add("candle");
  // The last argument asks for masks; with false the frames are left with a null mask.
  ASSERT_TRUE(LoadFrames(t.e, *a, "candle", display.dc(), true)) << t.LastError();
  EXPECT_EQ(a->frameCount, 13);
  int frames = 0;
  // Walks the links instead of relying on frameCount, so a list that is shorter or longer than its
  // count is noticed.
  for (SpriteFrame* f = a->frames; f; f = f->next) {
    ++frames;
    EXPECT_NE(f->image, nullptr);
    EXPECT_NE(f->mask, nullptr);
    EXPECT_GT(f->width, 0);
    EXPECT_GT(f->height, 0);
  }
  EXPECT_EQ(frames, 13);
  ASSERT_TRUE(LoadFrames(t.e, *b, "candle", display.dc(), true));
  EXPECT_EQ(b->frames, a->frames);
  EXPECT_TRUE(b->loaded);

  // Giving up the first leaves the second's frames; giving up the second frees them.
  UnloadFrames(*a);
  EXPECT_EQ(a->frames, nullptr);
  EXPECT_FALSE(a->loaded);
  // Reading width and image through b would touch freed memory if the list had gone with a.
  ASSERT_NE(b->frames, nullptr);
  EXPECT_GT(b->frames->width, 0);
  EXPECT_NE(b->frames->image->Width(), 0);
  UnloadFrames(*b);
  EXPECT_EQ(b->frames, nullptr);
  EXPECT_TRUE(t.errors.empty()) << t.LastError();
}

// Both spellings find the 13 built-in frames, so the lookup of the set ignores case, but the
// search for a lender does not. The second sprite gets a list of its own.
TEST_F(SceneListLoading, SharingNeedsTheExactSetName) {
  Sprite* a = Add("candle");
  Sprite* b = Add("Candle");
  ASSERT_TRUE(LoadFrames(t.e, *a, "candle", display.dc(), true));
  ASSERT_TRUE(LoadFrames(t.e, *b, "Candle", display.dc(), true));
  EXPECT_NE(a->frames, b->frames);
  EXPECT_EQ(b->frameCount, 13);
}

TEST_F(SceneListLoading, TextAndPlainSpritesOfOneSetKeepTheirOwnFrames) {
  // A text item draws into its own first frame; a plain card of the same set must not show it.
  Sprite* card = Add("pcardb");
  Sprite* text = Add("pcardb");
  // Must be set before LoadFrames, which decides by it whether the first frame becomes a work
  // frame and which lenders fit.
  text->specialMode = 5;
  Sprite* text2 = Add("pcardb");
  text2->specialMode = 5;
  // The card loads first on purpose: the text item then finds a loaded sprite of the same set name
  // and has to pass it over. The second text item has to pass over the card as well and take the
  // list of the first.
  ASSERT_TRUE(LoadFrames(t.e, *card, "pcardb", display.dc(), true)) << t.LastError();
  ASSERT_TRUE(LoadFrames(t.e, *text, "pcardb", display.dc(), true)) << t.LastError();
  ASSERT_TRUE(LoadFrames(t.e, *text2, "pcardb", display.dc(), true)) << t.LastError();
  EXPECT_NE(card->frames, text->frames);
  EXPECT_EQ(text->frames, text2->frames) << "special sprites still share among themselves";
  // Giving up the card hands nothing to the text items.
  UnloadFrames(*card);
  EXPECT_EQ(text->frames, text2->frames);
  EXPECT_TRUE(t.errors.empty()) << t.LastError();
}

// Unlike the sharing test, b never calls LoadFrames. It receives list, count and loaded mark from
// UnloadFrames, which saves loading the same set again.
TEST_F(SceneListLoading, GivingUpHandsTheListToASpriteThatStillNeedsIt) {
  Sprite* a = Add("fire");
  Sprite* b = Add("fire");
  ASSERT_TRUE(LoadFrames(t.e, *a, "fire", display.dc(), true));
  // Remembered before the unload, so that b can be checked against the very list that a loaded.
  SpriteFrame* list = a->frames;
  UnloadFrames(*a);
  EXPECT_EQ(b->frames, list);
  EXPECT_TRUE(b->loaded);
  EXPECT_EQ(b->frameCount, 5);
  EXPECT_FALSE(a->loaded);
}

TEST_F(SceneListLoading, ItemsThatDrawNothingGetNoHandOver) {
  // A modify or control item names the set of its target but never shows it. Handing it the
  // list kept a picture alive that nobody shows, and a later load of the set took that stale
  // picture again (a card given its own set anew kept the lines drawn into it).
  for (SpriteKind kind : {Modify, Control}) {
    Sprite* card = Add("pcardb");
    Sprite* other = Add("pcardb");
    // Changed after Add, which makes a Simple sprite; the kind has to be in place before the card
    // gives up its frames.
    other->kind = kind;
    ASSERT_TRUE(LoadFrames(t.e, *card, "pcardb", display.dc(), true)) << t.LastError();
    UnloadFrames(*card);
    EXPECT_EQ(other->frames, nullptr) << "kind " << kind;
    EXPECT_FALSE(other->loaded) << "kind " << kind;
  }
}

TEST_F(SceneListLoading, FinishedSpriteGetsNoHandOver) {
  Sprite* a = Add("fire");
  Sprite* b = Add("fire");
  // With a finished sprite as the only other one of the set, nobody is left to receive the list.
  b->state = Finished;
  ASSERT_TRUE(LoadFrames(t.e, *a, "fire", display.dc(), true));
  UnloadFrames(*a);
  EXPECT_EQ(b->frames, nullptr);
  EXPECT_FALSE(b->loaded);
}

// A failed share must leave both sides consistent: the borrower stays empty and not loaded, and
// the lender's list is not freed.
TEST_F(SceneListLoading, FailedSharingReportsFbCopied) {
  Sprite* a = Add("fire");
  Sprite* b = Add("fire");
  ASSERT_TRUE(LoadFrames(t.e, *a, "fire", display.dc(), true));
  a->frameCount = 0;  // a lender whose count is not positive
  EXPECT_FALSE(LoadFrames(t.e, *b, "fire", display.dc(), true));
  EXPECT_EQ(b->frames, nullptr);
  EXPECT_FALSE(b->loaded);
  EXPECT_THAT(t.LastError(), HasSubstr("Bitmap load Error: "));
  EXPECT_THAT(t.LastError(), HasSubstr("FB-Copied"));
  ASSERT_NE(a->frames, nullptr) << "the lender keeps its frames";
}

// A name without a base id fails before any frame is made. The whole text is compared, so any
// change to its wording shows here.
TEST_F(SceneListLoading, UnknownSetStopsWithItsName) {
  Sprite* a = Add("xyzzy");
  EXPECT_FALSE(LoadFrames(t.e, *a, "xyzzy", display.dc(), true));
  EXPECT_EQ(t.LastError(), "Unable to to get baseID for xyzzy.\nPress a Key to abort");
  EXPECT_EQ(a->frames, nullptr);
}

// Here the name does have a base id, 4000, so the lookup passes and fetching the bitmap is what
// fails. That gives another report than an unknown name: it carries the id and tb=29.
TEST_F(SceneListLoading, MissingResourceRecords29AndNamesTheId) {
  Sprite* a = Add("_strings");
  EXPECT_FALSE(LoadFrames(t.e, *a, "_strings", display.dc(), true));
  EXPECT_THAT(t.LastError(), HasSubstr("Resource access error"));
  EXPECT_THAT(t.LastError(), HasSubstr("Bitmap load Error: "));
  EXPECT_THAT(t.LastError(), HasSubstr("BMid = 4000, tb=29"));
  EXPECT_EQ(a->frames, nullptr);
  EXPECT_FALSE(a->loaded);
}

// The report is a warning and not a failure: loading goes on, returns true and replaces the held
// list by the set's 2 frames.
TEST_F(SceneListLoading, HeldFramesWhileNotLoadedAreReplacedAfterAWarning) {
  Sprite* a = Add("bally");
  a->frames = new SpriteFrame;  // a list that the sprite holds without being marked loaded
  EXPECT_TRUE(LoadFrames(t.e, *a, "bally", display.dc(), true));
  EXPECT_EQ(t.LastError(), "Overloading Bitmaps.\nPress a key to abort.");
  EXPECT_TRUE(a->loaded);
  EXPECT_EQ(a->frameCount, 2);
}

// With masks asked for, each frame creates two bitmaps, the image before the mask. Frames 1 and 2
// use creations 1 to 4, so the 5th is the image of frame 3. The two finished frames are dropped
// too: a sprite gets its full list or none.
TEST_F(SceneListLoading, LaterFrameFailureInResourceModeIsAFollowOnReport) {
  Sprite* a = Add("fire");
  // The third frame's conversion fails: its image surface cannot be made.
  display.device().Faults().FailNth(gdi::FaultKind::BitmapCreate, 5);
  EXPECT_FALSE(LoadFrames(t.e, *a, "fire", display.dc(), true));
  EXPECT_THAT(t.LastError(), HasSubstr("Bitmap load Error (follow on): "));
  EXPECT_THAT(t.LastError(), HasSubstr("BMid = 268, tb=11"));
  EXPECT_EQ(a->frames, nullptr);
}

TEST_F(SceneListLoading, ClockSpriteGetsAWorkFrameWithABlankImage) {
  Sprite* a = Add("clock");
  a->specialMode = 3;
  ASSERT_TRUE(LoadFrames(t.e, *a, "clock", display.dc(), true));
  // The cast tells a work frame from a plain one: a work frame keeps the loaded picture in source
  // and has a separate image to draw into.
  auto* work = dynamic_cast<WorkSpriteFrame*>(a->frames);
  ASSERT_NE(work, nullptr);
  ASSERT_NE(work->source, nullptr);
  ASSERT_NE(work->image, nullptr);
  EXPECT_EQ(work->width, work->source->Width());
  EXPECT_EQ(work->height, work->source->Height());
  // blank survives only if each pixel of the image is 0, while picture needs one nonzero pixel in
  // the source. Without the second check an empty source would pass as well.
  bool blank = true, picture = false;
  for (int y = 0; y < work->height; ++y)
    for (int x = 0; x < work->width; ++x) {
      blank = blank && work->image->Get(x, y) == 0;
      picture = picture || work->source->Get(x, y) != 0;
    }
  EXPECT_TRUE(blank);
  EXPECT_TRUE(picture);
}

TEST_F(SceneListLoading, OnlyTheFirstFrameOfASpecialSpriteIsAWorkFrame) {
  Sprite* a = Add("fire");
  a->specialMode = 5;
  ASSERT_TRUE(LoadFrames(t.e, *a, "fire", display.dc(), false));
  EXPECT_NE(dynamic_cast<WorkSpriteFrame*>(a->frames), nullptr);
  // Frames 2 to 5 of the set stay plain, since special sprites draw into their first frame.
  for (SpriteFrame* f = a->frames->next; f; f = f->next)
    EXPECT_EQ(dynamic_cast<WorkSpriteFrame*>(f), nullptr);
  EXPECT_EQ(a->frames->mask, nullptr) << "no mask was asked for";
}

// Loading from discrete files.
class FileLoading : public SceneListLoading {
 protected:
  // ScreenFiles switches LoadFrames from the built-in resources to files below ImagesFolder. The
  // base fixture has no SetUp of its own, so there is none to call.
  void SetUp() override {
    t.e.app.ScreenFiles = true;
    t.e.script.ImagesFolder = dir.str() + "/images/";
  }
  // Gives the same characters as ImagesFolder followed by rel. The failure tests rely on that when
  // they look for the path in the report.
  std::string Path(const std::string& rel) { return (dir.path() / "images" / rel).string(); }
  test::FrameTempDir dir;
};

TEST_F(FileLoading, LoadsTheDeclaredNumberOfFrames) {
  // The frame number is also the fill value, so the bottom left pixel differs from frame to frame
  // and shows whether the files were linked in order: frame 2 has index 2 there, which is green.
  for (int i = 1; i <= 3; ++i)
    test::WriteFile(Path("twig/twig" + std::to_string(i) + ".bmp"),
                    test::MakeFile(SmallDib(uint8_t(i)), 4));
  Sprite* a = Add("twig");
  // For files the caller has to set the count before loading; for built-in sets the loader fills
  // it in.
  a->frameCount = CountFrameFiles(t.e.script.ImagesFolder, "twig");
  ASSERT_EQ(a->frameCount, 3);
  ASSERT_TRUE(LoadFrames(t.e, *a, "twig", display.dc(), true)) << t.LastError();
  int n = 0;
  for (SpriteFrame* f = a->frames; f; f = f->next, ++n) {
    EXPECT_EQ(f->width, 4);
    EXPECT_EQ(f->height, 2);
  }
  EXPECT_EQ(n, 3);
  // Bottom-up rows: the first stored row is the bottom one. Pixel (0, 1) of frame 2 is index 2.
  EXPECT_EQ(a->frames->next->image->Get(0, 1), gdi::Pixel(0x00FF00))
      << std::hex << a->frames->next->image->Get(0, 1);
}

// One damaged or absent first frame and the words its report must contain. An empty firstFile
// writes nothing, so a file that is too short needs at least one byte.
struct FileFailure {
  const char* name;
  std::vector<uint8_t> firstFile;  // empty: no file
  const char* words;               // what the report says is wrong with the file
  bool folder = false;             // twig1.bmp is a folder
};

class FileFailures : public FileLoading, public ::testing::WithParamInterface<FileFailure> {};

TEST_P(FileFailures, RecordMinus78AndNameThePathAndTheFault) {
  const FileFailure& c = GetParam();
  if (c.folder) fs::create_directories(Path("twig/twig1.bmp"));
  else if (!c.firstFile.empty()) test::WriteFile(Path("twig/twig1.bmp"), c.firstFile);
  Sprite* a = Add("twig");
  // One frame, so the failure falls on the first one and the report is the plain form, without
  // "(follow on)".
  a->frameCount = 1;
  EXPECT_FALSE(LoadFrames(t.e, *a, "twig", display.dc(), true));
  // Only when nothing stands at twig1.bmp does the loader move on to twig01.bmp. A folder of that
  // name counts as present, so it is named in the report itself.
  const std::string expectedPath =
      Path(c.firstFile.empty() && !c.folder ? "twig/twig01.bmp" : "twig/twig1.bmp");
  EXPECT_THAT(t.LastError(), HasSubstr("File access/load error"));
  EXPECT_THAT(t.LastError(), HasSubstr("Bitmap load Error: "));
  EXPECT_THAT(t.LastError(), HasSubstr(expectedPath + ": " + c.words + ", tb=-78"));
  // These words belong to other kinds of report, such as the one for true colour images; a damaged
  // file must not be blamed on them.
  EXPECT_THAT(t.LastError(), Not(HasSubstr("Not actually API")));
  EXPECT_THAT(t.LastError(), Not(HasSubstr("short of resources")));
  EXPECT_EQ(a->frames, nullptr);
  EXPECT_FALSE(a->loaded);
}

std::vector<uint8_t> WithSignature(const char* sig) {
  std::vector<uint8_t> f = test::MakeFile(SmallDib(), 4);
  f[0] = uint8_t(sig[0]);
  f[1] = uint8_t(sig[1]);
  return f;
}
// The headers keep their values and so promise more than is left of the 78 bytes. Keeping 10 cuts
// the 14-byte file header, 44 leaves 30 of the 40 header bytes, and 75 leaves 5 of the 8 pixel
// bytes.
std::vector<uint8_t> Truncated(std::size_t keep) {
  std::vector<uint8_t> f = test::MakeFile(SmallDib(), 4);
  f.resize(keep);
  return f;
}
// The pixel offset is the 32-bit field at byte 10, correctly 70 here. Of the values used, 20 falls
// into the information header, 62 behind the second of four colours, and 1000 beyond the 78 bytes.
std::vector<uint8_t> WithOffset(uint32_t offset) {
  std::vector<uint8_t> f = test::MakeFile(SmallDib(), 4);
  std::memcpy(&f[10], &offset, 4);
  return f;
}
// The small picture's file with a 16- or 32-bit header field replaced (offset in the file).
std::vector<uint8_t> WithField(std::size_t at, uint32_t value, int bytes = 4) {
  // The information header starts at byte 14, so 14 + 4 is the width and 14 + 14 the bits per
  // pixel. Bytes go in lowest first. Planes and bits per pixel are 16-bit fields and need bytes =
  // 2: writing 4 at the planes would also clear the bits per pixel behind them.
  std::vector<uint8_t> f = test::MakeFile(SmallDib(), 4);
  for (int i = 0; i < bytes; ++i) f[at + std::size_t(i)] = uint8_t(value >> (8 * i));
  return f;
}
// 100000 x 100000 pixels of runs in a few hundred bytes.
std::vector<uint8_t> HugeRunLengthFile() {
  // Twenty runs of 255 pixels of colour 1, then the end-of-bitmap mark. Run-length data may end
  // early, so the short data alone is no sign of a fault. The header's size is: at one byte a
  // pixel the picture needs 10,000,000,000 bytes, more than a 32-bit number holds.
  std::vector<uint8_t> runs;
  for (int i = 0; i < 20; ++i) runs.insert(runs.end(), {255, 1});
  runs.insert(runs.end(), {0, 1});
  return test::MakeFile(test::MakeDib(100000, 100000, 8, 1, {{0, 0, 0}, {9, 9, 9}}, runs), 2);
}

// Apart from the missing file, the folder, the single byte and the huge picture, each case is the
// small picture's file with one thing spoilt, so the expected words can come from that fault
// alone. The case names become part of the test names and must be unique and free of spaces and
// punctuation.
INSTANTIATE_TEST_SUITE_P(
    Files, FileFailures,
    ::testing::Values(
        FileFailure{"missing", {}, "Bitmap file missing"},
        FileFailure{"folder", {}, "Bitmap file not a regular file", true},
        FileFailure{"empty", {'B'}, "Bitmap file shorter than its file header"},
        FileFailure{"wrongSignature", WithSignature("Bm"),
                    "not a bitmap file (no \"BM\" signature)"},
        FileFailure{"headerCut", Truncated(10), "Bitmap file shorter than its file header"},
        FileFailure{"infoHeaderCut", Truncated(14 + 30),
                    "Bitmap shorter than its header (40 bytes)"},
        FileFailure{"offsetInsideHeader", WithOffset(20),
                    "Bitmap pixel offset inside the header or colour table"},
        FileFailure{"offsetInsideColourTable", WithOffset(14 + 40 + 8),
                    "Bitmap pixel offset inside the header or colour table"},
        FileFailure{"offsetPastTheEnd", WithOffset(1000),
                    "Bitmap pixel offset past the end of the file"},
        // Headers the conversion refuses: the same report, with what is wrong in words.
        FileFailure{"pixelsCut", Truncated(14 + 40 + 16 + 5),
                    "Bitmap pixel data cut short (shorter than its header promises)"},
        FileFailure{"twoBitsPerPixel", WithField(14 + 14, 2, 2),
                    "Bitmap bits per pixel not 1, 4 or 8"},
        FileFailure{"planes", WithField(14 + 12, 2, 2), "Bitmap planes not 1"},
        FileFailure{"widthZero", WithField(14 + 4, 0), "Bitmap width or height zero or negative"},
        FileFailure{"compression", WithField(14 + 16, 2),
                    "Bitmap compression unsupported for its bits per pixel"},
        FileFailure{"tooLarge", HugeRunLengthFile(), "Bitmap too large (over 64 MiB)"}),
    [](const auto& info) { return std::string(info.param.name); });

// The lower row is complete and the upper one has a single byte. No partly filled frame may be
// left on the sprite.
TEST_F(FileLoading, ShortPixelDataIsRefusedByTheConversion) {
  test::WriteFile(Path("twig/twig1.bmp"), Truncated(14 + 40 + 16 + 5));
  Sprite* a = Add("twig");
  a->frameCount = 1;
  EXPECT_FALSE(LoadFrames(t.e, *a, "twig", display.dc(), true));
  EXPECT_THAT(t.LastError(), HasSubstr("Bitmap pixel data cut short"));
  EXPECT_EQ(a->frames, nullptr);
}

// Two frames are declared and one exists. The second path comes from stepping the first name,
// hence twig2.bmp and not twig02.bmp. The frame already loaded is given up with the failure.
TEST_F(FileLoading, LaterMissingFrameIsAFollowOnReport) {
  test::WriteFile(Path("twig/twig1.bmp"), test::MakeFile(SmallDib(), 4));
  Sprite* a = Add("twig");
  a->frameCount = 2;
  EXPECT_FALSE(LoadFrames(t.e, *a, "twig", display.dc(), true));
  EXPECT_THAT(t.LastError(), HasSubstr("Bitmap load Error (follow on): "));
  EXPECT_THAT(t.LastError(), HasSubstr(Path("twig/twig2.bmp") + ": Bitmap file missing, tb=-78"));
  EXPECT_EQ(a->frames, nullptr);
}

// The file itself is good, so the report comes from the count alone.
TEST_F(FileLoading, FrameCountNotPositiveIsReported) {
  test::WriteFile(Path("twig/twig1.bmp"), test::MakeFile(SmallDib(), 4));
  Sprite* a = Add("twig");
  a->frameCount = 0;
  EXPECT_FALSE(LoadFrames(t.e, *a, "twig", display.dc(), true));
  EXPECT_THAT(t.LastError(), HasSubstr("FB-BMid = 0"));
  EXPECT_EQ(a->frames, nullptr);
}

TEST_F(FileLoading, TrueColourFileNamesTheUnsupportedImage) {
  // Two 24-bit pixels take 6 bytes, padded to 8, so two rows need 16. There is no colour table,
  // which puts the pixels at offset 54.
  std::vector<uint8_t> dib = test::MakeDib(2, 2, 24, 0, {}, std::vector<uint8_t>(16, 0x80));
  test::WriteFile(Path("twig/twig1.bmp"), test::MakeFile(dib, 0));
  Sprite* a = Add("twig");
  a->frameCount = 1;
  EXPECT_FALSE(LoadFrames(t.e, *a, "twig", display.dc(), true));
  EXPECT_THAT(t.LastError(), HasSubstr("(Not actually API) Unsupported true colour image"));
  EXPECT_THAT(t.LastError(), HasSubstr("line 891 (colours)"));
}

// The file is built in pieces: 14 bytes of file header, 124 of information header, 16 of colours,
// 6 of gap and 8 of pixels. The loader has to find the colours by the header's own size and the
// pixels by the stored offset, 160.
TEST_F(FileLoading, LargerInformationHeaderAndAGapBeforeThePixelsAreRead) {
  // A 124-byte header and 6 unused bytes before the pixels: read as if it were the packed form,
  // the picture would come out shifted without any error.
  const std::vector<uint8_t> dib = SmallDib();
  std::vector<uint8_t> f{'B', 'M'};
  // The file size field is left 0, and loading still has to succeed.
  test::Put32(f, 0);
  test::Put32(f, 0);
  test::Put32(f, 14 + 124 + 16 + 6);
  f.insert(f.end(), dib.begin(), dib.begin() + 40);
  // Replaces the low byte of the header size, 40; the three higher bytes are already 0.
  f[14] = 124;
  f.insert(f.end(), 84, 0);                               // rest of the header
  f.insert(f.end(), dib.begin() + 40, dib.begin() + 56);  // colour table
  f.insert(f.end(), 6, 0xCC);                             // gap
  f.insert(f.end(), dib.begin() + 56, dib.end());         // pixels
  test::WriteFile(Path("twig/twig1.bmp"), f);
  Sprite* a = Add("twig");
  a->frameCount = 1;
  ASSERT_TRUE(LoadFrames(t.e, *a, "twig", display.dc(), false)) << t.LastError();
  gdi::Bitmap* img = a->frames->image;
  // Bottom row (stored first): 1 2 3 0; top row: 0 1 2 3.
  EXPECT_EQ(img->Get(0, 1), gdi::Pixel(0xFF0000));
  EXPECT_EQ(img->Get(1, 1), gdi::Pixel(0x00FF00));
  EXPECT_EQ(img->Get(2, 1), gdi::Pixel(0x0000FF));
  // The second pixel of the top row has index 1, red. Checking both rows shows that the second one
  // starts in the right place too.
  EXPECT_EQ(img->Get(1, 0), gdi::Pixel(0xFF0000));
}

}  // namespace
}  // namespace fp
