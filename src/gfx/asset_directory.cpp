#include "gfx/asset_directory.h"

#include <cctype>
#include <strings.h>

namespace fp {

bool FindAsset(const char* name, int32_t& firstId, int32_t& frameCount) {
  if (name == nullptr) return false;
  const char first = static_cast<char>(std::tolower(static_cast<unsigned char>(name[0])));
  for (const AssetEntry& entry : AssetDirectory) {
    if (entry.setName[0] != first) continue;
    if (strcasecmp(entry.setName, name) == 0) {
      firstId = entry.firstId;
      frameCount = entry.frameCount;
      return true;
    }
  }
  return false;
}

}  // namespace fp
