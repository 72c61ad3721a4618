#pragma once
// A real file system that fails at one chosen step of a write, for testing
// that every writer keeps the old file whole when the disk or the system
// says no, or when the process crashes there.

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

inline constexpr WriteStep kEveryWriteStep[] = {WriteStep::Create, WriteStep::Write,  WriteStep::Flush,
                                                WriteStep::Close,  WriteStep::Rename, WriteStep::DiskFull};

std::string_view step_name(WriteStep step);

// How the chosen step fails.
enum class Failure : std::uint8_t {
  Error,  // the step reports an error, and the writer carries on from there
  Crash,  // the process ends at the step: ProcessEnded is thrown, and nothing after it runs, not even the clean-up
};

// Stands for the end of the process, in a test of what a crash leaves on disk.
struct ProcessEnded {};

class FailingFileSystem final : public FileSystem {
 public:
  explicit FailingFileSystem(WriteStep failing, Failure failure = Failure::Error)
      : failing_(failing), failure_(failure) {}

  Result<std::unique_ptr<WritableFile>> create(const std::filesystem::path& path) override;
  Status rename(const std::filesystem::path& from, const std::filesystem::path& to) override;
  void remove(const std::filesystem::path& path) override;

  // The error text of the failing step, as the writers pass it on.
  std::string message() const;

 private:
  WriteStep failing_;
  Failure failure_;
};

}  // namespace tessaron
