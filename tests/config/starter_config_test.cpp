// assets/config.toml, the file the release folder ships: it loads cleanly, is
// the defaults apart from the welcome card and the hotkeys, and binds what the
// welcome card promises.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <sstream>

#include "config/app_config.h"
#include "config/config_writer.h"
#include "config/hotkeys.h"
#include "config/settings_form.h"
#include "core/files.h"
#include "core/unicode_text.h"

namespace tessaron {
namespace {

const std::filesystem::path kAssets = TESSARON_ASSETS_DIR;

TEST(StarterConfig, LoadsWithoutProblemsAndIsTheDefaultsWithHotkeys) {
  std::ostringstream errors;
  AppConfig config = load_config_from(kAssets, errors);
  EXPECT_EQ(errors.str(), "");
  EXPECT_FALSE(config.first_run_complete);
  EXPECT_EQ(config.hotkeys.size(), 11u);
  config.hotkeys.clear();
  EXPECT_EQ(config, AppConfig{});
}

TEST(StarterConfig, BindsQuickSwitchAndArrowNavigation) {
  std::ostringstream load_errors;
  const AppConfig config = load_config_from(kAssets, load_errors);
  std::ostringstream errors;
  const auto bindings = parse_bindings(config.hotkeys, errors);
  EXPECT_EQ(errors.str(), "");

  // The welcome card says "Alt+Shift+1-9 quick switch" and "Alt+Shift+PgUp/PgDn navigate".
  constexpr std::uint32_t kAltShift = kModAlt | kModShift;
  std::vector<HotkeyBinding> expected = {
      {HotkeyAction::next_group(), kAltShift, 34},  // VK_NEXT
      {HotkeyAction::prev_group(), kAltShift, 33},  // VK_PRIOR
  };
  for (std::uint32_t i = 0; i < kSwitchGroupSlots; ++i) {
    expected.push_back({HotkeyAction::switch_group(i), kAltShift, '1' + i});
  }
  ASSERT_EQ(bindings.size(), expected.size());
  for (const auto& want : expected) {
    EXPECT_NE(std::find(bindings.begin(), bindings.end(), want), bindings.end())
        << "no binding for key " << want.key << " (action kind " << static_cast<int>(want.action.kind) << ")";
  }
}

// Every key the settings window writes is spelled out, so a user editing the
// starter file sees each setting the program has.
TEST(StarterConfig, SetsEveryKeyTheWriterWrites) {
  std::ostringstream errors;
  const AppConfig config = load_config_from(kAssets, errors);
  const auto written = config_text(make_settings_form(config));
  const auto starter = read_utf8_file(kAssets / "config.toml");
  ASSERT_TRUE(starter.has_value());
  const auto keys_of = [](std::string_view text) {
    std::set<std::string> keys;
    for (const auto line : split_lines(text)) {
      const auto equals = line.find('=');
      if (line.starts_with('#') || equals == std::string_view::npos) continue;
      keys.insert(std::string(text::trim(line.substr(0, equals))));
    }
    return keys;
  };
  const auto starter_keys = keys_of(*starter);
  for (const auto& key : keys_of(written)) EXPECT_TRUE(starter_keys.contains(key)) << key;
}

}  // namespace
}  // namespace tessaron
