// The Run entry in the real registry: these tests run in a throwaway Wine prefix.
#include "app/win32/launch_at_startup.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace tessaron::win32 {
namespace {

// Writes, replaces and removes the startup entry in the registry, reading the command back after
// each change. The path contains spaces, so the quotes around it in the stored command matter.
const std::filesystem::path kProgram = L"C:\\Program Files\\Tessaron Beta\\tessaron.exe";

class LaunchAtStartupTest : public ::testing::Test {
 protected:
  // Clears any entry left behind, so each test starts without one; removal has to succeed even
  // when there is nothing to remove.
  void SetUp() override { ASSERT_TRUE(set_launch_at_startup(false, kProgram).ok()); }
  void TearDown() override { (void)set_launch_at_startup(false, kProgram); }
};

TEST_F(LaunchAtStartupTest, TurningOnWritesTheQuotedPathAndTurningOffRemovesIt) {
  ASSERT_TRUE(set_launch_at_startup(true, kProgram).ok());
  EXPECT_EQ(launch_at_startup_command(), std::wstring(L"\"C:\\Program Files\\Tessaron Beta\\tessaron.exe\""));

  ASSERT_TRUE(set_launch_at_startup(false, kProgram).ok());
  EXPECT_EQ(launch_at_startup_command(), std::nullopt);
}

TEST_F(LaunchAtStartupTest, ASecondSaveReplacesTheEntryAndRemovingTwiceSucceeds) {
  ASSERT_TRUE(set_launch_at_startup(true, L"C:\\Old\\tessaron.exe").ok());
  ASSERT_TRUE(set_launch_at_startup(true, kProgram).ok());
  // The old path must be gone: both saves write the same entry.
  EXPECT_EQ(launch_at_startup_command(), run_command(kProgram));

  EXPECT_TRUE(set_launch_at_startup(false, kProgram).ok());
  // Nothing is left to remove by now, and that still counts as success.
  EXPECT_TRUE(set_launch_at_startup(false, kProgram).ok());
  EXPECT_EQ(launch_at_startup_command(), std::nullopt);
}

}  // namespace
}  // namespace tessaron::win32
