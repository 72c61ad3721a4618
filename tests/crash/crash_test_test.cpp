// TESSARON_CRASH_TEST: what the tests set, and nothing for anything else.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>

#include "crash/crash_test.h"

namespace tessaron::crash {
namespace {

using std::chrono::milliseconds;

TEST(CrashTestVariable, NamesTheFailureAndMayGiveItsDelay) {
  struct Case {
    std::string value;
    // Empty when the value asks for no crash.
    std::optional<CrashTest> expected;
  };
  // The whole value has to match: a kind in lower case, then optionally a colon and a delay in
  // whole milliseconds from 0 to 600000, both included. Without a delay it is 3000. A good
  // beginning does not count, so "worker:1500:2" gives nothing rather than 1500.
  const Case cases[] = {
      {"shelf", CrashTest{CrashTestKind::Shelf, milliseconds(3000)}},
      {"worker", CrashTest{CrashTestKind::Worker, milliseconds(3000)}},
      {"tray", CrashTest{CrashTestKind::Tray, milliseconds(3000)}},
      {"terminate", CrashTest{CrashTestKind::Terminate, milliseconds(3000)}},
      {"twice", CrashTest{CrashTestKind::Twice, milliseconds(3000)}},
      {"worker:1500", CrashTest{CrashTestKind::Worker, milliseconds(1500)}},
      {"shelf:0", CrashTest{CrashTestKind::Shelf, milliseconds(0)}},
      {"tray:600000", CrashTest{CrashTestKind::Tray, milliseconds(600000)}},
      // Anything else crashes nothing.
      {"", std::nullopt},
      {"Worker", std::nullopt},
      {"workers", std::nullopt},
      {" worker", std::nullopt},
      {"worker:", std::nullopt},
      {"worker:-5", std::nullopt},
      {"worker:1.5", std::nullopt},
      {"worker:600001", std::nullopt},
      {"worker:1500:2", std::nullopt},
      {"1", std::nullopt},
  };
  // The quotes in the failure message make an empty value or a leading space visible.
  for (const auto& c : cases) EXPECT_EQ(parse_crash_test(c.value), c.expected) << '"' << c.value << '"';
}

// Shelf and Tray fail on the threads they are named after. Terminate and Twice say how the program
// fails, not where, and both map to the worker.
TEST(CrashTestVariable, TheWorkersLoopTakesThreeOfThem) {
  EXPECT_EQ(crashing_thread(CrashTestKind::Shelf), ThreadRole::Shelf);
  EXPECT_EQ(crashing_thread(CrashTestKind::Tray), ThreadRole::Tray);
  EXPECT_EQ(crashing_thread(CrashTestKind::Worker), ThreadRole::Worker);
  EXPECT_EQ(crashing_thread(CrashTestKind::Terminate), ThreadRole::Worker);
  EXPECT_EQ(crashing_thread(CrashTestKind::Twice), ThreadRole::Worker);
}

}  // namespace
}  // namespace tessaron::crash
