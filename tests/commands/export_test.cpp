// `frostpane export`: the built-in show written as discrete files loads back as the same show.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "../gfx/gfx_test_support.h"
#include "commands/export_command.h"
#include "gfx/frame_files.h"
#include "gfx/sprite_frame.h"
#include "platform/resources.h"
#include "scene/sprite.h"
#include "scene/sprite_loading.h"
#include "script/scramble.h"

namespace fp {
namespace {

namespace fs = std::filesystem;

// Calls the command as main would, with a null after the last argument that the count of 2 leaves
// out. The strings are named locals because argv needs writable characters that outlive the call.
int Export(const std::string& dir) {
  std::string a0 = "export", a1 = dir;
  char* argv[] = {a0.data(), a1.data(), nullptr};
  return RunExportCommand(2, argv);
}

TEST(Export, WritesEverySetTheWavesAndTheScript) {
  test::FrameTempDir dir;
  ASSERT_EQ(Export(dir.str()), 0);
  // The candle set has exactly 13 frames: number 14 must be absent, so a stray extra file fails
  // too.
  for (int i = 1; i <= 13; ++i)
    EXPECT_TRUE(
        fs::exists(dir.path() / "images" / "candle" / ("candle" + std::to_string(i) + ".bmp")))
        << i;
  EXPECT_FALSE(fs::exists(dir.path() / "images" / "candle" / "candle14.bmp"));
  EXPECT_TRUE(fs::exists(dir.path() / "images" / "wreath" / "wreath1.bmp"));
  EXPECT_FALSE(fs::exists(dir.path() / "images" / "_strings"));
  ASSERT_TRUE(fs::exists(dir.path() / "Script.txt"));
  int waves = 0;
  ForEachResource(ResourceType::Wave, [&](int32_t, const ResourceData& d) {
    ++waves;
    EXPECT_EQ(fs::file_size(dir.path() / "images" / "wav" / d.name), d.size);
  });

  // The script file is the unscrambled text of the run, one line per line.
  std::ifstream in(dir.path() / "Script.txt", std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  // Compared byte for byte, hence the binary stream. The next two checks make sure no separator or
  // NUL of the stored form is left in the text.
  EXPECT_EQ(text.str(), BuiltInScriptText());
  EXPECT_EQ(text.str().find(kScriptLineSeparator), std::string::npos);
  EXPECT_EQ(text.str().find('\0'), std::string::npos);
}

TEST(Export, ExportedSetLoadsAsTheBuiltInOne) {
  test::FrameTempDir dir;
  ASSERT_EQ(Export(dir.str()), 0);
  test::Display display;
  test::TestEngine files, builtIn;
  // These two settings send the first engine to the exported folder; the second keeps its defaults
  // and loads the built-in frames. The folder name ends in a slash.
  files.e.app.ScreenFiles = true;
  files.e.script.ImagesFolder = dir.str() + "/images/";
  Sprite fromFiles, fromResources;
  // Frames on disk have to be counted before loading, and the count is checked here so that a
  // short export fails before any pixels are compared.
  fromFiles.frameCount = CountFrameFiles(files.e.script.ImagesFolder, "fire");
  ASSERT_EQ(fromFiles.frameCount, 5);
  ASSERT_TRUE(LoadFrames(files.e, fromFiles, "fire", display.dc(), true)) << files.LastError();
  ASSERT_TRUE(LoadFrames(builtIn.e, fromResources, "fire", display.dc(), true));
  SpriteFrame* a = fromFiles.frames;
  SpriteFrame* b = fromResources.frames;
  // Stops at the end of the shorter list; the two null checks after the loop then prove that both
  // have the same length. Sizes are asserted before the pixels, so Get stays within both pictures.
  for (; a && b; a = a->next, b = b->next) {
    ASSERT_EQ(a->width, b->width);
    ASSERT_EQ(a->height, b->height);
    for (int y = 0; y < a->height; ++y)
      for (int x = 0; x < a->width; ++x) {
        ASSERT_EQ(a->image->Get(x, y), b->image->Get(x, y));
        ASSERT_EQ(a->mask->Get(x, y), b->mask->Get(x, y));
      }
  }
  EXPECT_EQ(a, nullptr);
  EXPECT_EQ(b, nullptr);
}

// Only the command's own name is passed, so the count is 1, and the answer is the usage code 2.
TEST(Export, WithoutAFolderItShowsItsUsage) {
  std::string a0 = "export";
  char* argv[] = {a0.data(), nullptr};
  EXPECT_EQ(RunExportCommand(1, argv), 2);
}

}  // namespace
}  // namespace fp
