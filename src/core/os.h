#pragma once
// The two operating-system services the core needs. Implemented in
// posix/os.cpp and win32/os.cpp; nothing else in core/ touches the OS.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>

namespace tessaron {

// Fills the buffer from the operating system's cryptographic random source.
void os_random_bytes(std::span<std::uint8_t> out);

// Full path of the running executable, or nothing when the system cannot say.
std::optional<std::filesystem::path> executable_path();

}  // namespace tessaron
