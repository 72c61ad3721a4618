#pragma once
// A real file system that fails at one chosen step of a write, for testing
// that every writer keeps the old file whole when the disk or the system
// says no.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "core/files.h"

namespace tessaron {

enum class WriteStep : std::uint8_t {
  Create,    // the temporary file cannot be made
  Write,     // nothing of the write lands
  Flush,     // the bytes are written but cannot be flushed
  Close,     // closing reports the delayed write error
  Rename,    // the target cannot be replaced (held open by another program)
  DiskFull,  // half of the bytes land, then the disk is full
};

std::string_view step_name(WriteStep step);

class FailingFileSystem final : public FileSystem {
 public:
  explicit FailingFileSystem(WriteStep failing) : failing_(failing) {}

  Result<std::unique_ptr<WritableFile>> create(const std::filesystem::path& path) override;
  Status rename(const std::filesystem::path& from, const std::filesystem::path& to) override;
  void remove(const std::filesystem::path& path) override;

  // The error text of the failing step, as the writers pass it on.
  std::string message() const;

 private:
  WriteStep failing_;
};

}  // namespace tessaron
