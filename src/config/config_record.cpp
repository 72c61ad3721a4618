/*
 * Holds the last known file bytes under one mutex and compares later reads with them.
 */
#include "config/config_record.h"

#include <utility>

namespace tessaron {

void ConfigRecord::remember(std::optional<std::string> bytes) {
  std::lock_guard lock(mutex_);
  bytes_ = std::move(bytes);
  known_ = true;
}

void ConfigRecord::patched(const std::optional<std::string>& before, std::string after) {
  std::lock_guard lock(mutex_);
  // Keeping the older bytes here lets edited_since still report the edit after the patch.
  if (known_ && bytes_ != before) return;
  bytes_ = std::move(after);
  known_ = true;
}

bool ConfigRecord::edited_since(const std::optional<std::string>& bytes) const {
  std::lock_guard lock(mutex_);
  return known_ && bytes_ != bytes;
}

}  // namespace tessaron
