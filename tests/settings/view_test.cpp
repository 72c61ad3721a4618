// The settings window's view as an element tree: sections, rows, read-outs,
// the recorder's looks, the Save label and the footer.
#include "settings/view.h"

#include <gtest/gtest.h>

#include "settings/recorder.h"
#include "tree_reading.h"

namespace tessaron::settings {
namespace {

using namespace shelf;  // the message records
using shelf::testing::find_id;
using shelf::testing::find_text;
using shelf::testing::texts;
using shelf::testing::visit;

// Builds the form from a default config unless a test passes its own. The tests then overwrite
// single fields, so whatever a case leaves alone keeps the value make_settings_form gave it.
SettingsForm opened(AppConfig config = {}) { return make_settings_form(config); }

// Flattens a tree to the strings of its text nodes, in the order texts() yields them. The tests
// index into this list or search it forwards, so a position here stands for the order of the view,
// and an added text node shifts the indexes after it.
std::vector<std::string> contents(const ui::NodePtr& root) {
  std::vector<std::string> out;
  for (const auto* n : texts(root)) out.push_back(n->as<ui::TextData>()->content);
  return out;
}

bool shows(const SettingsElement& e, const std::string& content) { return find_text(e.node(), content) != nullptr; }

// The message a button with this id sends.
SettingsMessage press(const SettingsElement& e, const std::string& id) {
  const auto* node = find_id(e.node(), id);
  // The checks run from the outside in: no such node, a node that is no button, a button without a
  // message. Each one guards the dereference after it.
  if (!node || !node->as<ui::ButtonData>() || !node->as<ui::ButtonData>()->on_press) {
    // ASSERT_* needs a function returning void, so the failure is recorded by hand and a filler
    // message is returned. Even a caller that expects CloseClicked still fails, because the
    // failure is already on record.
    ADD_FAILURE() << "no button " << id;
    return CloseClicked{};
  }
  // The cast throws std::bad_any_cast unless the button wrapped its message as a SettingsMessage.
  // A bare SaveClicked stored in the any would not do.
  return std::any_cast<SettingsMessage>(*node->as<ui::ButtonData>()->on_press);
}

// The slider row whose label is `label`: the slider and the read-out text.
struct SliderSeen {
  // Stays null when no row matched, so check it before reading. It points into the element's tree
  // and must not outlive that element.
  const ui::SliderData* slider = nullptr;
  std::string read_out;
};
// Finds a slider row by its shape, not by an id: a horizontal flex with exactly three children,
// holding label, slider and read-out in that order. If the view lays its rows out differently,
// this returns a null slider although the slider is still drawn.
SliderSeen slider_of(const SettingsElement& e, const std::string& label) {
  SliderSeen seen;
  visit(e.node(), [&](const ui::Node& row) {
    const auto* flex = row.as<ui::FlexData>();
    // The count is tested before the children are indexed below. The return leaves only this
    // node's callback, and the walk goes on, so with two matching rows the later one would win.
    if (!flex || flex->axis != ui::Axis::Horizontal || row.children.size() != 3) return;
    if (!find_text(row.children[0], label) || !row.children[1]->as<ui::SliderData>()) return;
    seen.slider = row.children[1]->as<ui::SliderData>();
    // at(0) throws if the third child holds no text, where an index would read past the end.
    seen.read_out = texts(row.children[2]).at(0)->as<ui::TextData>()->content;
  });
  return seen;
}

TEST(SettingsView, OpensWithAppearanceExpandedAndSave) {
  const auto e = settings_view(opened(), {1});
  const auto all = contents(e.node());
  ASSERT_GE(all.size(), 2u);
  EXPECT_EQ(all[0], "Tessaron Settings");
  EXPECT_EQ(all[1], "Toggles apply instantly. Other changes need save + restart.");
  // The headers in order, only the first open.
  std::vector<std::string> arrows;
  // kSections gives both the titles and their expected order, and the arrows collected here are
  // compared as one list after the loop.
  for (const auto& title : kSections) {
    const auto* header = find_id(e.node(), section_id(title));
    ASSERT_NE(header, nullptr) << title;
    // contents() wants a shared pointer, while find_id gives a plain one into the tree. The node
    // is therefore copied into a new shared node, whose children are the same ones.
    const auto words = contents(std::make_shared<const ui::Node>(*header));
    ASSERT_EQ(words.size(), 2u);
    EXPECT_EQ(words[1], title);
    arrows.push_back(words[0]);
    // A header sends the same ToggleSection whether it is open or closed, so the receiver has to
    // work out the direction from the form.
    EXPECT_EQ(press(e, section_id(title)), SettingsMessage(ToggleSection{title}));
  }
  // The first arrow points down for the open section and the others point right. The list also
  // fixes the number of sections at five.
  EXPECT_EQ(arrows, (std::vector<std::string>{"\u25be", "\u25b8", "\u25b8", "\u25b8", "\u25b8"}));
  // One row of the open section is present and rows from two closed ones are absent: a closed
  // section leaves its rows out of the tree altogether.
  EXPECT_TRUE(shows(e, "Shelf width"));
  EXPECT_FALSE(shows(e, "Auto-hide"));
  EXPECT_FALSE(shows(e, "Next group"));
  EXPECT_TRUE(shows(e, "Save"));
  EXPECT_EQ(press(e, kSaveId), SettingsMessage(SaveClicked{}));
  EXPECT_EQ(press(e, kCloseId), SettingsMessage(CloseClicked{}));
}

TEST(SettingsView, StartupProblemsShowUnderTheSubtitleInOrange) {
  SettingsForm form = opened();
  // Title and subtitle take indexes 0 and 1, so index 2 is the first header's arrow as long as
  // nothing is inserted between them.
  EXPECT_EQ(contents(settings_view(form, {1}).node())[2], "\u25be") << "no strip without problems";

  form.problems = {
      FileProblem{.file = "config.toml",
                  .line = 2,
                  .column = 15,
                  .description = "expected a number",
                  .outcome = "Using the defaults."},
      FileProblem{.file = "groups.json",
                  .line = 3,
                  .column = 1,
                  .description = "syntax error",
                  .outcome = "Starting with automatic groups.",
                  .scope = FileProblem::Scope::WholeFile},
  };
  const auto e = settings_view(form, {1});
  const auto all = contents(e.node());
  // Title, subtitle, two problems and the note about Save make five texts. The assertion stops the
  // test before a shorter list is indexed.
  ASSERT_GE(all.size(), 5u);
  EXPECT_EQ(all[2], "config.toml: line 2, column 15: expected a number. Using the defaults.");
  EXPECT_EQ(all[3], "groups.json: line 3, column 1: syntax error. Starting with automatic groups.");
  // The note stands after both problem lines, not directly under the config.toml one it belongs
  // to.
  EXPECT_EQ(all[4], "Save will replace the file and keep the old one as config.toml.bak.");
  for (int i = 2; i <= 4; ++i) {
    // contents() keeps only strings, so the node is looked up again by its text to read the
    // colour.
    const auto* line = find_text(e.node(), all[i]);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->as<ui::TextData>()->color, kOrange) << all[i];
  }
}

TEST(SettingsView, EverySectionShowsItsRowsInOrder) {
  SettingsForm form = opened();
  // Every section must be open here, since the rows of a closed one are not in the tree and would
  // count as missing.
  form.expanded_sections = {kSections.begin(), kSections.end()};
  const auto all = contents(settings_view(form, {1}).node());
  // These labels need only appear in this order. Texts in between, such as arrows and read-outs,
  // are passed over, so the list need not name everything the view shows.
  const std::vector<std::string> labels{"Shelf width",
                                        "Icon-only mode",
                                        "Accent color",
                                        "Card opacity",
                                        "Border radius",
                                        "Slot height",
                                        "Icon size",
                                        "Title length",
                                        "Indicators",
                                        "Activity dots",
                                        "Window count",
                                        "Unread dots",
                                        "Behavior",
                                        "Auto-hide",
                                        "Edge trigger",
                                        "Launch at startup",
                                        "Animation",
                                        "Animation speed",
                                        "Position & Snapping",
                                        "Dock edge",
                                        "Monitor",
                                        "Snap Zones",
                                        "Snap distance",
                                        "Zone width",
                                        "Hotkeys",
                                        "Next group",
                                        "Previous group",
                                        "Toggle shelf",
                                        "Advanced",
                                        "Poll interval",
                                        "Thumb refresh",
                                        "Thumb width",
                                        "Grab handle",
                                        "Excluded processes",
                                        "Comma-separated \u2014 these windows are never grouped",
                                        "Save",
                                        "Close"};
  auto at = all.begin();
  for (const auto& label : labels) {
    // The search goes on from the last hit instead of the beginning, so a label standing before
    // its predecessor is reported as well as an absent one. The iterator stays on the hit, which
    // is why the labels must all differ.
    at = std::find(at, all.end(), label);
    EXPECT_NE(at, all.end()) << label << " missing or out of order";
    // After a miss the iterator is at the end and each later label would fail too. Stopping here
    // leaves one message, naming the first label that broke the order.
    if (at == all.end()) break;
  }
}

TEST(SettingsView, SlidersShowTheirValueFallbackAndUnit) {
  AppConfig config;
  SettingsForm form = opened(config);
  form.expanded_sections = {kSections.begin(), kSections.end()};
  // The form keeps slider values as text, so it can hold what the slider cannot show. "700" is a
  // number beyond the maximum of 400, and "wide" is no number at all.
  form.shelf_width = "700";
  form.border_radius = "wide";
  const auto e = settings_view(form, {1});
  // Position is where the knob stands, and the read-out is the text beside it. They part only when
  // a number is out of range: "700" puts the knob at 400 but still reads 700px. For "wide" both
  // use 6. The remaining rows take their values from the default config.
  const struct {
    std::string label;
    double position;
    std::string read_out;
    double min, max, step;
  } cases[] = {
      {"Shelf width", 400, "700px", 40, 400, 10},  // clamped, but the read-out is unclamped
      {"Border radius", 6, "6px", 0, 20, 1},       // the fallback
      {"Card opacity", 35, "35%", 0, 100, 5},          {"Title length", 15, "15 chars", 6, 50, 1},
      {"Animation speed", 1.0, "1.0x", 0.3, 3.0, 0.1}, {"Edge trigger", 5, "5px", 1, 30, 1},
      {"Slot height", 120, "120px", 60, 300, 10},      {"Icon size", 24, "24px", 12, 48, 2},
      {"Snap distance", 250, "250px", 50, 500, 10},    {"Zone width", 40, "40px", 10, 100, 5},
      {"Poll interval", 500, "500ms", 50, 1000, 50},   {"Thumb refresh", 5000, "5000ms", 1000, 30000, 500},
      {"Thumb width", 240, "240px", 120, 480, 20},     {"Grab handle", 16, "16px", 8, 40, 2},
  };
  for (const auto& c : cases) {
    const auto seen = slider_of(e, c.label);
    // Asserted, because the lines below dereference the slider, and slider_of returns null for a
    // label it cannot find.
    ASSERT_NE(seen.slider, nullptr) << c.label;
    EXPECT_DOUBLE_EQ(seen.slider->value, c.position) << c.label;
    EXPECT_EQ(seen.read_out, c.read_out);
    EXPECT_DOUBLE_EQ(seen.slider->min, c.min) << c.label;
    EXPECT_DOUBLE_EQ(seen.slider->max, c.max) << c.label;
    EXPECT_DOUBLE_EQ(seen.slider->step, c.step) << c.label;
  }
}

TEST(SettingsView, SlidersSendWholeNumbersOrOneDecimal) {
  SettingsForm form = opened();
  form.expanded_sections = {kSections.begin(), kSections.end()};
  const auto e = settings_view(form, {1});
  // Plays a drag to v and unwraps the resulting message. The slider is not checked for null, so
  // the label must name a row that exists.
  const auto sent = [&](const std::string& label, double v) {
    return std::any_cast<SettingsMessage>(slider_of(e, label).slider->on_change(v));
  };
  EXPECT_EQ(sent("Shelf width", 250), SettingsMessage(ShelfWidthChanged{"250"}));
  // Rounding -0.2 to a whole number can leave a negative zero, which prints as "-0". The message
  // must carry a plain "0".
  EXPECT_EQ(sent("Card opacity", -0.2), SettingsMessage(CardOpacityChanged{"0"}));
  // Repeated steps of 0.1 gather floating-point noise. One decimal cuts it off, so 1.3000000001 is
  // sent as "1.3".
  EXPECT_EQ(sent("Animation speed", 1.3000000001), SettingsMessage(AnimationSpeedChanged{"1.3"}));
  EXPECT_EQ(sent("Thumb refresh", 5500), SettingsMessage(ThumbnailRefreshChanged{"5500"}));
}

TEST(SettingsView, MonitorChoiceOffersThePrimaryFirstThenEachMonitorAndTheSpanFromTwo) {
  // A MonitorList is a count and, optionally, the index of the primary monitor. {2, 1} means two
  // monitors with number 1 marked, which gives the primary entry, both numbers and then the span
  // entry. With a single monitor there is nothing to span, so that entry is left out.
  const struct {
    MonitorList monitors;
    std::vector<std::string> options;
  } cases[] = {
      {{0}, {"Primary monitor", "Monitor 0"}},
      {{1, 0}, {"Primary monitor", "Monitor 0 (primary)"}},
      {{2}, {"Primary monitor", "Monitor 0", "Monitor 1", "All monitors"}},
      {{2, 1}, {"Primary monitor", "Monitor 0", "Monitor 1 (primary)", "All monitors"}},
  };
  for (const auto& c : cases) EXPECT_EQ(monitor_options(c.monitors), c.options);
}

TEST(SettingsView, MonitorSelectionShowsTheFormsChoice) {
  const MonitorList two{2, 1};
  const struct {
    std::string monitor;
    bool span;
    MonitorList monitors;
    std::string shown;
  } cases[] = {
      {"primary", false, two, "Primary monitor"},
      {"1", false, two, "Monitor 1 (primary)"},
      {"0", false, two, "Monitor 0"},
      {"1", true, two, "All monitors"},
      {"1", true, {1}, "Monitor 1"},
      {"primary", true, {1}, "Primary monitor"},
  };
  // Spanning wins over the chosen monitor only when there are two or more. With one monitor "All
  // monitors" is not on offer, so {"1", true, {1}} falls back to "Monitor 1", unmarked because
  // that list names no primary.
  for (const auto& c : cases) {
    SettingsForm form = opened();
    form.monitor = c.monitor;
    form.span_monitors = c.span;
    EXPECT_EQ(monitor_selection(form, c.monitors), c.shown) << c.monitor;
  }
}

// Every option names the monitor it shows, marked or not.
TEST(SettingsView, EachMonitorOptionReadsBackAsItsMonitor) {
  // The number is read with or without the "(primary)" mark and may have several digits. Text with
  // no number after "Monitor" gives nullopt, and so does "All monitors", which names no single
  // monitor.
  const struct {
    std::string option;
    std::optional<MonitorSetting> monitor;
  } cases[] = {
      {"Primary monitor", MonitorSetting::primary()},
      {"Monitor 0", MonitorSetting::numbered(0)},
      {"Monitor 1 (primary)", MonitorSetting::numbered(1)},
      {"Monitor 12", MonitorSetting::numbered(12)},
      {"All monitors", std::nullopt},
      {"Monitor", std::nullopt},
      {"Monitor x", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(monitor_of_option(c.option), c.monitor) << c.option;
  // Round trip over generated options: whatever monitor_options writes, monitor_of_option must be
  // able to read. If the wording changes in one, this loop fails until the other follows.
  for (const auto& option : monitor_options({3, 2})) {
    if (option != kAllMonitorsOption) {
      EXPECT_TRUE(monitor_of_option(option).has_value()) << option;
    }
  }
}

TEST(SettingsView, TheMonitorListMarksTheMonitorReadAsPrimary) {
  // The primary monitor is deliberately the second entry, so taking the first one by default would
  // fail. The other lies to its left, at x = -1920.
  const std::vector<MonitorInfo> read{{0, -1920, 0, 1920, 1080}, {1, 0, 0, 1920, 1080, kBaseDpi, true}};
  const MonitorList list = monitor_list(2, read);
  EXPECT_EQ(list.count, 2u);
  EXPECT_EQ(list.primary, 1u);
  // The count and the monitors read are separate inputs, so there can be a monitor to offer while
  // none is known to be primary.
  EXPECT_EQ(monitor_list(1, {}).primary, std::nullopt) << "nothing read, nothing marked";

  SettingsForm form = opened();
  form.expanded_sections = {"Position & Snapping"};
  const auto e = settings_view(form, list);
  const auto* pick = find_id(e.node(), "choice:monitor");
  ASSERT_NE(pick, nullptr);
  EXPECT_EQ(pick->as<ui::PickListData>()->options,
            (std::vector<std::string>{"Primary monitor", "Monitor 0", "Monitor 1 (primary)", "All monitors"}));
  // The message carries the option's text as it stands, not a parsed monitor.
  EXPECT_EQ(std::any_cast<SettingsMessage>(pick->as<ui::PickListData>()->on_select("Primary monitor")),
            SettingsMessage(MonitorSelected{"Primary monitor"}));
}

TEST(SettingsView, TheSpanningNoteShowsOnlyAwayFromTheTop) {
  const std::string note = "Note: spanning only works in Top dock mode";
  const struct {
    bool span;
    std::string dock;
    bool shown;
  } cases[] = {
      {true, "Left", true}, {true, "Right", true}, {true, "Top", false}, {true, "top", false}, {false, "Left", false}};
  // The note needs spanning on and a dock other than Top. The dock name is compared without regard
  // to case, so "top" hides the note just as "Top" does.
  for (const auto& c : cases) {
    SettingsForm form = opened();
    form.expanded_sections = {"Position & Snapping"};
    form.span_monitors = c.span;
    form.dock_position = c.dock;
    const auto e = settings_view(form, {2});
    const auto* text = find_text(e.node(), note);
    EXPECT_EQ(text != nullptr, c.shown) << c.dock;
    // The expectation above does not stop the test, so the text may be null here, as it rightly is
    // in the cases without a note.
    if (text) {
      EXPECT_EQ(text->as<ui::TextData>()->color, kOrange);
    }
  }
}

TEST(SettingsView, ARefusedRecordingIsSaidUnderTheHotkeysInOrange) {
  SettingsForm form = opened();
  form.expanded_sections = {"Hotkeys"};
  const std::string why = "Ctrl+Alt+7 types '{' on this keyboard";
  // Without a refusal the row must be absent. This shows that the text found below comes from
  // hotkey_refused and is passed on word for word.
  EXPECT_EQ(find_text(settings_view(form, MonitorList{1}).node(), why), nullptr);
  form.hotkey_refused = why;
  const auto e = settings_view(form, MonitorList{1});
  const auto* text = find_text(e.node(), why);
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->as<ui::TextData>()->color, kOrange);
}

TEST(SettingsView, TogglesAndChoicesSendTheirMessages) {
  SettingsForm form = opened();
  form.expanded_sections = {kSections.begin(), kSections.end()};
  // Set on the form directly, so one toggle is tested as on whatever the config says about
  // starting up.
  form.auto_start = true;
  const auto e = settings_view(form, {1});
  // shown_on is the state drawn for this form, and flipped is the message for the opposite state.
  const struct {
    std::string id;
    bool shown_on;
    SettingsMessage flipped;
  } toggles[] = {
      {"toggle:icon_only_mode", false, IconOnlyToggled{true}},
      {"toggle:show_activity_dots", true, ActivityDotsToggled{false}},
      {"toggle:show_window_count", true, WindowCountToggled{false}},
      {"toggle:show_unread_dots", true, UnreadDotsToggled{false}},
      {"toggle:auto_hide", false, AutoHideToggled{true}},
      {"toggle:auto_start", true, AutoStartToggled{false}},
      {"toggle:reserve_edge", true, ReserveEdgeToggled{false}},
  };
  for (const auto& t : toggles) {
    const auto* node = find_id(e.node(), t.id);
    ASSERT_NE(node, nullptr) << t.id;
    const auto* toggle = node->as<ui::ToggleData>();
    EXPECT_EQ(toggle->is_on, t.shown_on) << t.id;
    EXPECT_EQ(toggle->size, 18);
    // A toggle reports the state it should take, not merely that it was clicked. Auto-hide is
    // shown off, so on_toggle(true) must give AutoHideToggled{true}.
    EXPECT_EQ(std::any_cast<SettingsMessage>(toggle->on_toggle(!t.shown_on)), t.flipped) << t.id;
  }
  const auto* dock = find_id(e.node(), "choice:dock_position")->as<ui::PickListData>();
  EXPECT_EQ(dock->options, (std::vector<std::string>{"Left", "Right", "Top"}));
  EXPECT_EQ(dock->selected, "Left");
  EXPECT_EQ(std::any_cast<SettingsMessage>(dock->on_select("Top")), SettingsMessage(DockEdgeSelected{"Top"}));
  const auto* accent = find_id(e.node(), "choice:accent_color")->as<ui::PickListData>();
  EXPECT_EQ(accent->options.size(), 9u);
  EXPECT_EQ(accent->selected, "Blue");
  const auto* rules = find_id(e.node(), "input:fullscreen_rules")->as<ui::TextInputData>();
  EXPECT_EQ(rules->placeholder, "e.g. Spotify.exe, Discord.exe");
  // The message holds the whole text of the input, still unsplit, not just the characters typed
  // last.
  EXPECT_EQ(std::any_cast<SettingsMessage>(rules->on_input("a.exe")), SettingsMessage(FullscreenRulesChanged{"a.exe"}));
}

TEST(SettingsView, RecorderRowsShowValueEmptyAndRecording) {
  // recording names the row that is being recorded, or nothing when none is. The row under test is
  // "next", so only the third case, where the two match, shows the prompt and Cancel. Cancel is
  // sent as RecordHotkey with an empty name.
  const struct {
    std::string value;
    std::optional<std::string> recording;
    std::string shown;
    ui::Color colour;
    std::string button;
    ui::Color button_colour;
    SettingsMessage sends;
  } cases[] = {
      {"Ctrl+Alt+K", std::nullopt, "Ctrl+Alt+K", kWhite, "Record", kButtonGrey, RecordHotkey{"next"}},
      {"", std::nullopt, "Not set", kGrey, "Record", kButtonGrey, RecordHotkey{"next"}},
      {"Ctrl+Alt+K", "next", "Press a key combo...", kAmber, "Cancel", kCancelRed, RecordHotkey{""}},
      // Another row records: this one keeps its idle look, and Record moves the recording here.
      {"Ctrl+Alt+K", "toggle", "Ctrl+Alt+K", kWhite, "Record", kButtonGrey, RecordHotkey{"next"}},
  };
  for (const auto& c : cases) {
    const auto row = recorder_row("Next group", c.value, "next", c.recording);
    const auto all = contents(row.node());
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0], "Next group");
    EXPECT_EQ(all[1], c.shown);
    EXPECT_EQ(find_text(row.node(), c.shown)->as<ui::TextData>()->color, c.colour);
    EXPECT_EQ(all[2], c.button);
    // The button keeps its id when it turns from Record into Cancel, so the same lookup works in
    // both states.
    const auto* button = find_id(row.node(), record_button_id("next"));
    EXPECT_EQ(button->as<ui::ButtonData>()->style->normal.background, c.button_colour);
    EXPECT_EQ(press(row, record_button_id("next")), c.sends);
  }
}

TEST(SettingsView, SaveLabelAndColourFollowTheForm) {
  const struct {
    bool dirty;
    bool saved;
    std::string label;
    ui::Color colour;
  } cases[] = {{false, false, "Save", kButtonGrey},
               {true, false, "Save *", kButtonGrey},
               {false, true, "Saved!", kSavedGreen},
               {true, true, "Saved!", kSavedGreen}};
  // Saved outranks dirty: with both set the label is "Saved!" in green. Dirty alone adds the star
  // and leaves the colour as it was.
  for (const auto& c : cases) {
    SettingsForm form = opened();
    form.dirty = c.dirty;
    form.saved = c.saved;
    const auto e = settings_view(form, {1});
    const auto* save = find_id(e.node(), kSaveId);
    // Comparing the full list also proves that the button holds one text and nothing beside it.
    EXPECT_EQ(contents(std::make_shared<const ui::Node>(*save)), std::vector<std::string>{c.label});
    EXPECT_EQ(save->as<ui::ButtonData>()->style->normal.background, c.colour) << c.label;
  }
}

TEST(SettingsView, FooterShowsTheVersionAndTheLogoOnlyWhenItExists) {
  const auto has_image = [](const SettingsElement& e) {
    bool found = false;
    // visit() goes through the whole tree, so the result is accumulated. Plain assignment would
    // let a later node without an image undo the find.
    visit(e.node(), [&](const ui::Node& n) { found = found || n.as<ui::ImageData>(); });
    return found;
  };
  ProgramFacts facts{"Tessaron 1.2.3 (abc, 2026-01-01)", std::nullopt};
  const auto without = settings_view(opened(), {1}, facts);
  EXPECT_TRUE(shows(without, facts.version_line));
  EXPECT_FALSE(has_image(without));
  // A 4 x 4 image at four bytes a pixel needs 64 bytes, here all 255. The facts are otherwise
  // unchanged, so the logo alone makes the image appear.
  facts.logo = RgbaImage(4, 4, std::vector<std::uint8_t>(64, 255));
  EXPECT_TRUE(has_image(settings_view(opened(), {1}, facts)));
}

}  // namespace
}  // namespace tessaron::settings
