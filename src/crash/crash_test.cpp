/*
 * Parses the setting for a deliberate crash, a kind with an optional delay, and maps each kind to
 * the thread that is to fail. Parsing is strict: one wrong part voids the whole value.
 */
#include "crash/crash_test.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <utility>

namespace tessaron::crash {
namespace {

constexpr std::array<std::pair<std::string_view, CrashTestKind>, 5> kKinds{{
    {"shelf", CrashTestKind::Shelf},
    {"worker", CrashTestKind::Worker},
    {"tray", CrashTestKind::Tray},
    {"terminate", CrashTestKind::Terminate},
    {"twice", CrashTestKind::Twice},
}};

// Ten minutes at most: long enough for Windows' restart, which needs a
// minute's run, and not so long that a forgotten variable lies in wait.
constexpr std::uint32_t kLongestDelayMs = 600'000;

}  // namespace

std::optional<CrashTest> parse_crash_test(std::string_view value) {
  const auto colon = value.find(':');
  // Without a colon this is substr(0, npos), the whole value.
  const auto name = value.substr(0, colon);
  CrashTest test;
  const auto* kind = std::find_if(kKinds.begin(), kKinds.end(), [&](const auto& known) { return known.first == name; });
  if (kind == kKinds.end()) return std::nullopt;
  test.kind = kind->second;
  // "shelf" keeps the default delay of CrashTest, while "shelf:" is refused, since from_chars
  // finds no number in an empty text.
  if (colon != std::string_view::npos) {
    const auto digits = value.substr(colon + 1);
    std::uint32_t milliseconds = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), milliseconds);
    // from_chars stops at the first character that is no digit, so the check of `end` is what
    // refuses "1500ms".
    if (error != std::errc() || end != digits.data() + digits.size() || milliseconds > kLongestDelayMs) {
      return std::nullopt;
    }
    test.delay = std::chrono::milliseconds(milliseconds);
  }
  return test;
}

ThreadRole crashing_thread(CrashTestKind kind) {
  switch (kind) {
    case CrashTestKind::Shelf: return ThreadRole::Shelf;
    case CrashTestKind::Tray: return ThreadRole::Tray;
    case CrashTestKind::Worker:
    case CrashTestKind::Terminate:
    case CrashTestKind::Twice: return ThreadRole::Worker;
  }
  // Reached only by a value outside the enumeration.
  return ThreadRole::Other;
}

}  // namespace tessaron::crash
