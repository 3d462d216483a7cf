#pragma once

#include <cmath>
#include <cstdint>

#include "Extended.h"

namespace sa {

// The nearest integer, ties to even (2.5 -> 2, 3.5 -> 4), as the processor's default rounding
// mode gives it; the program never changes that mode. The value must fit in 32 bits.
inline std::int32_t RoundToInt(TExtended value) {
  return static_cast<std::int32_t>(std::lrint(value));
}

}  // namespace sa
