#pragma once
// A crash on purpose, for the tests that check the crash handler: the
// environment variable TESSARON_CRASH_TEST, read once at start, names where
// it happens, optionally followed by ":" and the delay in milliseconds
// ("worker", "shelf:1500"). Without it nothing happens.

#include <chrono>
#include <cstdint>
#include <optional>
#include <string_view>

#include "crash/report.h"

namespace tessaron::crash {

enum class CrashTestKind : std::uint8_t {
  Shelf,      // an access violation on the main thread, inside the shelf's message loop
  Worker,     // an access violation in the worker's loop
  Tray,       // an access violation on the tray's thread, inside its message loop
  Terminate,  // a C++ exception thrown out of the worker's loop
  Twice,      // an access violation in the worker's loop, and a second one while the report is written
};

struct CrashTest {
  CrashTestKind kind = CrashTestKind::Worker;
  // From the moment the thread that crashes starts.
  std::chrono::milliseconds delay{3000};

  friend bool operator==(const CrashTest&, const CrashTest&) = default;
};

inline constexpr std::string_view kCrashTestVariable = "TESSARON_CRASH_TEST";

// Nothing for an empty or unknown value: a mistyped test never crashes a person's program.
std::optional<CrashTest> parse_crash_test(std::string_view value);

// The thread the test crashes.
ThreadRole crashing_thread(CrashTestKind kind);

}  // namespace tessaron::crash
