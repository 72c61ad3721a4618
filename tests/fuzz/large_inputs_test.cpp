// Inputs too large to commit, made at run time: deeply nested JSON, a 100 MB
// config.toml, a 10 MB group name and a 64 KiB window title, through the same targets as the corpus and
// through the loaders that read the files.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

#include "config/app_config.h"
#include "config/groups_file.h"
#include "fuzz_replay.h"

namespace tessaron::fuzz {
namespace {

class LargeInputs : public ::testing::Test {
 protected:
  void SetUp() override {
    std::random_device random;
    dir_ = std::filesystem::temp_directory_path() / ("tessaron-large-" + std::to_string(random()));
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  void write(std::string_view name, std::string_view bytes) const {
    std::ofstream(dir_ / name, std::ios::binary) << bytes;
  }
  std::filesystem::path dir_;
};

TEST_F(LargeInputs, AMillionOpenBracketsInGroupsJsonStartFresh) {
  const std::string deep(1'000'000, '[');
  run_target("groups_load", deep);
  write("groups.json", deep);
  std::ostringstream errors;
  EXPECT_TRUE(load_groups_from(dir_, errors).empty());
  EXPECT_TRUE(errors.str().starts_with("[tessaron] Failed to parse groups.json: ")) << errors.str();
}

TEST_F(LargeInputs, AMillionLevelsInsideAnIgnoredMemberAreSkipped) {
  // Members other than the two are skipped however deep they go.
  const std::string deep = R"([{"name": "a", "process_names": [], "colour": )" + std::string(1'000'000, '[') +
                           std::string(1'000'000, ']') + "}]";
  run_target("groups_load", deep);
  write("groups.json", deep);
  std::ostringstream errors;
  const auto groups = load_groups_from(dir_, errors);
  ASSERT_EQ(groups.size(), 1u) << errors.str();
  EXPECT_EQ(groups[0].name, "a");
}

TEST_F(LargeInputs, DeeplyNestedInlineTablesInConfigTomlGiveDefaults) {
  std::string deep = "hotkeys = ";
  for (int i = 0; i < 100'000; ++i) deep += "{a = ";
  write("config.toml", deep);
  run_target("config_load", deep);
  std::ostringstream errors;
  EXPECT_EQ(load_config_from(dir_, errors), AppConfig{});
  EXPECT_TRUE(errors.str().starts_with("[tessaron] Failed to parse config.toml: ")) << errors.str();
}

TEST_F(LargeInputs, ATenMegabyteGroupNameLoadsAndSavesWhole) {
  // Ten, not a hundred: the reader takes JSON a character at a time, which under
  // the sanitizers costs minutes for the larger size; the file size itself is
  // covered by the 100 MB config.toml below.
  const std::string name(10'000'000, 'n');
  const std::string text = R"([{"name": ")" + name + R"(", "process_names": ["big.exe"]}])";
  write("groups.json", text);
  std::ostringstream errors;
  const auto groups = load_groups_from(dir_, errors);
  ASSERT_EQ(groups.size(), 1u) << errors.str();
  EXPECT_EQ(groups[0].name.size(), name.size());
  ASSERT_TRUE(save_groups_in(dir_, groups).ok());
  EXPECT_EQ(load_groups_from(dir_, errors), groups);
}

TEST_F(LargeInputs, AHundredMegabyteConfigTomlLoads) {
  // A hand-edited file with an enormous comment still gives its one setting.
  std::string text = "shelf_width = 260\n# ";
  text.append(100'000'000, 'c');
  text += "\n";
  write("config.toml", text);
  std::ostringstream errors;
  EXPECT_EQ(load_config_from(dir_, errors).shelf_width, 260u) << errors.str();
}

TEST_F(LargeInputs, ASixtyFourKibibyteTitleIsCleanedCutAndDrawn) {
  // Letters, symbols, a stray byte and an emoji, over and over.
  const std::string piece = "Inbox \xE2\x98\x85 Mail \xE2\x80\x94 \xFF caf\xC3\xA9 \xF0\x9F\x98\x80 ";
  std::string title(1, '\x0F');  // the first byte picks title_max_length 15
  while (title.size() < 64 * 1024) title += piece;
  run_target("window_title", title);
  run_target("line_patches", "\x01" + title);
}

}  // namespace
}  // namespace tessaron::fuzz
