/*
 * Wraps three Win32 queries: random bytes, the running program's path and the calling thread's CPU
 * time. The functions share no state, and each reports failure differently: an exception, an empty
 * optional, a zero duration.
 */
#include <windows.h>
// windows.h must come first.
#include <bcrypt.h>

#include <stdexcept>
#include <string>

#include "core/os.h"

namespace tessaron {

void os_random_bytes(std::span<std::uint8_t> out) {
  const auto status =
      BCryptGenRandom(nullptr, out.data(), static_cast<ULONG>(out.size()), BCRYPT_USE_SYSTEM_PREFERRED_RNG);
  if (status < 0) throw std::runtime_error("BCryptGenRandom failed");
}

std::optional<std::filesystem::path> executable_path() {
  // Paths may exceed MAX_PATH; grow until the name fits.
  std::wstring buffer(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    if (length == 0) return std::nullopt;
    // A truncated name comes back with the full buffer size as its length, so only a smaller
    // length means a whole name.
    if (length < buffer.size()) {
      buffer.resize(length);
      return std::filesystem::path(buffer);
    }
    // Doubling from 260 reaches 33280 at the seventh step, the last size tried.
    if (buffer.size() >= 32768) return std::nullopt;
    buffer.resize(buffer.size() * 2);
  }
}

std::chrono::nanoseconds thread_cpu_time() {
  FILETIME created{}, exited{}, kernel{}, user{};
  if (!GetThreadTimes(GetCurrentThread(), &created, &exited, &kernel, &user)) return {};
  const auto hundreds = [](FILETIME t) { return (std::uint64_t{t.dwHighDateTime} << 32) | t.dwLowDateTime; };
  // FILETIME counts units of 100 nanoseconds.
  return std::chrono::nanoseconds((hundreds(kernel) + hundreds(user)) * 100);
}

}  // namespace tessaron
