/*
 * Linux answers to the three services core/os.h declares, each a direct call into the kernel or C
 * library with no state kept between calls.
 */
#include <sys/random.h>
#include <time.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <stdexcept>

#include "core/os.h"

namespace tessaron {

void os_random_bytes(std::span<std::uint8_t> out) {
  std::size_t filled = 0;
  while (filled < out.size()) {
    const auto got = getrandom(out.data() + filled, out.size() - filled, 0);
    if (got < 0) {
      if (errno == EINTR) continue;
      throw std::runtime_error("getrandom failed");
    }
    // getrandom may hand over fewer bytes than asked, so the loop continues after those already
    // filled.
    filled += static_cast<std::size_t>(got);
  }
}

std::optional<std::filesystem::path> executable_path() {
  std::array<char, 4096> buffer{};
  const auto length = readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
  if (length <= 0) return std::nullopt;
  // readlink adds no terminator; its returned length alone bounds the text.
  return std::filesystem::path(std::string(buffer.data(), static_cast<std::size_t>(length)));
}

std::chrono::nanoseconds thread_cpu_time() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
}

}  // namespace tessaron
