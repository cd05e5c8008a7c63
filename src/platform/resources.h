#pragma once
// Built-in resources packed into the program at build time: bitmaps, script text, strings and the
// wave files. Stands in for looking a resource up by type and id and locking its bytes.
#include <cstddef>
#include <cstdint>

namespace fp {

// Bitmap, string and raw-data (script text) types keep their usual numbers; Wave is our own.
enum class ResourceType : int { Bitmap = 2, String = 6, Text = 10, Wave = 256 };

struct ResourceData {
  const unsigned char* data = nullptr;
  std::size_t size = 0;
  const char* name = nullptr;  // file name of a wave resource; nullptr otherwise
};

// Finds a resource; answers false (and an empty block) when there is none.
bool FindResource(ResourceType type, int32_t id, ResourceData& out);

// The text of a string resource; nullptr when there is none.
const char* LoadResourceString(int32_t id);

// Calls fn(id, data) for every resource of a type, in id order.
template <typename Fn>
void ForEachResource(ResourceType type, Fn&& fn);

}  // namespace fp

namespace fp {

// One packed resource; the generated table lists them sorted by type, then id.
struct ResourceRecord {
  int32_t type;
  int32_t id;
  const unsigned char* data;
  std::size_t size;
  const char* name;
};

}  // namespace fp

// Defined by the generated resource module.
extern const fp::ResourceRecord fpResourceTable[];
extern const std::size_t fpResourceCount;

namespace fp {

template <typename Fn>
void ForEachResource(ResourceType type, Fn&& fn) {
  for (std::size_t i = 0; i < fpResourceCount; ++i) {
    const ResourceRecord& r = fpResourceTable[i];
    if (r.type != static_cast<int32_t>(type)) continue;
    fn(r.id, ResourceData{r.data, r.size, r.name});
  }
}

}  // namespace fp
