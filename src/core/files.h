#pragma once
// Whole-file reads and crash-safe whole-file writes.

#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/result.h"
#include "core/utf8.h"

namespace tessaron {

// The file's bytes as they are, or nothing when it cannot be read.
std::optional<std::string> read_file_bytes(const std::filesystem::path& path);

// The file's last `max_bytes` bytes (all of a shorter file), or nothing when it
// cannot be read.
std::optional<std::string> read_file_tail(const std::filesystem::path& path, std::size_t max_bytes);

// The file's bytes, or nothing when it cannot be read or is not valid UTF-8.
std::optional<std::string> read_utf8_file(const std::filesystem::path& path);

// A file open for writing. Errors are the system's description ("No space
// left on device"), without the path.
class WritableFile {
 public:
  virtual ~WritableFile() = default;
  virtual Status write(std::string_view bytes) = 0;
  virtual Status flush() = 0;
  virtual Status close() = 0;
};

// The few file-system steps an atomic write takes. The program uses the real
// one; tests hand the writers one that fails at a chosen step.
class FileSystem {
 public:
  virtual ~FileSystem() = default;
  // Opens the file empty, creating it when missing.
  virtual Result<std::unique_ptr<WritableFile>> create(const std::filesystem::path& path) = 0;
  // Replaces `to` with `from` in one step.
  virtual Status rename(const std::filesystem::path& from, const std::filesystem::path& to) = 0;
  // Removes the file if it is there; failures are ignored.
  virtual void remove(const std::filesystem::path& path) = 0;
};

FileSystem& real_file_system();

// Replaces the file's content atomically: the bytes go to a temporary file in
// the same directory, which is then renamed over the target, so a crash or a
// full disk never leaves half a file behind. A failed step leaves the old file
// as it was and removes the temporary file.
Status write_file_atomically(const std::filesystem::path& path, std::string_view bytes,
                             FileSystem& files = real_file_system());

}  // namespace tessaron
