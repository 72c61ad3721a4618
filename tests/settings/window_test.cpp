// The settings window in the running program on the headless host, beside the
// shelf: opened from the tray's command, clicked and typed into as a person
// would, and drawn to pixels.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "app/program.h"
#include "config/hotkeys.h"
#include "platform/fake/desktop_fake.h"
#include "settings/recorder.h"
#include "settings/update.h"
#include "settings_fixture.h"
#include "ui/fake/headless_host.h"

namespace tessaron::settings {
namespace {

using namespace std::chrono_literals;
using shelf::ShelfState;

// Runs the shelf and the settings window in one runtime over one program state. Tests send input
// through the host and read the outcome from the state, the shared flags, the saved file or the
// drawn pixels. Each test must call start() first, since the helpers below rely on the runtime and
// window it sets up.
class SettingsWindow : public testing::SettingsFixture {
 protected:
  // Boots the program and opens the settings window through the same message the tray sends. A
  // test that cares about displays passes its own monitor system, which goes to the settings
  // services only.
  void start(AppConfig config = {}, std::uint32_t dpi = kBaseDpi, std::shared_ptr<MonitorSystem> monitors = nullptr) {
    config.first_run_complete = true;
    // The state is made from a copy, because config itself is moved into the shelf's parameters
    // further down.
    ShelfState wired = make_state(config);
    // The two ends are parted here: worker_ keeps the sender and the shelf gets the inbox, so the
    // program reads what the fixture posts.
    auto [sender, inbox] = make_channel<InboxMessage>();
    worker_.emplace(std::move(sender));
    shelf::ShelfServices services = wired.services;
    SettingsServices settings_services = closed_state().services;
    settings_services.facts = {"Tessaron 0.1.0 (test)", std::nullopt};
    settings_services.monitors = std::move(monitors);
    const auto m = shelf::testing::kFullHd;
    app::Boot booted = app::boot(shelf::ShelfParams{MonitorInfo{0, m.x, m.y, m.width, m.height, dpi}, std::move(inbox),
                                                    std::move(*wired.worker_commands), std::move(config), shared_, 1},
                                 std::move(services), std::move(settings_services));
    // Taken now, because booted.state is moved into the runtime by the next statement.
    shelf_window_ = booted.state.shelf.shelf_window;
    app_ = std::make_unique<ui::Runtime<app::ProgramState, app::ProgramMessage>>(
        host_, app::program(), std::move(booted.state), std::move(booted.task));
    post(OpenSettings{});
    // A posted message waits in the inbox until the host's clock moves, so without this step the
    // window would not be open yet.
    host_.advance(250ms);
    // A failed assertion leaves start() but not the test that called it, and window_ then keeps
    // its default value.
    ASSERT_TRUE(state().settings.window);
    window_ = state().settings.window->id;
  }

  app::ProgramState& state() { return app_->state(); }
  ShelfState& shelf() { return app_->state().shelf; }
  // Valid only while the settings window is open. After a close the window is empty and must not
  // be dereferenced.
  SettingsForm& form() { return state().settings.window->form; }
  // Gives nothing for an id that is not on screen, be it in a closed section or scrolled out of
  // view. That is why many tests fold Appearance before they click further down.
  std::optional<ui::Rectangle> bounds(const std::string& id) { return app_->core().visible_bounds(id, window_); }
  void click(const std::string& id) {
    const auto at = bounds(id);
    ASSERT_TRUE(at) << id << " is not on screen";
    // Aims at the middle of the element, so the click passes through the real hit test instead of
    // calling a handler directly.
    host_.click(window_, {at->x + at->width / 2, at->y + at->height / 2});
  }
  void key(ui::Key k, ui::Modifiers m = {}) { host_.key(window_, {k, m}); }
  ui::Rgba8 pixel(float x, float y) {
    return app_->core().frame(window_)->rgba(static_cast<int>(x), static_cast<int>(y));
  }

  // Declared before app_, so it is destroyed after it. The runtime works on this host and must go
  // first.
  ui::HeadlessHost host_;
  std::unique_ptr<ui::Runtime<app::ProgramState, app::ProgramMessage>> app_;
  ui::WindowId window_;
};

TEST_F(SettingsWindow, HeadersOpenTheirSectionsUnderThePointer) {
  start();
  EXPECT_FALSE(bounds("toggle:auto_hide"));
  click(section_id("Behavior"));
  EXPECT_TRUE(form().expanded_sections.count("Behavior"));
  // Folding Appearance moves the rows of Behavior up into view, where the toggle can be clicked.
  click(section_id("Appearance"));
  ASSERT_TRUE(bounds("toggle:auto_hide"));
  click("toggle:auto_hide");
  // The toggle takes effect without a save: the shelf's config, its window and the flag in shared_
  // have all changed after the click.
  EXPECT_TRUE(shelf().config.auto_hide);
  EXPECT_EQ(host_.window(shelf_window_)->position, (ui::Point{-200, 0})) << "moved straight off screen";
  EXPECT_TRUE(shared_->auto_hide.load());
}

// The shelf gives its strip back at once; Save keeps the choice for the next start.
TEST_F(SettingsWindow, KeepingMaximisedWindowsBesideTheShelfActsAtOnceAndSaves) {
  start();
  click(section_id("Appearance"));
  click(section_id("Position & Snapping"));
  const auto at = bounds("toggle:reserve_edge");
  ASSERT_TRUE(at);
  std::printf("reserve_edge toggle at %g,%g %gx%g\n", at->x, at->y, at->width, at->height);
  click("toggle:reserve_edge");
  EXPECT_FALSE(shelf().config.reserve_edge);
  EXPECT_FALSE(form().reserve_edge);
  // Although the choice already acts on the shelf, the form still counts as unsaved until Save
  // writes it to the file.
  EXPECT_TRUE(form().dirty);
  click("save");
  std::ifstream file(dir_ / "config.toml");
  std::stringstream text;
  text << file.rdbuf();
  // The line breaks on both sides make this match a whole line, so a longer key that ends in the
  // same words would not pass.
  EXPECT_NE(text.str().find("\nreserve_edge = false\n"), std::string::npos) << text.str();
}

TEST_F(SettingsWindow, OpensBesideTheShelfAndClosesAloneAndFresh) {
  start();
  EXPECT_EQ(host_.window(window_)->title, "Tessaron Settings");
  EXPECT_EQ(host_.window(window_)->size, (ui::Size{480, 620}));
  EXPECT_EQ(host_.window(shelf_window_)->title, "Tessaron Shelf");

  host_.request_close(shelf_window_);  // Alt+F4 on the shelf
  EXPECT_TRUE(host_.window(shelf_window_)->open);
  EXPECT_TRUE(host_.window(window_)->open);

  host_.request_close(window_);
  EXPECT_FALSE(host_.window(window_)->open);
  EXPECT_FALSE(state().settings.window);
  EXPECT_TRUE(host_.window(shelf_window_)->open);

  // A fresh window opens on the next request, with a fresh form.
  post(OpenSettings{});
  host_.advance(250ms);
  ASSERT_TRUE(state().settings.window);
  // window_ still holds the old id here. The click and bounds helpers would look at the closed
  // window unless it is updated.
  EXPECT_NE(state().settings.window->id, window_);
  EXPECT_FALSE(form().dirty);
}

// On the shelf's monitor at 144 DPI the window is 720 x 930 pixels laid out
// as 480 x 620 at 96; moved to a display of another scale it takes the
// system's suggested rectangle, and a change of the displays lists them again.
TEST_F(SettingsWindow, OpensAtTheShelfsScaleAndFollowsTheDisplays) {
  const auto desktop = std::make_shared<FakeDesktop>();
  desktop->set_monitors({Rect{0, 0, 1920, 1080}});
  start({}, 144, desktop);
  // 144 DPI is 1.5 times the base of 96, so 480 x 620 units become 720 x 930 pixels while the
  // layout keeps working in units.
  EXPECT_EQ(host_.window(window_)->size, (ui::Size{720, 930}));
  EXPECT_EQ(app_->core().layout(window_)->window, (ui::Size{480, 620}));
  click(section_id("Behavior"));
  EXPECT_TRUE(form().expanded_sections.count("Behavior")) << "a click in pixels finds the header in units";

  const ui::Rectangle suggested{100, 50, 480, 620};
  // At scale 1 a pixel is a unit again, so the suggested 480 x 620 pixels leave the layout size as
  // it was.
  host_.send({window_, ui::ScaleChanged{1.0f, suggested}});
  EXPECT_EQ(host_.window(window_)->size, suggested.size());
  EXPECT_EQ(host_.window(window_)->position, suggested.position());
  EXPECT_EQ(app_->core().layout(window_)->window, (ui::Size{480, 620}));
  EXPECT_EQ(shelf().scale, 1.5f) << "the shelf's own monitor did not change";

  desktop->set_monitors({Rect{0, 0, 1920, 1080}, Rect{1920, 0, 2560, 1440}});
  host_.send({window_, ui::DisplaysChanged{}});
  EXPECT_EQ(state().settings.window->monitor_count, 2u);
  EXPECT_EQ(state().settings.window->monitors.size(), 2u);

  // Where no WM_DISPLAYCHANGE comes (Wine), the worker's poll tells the shelf,
  // and the monitors the shelf reads are listed here too.
  desktop->set_monitors({Rect{0, 0, 1280, 1024}});
  // start() gave this desktop to the settings services alone. The shelf needs it too, or it would
  // not read the new monitor when MonitorsChanged arrives.
  shelf().services.monitors = desktop;
  post(MonitorsChanged{});
  host_.advance(250ms);
  EXPECT_EQ(state().settings.window->monitor_count, 1u);
  EXPECT_EQ(shelf().monitor, (Rect{0, 0, 1280, 1024}));
}

TEST_F(SettingsWindow, KeyPressesReachTheRecorderOnlyWhileItRecords) {
  start();
  const ui::KeyPress ctrl_k{ui::Key::of_character("k"), ui::Modifiers{.control = true}};
  // The same combination goes to both windows, to show that neither passes it to a recorder while
  // no row is recording.
  host_.key(shelf_window_, ctrl_k);
  host_.key(window_, ctrl_k);
  EXPECT_EQ(form().toggle_shelf, "") << "no row records";

  // Set straight in the state, past the update function, so the host has to be advanced before the
  // keys are listened for.
  form().recording = "toggle";
  host_.advance(250ms);  // the subscription is recomputed after an update
  host_.key(window_, {ui::Key::of(ui::NamedKey::Control), ui::Modifiers{.control = true}});
  EXPECT_EQ(form().recording, "toggle") << "a lone modifier is no combination";
  host_.key(window_, ctrl_k);
  EXPECT_EQ(form().toggle_shelf, "Ctrl+K");
  EXPECT_FALSE(form().recording);
}

TEST_F(SettingsWindow, RecordingAHotkeyByPressingIt) {
  start();
  click(section_id("Appearance"));
  click(section_id("Hotkeys"));
  click(record_button_id("toggle"));
  EXPECT_EQ(form().recording, "toggle");
  key(ui::Key::of_character("k"));
  EXPECT_EQ(form().recording, "toggle") << "a key without a modifier keeps recording";
  // Ctrl is held this time, so the lack of a modifier is not what rejects the key. Insert has no
  // name that a hotkey could be stored under.
  key(ui::Key::of(ui::NamedKey::Insert), {.control = true});
  EXPECT_EQ(form().recording, "toggle") << "a key without a name keeps recording";
  // The character arrives as a lower-case "k" and is stored in upper case after its modifiers:
  // "Ctrl+Alt+K".
  key(ui::Key::of_character("k"), {.control = true, .alt = true});
  EXPECT_FALSE(form().recording);
  EXPECT_EQ(form().toggle_shelf, "Ctrl+Alt+K");
  EXPECT_TRUE(form().dirty);

  click(record_button_id("next"));
  key(ui::Key::of(ui::NamedKey::F5), {.shift = true});
  EXPECT_EQ(form().next_group, "Shift+F5");
}

TEST_F(SettingsWindow, ASemicolonComboIsStoredAndSkippedAtTheNextStart) {
  start();
  click(section_id("Appearance"));
  click(section_id("Hotkeys"));
  click(record_button_id("prev"));
  key(ui::Key::of_character(";"), {.control = true});
  EXPECT_EQ(form().prev_group, "Ctrl+;");

  click(kSaveId);
  host_.advance(250ms);
  // Reads the file back as a new start would, so the rest of the test depends on what was written
  // and not on the open form.
  const AppConfig next_start = load_config_from(dir_, std::cerr);
  std::ostringstream errors;
  const auto bindings = parse_bindings(next_start.hotkeys, errors);
  EXPECT_NE(errors.str().find("Unknown key token: "), std::string::npos) << errors.str();
  // The recorder accepts ";" but the parser has no token for it. The entry is reported and
  // dropped, and parsing still returns a list instead of failing.
  EXPECT_TRUE(std::none_of(bindings.begin(), bindings.end(),
                           [](const HotkeyBinding& b) { return b.action == HotkeyAction::prev_group(); }));
}

TEST_F(SettingsWindow, SaveWritesTheFileAndTheLabelSaysSo) {
  start();
  click("toggle:icon_only_mode");
  click(section_id("Appearance"));
  EXPECT_TRUE(shelf().config.icon_only_mode);
  EXPECT_TRUE(drag_->icon_only());
  // Works the label out from the current form at each call, so the same lambda shows every stage
  // below.
  const auto label = [&] { return save_label(form()); };
  EXPECT_EQ(label(), "Save *");
  click(kSaveId);
  EXPECT_EQ(label(), "Saved!");
  EXPECT_TRUE(std::filesystem::exists(dir_ / "config.toml"));
  EXPECT_TRUE(load_config_from(dir_, std::cerr).icon_only_mode);
  click(section_id("Behavior"));
  // Opening a section is enough to end the "Saved!" state. The star does not return, because
  // saving also cleared dirty.
  EXPECT_EQ(label(), "Save");
  click(kCloseId);
  EXPECT_FALSE(state().settings.window);
  EXPECT_FALSE(host_.window(window_)->open);
}

TEST_F(SettingsWindow, ColoursAtChosenPixels) {
  start();
  click(section_id("Appearance"));
  click(section_id("Hotkeys"));
  click(record_button_id("next"));
  host_.advance(250ms);
  // The recording row's Cancel is red, the idle rows' Record grey, Save grey.
  const auto cancel = *bounds(record_button_id("next"));
  const auto record = *bounds(record_button_id("toggle"));
  const auto save = *bounds(kSaveId);
  // Three pixels in from the left edge at half height, the sample meets the button's fill and not
  // its caption. The limits are loose, so they tell red from grey without fixing an exact shade.
  const auto red = pixel(cancel.x + 3, cancel.y + cancel.height / 2);
  EXPECT_GT(red.r, 150);
  EXPECT_LT(red.g, 110);
  const auto grey = pixel(record.x + 3, record.y + record.height / 2);
  EXPECT_NEAR(grey.r, grey.g, 4);
  EXPECT_GT(grey.r, 40);
  EXPECT_LT(grey.r, 90);
  const auto saved_before = pixel(save.x + 3, save.y + save.height / 2);
  EXPECT_NEAR(saved_before.r, saved_before.g, 4);

  click(kSaveId);
  host_.advance(250ms);
  // The position measured before the click is used again, which holds because saving does not move
  // the button.
  const auto green = pixel(save.x + 3, save.y + save.height / 2);
  EXPECT_GT(green.g, 150);
  EXPECT_GT(green.g, green.b + 40);
}

TEST_F(SettingsWindow, AllOfItFitsWhenTheWindowIsTallEnough) {
  AppConfig config;
  config.hotkeys = {{"next_group", "Ctrl+Alt+Down"}, {"prev_group", "Ctrl+Alt+Up"}, {"toggle_shelf", "Ctrl+Alt+T"}};
  start(config);
  // Appearance and Hotkeys open, one row recording, nothing scrolled away.
  host_.user_resize(window_, {480, 1040});
  // Unlike the other tests this one leaves Appearance open. Only the taller window gives both
  // sections room at once.
  click(section_id("Hotkeys"));
  click(record_button_id("toggle"));
  host_.advance(250ms);
  const auto save = bounds(kSaveId);
  ASSERT_TRUE(save);
  EXPECT_LT(save->y + save->height, 1040);
  const auto cancel = *bounds(record_button_id("toggle"));
  const auto red = pixel(cancel.x + 3, cancel.y + cancel.height / 2);
  EXPECT_GT(red.r, 150);
  EXPECT_LT(red.g, 110);
  // The README's picture.
  if (const char* path = std::getenv("TESSARON_SETTINGS_PREVIEW")) {
    ASSERT_TRUE(host_.save_png(window_, path).ok());
  }
}

}  // namespace
}  // namespace tessaron::settings
