/*
 * Resolves a sprite set name to its bitmap ids by linear scan.
 */
#include "gfx/asset_directory.h"

#include "platform/text.h"

namespace fp {

bool FindAsset(const char* name, int32_t& firstId, int32_t& frameCount) {
  if (name == nullptr) return false;
  const char first = AsciiLower(name[0]);
  for (const AssetEntry& entry : AssetDirectory) {
    // A row starting with a capital could never match.
    if (entry.setName[0] != first) continue;
    if (EqualNoCase(entry.setName, name)) {
      firstId = entry.firstId;
      frameCount = entry.frameCount;
      return true;
    }
  }
  // Both outputs keep the caller's values.
  return false;
}

}  // namespace fp
