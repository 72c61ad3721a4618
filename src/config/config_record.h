#pragma once
// config.toml as this program last read or wrote it. Start-up, the shelf's
// patches and the settings window's Save share one, so that a Save can tell
// an edit the person made while the program ran from the program's own writes.

#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace tessaron {

class ConfigRecord {
 public:
  ConfigRecord() = default;
  ConfigRecord(const ConfigRecord&) = delete;
  ConfigRecord& operator=(const ConfigRecord&) = delete;

  // The file's bytes as read or written whole; nothing when there was no file.
  void remember(std::optional<std::string> bytes);
  // A patch that turned `before` into `after`: remembered only when `before`
  // was what the program knew, so an edit it patched around still counts as one.
  void patched(const std::optional<std::string>& before, std::string after);
  // Whether the file now holds other bytes than the program last knew; false
  // while it knows none.
  bool edited_since(const std::optional<std::string>& bytes) const;

 private:
  mutable std::mutex mutex_;
  bool known_ = false;
  std::optional<std::string> bytes_;
};

}  // namespace tessaron
