/*
 * Saves a dialog as a PNG and compares it byte for byte with the stored golden picture, or
 * replaces that picture when FP_UPDATE_GOLDEN begins with 1.
 */
#include <cstdlib>
#include <filesystem>

#include "dialog_fixture.h"

namespace fp::test {

void ExpectMatchesGolden(ui::Dialog& dialog, const std::string& name) {
  std::string golden = std::string(FP_SOURCE_DIR) + "/tests/app/golden/" + name + ".png";
  const char* update = std::getenv("FP_UPDATE_GOLDEN");
  if (update != nullptr && update[0] == '1') {
    ASSERT_TRUE(dialog.SavePng(golden));
    return;
  }
  std::string actual = std::string(FP_BINARY_DIR) + "/app-" + name + ".png";
  // Written outside the source tree and kept, so a failing picture can be looked at.
  ASSERT_TRUE(dialog.SavePng(actual));
  ASSERT_TRUE(std::filesystem::exists(golden)) << golden;
  EXPECT_EQ(ReadWholeFile(actual), ReadWholeFile(golden))
      << "the picture differs from " << golden << "; see " << actual;
}

}  // namespace fp::test
