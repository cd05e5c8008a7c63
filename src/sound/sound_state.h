#pragma once
// The sound list and the sound device state. The sound code extends this record.
#include <cstdint>

namespace fp {

struct SoundState {};

}  // namespace fp
