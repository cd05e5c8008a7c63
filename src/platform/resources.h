#pragma once
// Built-in resources packed into the program at build time: bitmaps, script text, strings.
// Stands in for looking a resource up by type and id and locking its bytes.
#include <cstddef>
#include <cstdint>

namespace fp {

enum class ResourceType : int { Bitmap = 2, String = 6, Text = 10 };

struct ResourceData {
  const unsigned char* data = nullptr;
  std::size_t size = 0;
};

// Finds a resource; answers false (and an empty block) when there is none.
bool FindResource(ResourceType type, int32_t id, ResourceData& out);

}  // namespace fp

namespace fp {

// One packed resource; the generated table lists them sorted by type, then id.
struct ResourceRecord {
  int32_t type;
  int32_t id;
  const unsigned char* data;
  std::size_t size;
};

}  // namespace fp

// Defined by the generated resource module.
extern const fp::ResourceRecord fpResourceTable[];
extern const std::size_t fpResourceCount;
