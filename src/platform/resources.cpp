/*
 * Finds built-in resources by binary search in the generated table; a string is looked up the same
 * way under its own type.
 */
#include "platform/resources.h"

#include <algorithm>
#include <utility>

namespace fp {

bool FindResource(ResourceType type, int32_t id, ResourceData& out) {
  out = {};
  const ResourceRecord* begin = fpResourceTable;
  const ResourceRecord* end = fpResourceTable + fpResourceCount;
  const int32_t t = static_cast<int32_t>(type);
  auto it = std::lower_bound(begin, end, std::pair{t, id}, [](const ResourceRecord& r, auto key) {
    return r.type < key.first || (r.type == key.first && r.id < key.second);
  });
  // lower_bound stops at the first record not below the key, possibly the end or another resource,
  // so both parts are compared.
  if (it == end || it->type != t || it->id != id) return false;
  out.data = it->data;
  out.size = it->size;
  out.name = it->name;
  return true;
}

const char* LoadResourceString(int32_t id) {
  ResourceData d;
  if (!FindResource(ResourceType::String, id, d) || d.size == 0) return nullptr;
  return reinterpret_cast<const char*>(d.data);
}

}  // namespace fp
