// The line patches only write a file that loads to the old settings with just
// their key changed. Lines that merely look like the key (inside a multi-line
// string, a key that begins the same way) must not be rewritten into a file
// that loads differently or not at all.
#include <gtest/gtest.h>

#include <sstream>

#include "config/app_config.h"
#include "config/config_writer.h"
#include "core/log.h"
#include "temp_dir.h"

namespace tessaron {
namespace {

class PatchRefusal : public TempDirTest {
 protected:
  log::Capture log_;
};

struct Case {
  std::string name;
  std::string before;
  bool breaks_dock_patch = true;
};

// Files on which a line patch would change or break another setting.
const Case kRefused[] = {
    {"a multi-line string holding key lines",
     "theme = \"\"\"\ndock_position = \"right\"\nfirst_run_complete = false\n\"\"\"\ndock_position = \"left\"\n"},
    {"a top-level array with a line starting with a bracket",
     "fullscreen_rules = [\n[\"a.exe\"]\n]\ndock_position = \"left\"\n", false},
    {"the key twice, which never loaded",
     "dock_position = \"left\"\ndock_position = \"top\"\nfirst_run_complete = false\nfirst_run_complete = true\n"},
};

TEST_F(PatchRefusal, FirstRunPatchKeepsAFileItWouldBreakAndLogsWhy) {
  for (const auto& c : kRefused) {
    SCOPED_TRACE(c.name);
    write("config.toml", c.before);
    const auto result = persist_first_run_complete_in(dir_);
    EXPECT_FALSE(result.ok());
    EXPECT_EQ(read("config.toml"), c.before);
    EXPECT_TRUE(log_.contains("tessaron::shelf: Failed to persist first_run_complete e=the patch"));
  }
}

TEST_F(PatchRefusal, DockPatchKeepsAFileItWouldBreakAndSaysWhy) {
  for (const auto& c : kRefused) {
    if (!c.breaks_dock_patch) continue;
    SCOPED_TRACE(c.name);
    write("config.toml", c.before);
    const auto result = persist_dock_position_in(dir_, "top");
    EXPECT_EQ(read("config.toml"), c.before);
    ASSERT_FALSE(result.ok());
    EXPECT_TRUE(result.error().starts_with("the patch")) << result.error();
  }
}

TEST_F(PatchRefusal, KeysThatBeginLikeThePatchedOneStay) {
  write("config.toml", "dock_position_before = \"top\"\nfirst_run_complete_note = \"hi\"\ndock_position = \"left\"\n");
  ASSERT_TRUE(persist_first_run_complete_in(dir_).ok());
  ASSERT_TRUE(persist_dock_position_in(dir_, "right").ok());
  EXPECT_EQ(read("config.toml"),
            "dock_position_before = \"top\"\nfirst_run_complete_note = \"hi\"\ndock_position = \"right\"\n\n"
            "first_run_complete = true");
  EXPECT_TRUE(log_.lines().empty());
}

TEST_F(PatchRefusal, AFileThatDidNotLoadIsPatchedWhenThePatchRepairsIt) {
  // The wrong type was the only problem; the patched line replaces it.
  write("config.toml", "shelf_width = 240\ndock_position = 5\n");
  EXPECT_TRUE(persist_dock_position_in(dir_, "top").ok());
  std::ostringstream errors;
  const auto loaded = load_config_from(dir_, errors);
  EXPECT_EQ(errors.str(), "");
  EXPECT_EQ(loaded.dock_position, "top");
  EXPECT_EQ(loaded.shelf_width, 240u);
}

}  // namespace
}  // namespace tessaron
