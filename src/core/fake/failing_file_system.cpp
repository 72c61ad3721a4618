/*
 * Passes file operations to the real file system until the chosen step, where it returns an error
 * or throws ProcessEnded. Create and rename fail in FailingFileSystem itself; the steps between
 * them fail in the FailingFile that create wraps round the real file. What reaches the disk before
 * the failure is real, so a test can examine what is left there.
 */
#include "core/fake/failing_file_system.h"

namespace tessaron {
namespace {

// The step's error, or the end of the process there.
Error failed(Failure failure, std::string message) {
  if (failure == Failure::Crash) throw ProcessEnded{};
  return Error{std::move(message)};
}

// Owns the real file. Steps other than the chosen one are forwarded, so with Rename chosen this
// wrapper changes nothing.
class FailingFile final : public WritableFile {
 public:
  FailingFile(std::unique_ptr<WritableFile> real, WriteStep failing, Failure failure, std::string message)
      : real_(std::move(real)), failing_(failing), failure_(failure), message_(std::move(message)) {}

  Status write(std::string_view bytes) override {
    if (failing_ == WriteStep::Write) return failed(failure_, message_);
    // Half, rounded down, is written and flushed before the failure: of 11 bytes, 5 are passed on.
    // The results are ignored because the step fails anyway.
    if (failing_ == WriteStep::DiskFull) {
      (void)real_->write(bytes.substr(0, bytes.size() / 2));
      (void)real_->flush();
      return failed(failure_, message_);
    }
    return real_->write(bytes);
  }
  Status flush() override {
    // The real flush runs first, so the bytes have been handed over even when the step then
    // reports failure or ends the process.
    const auto flushed = real_->flush();
    return failing_ == WriteStep::Flush ? Status(failed(failure_, message_)) : flushed;
  }
  Status close() override {
    // A crash before the close: what was flushed is on disk, the file still open.
    if (failing_ == WriteStep::Close && failure_ == Failure::Crash) throw ProcessEnded{};
    // For a reported error the real file is closed first, leaving no open handle to hinder the
    // writer's clean-up.
    const auto closed = real_->close();
    return failing_ == WriteStep::Close ? Status(failed(failure_, message_)) : closed;
  }

 private:
  std::unique_ptr<WritableFile> real_;
  WriteStep failing_;
  Failure failure_;
  std::string message_;
};

}  // namespace

std::string_view step_name(WriteStep step) {
  switch (step) {
    case WriteStep::Create: return "create";
    case WriteStep::Write: return "write";
    case WriteStep::Flush: return "flush";
    case WriteStep::Close: return "close";
    case WriteStep::Rename: return "rename";
    case WriteStep::DiskFull: return "disk full";
  }
  return "?";
}

std::string FailingFileSystem::message() const {
  switch (failing_) {
    case WriteStep::Create:
    case WriteStep::Rename: return "Permission denied";
    case WriteStep::DiskFull: return "No space left on device";
    case WriteStep::Write:
    case WriteStep::Flush:
    case WriteStep::Close: return "Input/output error";
  }
  return "?";
}

Result<std::unique_ptr<WritableFile>> FailingFileSystem::create(const std::filesystem::path& path) {
  // Fails before the real call, so no file is made.
  if (failing_ == WriteStep::Create) return failed(failure_, message());
  auto real = real_file_system().create(path);
  // A genuine error from the real file system is returned as it is, not replaced by the staged
  // message.
  if (!real) return real;
  return std::unique_ptr<WritableFile>(std::make_unique<FailingFile>(std::move(*real), failing_, failure_, message()));
}

Status FailingFileSystem::rename(const std::filesystem::path& from, const std::filesystem::path& to) {
  // Nothing has moved at this point: both paths stay as they were.
  if (failing_ == WriteStep::Rename) return failed(failure_, message());
  return real_file_system().rename(from, to);
}

// Removal has no failing step, so a writer that carries on after an error can still delete its
// temporary file.
void FailingFileSystem::remove(const std::filesystem::path& path) { real_file_system().remove(path); }

}  // namespace tessaron
