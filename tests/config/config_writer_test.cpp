/*
 * Takes settings back to disk: an AppConfig becomes an edit form, the form becomes config.toml
 * text and the text is saved, while small patches change a single key in a file that the person
 * may have edited. The text tests call config_text() directly and pick out parts of it with
 * line_of() or hotkey_section(). Some feed the result to parse_config(), so the writer and the
 * parser have to agree. ConfigFilesTest runs saving and patching in a temporary directory and also
 * reads the log.
 */
#include "config/config_writer.h"

#include <gtest/gtest.h>

#include <sstream>

#include "config/app_config.h"
#include "config/settings_form.h"
#include "core/log.h"
#include "temp_dir.h"

namespace tessaron {
namespace {

// The exact bytes a default form produces, so a new, moved or reworded line has to be changed here
// as well. The [hotkeys] header must stay last, because in TOML a key after it would belong to
// that table. first_run_complete is true here although its default is false, since the writer puts
// true whatever the configuration says.
const std::string kDefaultFile =
    "# Tessaron Configuration\n"
    "shelf_width = 200\n"
    "poll_interval_ms = 500\n"
    "auto_start = false\n"
    "auto_hide = false\n"
    "reserve_edge = true\n"
    "dock_position = \"left\"\n"
    "monitor = \"primary\"\n"
    "icon_only_mode = false\n"
    "span_monitors = false\n"
    "first_run_complete = true\n"
    "auto_hide_edge_px = 5\n"
    "animation_speed = 1.0\n"
    "card_opacity = 0.35\n"
    "border_radius = 6\n"
    "accent_color = \"blue\"\n"
    "collapsed_slot_height = 120\n"
    "icon_size = 24\n"
    "title_max_length = 15\n"
    "show_activity_dots = true\n"
    "show_window_count = true\n"
    "show_unread_dots = true\n"
    "snap_threshold = 250\n"
    "snap_zone_thickness = 40\n"
    "thumbnail_refresh_ms = 5000\n"
    "thumbnail_width = 240\n"
    "grab_handle_height = 16\n"
    "fullscreen_rules = []\n"
    "\n"
    "[hotkeys]\n";

// The lines of `text` that follow the "[hotkeys]" header.
std::string hotkey_section(const std::string& text) { return text.substr(text.find("[hotkeys]\n") + 10); }

// The line of `text` that starts with `key = `.
std::string line_of(const std::string& text, const std::string& key) {
  // The leading line feed ties the match to the start of a line, so a key that merely ends in the
  // same letters is not found. A key on the very first line would be missed, but there the
  // generated text has its comment.
  const auto start = text.find("\n" + key + " = ");
  // Without this check npos + 1 would wrap round to 0, and the first line of the text would be
  // returned as if it were the match.
  if (start == std::string::npos) return "(missing)";
  // `start` is the line feed before the key. For "\nicon_size = 24\n" it is 0 and the next line
  // feed is at 15, which gives 15 - 0 - 1 = 14 characters.
  return text.substr(start + 1, text.find('\n', start + 1) - start - 1);
}

// The form holds numbers as text for editing. Opacity is shown in percent, so 0.35 becomes "35",
// and the dock position and accent colour get a capital first letter.
TEST(SettingsFormFromConfig, TurnsEverySettingIntoItsEditText) {
  const auto form = make_settings_form(AppConfig{});
  EXPECT_EQ(form.shelf_width, "200");
  EXPECT_EQ(form.poll_interval_ms, "500");
  EXPECT_EQ(form.dock_position, "Left");
  EXPECT_EQ(form.monitor, "primary");
  EXPECT_EQ(form.animation_speed, "1.0");
  EXPECT_EQ(form.card_opacity, "35");
  EXPECT_EQ(form.border_radius, "6");
  EXPECT_EQ(form.accent_color, "Blue");
  EXPECT_EQ(form.fullscreen_rules, "");
  EXPECT_EQ(form.thumbnail_refresh_ms, "5000");
  EXPECT_EQ(form.next_group, "");
  EXPECT_FALSE(form.recording.has_value());
  EXPECT_EQ(form.expanded_sections, std::set<std::string>{"Appearance"});
  EXPECT_TRUE(form.show_activity_dots);
  EXPECT_FALSE(form.dirty);
  EXPECT_FALSE(form.saved);
}

TEST(SettingsFormFromConfig, CopiesHotkeysRulesAndRoundsNumbers) {
  AppConfig config;
  config.dock_position = "top";
  // The first letter takes two bytes in UTF-8, so capitalising it has to work on characters and
  // not on bytes.
  config.accent_color = "\u00e9meraude";
  config.fullscreen_rules = {"game.exe", "player.exe"};
  // next_group and toggle_shelf have fields of their own in the form. The switch_group entries
  // have none and are carried along in a table.
  config.hotkeys = {{"next_group", "Ctrl+Alt+Down"},
                    {"toggle_shelf", "Win+S"},
                    {"switch_group_0", "Ctrl+Alt+1"},
                    {"switch_group_8", "Ctrl+Alt+9"},
                    {"switch_group_9", "Ctrl+Alt+0"}};
  config.card_opacity = 0.8f;
  config.animation_speed = 1.25f;  // ties to even
  // 7.5 lies exactly between 7 and 8 and goes to the even 8, just as 1.25 goes to 1.2.
  config.border_radius = 7.5f;
  config.poll_interval_ms = 5000000000u;
  const auto form = make_settings_form(config);
  EXPECT_EQ(form.dock_position, "Top");
  EXPECT_EQ(form.accent_color, "\u00c9meraude");
  EXPECT_EQ(form.fullscreen_rules, "game.exe, player.exe");
  EXPECT_EQ(form.next_group, "Ctrl+Alt+Down");
  EXPECT_EQ(form.prev_group, "");
  EXPECT_EQ(form.toggle_shelf, "Win+S");
  // Every other binding is kept for Save, switch_group_9 too.
  const HotkeyTable kept{
      {"switch_group_0", "Ctrl+Alt+1"}, {"switch_group_8", "Ctrl+Alt+9"}, {"switch_group_9", "Ctrl+Alt+0"}};
  EXPECT_EQ(form.kept_hotkeys, kept);
  EXPECT_EQ(form.card_opacity, "80");
  EXPECT_EQ(form.animation_speed, "1.2");
  EXPECT_EQ(form.border_radius, "8");
  EXPECT_EQ(form.poll_interval_ms, "5000000000");
}

TEST(ConfigText, DefaultFormGivesTheFixedThirtyLines) {
  const auto text = config_text(make_settings_form(AppConfig{}));
  EXPECT_EQ(text, kDefaultFile);
  // Counting line feeds also shows that the last line ends with one.
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 30);
}

TEST(ConfigText, OpacityPercentBecomesAFractionWithTwoDecimals) {
  struct Case {
    std::string percent;
    std::string line;
  };
  // Text that is not a number falls back to 0.35, and a leading space is enough for that. One plus
  // sign is accepted but "+-3" is not. Nothing is clamped, so -20 gives -0.20. 12.5 percent is
  // exactly 0.125, a tie that rounds to the even 0.12.
  const Case cases[] = {
      {"35", "card_opacity = 0.35"},   {"100", "card_opacity = 1.00"}, {"0", "card_opacity = 0.00"},
      {"", "card_opacity = 0.35"},     {"abc", "card_opacity = 0.35"}, {" 35", "card_opacity = 0.35"},
      {"+50", "card_opacity = 0.50"},  {"5e1", "card_opacity = 0.50"}, {"12.5", "card_opacity = 0.12"},
      {"-20", "card_opacity = -0.20"}, {"+-3", "card_opacity = 0.35"}, {"72.4", "card_opacity = 0.72"},
  };
  for (const auto& c : cases) {
    auto form = make_settings_form(AppConfig{});
    form.card_opacity = c.percent;
    EXPECT_EQ(line_of(config_text(form), "card_opacity"), c.line) << c.percent;
  }
}

// Apart from opacity, number texts go into the file as typed, without a check. A text such as
// "wide" is therefore caught later, when a save tests whether the result would load. Lower-casing
// covers letters outside ASCII too.
TEST(ConfigText, NumberTextsAreWrittenUnchangedAndNamesLowerCased) {
  auto form = make_settings_form(AppConfig{});
  form.shelf_width = "250";
  form.animation_speed = "2.5";
  form.border_radius = "12";
  form.dock_position = "Top";
  form.accent_color = "\u00c9MERAUDE";
  const auto text = config_text(form);
  EXPECT_EQ(line_of(text, "shelf_width"), "shelf_width = 250");
  EXPECT_EQ(line_of(text, "animation_speed"), "animation_speed = 2.5");
  EXPECT_EQ(line_of(text, "border_radius"), "border_radius = 12");
  EXPECT_EQ(line_of(text, "dock_position"), "dock_position = \"top\"");
  EXPECT_EQ(line_of(text, "accent_color"), "accent_color = \"\u00e9meraude\"");
}

TEST(ConfigText, ExcludedProcessesAreSplitTrimmedAndQuoted) {
  struct Case {
    std::string text;
    std::string line;
  };
  // The text is split at commas, each part is trimmed and empty parts are dropped, so " a.exe , ,
  // b.exe," leaves two names. Trimming also removes the no-break space and the wide ideographic
  // space. Quotes and backslashes inside a name are escaped.
  const Case cases[] = {
      {"", "fullscreen_rules = []"},
      {" , ,", "fullscreen_rules = []"},
      {" a.exe , , b.exe,", "fullscreen_rules = [\"a.exe\", \"b.exe\"]"},
      {"Spotify.exe, Discord.exe", "fullscreen_rules = [\"Spotify.exe\", \"Discord.exe\"]"},
      {"we\"ird.exe,back\\slash.exe", "fullscreen_rules = [\"we\\\"ird.exe\", \"back\\\\slash.exe\"]"},
      {"\u3000wide.exe\u00a0", "fullscreen_rules = [\"wide.exe\"]"},
  };
  for (const auto& c : cases) {
    auto form = make_settings_form(AppConfig{});
    form.fullscreen_rules = c.text;
    EXPECT_EQ(line_of(config_text(form), "fullscreen_rules"), c.line) << c.text;
  }
}

// The three actions with form fields come first, then the switch slots, then the other keys. An
// empty field writes no line, which is why next_group is missing from the first result.
TEST(ConfigText, HotkeysAreWrittenWhenSetAndSwitchSlotsKeepTheirNumbers) {
  auto form = make_settings_form(AppConfig{});
  form.prev_group = "Ctrl+Alt+Up";
  form.kept_hotkeys["switch_group_2"] = "Ctrl+Alt+3";
  EXPECT_EQ(hotkey_section(config_text(form)),
            "prev_group = \"Ctrl+Alt+Up\"\n"
            "switch_group_2 = \"Ctrl+Alt+3\"\n");

  form.next_group = "Ctrl+Alt+Down";
  form.toggle_shelf = "Win+\"";
  form.kept_hotkeys["switch_group_0"] = "Ctrl+Alt+1";
  // Shows that slots are ordered by number: sorted as text, switch_group_12 would come before
  // switch_group_2.
  form.kept_hotkeys["switch_group_12"] = "Ctrl+Alt+F12";
  form.kept_hotkeys["switch_group_8"] = "Ctrl+Alt+9";
  form.kept_hotkeys["later_action"] = "Ctrl+Alt+L";    // a key from a later version, kept as it was
  form.kept_hotkeys["my \"own\" key"] = "Ctrl+Alt+M";  // not a bare key: quoted
  EXPECT_EQ(hotkey_section(config_text(form)),
            "next_group = \"Ctrl+Alt+Down\"\n"
            "prev_group = \"Ctrl+Alt+Up\"\n"
            "toggle_shelf = \"Win+\\\"\"\n"
            "switch_group_0 = \"Ctrl+Alt+1\"\n"
            "switch_group_2 = \"Ctrl+Alt+3\"\n"
            "switch_group_8 = \"Ctrl+Alt+9\"\n"
            "switch_group_12 = \"Ctrl+Alt+F12\"\n"
            "later_action = \"Ctrl+Alt+L\"\n"
            "\"my \\\"own\\\" key\" = \"Ctrl+Alt+M\"\n");
}

TEST(TomlString, EscapesWhatBasicStringsMustEscape) {
  struct Case {
    std::string text;
    std::string toml;
  };
  const Case cases[] = {
      {"plain", "\"plain\""},
      {"", "\"\""},
      {"say \"hi\"", "\"say \\\"hi\\\"\""},
      {"C:\\Games", "\"C:\\\\Games\""},
      {"tab\there", "\"tab\\there\""},
      {"two\nlines\r", "\"two\\nlines\\r\""},
      {std::string("\b\f\x01\x1f\x7f", 5), "\"\\b\\f\\u0001\\u001F\\u007F\""},
      {"caf\u00e9 \u2603", "\"caf\u00e9 \u2603\""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(toml_string(c.text), c.toml);
    // Whatever the text, it reads back unchanged.
    const auto parsed = parse_config("accent_color = " + toml_string(c.text));
    // Has to stop the loop body here on failure, because the next line reads through the result.
    ASSERT_TRUE(parsed.ok()) << parsed.error();
    EXPECT_EQ(parsed->accent_color, c.text);
  }
}

TEST(FixedDecimals, RoundsTheFloatsExactValueToNearest) {
  struct Case {
    float value;
    int decimals;
    std::string text;
  };
  // Rounding looks at the value the float really holds, not at its decimal spelling. 1.05f is
  // slightly below 1.05 and gives 1.0, and 1.15f is slightly below 1.15 and gives 1.1. Real ties
  // go to the even digit: 0.25 gives 0.2, 2.5 gives 2 and 3.5 gives 4. Negative zero keeps its
  // sign.
  const Case cases[] = {
      {1.0f, 1, "1.0"},  {6.0f, 0, "6"},    {0.35f, 2, "0.35"}, {2.5f, 0, "2"},   {3.5f, 0, "4"},
      {0.25f, 1, "0.2"}, {1.05f, 1, "1.0"}, {1.15f, 1, "1.1"},  {-0.0f, 0, "-0"}, {1e10f, 0, "10000000000"},
  };
  for (const auto& c : cases) EXPECT_EQ(fixed_decimals(c.value, c.decimals), c.text) << c.value;
}

// The values set below differ from the defaults, so a key that the writer leaves out comes back as
// its default and fails the comparison. A new setting needs a line here to be covered.
TEST(ConfigText, FormOfAnyConfigurationLoadsBackToTheSameSettings) {
  AppConfig config;
  config.shelf_width = 4294967295u;
  config.poll_interval_ms = 5000000000u;
  config.hotkeys = {{"next_group", "Ctrl+Alt+Down"},     {"prev_group", "Ctrl+\\"},
                    {"toggle_shelf", "Win+\"S\""},       {"switch_group_4", "Ctrl+Alt+5"},
                    {"switch_group_9", "lost: no slot"}, {"bogus", "lost too"}};
  config.fullscreen_rules = {"game.exe", "quo\"te.exe", "\u00fcber.exe"};
  config.auto_start = true;
  // Lower case on purpose: the form shows "Right" and the writer lowers it again, so a capital in
  // the configuration would not come back.
  config.dock_position = "right";
  config.monitor = MonitorSetting::numbered(3);
  config.icon_only_mode = true;
  config.span_monitors = true;
  config.auto_hide = true;
  config.auto_hide_edge_px = 9;
  // The float values fit the digits that are written: one decimal for the speed, whole percents
  // for the opacity and whole numbers for the radius. A speed of 1.25 would come back as 1.2.
  config.animation_speed = 2.5f;
  config.card_opacity = 0.8f;
  config.border_radius = 12.0f;
  config.accent_color = "purple";
  config.collapsed_slot_height = 180;
  config.icon_size = 32;
  config.title_max_length = 40;
  config.show_activity_dots = false;
  config.show_window_count = false;
  config.show_unread_dots = false;
  config.snap_threshold = 100;
  config.snap_zone_thickness = 60;
  config.thumbnail_refresh_ms = 10000;
  config.thumbnail_width = 480;
  config.grab_handle_height = 24;
  config.transparent_background = true;

  // The full path is configuration, form, text and configuration again, so a loss at any stage
  // shows in the comparison below.
  const auto loaded = parse_config(config_text(make_settings_form(config)));
  ASSERT_TRUE(loaded.ok()) << loaded.error();

  auto expected = config;
  expected.first_run_complete = true;       // always written as true
  expected.transparent_background = false;  // never written
  // Every hotkey line survives, switch_group_9 and the unknown "bogus" too.
  EXPECT_EQ(*loaded, expected);
}

// "primary" is written as a string, a number as a number, and each loads back.
TEST(ConfigText, TheMonitorIsWrittenAsItLoads) {
  // Zero is a monitor number like the others and must not turn into "primary" on its way through
  // the form.
  const struct {
    MonitorSetting monitor;
    std::string line;
  } cases[] = {
      {MonitorSetting::primary(), "monitor = \"primary\""},
      {MonitorSetting::numbered(0), "monitor = 0"},
      {MonitorSetting::numbered(3), "monitor = 3"},
  };
  for (const auto& c : cases) {
    AppConfig config;
    config.monitor = c.monitor;
    const auto text = config_text(make_settings_form(config));
    EXPECT_EQ(line_of(text, "monitor"), c.line);
    const auto loaded = parse_config(text);
    ASSERT_TRUE(loaded.ok()) << loaded.error();
    EXPECT_EQ(loaded->monitor, c.monitor) << c.line;
  }
}

// log_ captures from the start of each test, so a check for one line, or for none, covers every
// call made in it. lines() gives whole lines with the level at character 28, while messages()
// starts at the part after the level.
class ConfigFilesTest : public TempDirTest {
 protected:
  log::Capture log_;
};

// Saving writes the file anew from the form and does not merge, so the comment, the unknown theme
// key and the old width are gone.
TEST_F(ConfigFilesTest, SaveWritesTheTextAndLogsThePath) {
  write("config.toml", "# my notes\ntheme = \"dark\"\nshelf_width = 300\n");
  const auto result = save_config_in(dir_, make_settings_form(AppConfig{}));
  ASSERT_TRUE(result.ok()) << result.error();
  EXPECT_EQ(read("config.toml"), kDefaultFile);
  // The count also shows that no backup was made, as the old file was readable.
  EXPECT_EQ(file_count(), 1u);  // no temporary file left behind
  ASSERT_EQ(log_.lines().size(), 1u);
  EXPECT_EQ(log_.lines()[0].substr(28),
            " INFO tessaron::shelf: Config saved config_path=" + path_text(dir_ / "config.toml"));
}

TEST_F(ConfigFilesTest, SaveRefusesAFormThatWouldNotLoadAndKeepsTheFile) {
  write("config.toml", "shelf_width = 300\n");
  auto form = make_settings_form(AppConfig{});
  // Copied unquoted, this gives `shelf_width = wide`, which is not TOML. The save has to find that
  // out before it replaces the file, or the next start would fall back to defaults.
  form.shelf_width = "wide";
  const auto result = save_config_in(dir_, form);
  ASSERT_FALSE(result.ok());
  EXPECT_EQ(read("config.toml"), "shelf_width = 300\n");
  ASSERT_EQ(log_.messages().size(), 1u);
  EXPECT_TRUE(log_.messages()[0].starts_with("tessaron::shelf: Failed to save config e=")) << log_.messages()[0];
  EXPECT_EQ(log_.lines()[0].substr(28, 5), "ERROR");
}

// A save does not create the missing directory. It returns an error and logs it.
TEST_F(ConfigFilesTest, SaveIntoAMissingDirectoryReportsTheFailure) {
  const auto result = save_config_in(dir_ / "gone", make_settings_form(AppConfig{}));
  ASSERT_FALSE(result.ok());
  EXPECT_TRUE(log_.contains("Failed to save config e="));
}

TEST(SplitLines, LineFeedsEndLinesAndCarriageReturnsBelongToThem) {
  struct Case {
    std::string text;
    std::vector<std::string_view> lines;
  };
  // One carriage return directly before a line feed counts as part of the line end, so "a\r\r\n"
  // leaves "a\r", and a return anywhere else stays in the line. A final line feed does not start
  // another line: "a\n" is one line and empty text has none, but "\n" is one empty line.
  const Case cases[] = {
      {"", {}},
      {"a", {"a"}},
      {"a\n", {"a"}},
      {"\n", {""}},
      {"a\r\nb", {"a", "b"}},
      {"a\n\nb\n", {"a", "", "b"}},
      {"a\rb\n", {"a\rb"}},
      {"a\r", {"a\r"}},
      {"a\r\r\n", {"a\r"}},
  };
  // PrintToString shows carriage returns and line feeds as escapes, so a failure message stays
  // readable.
  for (const auto& c : cases) EXPECT_EQ(split_lines(c.text), c.lines) << ::testing::PrintToString(c.text);
}

// There are two ways through. Replacing rebuilds the text from its lines, which drops the final
// line feed and the carriage returns. Adding leaves the existing bytes as they are and puts in the
// new line.
TEST(PatchFirstRunComplete, ReplacesTheLineOrAddsItToTheTopLevelTable) {
  struct Case {
    std::string before;
    std::string after;
  };
  // Each line that sets the key is rewritten whole, so its indentation and trailing comment are
  // lost. The name has to match in full: first_run_complete_note does not count. The new line goes
  // ahead of the first header because after it the key would belong to that table. Without a
  // header a line feed is put in first, so text with no final one does not run into the key.
  const Case cases[] = {
      // The key is there: replaced in place, line ends normalised, no final line feed.
      {"shelf_width = 200\r\nfirst_run_complete = false\r\nauto_hide = true\r\n",
       "shelf_width = 200\nfirst_run_complete = true\nauto_hide = true"},
      {"  first_run_complete=false # indented\n", "first_run_complete = true"},
      {"first_run_complete = true\nfirst_run_complete = false", "first_run_complete = true\nfirst_run_complete = true"},
      // Mentioned only in a comment: that counts as present, so nothing is added.
      // Only a line that sets the key counts: the name in a comment gets the key added.
      {"# first_run_complete is set by the shelf\r\na = 1\r\n",
       "# first_run_complete is set by the shelf\r\na = 1\r\n\nfirst_run_complete = true\n"},
      {"first_run_complete_note = 1\n", "first_run_complete_note = 1\n\nfirst_run_complete = true\n"},
      // Missing: goes before the first table header, the rest kept byte for byte.
      {"shelf_width = 200\n\n[hotkeys]\nnext_group = \"Ctrl+N\"\n",
       "shelf_width = 200\n\nfirst_run_complete = true\n[hotkeys]\nnext_group = \"Ctrl+N\"\n"},
      {"a = 1\r\n  [hotkeys]\r\n", "a = 1\r\nfirst_run_complete = true\n  [hotkeys]\r\n"},
      {"[hotkeys]", "first_run_complete = true\n[hotkeys]"},
      // No header: appended after a line feed.
      {"a = 1", "a = 1\nfirst_run_complete = true\n"},
      {"a = 1\n", "a = 1\n\nfirst_run_complete = true\n"},
      {"", "\nfirst_run_complete = true\n"},
  };
  for (const auto& c : cases) EXPECT_EQ(patch_first_run_complete(c.before), c.after) << c.before;
}

TEST(PatchDockPosition, ReplacesEveryDockLineOrAddsOne) {
  struct Case {
    std::string before;
    std::string edge;
    std::string after;
  };
  // Follows the same rules as the first-run patch, with the edge written in double quotes whatever
  // quoting the old line used. dock_position_before_drag is a different key and stays untouched.
  const Case cases[] = {
      {"# notes\ndock_position = \"left\"\ntheme = 1\n", "top", "# notes\ndock_position = \"top\"\ntheme = 1"},
      {"\t  dock_position='right'\r\n", "left", "dock_position = \"left\""},
      // Without a line the key is added where top-level keys belong, so a snap is kept.
      {"a = 1\r\nb = 2\r\n", "right", "a = 1\r\nb = 2\r\n\ndock_position = \"right\"\n"},
      {"", "top", "\ndock_position = \"top\"\n"},
      {"dock_position_before_drag = \"top\"\n", "left",
       "dock_position_before_drag = \"top\"\n\ndock_position = \"left\"\n"},
      {"width = 1\n[hotkeys]\nnext_group = \"Ctrl+N\"\n", "top",
       "width = 1\ndock_position = \"top\"\n[hotkeys]\nnext_group = \"Ctrl+N\"\n"},
  };
  for (const auto& c : cases) EXPECT_EQ(patch_dock_position(c.before, c.edge), c.after) << c.before;
}

TEST_F(ConfigFilesTest, FirstRunPatchCreatesAMissingFile) {
  ASSERT_TRUE(persist_first_run_complete_in(dir_).ok());
  // A missing file is treated like empty text, hence the line feed at the start.
  EXPECT_EQ(read("config.toml"), "\nfirst_run_complete = true\n");
  EXPECT_EQ(file_count(), 1u);
  // A patch that works is silent, unlike a full save, which logs the path.
  EXPECT_TRUE(log_.lines().empty());
}

TEST_F(ConfigFilesTest, FirstRunPatchKeepsCommentsAndTheFileStillLoads) {
  write("config.toml", "# hand-written\ntheme = \"dark\"\nshelf_width = 180\n\n[hotkeys]\nnext_group = \"Ctrl+N\"\n");
  ASSERT_TRUE(persist_first_run_complete_in(dir_).ok());
  const auto text = read("config.toml");
  EXPECT_NE(text.find("# hand-written\ntheme = \"dark\"\n"), std::string::npos);
  std::ostringstream errors;
  const auto loaded = load_config_from(dir_, errors);
  EXPECT_EQ(errors.str(), "");
  EXPECT_TRUE(loaded.first_run_complete);
  EXPECT_EQ(loaded.shelf_width, 180u);
  // Exactly one hotkey shows that the new key landed above the [hotkeys] header and not inside the
  // table, where it would have been read as a binding.
  EXPECT_EQ(loaded.hotkeys, (HotkeyTable{{"next_group", "Ctrl+N"}}));
}

TEST_F(ConfigFilesTest, FirstRunPatchLeavesAnUnreadableFileAlone) {
  // The length keeps the zero bytes in the string. Adding single-byte text to two-byte text would
  // garble the file, so the patch has to refuse it.
  const std::string utf16("\xFF\xFE#\0 \0n\0o\0t\0e\0s\0", 16);
  write("config.toml", utf16);
  const auto result = persist_first_run_complete_in(dir_);
  EXPECT_FALSE(result.ok());
  EXPECT_EQ(read("config.toml"), utf16);
  ASSERT_EQ(log_.messages().size(), 1u);
  EXPECT_TRUE(log_.messages()[0].starts_with("tessaron::shelf: Failed to persist first_run_complete e="));
}

TEST_F(ConfigFilesTest, FirstRunPatchLogsAWriteFailure) {
  EXPECT_FALSE(persist_first_run_complete_in(dir_ / "gone").ok());
  ASSERT_EQ(log_.lines().size(), 1u);
  // The level alone is compared here, as the text of the error comes from the failed write.
  EXPECT_EQ(log_.lines()[0].substr(28, 5), "ERROR");
  EXPECT_TRUE(log_.contains("tessaron::shelf: Failed to persist first_run_complete e="));
}

TEST_F(ConfigFilesTest, DockPatchRewritesTheLineAndStartsAMissingFile) {
  EXPECT_TRUE(persist_dock_position_in(dir_, "top").ok());
  std::ostringstream errors;
  EXPECT_EQ(load_config_from(dir_, errors).dock_position, "top");

  write("config.toml", kDefaultFile);
  EXPECT_TRUE(persist_dock_position_in(dir_, "right").ok());
  EXPECT_EQ(load_config_from(dir_, errors).dock_position, "right");
  // The file must hold just what the text function gives for the same input, so the rules tested
  // on patch_dock_position() hold on disk as well.
  EXPECT_EQ(read("config.toml"), patch_dock_position(kDefaultFile, "right"));
  EXPECT_EQ(file_count(), 1u);
  EXPECT_TRUE(log_.lines().empty());
}

// Unlike the first-run patch, this one does not log its own failure. Whoever calls it has to look
// at the result, or the reason is lost.
TEST_F(ConfigFilesTest, DockPatchReturnsWhyItCouldNotWriteAndLeavesTheLoggingToItsCaller) {
  const std::string utf16("\xFF\xFE#\0 \0n\0o\0t\0e\0s\0", 16);
  write("config.toml", utf16);
  const auto unreadable = persist_dock_position_in(dir_, "top");
  ASSERT_FALSE(unreadable.ok());
  // The reason says that reading failed, not writing, so nothing had been replaced at that point.
  EXPECT_TRUE(unreadable.error().starts_with("cannot read ")) << unreadable.error();
  EXPECT_EQ(read("config.toml"), utf16);
  // A folder where the file should be: it exists, but reads as nothing.
  std::filesystem::remove(dir_ / "config.toml");
  // Treating this like a missing file would be wrong, because the path is taken and a file cannot
  // be put there.
  std::filesystem::create_directory(dir_ / "config.toml");
  EXPECT_FALSE(persist_dock_position_in(dir_, "top").ok());
  EXPECT_TRUE(log_.lines().empty());
}

}  // namespace
}  // namespace tessaron
