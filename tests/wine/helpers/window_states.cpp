// Watches the desktop's top-level windows for tools/latency.sh: every
// millisecond it lists them and prints a line for each window that appeared
// or whose minimised state changed, with the time of the look:
//
//   window_states SECONDS
//   MICROSECONDS_SINCE_1970 HWND new|minimised|restored TITLE
//
// The time is the system's wall clock, which the script reads too (date +%s%6N),
// so an input the script sends and the state it causes share one time line.
// A console program: its lines reach the script through standard output.
#include <windows.h>
// After windows.h, which it needs.
#include <timeapi.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

namespace {

struct Seen {
  bool minimised = false;
};

long long unix_microseconds() {
  FILETIME now{};
  GetSystemTimePreciseAsFileTime(&now);
  const auto ticks = (static_cast<unsigned long long>(now.dwHighDateTime) << 32) | now.dwLowDateTime;
  // FILETIME counts 100 ns steps from 1601.
  return static_cast<long long>((ticks - 116444736000000000ULL) / 10);
}

std::string title_of(HWND window) {
  wchar_t wide[256]{};
  const int length = GetWindowTextW(window, wide, 256);
  char utf8[1024]{};
  WideCharToMultiByte(CP_UTF8, 0, wide, length, utf8, sizeof(utf8) - 1, nullptr, nullptr);
  return utf8;
}

struct Look {
  long long time = 0;
  std::map<HWND, Seen>* seen = nullptr;
  std::map<HWND, bool> present;
};

BOOL CALLBACK look_at(HWND window, LPARAM context) {
  auto& look = *reinterpret_cast<Look*>(context);
  if (!IsWindowVisible(window) || GetWindowTextLengthW(window) == 0) return TRUE;
  const bool minimised = IsIconic(window) != FALSE;
  look.present[window] = true;
  const auto found = look.seen->find(window);
  const char* change = nullptr;
  if (found == look.seen->end()) {
    change = "new";
    (*look.seen)[window] = {minimised};
  } else if (found->second.minimised != minimised) {
    change = minimised ? "minimised" : "restored";
    found->second.minimised = minimised;
  }
  if (change != nullptr) {
    std::printf("%lld %lld %s %s\n", look.time, static_cast<long long>(reinterpret_cast<INT_PTR>(window)), change,
                title_of(window).c_str());
  }
  return TRUE;
}

}  // namespace

int main(int argc, char** argv) {
  const long long seconds = argc > 1 ? std::atoll(argv[1]) : 60;
  // Sleep(1) sleeps a millisecond, not a scheduler tick.
  timeBeginPeriod(1);
  std::map<HWND, Seen> seen;
  const long long end = unix_microseconds() + seconds * 1000000;
  while (unix_microseconds() < end) {
    Look look{unix_microseconds(), &seen, {}};
    EnumWindows(look_at, reinterpret_cast<LPARAM>(&look));
    // A window that went away is new again if its handle comes back.
    std::erase_if(seen, [&](const auto& entry) { return !look.present.contains(entry.first); });
    std::fflush(stdout);
    Sleep(1);
  }
  timeEndPeriod(1);
  return 0;
}
