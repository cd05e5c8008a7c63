#pragma once
// Local calendar time of a moment, in the answer form of Backend::LocalNow.
#include <cstdint>
#include <ctime>

#include "platform/backend.h"

namespace fp {

// The local time of t in the process's time zone (TZ), with the given millisecond.
LocalDateTime LocalDateTimeAt(std::time_t t, int32_t millisecond);

}  // namespace fp
