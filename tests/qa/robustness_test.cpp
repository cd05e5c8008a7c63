// Robustness: many seeded random scripts through the script reader, and mutated built-in frames
// through the bitmap checks, the run-length decoder and GetDDB. Nothing here may crash, hang,
// read or write out of bounds, or answer a failure without its message.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "../gfx/gfx_test_support.h"
#include "core/engine.h"
#include "gfx/dib.h"
#include "gfx/get_ddb.h"
#include "platform/resources.h"
#include "scene/dataset.h"
#include "scene/sprite.h"
#include "script/field_readers.h"
#include "script/interpret.h"
#include "sound/sound.h"

namespace fp::test {
namespace {

// ---- scripts -------------------------------------------------------------------------------

const char* const kVerbs[] = {
    "palette",   "size",   "options", "splash",   "backdrop",  "window",  "fadepat", "truemask",
    "smallmask", "days",   "origin",  "viewport", "current",   "prepare", "gravity", "msimpleends",
    "snow",      "day",    "date",    "data",     "pixiepath", "dataset", "text",    "sound",
    "simple",    "clock",  "msimple", "static",   "fly",       "control", "modify",  "pixie",
    "pixiex",    "u",      "m",       "skip",     "resume",    "end",     "#",       "verb",
    "frob",      "SIMPLE", "Static,"};

// Numbers at and beyond the 32-bit limits, signs without digits, times, set names, and quotes or
// brackets left open. Some entries hold blanks or are a lone comma or tab, so the fields of a line
// need not match the number of picks.
const char* const kFields[] = {"0",
                               "1",
                               "-1",
                               "2",
                               "5",
                               "10",
                               "20",
                               "99",
                               "100",
                               "300",
                               "32000",
                               "-32001",
                               "-32005",
                               "2147483647",
                               "-2147483648",
                               "99999999999",
                               "+5",
                               "-3",
                               "@10",
                               "5=",
                               "+",
                               "-",
                               "@",
                               "=",
                               "000000",
                               "120000",
                               "235959",
                               "1:30",
                               "-0130",
                               "1234567",
                               "r",
                               "a",
                               "t",
                               "x",
                               "*",
                               "x5",
                               "rooma",
                               "candle",
                               "clock",
                               "fire",
                               "winbcka",
                               "winbckb",
                               "palette",
                               "fadpat",
                               "_newstar",
                               "_strings",
                               "nosuch",
                               "candle:fire",
                               ":",
                               "candle-2",
                               "(q)",
                               "(dqf3omx5)",
                               "(qd)",
                               "(f7)",
                               "(",
                               ")",
                               "()",
                               "\"a b\"",
                               "\"unterminated",
                               "\"x\\n\\\"y\\\"\"",
                               "\"\"",
                               "$",
                               "$ $",
                               "$$$",
                               ",",
                               "\t",
                               "carol",
                               "chime.wav",
                               "../x",
                               "week",
                               "month",
                               "season",
                               "absolute"};

// Builds one line from a verb and 0 to 15 fields, taking every choice from `rng`. An added or
// removed draw shifts all later ones, so every script after it changes although the seed stays the
// same.
std::string RandomLine(std::mt19937& rng) {
  // `auto&` keeps the array type of the table; passed as a pointer, the sizeof division would no
  // longer give the number of entries.
  auto pick = [&](auto& table) {
    return std::string(table[rng() % (sizeof(table) / sizeof(table[0]))]);
  };
  std::string line = pick(kVerbs);
  const int fields = int(rng() % 16);
  for (int i = 0; i < fields; ++i) {
    line += (rng() % 8 == 0) ? "," : " ";
    // Cases 0 to 2 get one draw in twelve each; the other nine go to the table, so most fields are
    // words the reader may know.
    switch (rng() % 12) {
      case 0:
        // The cast makes about half of the numbers negative: a draw of 4294967295 becomes -1.
        line += std::to_string(int32_t(rng()));
        break;
      case 1:
        line += std::string(1 + rng() % 80, char('a' + rng() % 26));
        break;
      case 2:
        // Any byte but NUL. A 10 is a newline, so what follows it is read as a line of its own
        // with a field in the verb's place.
        line += std::string(1, char(1 + rng() % 255));
        break;
      default:
        line += pick(kFields);
        break;
    }
  }
  // No blank comes first, so the long word lengthens the last field instead of adding one.
  if (rng() % 50 == 0) line += std::string(2100, 'w');  // beyond the 2046-character line
  return line;
}

class ScriptRobustness : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes running at the same time out of each other's folder,
    // which TearDown removes whole.
    dir = std::filesystem::temp_directory_path() / ("fp_qa_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    path = (dir / "script.txt").string();
  }
  void TearDown() override { std::filesystem::remove_all(dir); }

  // Reads `text` as the script of `day` in a fresh engine (pictures looked up, not decoded);
  // answers whether the reading succeeded and checks a failure carries its message.
  bool ReadOnce(const std::string& text, int32_t day) {
    // The unnamed stream is destroyed at the end of this statement, which closes the file before
    // the reader opens it. Binary mode keeps the "\r\n" endings as written.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
    auto e = std::make_unique<Engine>();
    e->app.runMode = RunMode::Test;
    e->app.testChoice.realTime = false;
    e->script.checkOnly = true;
    e->script.scriptPathOverride = path;
    e->view.CurrentDay = day;
    e->view.StartDay = day;
    const bool ok = InterpretTextFile(*e, nullptr, true);
    if (!ok) {
      // (A failed splash or palette set fails without a text of its own.)
      const std::string message = FormatScriptError(*e);
      // rfind from position 0 is a prefix test: it answers 0 only if the message begins with this
      // text.
      EXPECT_EQ(message.rfind("Error in script.txt: ", 0), 0u) << text;
      // The bound holds for overlong lines too: a line of over 2100 characters must not be carried
      // whole into its message.
      EXPECT_LT(message.size(), 1024u);
    }
    // Checked after success and failure alike, since a random line can be longer than the limit.
    EXPECT_LE(e->script.currentLine.size(), kMaxLineChars + 1);
    // Also reached after a refused script, so whatever was built before the bad line is given back
    // while the engine still exists.
    ClearList(e->scene.SceneList);
    ClearList(e->scene.SaverList);
    FreeSounds(e->sound);
    ReleaseDatasets(*e);
    return ok;
  }

  std::filesystem::path dir;
  std::string path;
};

// Neither success nor refusal is expected of a single script; the checks are those in ReadOnce.
// The fixed seed repeats the same run, and the trace of n names the script that failed.
TEST_F(ScriptRobustness, RandomLinesOfRealVerbsAndFields) {
  std::mt19937 rng(20261218);
  int accepted = 0;
  for (int n = 0; n < 2500; ++n) {
    // About half of the scripts open with these valid lines, so the random ones meet the reader
    // both with and without a backdrop and a prepare line.
    std::string text = rng() % 2 ? "backdrop rooma\nfadepat fadpat 320 320\nprepare 5\n" : "";
    const int lines = 1 + int(rng() % 10);
    for (int i = 0; i < lines; ++i) text += RandomLine(rng) + (rng() % 10 == 0 ? "\r\n" : "\n");
    // Without "end" the script simply stops at the end of the file, which the reader must cope
    // with too.
    if (rng() % 2) text += "end\n";
    SCOPED_TRACE(n);
    accepted += ReadOnce(text, 1 + int32_t(rng() % 70)) ? 1 : 0;
    // The checks in ReadOnce do not stop the test, so this ends it at the first bad script.
    if (HasFailure()) return;
  }
  // Guards against a run in which every script is refused, which would leave the reader's success
  // path untested.
  EXPECT_GT(accepted, 0) << "some random scenes are well formed";
}

// Each script defines one template with 1 to 40 dollars and uses it 50 times with 0 to 59 words,
// so there are often too few or too many words for it.
TEST_F(ScriptRobustness, MacrosUsedDeeplyAndAtTheirLimits) {
  std::mt19937 rng(7);
  for (int n = 0; n < 150; ++n) {
    std::string text = "backdrop rooma\nprepare 5\n";
    std::string tmpl = "m ";
    const int dollars = 1 + int(rng() % 40);
    for (int i = 0; i < dollars; ++i)
      tmpl += (rng() % 2 ? "$" : "$" + std::string(rng() % 20, ' ')) + " ";
    if (rng() % 4 == 0) tmpl += std::string(400 + rng() % 200, 'k');
    text += tmpl + "\n";
    for (int i = 0; i < 50; ++i) {
      std::string use = "u";
      const int words = int(rng() % 60);
      for (int w = 0; w < words; ++w)
        use += " " + std::string(1 + rng() % 30, char('a' + rng() % 26));
      // The longest use is 1 + 59 * 31 = 1830 characters, so the use as written stays within the
      // line limit.
      text += use + "\n";
    }
    SCOPED_TRACE(n);
    // The result is ignored on purpose: a refusal is as good as a success if ReadOnce finds its
    // message in order.
    ReadOnce(text, 1);
    if (HasFailure()) return;
  }
}

// ---- bitmaps -------------------------------------------------------------------------------

std::vector<uint8_t> Mutate(const ResourceData& d, std::mt19937& rng) {
  // Works on a copy, as the same built-in frame is drawn again for later rounds.
  std::vector<uint8_t> b(d.data, d.data + d.size);
  switch (rng() % 6) {
    case 0:  // truncated anywhere
      // The new size runs from 0 to the full size, so the block may become empty or stay whole.
      b.resize(rng() % (b.size() + 1));
      break;
    case 1:  // a header field replaced
    {
      // One byte within the 40-byte bitmap header is replaced, so a wider field keeps its other
      // bytes.
      const std::size_t at = rng() % 40;
      if (at < b.size()) b[at] = uint8_t(rng());
      break;
    }
    case 2:  // width or height made extreme
    {
      const int32_t values[] = {0, 1, -1, 65535, INT32_MAX, INT32_MIN, 1 << 20};
      const int32_t v = values[rng() % 7];
      // Offset 4 is the width and 8 the height. The later one ends at byte 12, hence the size
      // test. memcpy is used because the bytes need not be aligned for an int32_t.
      if (b.size() >= 12) std::memcpy(&b[4 + 4 * (rng() % 2)], &v, 4);
      break;
    }
    default:  // bytes of the pixel stream changed
    {
      const int count = 1 + int(rng() % 64);
      // The size test keeps the modulus below from being zero at 40 bytes and from wrapping round
      // under that. In a picture with a colour table these changes can hit the table as well as
      // the pixels.
      for (int i = 0; i < count && b.size() > 40; ++i)
        b[40 + rng() % (b.size() - 40)] = uint8_t(rng());
      break;
    }
  }
  return b;
}

TEST(BitmapRobustness, MutatedBuiltInFramesThroughTheDecoderAndGetDDB) {
  std::vector<ResourceData> frames;
  for (int32_t id = 201; id <= 622; ++id) {
    ResourceData d;
    // Small frames keep the run short; the big backdrops decode through the same code.
    if (FindResource(ResourceType::Bitmap, id, d) && d.size < 8000) frames.push_back(d);
  }
  // Must be an ASSERT: the size is the modulus of the draw below, which an empty list would make
  // zero.
  ASSERT_GT(frames.size(), 50u);
  std::mt19937 rng(4242);
  test::Display display;
  int refused = 0;
  for (int n = 0; n < 2000; ++n) {
    SCOPED_TRACE(n);
    const std::vector<uint8_t> dib = Mutate(frames[rng() % frames.size()], rng);
    // Exactly sized copies, so that a read past the block is caught.
    std::unique_ptr<uint8_t[]> exact(new uint8_t[dib.size() + 1]);
    std::memcpy(exact.get(), dib.data(), dib.size());
    DibLayout layout;
    // The layout is used only once the check has found no problem; the decoder is then given sizes
    // taken from it.
    if (CheckDIB(exact.get(), dib.size(), layout) == DibProblem::None && layout.rle) {
      ASSERT_LE(layout.pixelOffset + layout.pixelBytes, dib.size());
      std::vector<uint8_t> out(layout.decodedBytes);
      // The result is not looked at: a damaged stream may decode or be refused, as long as it
      // stays within both buffers.
      DecodeRLE(exact.get() + layout.pixelOffset, layout.pixelBytes, out.data(), out.size(),
                int32_t(layout.header.biCompression), layout.width, layout.stride, layout.height);
    }
    // A new engine each round, so a code or an error seen below comes from this frame and not from
    // an earlier one.
    test::TestEngine g;
    gdi::Bitmap* image = nullptr;
    gdi::Bitmap* mask = nullptr;
    const bool ok =
        GetDDB(g.e, nullptr, display.dc(), image, exact.get(), dib.size(), mask, n % 2 == 0);
    if (!ok) {
      ++refused;
      // A refusal may show as a code in `tb` or as a recorded error; either is enough.
      EXPECT_TRUE(g.e.view.tb != 0 || !g.errors.empty()) << "a refusal names its problem";
    } else {
      EXPECT_NE(image, nullptr);
    }
    // Done before the failure check and whatever the result, so a bitmap handed out by a failing
    // call is freed as well.
    if (image) gdi::DeleteObject(image);
    if (mask) gdi::DeleteObject(mask);
    if (HasFailure()) return;
  }
  // Shows that the mutations do reach the refusing paths.
  EXPECT_GT(refused, 0);
}

// Unlike the mutated frames, these must all convert, with both an image and a mask, on each of the
// four displays.
TEST(BitmapRobustness, EveryBuiltInFrameConvertsOnEachDisplayKind) {
  const struct {
    gdi::DeviceKind kind;
    const char* env;
  } displays[] = {{gdi::DeviceKind::Palette256, nullptr},
                  {gdi::DeviceKind::Colour16, nullptr},
                  {gdi::DeviceKind::TrueColour, "ZVTSS_16COL"},
                  {gdi::DeviceKind::TrueColour, "ZVTSS_16DITH"}};
  for (const auto& d : displays) {
    SCOPED_TRACE(d.env ? d.env : (d.kind == gdi::DeviceKind::Palette256 ? "256" : "16"));
    test::Display display(d.kind);
    test::TestEngine t;  // one engine: the first conversion makes the scene palette
    if (d.env) t.env.insert(d.env);
    // The dithering case has both names set, the plain 16-colour case only its own.
    if (d.env && std::string(d.env) == "ZVTSS_16DITH") t.env.insert("ZVTSS_16COL");
    // Every fifth frame below 60 kB: each set kind and bit depth, without the big backdrops.
    for (int32_t id = 201; id <= 622; id += 5) {
      SCOPED_TRACE(id);
      ResourceData r;
      // Stands before the size test, so a frame too big to convert here must still exist.
      ASSERT_TRUE(FindResource(ResourceType::Bitmap, id, r));
      if (r.size >= 60000) continue;
      gdi::Bitmap* image = nullptr;
      gdi::Bitmap* mask = nullptr;
      EXPECT_TRUE(GetDDB(t.e, nullptr, display.dc(), image, r.data, r.size, mask, true))
          << "code " << t.e.view.tb << " " << t.LastError();
      EXPECT_NE(image, nullptr);
      EXPECT_NE(mask, nullptr);
      if (image) gdi::DeleteObject(image);
      if (mask) gdi::DeleteObject(mask);
      if (HasFailure()) return;
    }
  }
}

}  // namespace
}  // namespace fp::test
