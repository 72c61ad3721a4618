#pragma once
// Float to integer without undefined behaviour: layout and scaling produce
// floats that may be huge, infinite or not a number.

#include <cmath>
#include <concepts>
#include <limits>

namespace tessaron {

// Toward zero within T's range; past it, T's nearest limit; not-a-number gives 0.
template <std::integral T>
inline T saturating_cast(float value) {
  if (std::isnan(value)) return 0;
  constexpr T low = std::numeric_limits<T>::min();
  constexpr T high = std::numeric_limits<T>::max();
  // A wide type's largest value rounds up to the next power of two as a float,
  // which does not fit, while every float below it does: so ">=" is the test.
  if (value >= static_cast<float>(high)) return high;
  if (value <= static_cast<float>(low)) return low;
  return static_cast<T>(value);
}

}  // namespace tessaron
