/*
 * Reads whole files or their tails into strings, and replaces a file's content by way of a
 * temporary sibling. The writer works only through the FileSystem interface: create hands back a
 * WritableFile, which is written, flushed and closed before rename puts it over the target. Reads
 * report failure as an empty optional, while the write steps carry the system's description, to
 * which write_file_atomically adds the path.
 */
#include "core/files.h"

#include "core/utf8.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <fstream>
#include <system_error>

namespace tessaron {
namespace {

// Reads errno, so it has to run right after the failing step, before another library call can
// overwrite it.
std::string last_error() { return std::generic_category().message(errno); }

// As UTF-8 whatever the system's code page: path::string() throws on Windows
// for characters the code page lacks, and a message must never throw.
std::string path_utf8(const std::filesystem::path& path) {
  // u8string() yields char8_t units in C++20; the copy below changes their type, not their values.
  const auto text = path.u8string();
  return std::string(text.begin(), text.end());
}

class StreamFile final : public WritableFile {
 public:
  explicit StreamFile(std::ofstream out) : out_(std::move(out)) {}

  Status write(std::string_view bytes) override {
    out_.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return checked();
  }
  Status flush() override {
    out_.flush();
    return checked();
  }
  Status close() override {
    // Closing an ofstream that is not open sets its failbit, so without this a second close would
    // report an error.
    if (!out_.is_open()) return success();
    out_.close();
    return checked();
  }

 private:
  // The stream's error bits stay set once a step fails, so the steps after it report failure too.
  Status checked() const { return out_ ? success() : Status(Error{last_error()}); }

  std::ofstream out_;
};

class RealFileSystem final : public FileSystem {
 public:
  Result<std::unique_ptr<WritableFile>> create(const std::filesystem::path& path) override {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) return Error{last_error()};
    return std::unique_ptr<WritableFile>(std::make_unique<StreamFile>(std::move(out)));
  }
  Status rename(const std::filesystem::path& from, const std::filesystem::path& to) override {
    // The error_code overload returns the failure instead of throwing, which lets the caller still
    // remove its temporary file.
    std::error_code ec;
    std::filesystem::rename(from, to, ec);
    if (ec) return Error{ec.message()};
    return success();
  }
  void remove(const std::filesystem::path& path) override {
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
  }
};

}  // namespace

std::optional<std::string> read_file_bytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  // In blocks: a character at a time takes seconds on a file of a hundred megabytes.
  // The block is not cleared first: only what was read from it is used.
  std::string bytes;
  std::array<char, 16 * 1024> block;
  // The last, short block makes read() fail yet still leaves its bytes in gcount(). A file of
  // 20,000 bytes gives 16,384, then a failed read with 3,616 that must be kept, then 0, which ends
  // the loop.
  while (in.read(block.data(), static_cast<std::streamsize>(block.size())) || in.gcount() > 0) {
    bytes.append(block.data(), static_cast<std::size_t>(in.gcount()));
  }
  // Reaching the end sets eofbit and failbit, so only badbit tells a real read error from a normal
  // finish.
  if (in.bad()) return std::nullopt;
  return bytes;
}

std::optional<std::string> read_file_tail(const std::filesystem::path& path, std::size_t max_bytes) {
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) return std::nullopt;
  // Opened at its end, the stream's position is the file's size; tellg() gives -1 on failure,
  // which is clamped before the unsigned cast.
  const auto size = static_cast<std::size_t>(std::max<std::streamoff>(in.tellg(), 0));
  const std::size_t length = std::min(size, max_bytes);
  std::string bytes(length, '\0');
  // With 1,000 bytes and a limit of 300 this starts at 700; a file of 100 is read from 0.
  in.seekg(static_cast<std::streamoff>(size - length));
  // A file that shrank since it was measured gives a short read, which counts as a failure.
  if (!in.read(bytes.data(), static_cast<std::streamsize>(length))) return std::nullopt;
  return bytes;
}

std::optional<std::string> read_utf8_file(const std::filesystem::path& path) {
  auto bytes = read_file_bytes(path);
  if (!bytes || !is_valid_utf8(*bytes)) return std::nullopt;
  return bytes;
}

FileSystem& real_file_system() {
  static RealFileSystem files;  // stateless
  return files;
}

Status write_file_atomically(const std::filesystem::path& path, std::string_view bytes, FileSystem& files) {
  auto temporary = path;
  // Appends to the whole name instead of replacing the extension: "config.toml" becomes
  // "config.toml.tmp".
  temporary += ".tmp";
  auto file = files.create(temporary);
  if (!file) return Error{file.error() + ": " + path_utf8(temporary)};
  Status written = (*file)->write(bytes);
  if (written) written = (*file)->flush();
  // Closed before anything else: an open file cannot be renamed or removed on Windows.
  const Status closed = (*file)->close();
  // The earliest error wins; a close error matters only when the write and flush succeeded, since
  // some systems report a failed write only then.
  if (written) written = closed;
  if (!written) {
    files.remove(temporary);
    return Error{written.error() + ": " + path_utf8(temporary)};
  }
  if (const auto renamed = files.rename(temporary, path); !renamed) {
    files.remove(temporary);
    return Error{renamed.error() + ": " + path_utf8(path)};
  }
  return success();
}

}  // namespace tessaron
