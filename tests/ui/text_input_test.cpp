// A text input as a rename field: selection, the clipboard, the length limit,
// cancel and blur, and focus given by the program; through the headless host.
#include <gtest/gtest.h>

#include <string>

#include "core/utf8.h"
#include "ui/text_editing.h"
#include "ui_fixture.h"

namespace tessaron::ui {
namespace {

using testing::control;
using testing::named;

using testing::App;
using testing::AppState;
using testing::Edited;
using testing::Msg;
using testing::Noted;
using testing::Pressed;

// A field that sends every edit, its cancel and its blur; `limit` characters at most.
Element<Msg> field(const AppState& s, std::optional<std::size_t> limit = std::nullopt) {
  auto input = text_input<Msg>("name", s.text)
                   .on_input([](std::string t) { return Msg{Edited{std::move(t)}}; })
                   .on_cancel(Noted{"cancel"})
                   .on_blur(Noted{"blur"})
                   .id("in");
  if (limit) input.max_length(*limit);
  return container<Msg>(column<Msg>({input, button<Msg>(space(50, 20)).on_press(Pressed{"other"}).id("other")}))
      .padding(10);
}

Element<Msg> plain_field(const AppState& s) { return field(s); }

TEST(TextInput, SelectedTextIsDrawnCopiedAndReplaced) {
  App app(plain_field, {300, 100}, [](AppState& s) { s.text = "hello world"; });
  const WindowId w = app.window();
  const Rectangle inner = text_input_inner(*app.tree().find_id("in"));
  // Above the letters, inside the line: the field's own colour until something is selected.
  const auto look = [&] { return app.frame().rgba(static_cast<int>(inner.x) + 2, static_cast<int>(inner.y) + 1); };
  app.host().click(w, app.center("in"));
  const Rgba8 unselected = look();
  app.host().key(w, control("a"));
  EXPECT_NE(look(), unselected);
  app.host().key(w, control("c"));
  EXPECT_EQ(app.host().clipboard(), "hello world");
  app.host().type(w, "x");  // replaces everything selected
  EXPECT_EQ(app.state().text, "x");
  EXPECT_EQ(look(), unselected);
  app.host().set_clipboard("ab\ncd");
  app.host().key(w, control("v"));
  EXPECT_EQ(app.state().text, "xabcd");
  // Shift+Home selects back to the start; Control+X cuts it.
  Modifiers shift;
  shift.shift = true;
  app.host().key(w, named(NamedKey::ArrowLeft));
  app.host().key(w, {Key::of(NamedKey::Home), shift});
  app.host().key(w, control("x"));
  EXPECT_EQ(app.host().clipboard(), "xabc");
  EXPECT_EQ(app.state().text, "d");
}

TEST(TextInput, DraggingAcrossTheTextSelectsIt) {
  App app(plain_field, {300, 100}, [](AppState& s) { s.text = "abcdef"; });
  const Rectangle box = app.bounds("in");
  // From before the first letter to far right of the last; the drag stays a selection, not a drag.
  app.host().drag(app.window(), {box.x + 6, box.center().y}, {box.right() - 3, box.center().y});
  app.host().key(app.window(), control("c"));
  EXPECT_EQ(app.host().clipboard(), "abcdef");
  app.host().type(app.window(), "z");
  EXPECT_EQ(app.state().text, "z");
}

TEST(TextInput, EscapeCancelsAndLosingTheFocusBlurs) {
  App app(plain_field, {300, 100});
  const WindowId w = app.window();
  const auto focused = [&] { return app.core().widget_states(w)->focused != 0; };
  app.host().click(w, app.center("in"));
  app.host().type(w, "draft");
  app.host().key(w, named(NamedKey::Escape));
  EXPECT_FALSE(focused());
  EXPECT_EQ(app.state().notes(), (std::vector<std::string>{"cancel"}));
  // A press elsewhere in the window, and the window losing the keyboard, blur.
  app.host().click(w, app.center("in"));
  app.host().click(w, app.center("other"));
  EXPECT_FALSE(focused());
  app.host().click(w, app.center("in"));
  app.host().focus_lost(w);
  EXPECT_FALSE(focused());
  EXPECT_EQ(app.state().notes(), (std::vector<std::string>{"cancel", "blur", "blur"}));
  // A press inside the focused field keeps it.
  app.host().click(w, app.center("in"));
  app.host().click(w, app.center("in"));
  EXPECT_TRUE(focused());
  EXPECT_EQ(app.state().notes().size(), 3u);
}

TEST(TextInput, TheProgramGivesTheFocusWithTheWholeTextSelected) {
  // A rename: the click shows the field and asks for the focus in the same update.
  App app(
      [](const AppState& s) -> Element<Msg> {
        if (!s.toggle) return button<Msg>(space(50, 20)).on_press(Pressed{"rename"}).id("rename");
        return field(s);
      },
      {300, 100},
      [](AppState& s) {
        s.text = "Work";
        s.react = [](AppState& state, const Msg& m) -> Task<Msg> {
          if (std::holds_alternative<Pressed>(m)) {
            state.toggle = true;
            return focus_input("in");
          }
          return {};
        };
      });
  app.host().click(app.window(), app.center("rename"));
  const WidgetStates& states = *app.core().widget_states(app.window());
  EXPECT_EQ(states.focused, app.tree().find_id("in")->key);
  EXPECT_EQ((TextSelection{states.anchor, states.caret}), (TextSelection{0, 4}));
  app.host().type(app.window(), "Play");
  EXPECT_EQ(app.state().text, "Play");
  // Asking for an input that is not shown changes nothing.
  App none(plain_field, {300, 100},
           [](AppState& s) { s.react = [](AppState&, const Msg&) -> Task<Msg> { return focus_input("missing"); }; });
  none.host().click(none.window(), none.center("other"));
  EXPECT_EQ(none.core().widget_states(none.window())->focused, 0u);
}

TEST(TextInput, TypingAndPastingStopAtTheLimit) {
  App app([](const AppState& s) { return field(s, 64); }, {300, 100});
  const WindowId w = app.window();
  app.host().click(w, app.center("in"));
  app.host().type(w, std::string(60, 'a'));
  std::string clipboard;
  while (clipboard.size() < 10 * 1024) clipboard += "\xF0\x9F\x98\x80";
  app.host().set_clipboard(clipboard);
  app.host().key(w, control("v"));
  EXPECT_EQ(code_point_count(app.state().text), 64u);
  EXPECT_TRUE(is_valid_utf8(app.state().text));
  const auto edits = app.state().received<Edited>().size();
  app.host().type(w, "b");  // full: nothing is sent
  EXPECT_EQ(app.state().received<Edited>().size(), edits);
}

}  // namespace
}  // namespace tessaron::ui
