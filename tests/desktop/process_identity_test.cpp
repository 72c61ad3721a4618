/*
 * Checks how a process id becomes a program name and how a name leads back to the path of a
 * running process. The name is the final component of the image path, and the search compares that
 * component with the wanted name, ignoring case.
 */
#include <gtest/gtest.h>

#include "desktop/process_identity.h"
#include "platform/fake/desktop_fake.h"

namespace tessaron {
namespace {

TEST(ProcessIdentity, FinalPathComponent) {
  struct Case {
    const char* path;
    const char* name;
  };
  // Both kinds of separator count and a trailing one is ignored, so "C:\dir\" gives "dir". A root,
  // a bare drive or a final ".." has no name and gives an empty string.
  const Case cases[] = {
      {"C:\\Windows\\System32\\notepad.exe", "notepad.exe"},
      {"C:\\Program Files\\App\\MyApp.EXE", "MyApp.EXE"},
      {"\\\\server\\share\\tool.exe", "tool.exe"},
      {"C:/mixed\\sep/app.exe", "app.exe"},
      {"app.exe", "app.exe"},
      {"C:\\dir\\", "dir"},
      {"C:\\", ""},
      {"C:", ""},
      {"C:\\dir\\..", ""},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(final_path_component(c.path), c.name) << c.path;
}

TEST(ProcessIdentity, NamesAndPathsOfProcesses) {
  FakeDesktop desktop;
  desktop.add_process(1, "C:\\Program Files\\App\\MyApp.EXE");
  desktop.add_unreadable_process(2);
  desktop.add_process(3, "C:\\gone.exe");
  desktop.exit_process(3);
  EXPECT_EQ(process_image_path(desktop, 1), "C:\\Program Files\\App\\MyApp.EXE");
  EXPECT_EQ(process_name(desktop, 1), "MyApp.EXE");
  // A process that cannot be read and one that has exited look the same to callers: no path, and
  // an empty name instead of an optional.
  EXPECT_EQ(process_image_path(desktop, 2), std::nullopt);
  EXPECT_EQ(process_name(desktop, 2), "");
  EXPECT_EQ(process_image_path(desktop, 3), std::nullopt);
  EXPECT_EQ(process_name(desktop, 3), "");
}

TEST(ProcessIdentity, FindProcessPathMatchesTheWholeNameInAnyCase) {
  FakeDesktop desktop;
  desktop.add_process(0, "C:\\idle.exe");  // id 0 is never examined
  desktop.add_unreadable_process(4);
  desktop.add_process(8, "C:\\Windows\\notepad.exe.bak");
  desktop.add_process(9, "C:\\Windows\\System32\\Notepad.exe");
  desktop.add_process(10, "C:\\Other\\notepad.exe");
  // Process 8 fails on the longer name and 9 comes before 10, so 9 decides. The path comes back in
  // its own spelling, not in that of the request.
  EXPECT_EQ(find_process_path(desktop, "NOTEPAD.EXE"), "C:\\Windows\\System32\\Notepad.exe");
  EXPECT_EQ(find_process_path(desktop, "idle.exe"), std::nullopt);
  EXPECT_EQ(find_process_path(desktop, "notepad"), std::nullopt);
  EXPECT_EQ(find_process_path(desktop, "missing.exe"), std::nullopt);
}

TEST(ProcessIdentity, FindProcessPathWithAnEmptyNameFindsNothing) {
  FakeDesktop desktop;
  desktop.add_process(5, "C:\\");  // a path without a final component
  // The final component of "C:\" is empty too, so a plain comparison would report this process as
  // a match.
  EXPECT_EQ(find_process_path(desktop, ""), std::nullopt);
}

TEST(ProcessIdentity, OnlyTheFirst2048ProcessesAreExamined) {
  FakeDesktop desktop;
  // The ids run from 4 to 8192, which avoids id 0 and the late process's 99999. These processes
  // use up the whole limit, so the late one is number 2049.
  for (ProcessId pid = 1; pid <= 2048; ++pid) desktop.add_process(pid * 4, "C:\\filler.exe");
  desktop.add_process(99999, "C:\\late.exe");
  EXPECT_EQ(find_process_path(desktop, "late.exe"), std::nullopt);
  EXPECT_EQ(find_process_path(desktop, "filler.exe"), "C:\\filler.exe");
}

}  // namespace
}  // namespace tessaron
