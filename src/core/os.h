#pragma once
// The operating-system services the core needs. Implemented in
// posix/os.cpp and win32/os.cpp; nothing else in core/ touches the OS.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>

namespace tessaron {

// Fills the buffer from the operating system's cryptographic random source.
void os_random_bytes(std::span<std::uint8_t> out);

// Full path of the running executable, or nothing when the system cannot say.
std::optional<std::filesystem::path> executable_path();

// The processor time the calling thread has used so far. Windows counts it in
// scheduler ticks (about 15.6 ms there, 10 ms under Wine), so only sums over
// many short steps mean anything.
std::chrono::nanoseconds thread_cpu_time();

}  // namespace tessaron
