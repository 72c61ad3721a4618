/*
 * Rounds finite floats for log lines; NaN and infinities go to fmt unrounded.
 */
#include "shelf/log_text.h"

#include <fmt/format.h>

#include <cmath>

#include "core/log_format.h"

namespace tessaron::shelf {

std::string whole(float value) {
  if (!std::isfinite(value)) return fmt::format("{}", value);
  const double rounded = std::round(static_cast<double>(value));
  // Negative zero equals 0, so it prints without a sign.
  return fmt::format("{:.0f}", rounded == 0 ? 0.0 : rounded);
}

}  // namespace tessaron::shelf
