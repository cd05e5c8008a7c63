#pragma once
// Asset loading and colour adaptation state. The graphics-asset code extends this record.
#include <cstdint>

namespace fp {

struct GfxState {
  int32_t maskFailureCountdown = 0;
};

}  // namespace fp
