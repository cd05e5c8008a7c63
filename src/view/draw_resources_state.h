#pragma once
// The drawing resources made once at the scene build: surfaces, fonts, pens, brushes, fade brushes.
// The drawing-resources code fills this record in.
#include <cstdint>

namespace fp {

struct DrawResources {
  bool PlainBackground = false;
};

}  // namespace fp
