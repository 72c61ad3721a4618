// The settings window's life: the read it opens with, one window however often
// it is asked for, focus when it is open, and a fresh form after a close.
#include <gtest/gtest.h>

#include "settings/effects.h"
#include "settings/update.h"
#include "settings/window.h"
#include "settings_fixture.h"

namespace tessaron::settings {
namespace {

using testing::effects;
using testing::run_effects;

// Drives the window through its life by feeding messages to update and reading the returned tasks:
// OpenRequested yields a read, InputsRead yields the window, and WindowClosed drops it. The
// answers to the read are mostly built by hand, so a test can choose the icon and problems that
// arrive. The hotkey_text table further down needs no state and stands apart from the fixture.
class SettingsOpening : public testing::SettingsFixture {
 protected:
  // Fixes the other two parts of an Opening, so that tests vary only the configuration.
  static Opening opening_with(AppConfig config) { return {std::move(config), 1, shelf::testing::kFullHd}; }
};

TEST_F(SettingsOpening, ARequestReadsTheInputsThenOpensOnceAndThenFocuses) {
  SettingsState state = closed_state();
  AppConfig config;
  config.shelf_width = 260;
  const SettingsTask read = update(state, OpenRequested{opening_with(config)});
  // The request only describes the read; no window exists until its answer comes back as
  // InputsRead.
  EXPECT_EQ(effects(read), std::vector<SettingsEffect>{ReadInputs{dir_ / "icon.png"}});
  EXPECT_EQ(read.actions().size(), 1u);
  EXPECT_FALSE(state.window);

  const RgbaImage icon(1, 1, {1, 2, 3, 4});
  FileProblem problem;
  problem.file = "config.toml";
  problem.line = 3;
  problem.description = "expected a number";
  // The answer is made here instead of by running the effect, since the scratch folder holds no
  // such icon or problem.
  const SettingsTask open = update(state, InputsRead{opening_with(config), icon, {problem}, {}});
  ASSERT_TRUE(state.window);
  SettingsForm expected = make_settings_form(config);
  expected.problems = {problem};
  EXPECT_EQ(state.window->form, expected);
  EXPECT_EQ(state.window->form.shelf_width, "260") << "the form starts from the configuration the shelf runs on";
  ASSERT_EQ(open.actions().size(), 1u);
  const auto& opened = std::get<ui::OpenWindow>(open.actions()[0]);
  EXPECT_EQ(opened.id, state.window->id);
  EXPECT_EQ(opened.settings.size, (ui::Size{480, 620}));
  EXPECT_EQ(opened.settings.position, ui::WindowPosition::centered());
  EXPECT_EQ(opened.settings.icon, icon);
  EXPECT_TRUE(state.shows(opened.id));

  // Open now: a request focuses it, and so does a second read that was on its way.
  for (const SettingsMessage& again :
       {SettingsMessage(OpenRequested{opening_with(config)}), SettingsMessage(InputsRead{})}) {
    // If either message built a new window, the action would be an OpenWindow and std::get would
    // throw. An InputsRead with default contents must not replace the form already open.
    const SettingsTask focus = update(state, again);
    ASSERT_EQ(focus.actions().size(), 1u);
    EXPECT_EQ(std::get<ui::FocusWindow>(focus.actions()[0]).id, state.window->id);
  }
}

TEST_F(SettingsOpening, ClosingTheWindowForgetsItsFormAndAnotherWindowsCloseDoesNot) {
  SettingsState state = open_state();
  const ui::WindowId first = state.window->id;
  // Marks the old form, so that anything carried over to the next window shows up in the last
  // check.
  form(state).dirty = true;
  // A fresh id matches no open window, so this close must leave the state alone.
  EXPECT_TRUE(update(state, WindowClosed{ui::WindowId::unique()}).empty());
  EXPECT_TRUE(state.window);
  update(state, WindowClosed{first});
  EXPECT_FALSE(state.window);
  EXPECT_FALSE(state.shows(first));
  EXPECT_TRUE(update(state, IconSizeChanged{"30"}).empty()) << "edits need a window";

  run_effects(update(state, OpenRequested{opening_with({})}));
  update(state, InputsRead{opening_with({}), std::nullopt, {}, {}});
  ASSERT_TRUE(state.window);
  // A new id for each opening keeps a late close message for the first window from closing the
  // second.
  EXPECT_NE(state.window->id, first);
  EXPECT_FALSE(form(state).dirty) << "a fresh form";
}

// The prefixes come in the order Ctrl, Alt, Shift, Win, whatever the key. There is no text without
// a modifier, for a modifier pressed alone, for an empty character, or for keys such as F13 and
// Insert.
TEST(HotkeyText, ModifiersInOrderThenTheKeyName) {
  struct Case {
    ui::Key key;
    ui::Modifiers modifiers;
    std::optional<std::string> text;
  };
  const ui::Modifiers none{};
  const ui::Modifiers all{.control = true, .alt = true, .shift = true, .logo = true};
  // Characters are put in upper case beyond ASCII too, so "é" with Alt gives "Alt+É". Arrow keys
  // lose their prefix: ArrowDown with Ctrl gives "Ctrl+Down".
  const std::vector<Case> cases = {
      {ui::Key::of_character("k"), {.control = true, .alt = true}, "Ctrl+Alt+K"},
      {ui::Key::of_character("k"), none, std::nullopt},
      {ui::Key::of(ui::NamedKey::F5), {.shift = true}, "Shift+F5"},
      {ui::Key::of(ui::NamedKey::F12), {.logo = true}, "Win+F12"},
      {ui::Key::of(ui::NamedKey::F13), {.control = true}, std::nullopt},
      {ui::Key::of_character("é"), {.alt = true}, "Alt+É"},
      {ui::Key::of_character("7"), all, "Ctrl+Alt+Shift+Win+7"},
      {ui::Key::of(ui::NamedKey::ArrowDown), {.control = true}, "Ctrl+Down"},
      {ui::Key::of(ui::NamedKey::ArrowLeft), {.control = true}, "Ctrl+Left"},
      {ui::Key::of(ui::NamedKey::PageUp), {.alt = true}, "Alt+PageUp"},
      {ui::Key::of(ui::NamedKey::Escape), {.alt = true}, "Alt+Escape"},
      {ui::Key::of(ui::NamedKey::Space), {.control = true}, "Ctrl+Space"},
      {ui::Key::of(ui::NamedKey::Control), {.control = true}, std::nullopt},
      {ui::Key::of(ui::NamedKey::Insert), {.control = true}, std::nullopt},
      {ui::Key::of_character(""), {.control = true}, std::nullopt},
  };
  for (const auto& c : cases) {
    // The rows have no names, so a failure prints the character and the number of the named key to
    // tell them apart.
    EXPECT_EQ(hotkey_text(c.key, c.modifiers), c.text) << c.key.character << " " << int(c.key.named);
  }
}

}  // namespace
}  // namespace tessaron::settings
