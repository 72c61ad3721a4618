#include "shelf/log_text.h"

#include <fmt/format.h>

#include <cmath>

#include "config/text.h"

namespace tessaron::shelf {

std::string whole(float value) {
  if (!std::isfinite(value)) return fmt::format("{}", value);
  const double rounded = std::round(static_cast<double>(value));
  return fmt::format("{:.0f}", rounded == 0 ? 0.0 : rounded);
}

std::string short_key(std::string_view key) {
  // Keys are ASCII (hex digits, hyphens and a decimal position), so bytes are characters.
  if (key.size() < 13) return std::string(key);
  return std::string(key.substr(0, 8)) + "...";
}

}  // namespace tessaron::shelf
