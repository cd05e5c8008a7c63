// Picture bombs: frame files of a kilobyte declaring huge pictures are refused, and the memory of
// all loaded pictures is bounded; past the bound the loading fails with a report naming the file.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "gfx/frame_files.h"
#include "gfx/picture_memory.h"
#include "gfx/sprite_frame.h"
#include "gfx_test_support.h"
#include "scene/sprite.h"
#include "scene/sprite_loading.h"

namespace fp {
namespace {

using ::testing::HasSubstr;

// A run-length 8-bit picture of the declared size whose data is only "end of picture", padded
// with (harmless) further bytes to about a kilobyte.
std::vector<uint8_t> EmptyRlePicture(int32_t width, int32_t height) {
  std::vector<uint8_t> pixels{0, 1};
  pixels.resize(1000, 0);
  return test::MakeFile(
      test::MakeDib(width, height, 8, 1 /* BI_RLE8 */, {{0, 0, 0}, {255, 0, 0}}, pixels), 2);
}

class PictureMemory : public ::testing::Test {
 protected:
  void SetUp() override {
    t.e.app.ScreenFiles = true;
    t.e.script.ImagesFolder = dir.str() + "/images/";
  }
  void TearDown() override { ClearList(head); }
  std::string Path(const std::string& rel) { return (dir.path() / "images" / rel).string(); }
  Sprite* Add(const std::string& set) {
    Sprite* s = new Sprite(Simple, t.e.scene.NewSpriteId());
    s->setName = set;
    s->zOrder = int32_t(++count);
    s->owner = &head;
    InsertByZOrder(head, s);
    s->frameCount = CountFrameFiles(t.e.script.ImagesFolder, set);
    return s;
  }

  test::FrameTempDir dir;
  test::Display display;
  test::TestEngine t;
  Sprite head;
  int count = 0;
};

TEST_F(PictureMemory, KilobyteFilesDeclaringHugePicturesAreRefusedNamingTheFile) {
  // Thirteen frames of 4096 x 4096 would take about 1 GB of surfaces.
  for (int i = 1; i <= 13; ++i)
    test::WriteFile(Path("bomb/bomb" + std::to_string(i) + ".bmp"), EmptyRlePicture(4096, 4096));
  const int64_t before = PictureBytesInUse();
  Sprite* s = Add("bomb");
  ASSERT_EQ(s->frameCount, 13);
  EXPECT_FALSE(LoadFrames(t.e, *s, "bomb", display.dc(), true));
  EXPECT_THAT(t.LastError(), HasSubstr("No memory available"));
  EXPECT_THAT(t.LastError(), HasSubstr(Path("bomb/bomb1.bmp")));
  EXPECT_EQ(PictureBytesInUse(), before);
}

TEST_F(PictureMemory, AllLoadedPicturesTogetherStayWithinTheBound) {
  // Pictures of 1024 x 1024 (4 MiB each with the mask) are in proportion to any data; the bound
  // lets some sixty of them load, and the next one fails naming its file.
  const int frames = int(kPictureMemoryLimit / PictureBytes(1024, 1024, true)) + 2;
  for (int i = 1; i <= frames; ++i)
    test::WriteFile(Path("wide/wide" + std::to_string(i) + ".bmp"), EmptyRlePicture(1024, 1024));
  Sprite* s = Add("wide");
  ASSERT_EQ(s->frameCount, frames);
  EXPECT_FALSE(LoadFrames(t.e, *s, "wide", display.dc(), true));
  EXPECT_THAT(t.LastError(), HasSubstr("No memory available"));
  EXPECT_THAT(t.LastError(), HasSubstr("/images/wide/wide"));
  EXPECT_EQ(PictureBytesInUse(), 0) << "the frames of the failed set are given back";

  // Within the bound the same pictures load, and unloading gives their memory back.
  t.ClearError();
  ClearList(head);
  Sprite* few = Add("wide");
  few->frameCount = 3;
  ASSERT_TRUE(LoadFrames(t.e, *few, "wide", display.dc(), true)) << t.LastError();
  EXPECT_EQ(PictureBytesInUse(), 3 * PictureBytes(1024, 1024, true));
  ClearList(head);
  EXPECT_EQ(PictureBytesInUse(), 0);
}

TEST(PictureProportion, TheBuiltInKindOfPictureIsInProportion) {
  EXPECT_TRUE(PictureInProportion(800, 600, 0));  // within the size any data may have
  EXPECT_TRUE(PictureInProportion(1024, 1024, 1));
  EXPECT_TRUE(PictureInProportion(4096, 4096, 16384));
  EXPECT_FALSE(PictureInProportion(4096, 4096, 1000));
  EXPECT_FALSE(PictureInProportion(32767, 32767, 1 << 19));
}

}  // namespace
}  // namespace fp
