#pragma once
// Whole-file reads and crash-safe whole-file writes.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "core/result.h"
#include "core/utf8.h"

namespace tessaron {

// The file's bytes as they are, or nothing when it cannot be read.
std::optional<std::string> read_file_bytes(const std::filesystem::path& path);

// The file's bytes, or nothing when it cannot be read or is not valid UTF-8.
std::optional<std::string> read_utf8_file(const std::filesystem::path& path);

// Replaces the file's content atomically: the bytes go to a temporary file in
// the same directory, which is then renamed over the target, so a crash or a
// full disk never leaves half a file behind.
Status write_file_atomically(const std::filesystem::path& path, std::string_view bytes);

}  // namespace tessaron
