#pragma once
// Snow and star-opening state. The effects code extends this record.
#include <cstdint>

namespace fp {

struct EffectsState {};

}  // namespace fp
