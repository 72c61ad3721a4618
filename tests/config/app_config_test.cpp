/*
 * Turns settings text into an AppConfig and checks the defaults, what each kind of key accepts,
 * the errors for rejected input and the loading of config.toml from disk. The parse tests are
 * tables of ValueCase rows run through check(), which applies a row's change to a default
 * AppConfig and compares whole structs, so a stray effect on another key fails too. LoadConfigTest
 * goes through real files in a temporary directory, with a string stream standing in for the error
 * output. The last tests cover accent colour lookup and the program directory.
 */
#include "config/app_config.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <sstream>

#include "temp_dir.h"

namespace tessaron {
namespace {

// Expected values in the other tests of this file start from AppConfig{}, so they move along with
// a changed default. The literals here are what make such a change show.
TEST(AppConfigDefaults, HoldTheDocumentedValues) {
  const AppConfig c;
  EXPECT_EQ(c.shelf_width, 200u);
  EXPECT_EQ(c.poll_interval_ms, 500u);
  EXPECT_TRUE(c.hotkeys.empty());
  EXPECT_TRUE(c.fullscreen_rules.empty());
  EXPECT_FALSE(c.auto_start);
  EXPECT_EQ(c.dock_position, "left");
  EXPECT_EQ(c.monitor, MonitorSetting::primary());
  EXPECT_FALSE(c.icon_only_mode);
  EXPECT_FALSE(c.span_monitors);
  EXPECT_FALSE(c.first_run_complete);
  EXPECT_FALSE(c.auto_hide);
  EXPECT_EQ(c.auto_hide_edge_px, 5u);
  EXPECT_EQ(c.animation_speed, 1.0f);
  // The f suffix matters: the double 0.35 is not equal to the float nearest to it, so a plain 0.35
  // would fail.
  EXPECT_EQ(c.card_opacity, 0.35f);
  EXPECT_EQ(c.border_radius, 6.0f);
  EXPECT_EQ(c.accent_color, "blue");
  EXPECT_EQ(c.collapsed_slot_height, 120u);
  EXPECT_EQ(c.icon_size, 24u);
  EXPECT_EQ(c.title_max_length, 15u);
  EXPECT_TRUE(c.show_activity_dots);
  EXPECT_TRUE(c.show_window_count);
  EXPECT_TRUE(c.show_unread_dots);
  EXPECT_EQ(c.snap_threshold, 250u);
  EXPECT_EQ(c.snap_zone_thickness, 40u);
  EXPECT_EQ(c.thumbnail_refresh_ms, 5000u);
  EXPECT_EQ(c.thumbnail_width, 240u);
  EXPECT_EQ(c.grab_handle_height, 16u);
  EXPECT_FALSE(c.transparent_background);
}

// A case either loads into the defaults with `change` applied, or fails with
// an error that names `error_names` and a line and column.
struct ValueCase {
  std::string toml;
  std::function<void(AppConfig&)> change;  // empty: an error is expected
  std::string error_names = {};
};

// An ASSERT here returns from check() alone, not from the calling test, so the loop goes on with
// the next row after a failure. SCOPED_TRACE tells which row it was.
void check(const ValueCase& c) {
  SCOPED_TRACE(c.toml);
  const auto result = parse_config(c.toml);
  // A row that writes `{}` holds an empty std::function, which tests false. A row that should load
  // but change nothing therefore has to pass an empty lambda instead.
  if (c.change) {
    ASSERT_TRUE(result.ok()) << result.error();
    AppConfig expected;
    c.change(expected);
    EXPECT_EQ(*result, expected);
  } else {
    ASSERT_FALSE(result.ok());
    EXPECT_NE(result.error().find(c.error_names), std::string::npos) << result.error();
    EXPECT_NE(result.error().find("line "), std::string::npos) << result.error();
    EXPECT_NE(result.error().find("column "), std::string::npos) << result.error();
  }
}

// The type decides before the value does: 200.0 is refused although it is whole. The upper limit
// depends on the key. monitor stops at 4294967295, while poll_interval_ms takes 5000000000 and
// thumbnail_refresh_ms goes up to 9223372036854775807, the largest signed 64-bit integer. Zero is
// accepted, and hexadecimal works too: 0x1F4 is 256 + 240 + 4 = 500.
TEST(ParseConfig, UnsignedKeysTakeOnlyIntegersInRange) {
  const ValueCase cases[] = {
      {"shelf_width = 260", [](AppConfig& c) { c.shelf_width = 260; }},
      {"shelf_width = 0", [](AppConfig& c) { c.shelf_width = 0; }},
      {"monitor = 4294967295", [](AppConfig& c) { c.monitor = MonitorSetting::numbered(4294967295u); }},
      {"monitor = 4294967296", {}, "monitor"},
      {"shelf_width = 200.5", {}, "shelf_width"},
      {"shelf_width = 200.0", {}, "shelf_width"},
      {"shelf_width = -1", {}, "shelf_width"},
      {"shelf_width = \"200\"", {}, "shelf_width"},
      {"shelf_width = true", {}, "shelf_width"},
      {"grab_handle_height = 1979-05-27", {}, "grab_handle_height"},
      {"poll_interval_ms = 5000000000", [](AppConfig& c) { c.poll_interval_ms = 5000000000u; }},
      {"thumbnail_refresh_ms = 9223372036854775807",
       [](AppConfig& c) { c.thumbnail_refresh_ms = 9223372036854775807u; }},
      {"thumbnail_refresh_ms = 0", [](AppConfig& c) { c.thumbnail_refresh_ms = 0; }},
      {"poll_interval_ms = -1", {}, "poll_interval_ms"},
      {"poll_interval_ms = 1.5", {}, "poll_interval_ms"},
      {"poll_interval_ms = 0x1F4", [](AppConfig& c) { c.poll_interval_ms = 500; }},
  };
  for (const auto& c : cases) check(c);
}

// A stored file with a number keeps its meaning; "primary" is the only text.
TEST(ParseConfig, MonitorTakesPrimaryOrANumber) {
  // Case is ignored but spaces are not trimmed, so 'Primary' loads and " primary" fails. A quoted
  // "1" is text and not a number. Errors for a bad value quote that value, while errors for a
  // wrong type say what was expected.
  const ValueCase cases[] = {
      {"", [](AppConfig& c) { c.monitor = MonitorSetting::primary(); }},
      {"monitor = \"primary\"", [](AppConfig& c) { c.monitor = MonitorSetting::primary(); }},
      {"monitor = 'Primary'", [](AppConfig& c) { c.monitor = MonitorSetting::primary(); }},
      {"monitor = 0", [](AppConfig& c) { c.monitor = MonitorSetting::numbered(0); }},
      {"monitor = 2", [](AppConfig& c) { c.monitor = MonitorSetting::numbered(2); }},
      {"monitor = -1", {}, "`monitor`: -1 is not from 0 to 4294967295"},
      {"monitor = \"left\"", {}, "`monitor`: \"left\" is not \"primary\" or a number from 0 to 4294967295"},
      {"monitor = \" primary\"", {}, "`monitor`: \" primary\" is not"},
      {"monitor = \"1\"", {}, "`monitor`: \"1\" is not"},
      {"monitor = 1.0", {}, "invalid type for `monitor`: expected \"primary\" or an integer"},
      {"monitor = true", {}, "invalid type for `monitor`"},
  };
  for (const auto& c : cases) check(c);
}

// A float has 24 bits of precision, so 16777217 (2^24 + 1) falls halfway between 16777216 and
// 16777218 and rounds to the even neighbour, 16777216. Nothing is clamped: a border_radius of -3
// loads as it is.
TEST(ParseConfig, FloatKeysTakeFloatsAndIntegersNarrowedToSinglePrecision) {
  const ValueCase cases[] = {
      {"card_opacity = 1\nborder_radius = 10",
       [](AppConfig& c) {
         c.card_opacity = 1.0f;
         c.border_radius = 10.0f;
       }},
      {"animation_speed = 0.1", [](AppConfig& c) { c.animation_speed = 0.1f; }},
      {"border_radius = -3", [](AppConfig& c) { c.border_radius = -3.0f; }},
      {"card_opacity = 16777217", [](AppConfig& c) { c.card_opacity = 16777216.0f; }},
      {"animation_speed = \"fast\"", {}, "animation_speed"},
      {"card_opacity = false", {}, "card_opacity"},
  };
  for (const auto& c : cases) check(c);
}

// Text is stored with the case it was written in, so "Top" and "ReD" stay so, and code that uses
// these values has to ignore case itself, as accent_rgb() does. No kind is converted to another:
// neither 1 nor "true" is a boolean.
TEST(ParseConfig, BooleanAndTextKeysTakeOnlyTheirOwnKind) {
  const ValueCase cases[] = {
      {"auto_hide = true\nicon_only_mode = true\ntransparent_background = true\nfirst_run_complete = true",
       [](AppConfig& c) {
         c.auto_hide = true;
         c.icon_only_mode = true;
         c.transparent_background = true;
         c.first_run_complete = true;
       }},
      {"show_unread_dots = false", [](AppConfig& c) { c.show_unread_dots = false; }},
      {"auto_hide = 1", {}, "auto_hide"},
      {"auto_hide = \"true\"", {}, "auto_hide"},
      {"dock_position = \"Top\"", [](AppConfig& c) { c.dock_position = "Top"; }},
      {"accent_color = 'ReD'", [](AppConfig& c) { c.accent_color = "ReD"; }},
      {"dock_position = 2", {}, "dock_position"},
      {"accent_color = [\"red\"]", {}, "accent_color"},
  };
  for (const auto& c : cases) check(c);
}

TEST(ParseConfig, ListAndTableKeysTakeOnlyStrings) {
  // An inline table, a [hotkeys] header and a dotted key all fill the same table, and action names
  // are not checked. Errors give the path to the exact entry, with list positions counted from
  // zero, so the 2 in second place is fullscreen_rules[1].
  const ValueCase cases[] = {
      {"fullscreen_rules = [\"game.exe\", 'player.exe']",
       [](AppConfig& c) {
         c.fullscreen_rules = {"game.exe", "player.exe"};
       }},
      {"fullscreen_rules = []", [](AppConfig&) {}},
      {"fullscreen_rules = \"game.exe\"", {}, "fullscreen_rules"},
      {"fullscreen_rules = [\"game.exe\", 2]", {}, "fullscreen_rules[1]"},
      {"hotkeys = { next_group = \"Ctrl+Alt+Down\", switch_group_0 = \"Ctrl+Alt+1\" }",
       [](AppConfig& c) {
         c.hotkeys = {{"next_group", "Ctrl+Alt+Down"}, {"switch_group_0", "Ctrl+Alt+1"}};
       }},
      {"shelf_width = 150\n[hotkeys]\nnext_group = \"Ctrl+N\"\nanything = \"goes\"",
       [](AppConfig& c) {
         c.shelf_width = 150;
         c.hotkeys = {{"next_group", "Ctrl+N"}, {"anything", "goes"}};
       }},
      {"hotkeys.toggle_shelf = \"Win+S\"",
       [](AppConfig& c) {
         c.hotkeys = {{"toggle_shelf", "Win+S"}};
       }},
      {"[hotkeys]", [](AppConfig&) {}},
      {"[hotkeys]\nnext_group = 5", {}, "hotkeys.next_group"},
      {"hotkeys = \"Ctrl+N\"", {}, "hotkeys"},
      {"[hotkeys.more]\nnext_group = \"Ctrl+N\"", {}, "hotkeys.more"},
  };
  for (const auto& c : cases) check(c);
}

TEST(ParseConfig, UnknownOrMiscapitalisedKeysAreIgnored) {
  // The values have types that the real keys would refuse, such as "wide" for a width. The rows
  // load only if the name is matched exactly, and at the root, before a type is looked at.
  const ValueCase cases[] = {
      {"theme = \"midnight\"\nshelf_width = 180", [](AppConfig& c) { c.shelf_width = 180; }},
      {"Shelf_Width = \"wide\"\nSHELF_WIDTH = 1.5", [](AppConfig&) {}},
      {"[appearance]\nshelf_width = \"nested keys are not root keys\"", [](AppConfig&) {}},
      {"legacy = { a = [1, \"mixed\"], b = 1979-05-27 }", [](AppConfig&) {}},
  };
  for (const auto& c : cases) check(c);
}

TEST(ParseConfig, MalformedTomlIsAnErrorWithLineAndColumn) {
  const ValueCase cases[] = {
      {"shelf_width = ", {}, "line 1"},
      {"shelf_width = 200\nshelf_width = 210", {}, "line 2"},
      {"accent_color = \"unterminated", {}, "line 1"},
      {"[hotkeys\nnext_group = \"x\"", {}, "line 1"},
  };
  for (const auto& c : cases) check(c);
}

class LoadConfigTest : public TempDirTest {
 protected:
  AppConfig load() {
    // Clears what an earlier load printed, so a test that loads repeatedly sees the output of the
    // latest call alone.
    errors_.str("");
    return load_config_from(dir_, errors_);
  }
  std::ostringstream errors_;
};

TEST_F(LoadConfigTest, MissingFileGivesDefaultsSilentlyAndCreatesNothing) {
  EXPECT_EQ(load(), AppConfig{});
  EXPECT_EQ(errors_.str(), "");
  // Loading must not write the defaults out as a new file.
  EXPECT_EQ(file_count(), 0u);
}

TEST_F(LoadConfigTest, EmptyFileGivesDefaults) {
  write("config.toml", "");
  EXPECT_EQ(load(), AppConfig{});
  EXPECT_EQ(errors_.str(), "");
}

TEST_F(LoadConfigTest, SettingsLoadKeyByKey) {
  write("config.toml", "shelf_width = 260\r\naccent_color = \"gold\"\r\n");
  AppConfig expected;
  expected.shelf_width = 260;
  expected.accent_color = "gold";
  EXPECT_EQ(load(), expected);
  EXPECT_EQ(errors_.str(), "");
}

TEST_F(LoadConfigTest, OneBadValueDiscardsTheWholeFileWithOneLine) {
  const std::string text = "accent_color = \"red\"\nshelf_width = 200.5\n";
  write("config.toml", text);
  EXPECT_EQ(load(), AppConfig{});
  EXPECT_EQ(errors_.str(),
            "[tessaron] Failed to parse config.toml: invalid type for `shelf_width`: expected an integer from 0 to "
            "4294967295, found a floating-point number at line 2, column 15. Using defaults.\n");
  // A rejected file stays as it was, so the person can still correct it.
  EXPECT_EQ(read("config.toml"), text);
}

TEST_F(LoadConfigTest, MalformedTomlPrintsTheReadersDescription) {
  write("config.toml", "shelf_width = 200\nauto_hide = \n");
  EXPECT_EQ(load(), AppConfig{});
  const auto line = errors_.str();
  EXPECT_TRUE(line.starts_with("[tessaron] Failed to parse config.toml: ")) << line;
  // The wording in between belongs to the TOML reader and is left open. `auto_hide = ` is 12
  // characters long, so the missing value is reported at column 13.
  EXPECT_TRUE(line.ends_with(" at line 2, column 13. Using defaults.\n")) << line;
  EXPECT_EQ(std::count(line.begin(), line.end(), '\n'), 1);
}

TEST_F(LoadConfigTest, TextThatIsNotUtf8CountsAsUnreadable) {
  // The length 6 is needed because the bytes contain zeros, at which a plain literal would end.
  // Unlike a parse error, such a file prints nothing to the stream.
  for (const std::string& bytes : {std::string("\xFF\xFEs\0h\0", 6), std::string("accent_color = \"r\xE9\"\n")}) {
    write("config.toml", bytes);
    EXPECT_EQ(load(), AppConfig{});
    EXPECT_EQ(errors_.str(), "");
  }
}

TEST(AccentRgb, NamesMatchInAnyCaseAndOthersAreBlue) {
  struct Case {
    std::string name;
    Rgb rgb;
  };
  // Also the fallback: the parser accepts any text as accent_color, so an unknown name first has
  // an effect here, as blue.
  const Rgb blue{0.29f, 0.62f, 1.0f};
  const Case cases[] = {
      {"red", {0.9f, 0.25f, 0.25f}},
      {"ReD", {0.9f, 0.25f, 0.25f}},
      {"GOLD", {0.85f, 0.68f, 0.2f}},
      {"cyan", {0.2f, 0.8f, 0.9f}},
      {"pink", {0.95f, 0.4f, 0.65f}},
      {"PIN\u212A", {0.95f, 0.4f, 0.65f}},  // the Kelvin sign lower-cases to k
      {"P\u0130NK", blue},                  // İ lower-cases to i and a combining dot
      {"Green", {0.2f, 0.85f, 0.35f}},
      {"white", {0.85f, 0.85f, 0.9f}},
      {"purple", {0.55f, 0.36f, 1.0f}},
      {"orange", {1.0f, 0.55f, 0.2f}},
      {"blue", blue},
      {"teal", blue},
      {"", blue},
      {" red", blue},
  };
  for (const auto& c : cases) EXPECT_EQ(accent_rgb(c.name), c.rgb) << c.name;
}

TEST(ProgramDir, IsTheExecutablesDirectoryOrTheCurrentOne) {
  EXPECT_EQ(directory_of(std::nullopt), ".");
  // A bare file name has an empty parent path, which is turned into ".".
  EXPECT_EQ(directory_of(std::filesystem::path("tessaron.exe")), ".");
  EXPECT_EQ(directory_of(std::filesystem::path("/opt/tessaron/tessaron")), "/opt/tessaron");
  // Depends on an entry named config_tests being in the returned directory when the test runs.
  EXPECT_TRUE(std::filesystem::exists(program_dir() / "config_tests"));
  EXPECT_EQ(config_path(), program_dir() / "config.toml");
}

}  // namespace
}  // namespace tessaron
