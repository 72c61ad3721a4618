// Pointer and keyboard input through the headless host.
#include <gtest/gtest.h>

#include <cmath>

#include "ui_fixture.h"

namespace tessaron::ui {
namespace {

using testing::named;
using testing::rgb;

using testing::App;
using testing::AppState;
using testing::Edited;
using testing::KeyEvent;
using testing::Msg;
using testing::Picked;
using testing::Pressed;
using testing::SliderMoved;
using testing::SliderReleased;
using testing::Toggled;

// Drives small views through a headless host and checks what comes back: messages logged in the
// app's state, widget state such as the focus and the open menu, visible bounds, and pixels of the
// drawn frame. A view is a function of AppState; input makes a widget send a message, the app
// stores it, and the next view is built from the changed state. The steps of a test share one App
// and build on each other, so an added or moved step changes the counts and positions that later
// lines expect.
const Color kNormal{0.2f, 0.2f, 0.2f, 1};
const Color kHover{0.8f, 0.2f, 0.2f, 1};
const Color kDown{0.2f, 0.8f, 0.2f, 1};

// The colours are opaque and far apart, so a single pixel tells which look was drawn. The fourth
// look stays unset; a button without a message is then expected to appear in kNormal.
ButtonStyle three_states() { return {{kNormal, {}, {}}, {kHover, {}, {}}, {kDown, {}, {}}, std::nullopt}; }

// The padding puts the button's corner at (20, 20). The pixel (50, 35) that the tests read is
// therefore inside it, and (5, 5) lies beside it.
Element<Msg> one_button(const AppState&) {
  return container<Msg>(button<Msg>(space(60, 30)).style(three_states()).on_press(Pressed{"b"}).id("b")).padding(20);
}

// The frame is read after every input, so each change must be redrawn at once. The two ways out
// are checked apart: moving to another place in the window, and leaving the window without a
// further move inside it.
TEST(Interaction, HoverAndPressChangeTheButtonsLook) {
  App app(one_button);
  const Point inside = app.center("b");
  EXPECT_EQ(app.frame().rgba(50, 35), rgb(kNormal));
  app.host().move_to(app.window(), inside);
  EXPECT_EQ(app.frame().rgba(50, 35), rgb(kHover));
  app.host().press(app.window());
  EXPECT_EQ(app.frame().rgba(50, 35), rgb(kDown));
  app.host().release(app.window());
  // The pointer still rests on the button, so a release goes back to the hover look and not to the
  // normal one.
  EXPECT_EQ(app.frame().rgba(50, 35), rgb(kHover));
  app.host().move_to(app.window(), {150, 150});
  EXPECT_EQ(app.frame().rgba(50, 35), rgb(kNormal));
  app.host().move_to(app.window(), inside);
  app.host().leave(app.window());
  EXPECT_EQ(app.frame().rgba(50, 35), rgb(kNormal));
}

TEST(Interaction, AClickSendsTheMessageOnce) {
  App app(one_button);
  app.host().click(app.window(), app.center("b"));
  ASSERT_EQ(app.state().received<Pressed>().size(), 1u);
  EXPECT_EQ(app.state().received<Pressed>()[0].name, "b");
  // A press that leaves the button before the release sends nothing.
  app.host().move_to(app.window(), app.center("b"));
  // The press itself must not send anything: the message waits for a release over the same button.
  app.host().press(app.window());
  app.host().move_to(app.window(), {150, 150});
  app.host().release(app.window());
  // So does a click beside it.
  app.host().click(app.window(), {5, 5});
  EXPECT_EQ(app.state().received<Pressed>().size(), 1u);
}

// The inner button lies wholly within the outer one, so its centre is inside both. A click passed
// on to the outer button as well would make three messages here instead of two.
TEST(Interaction, TheInnermostButtonTakesTheClick) {
  App app([](const AppState&) -> Element<Msg> {
    return button<Msg>(container<Msg>(button<Msg>(space(20, 20)).on_press(Pressed{"inner"}).id("inner")).padding(20))
        .on_press(Pressed{"outer"});
  });
  app.host().click(app.window(), app.center("inner"));
  // This point is inside the 20-pixel padding around the inner button, where only the outer one
  // can take it.
  app.host().click(app.window(), {5, 5});
  const auto clicks = app.state().received<Pressed>();
  ASSERT_EQ(clicks.size(), 2u);
  EXPECT_EQ(clicks[0].name, "inner");
  EXPECT_EQ(clicks[1].name, "outer");
}

// Without a container around it the button starts at the window's corner, so the pixel (10, 10)
// belongs to it. The hover colour there would promise a click that does nothing.
TEST(Interaction, ButtonsWithoutAMessageIgnoreTheClickAndTheHover) {
  App app([](const AppState&) -> Element<Msg> { return button<Msg>(space(60, 30)).style(three_states()).id("b"); });
  app.host().move_to(app.window(), app.center("b"));
  EXPECT_EQ(app.frame().rgba(10, 10), rgb(kNormal));
  app.host().click(app.window(), app.center("b"));
  EXPECT_TRUE(app.state().log.empty());
}

// A list of ten 40-pixel rows in a 100-pixel viewport, with a button on each row.
Element<Msg> list(const AppState&) {
  auto rows = column<Msg>();
  for (int i = 0; i < 10; ++i) {
    // No padding keeps a row at exactly 40 pixels, which the positions in the tests below rely on:
    // row i starts at 40 * i, the content is 400 high, and the offset can reach 400 - 100 = 300.
    rows.push(button<Msg>(space(Length::fill(), 40))
                  .padding(0)
                  .on_press(Pressed{"row" + std::to_string(i)})
                  .id("row" + std::to_string(i)));
  }
  return scrollable(rows).height(100).id("list");
}

// A wheel delta of -60 raises the offset by 60. Row 1 then spans -20 to 20 and shows its lower 20
// pixels, while row 3 moves from 120, below the viewport, to 60 and shows whole.
TEST(Interaction, TheWheelScrollsAndMovesVisibleBounds) {
  App app(list, {200, 300});
  EXPECT_EQ(app.core().visible_bounds("row1"), (Rectangle{0, 40, 200, 40}));
  EXPECT_EQ(app.core().visible_bounds("row3"), std::nullopt);
  app.host().wheel(app.window(), {50, 50}, -60);  // towards the user: further down the list
  EXPECT_EQ(app.core().visible_bounds("row1"), (Rectangle{0, 0, 200, 20}));
  EXPECT_EQ(app.core().visible_bounds("row3"), (Rectangle{0, 60, 200, 40}));
  // The offset stops at the end of the content and is remembered.
  for (int i = 0; i < 20; ++i) app.host().wheel(app.window(), {50, 50}, -60);
  // The wheel has asked for far more than 300 by now. Held at 300, row 9 goes from 360 to 60 and
  // ends flush with the viewport's bottom edge.
  EXPECT_EQ(app.core().visible_bounds("row9"), (Rectangle{0, 60, 200, 40}));
  // Passing time and a pointer move give the app chances to lay out again; the offset must survive
  // them.
  app.host().advance(std::chrono::seconds(1));
  app.host().move_to(app.window(), {150, 250});
  EXPECT_EQ(app.core().visible_bounds("row9"), (Rectangle{0, 60, 200, 40}));
  // The wheel outside the viewport scrolls nothing.
  app.host().wheel(app.window(), {50, 200}, 60);
  EXPECT_EQ(app.core().visible_bounds("row9"), (Rectangle{0, 60, 200, 40}));
}

TEST(Interaction, DraggingTheContentScrollsWithoutClicking) {
  App app(list, {200, 300});
  // The content follows the pointer up by 80 pixels, so the release happens over the same row that
  // was pressed, row 2. Being over the pressed button is thus not enough for a click; the distance
  // moved has to rule it out.
  app.host().drag(app.window(), {50, 90}, {50, 10});
  EXPECT_EQ(app.core().visible_bounds("row2"), (Rectangle{0, 0, 200, 40}));
  EXPECT_TRUE(app.state().received<Pressed>().empty());
  // A short jitter is still a click.
  app.host().drag(app.window(), {50, 50}, {52, 52}, 2);
  ASSERT_EQ(app.state().received<Pressed>().size(), 1u);
  // The offset is still 80, so y = 50 in the window is 130 in the content, which falls in row 3
  // (120 to 160).
  EXPECT_EQ(app.state().received<Pressed>()[0].name, "row3");
}

// The scroller has 100 - 25 = 75 pixels to travel for 300 pixels of content, so a pixel of drag
// scrolls by 4. The drag of 75 therefore reaches the end exactly.
TEST(Interaction, TheScrollbarDragsAndJumps) {
  App app(
      [](const AppState& s) -> Element<Msg> {
        ScrollbarProperties bar;
        bar.width = 10;
        bar.scroller_width = 10;
        return scrollable(list(s)).scrollbar(bar);
      },
      {200, 300});
  // The scroller is 100 * 100 / 400 = 25 high on a 100-pixel track at x 190..200.
  app.host().drag(app.window(), {195, 10}, {195, 10 + 75}, 4);
  EXPECT_EQ(app.core().visible_bounds("row9"), (Rectangle{0, 60, 200, 40}));
  // A press on the rail puts the scroller's middle there.
  app.host().click(app.window(), {195, 12});
  // A middle at y = 12 would put the top of the 25-pixel scroller at -0.5; it is held at 0, which
  // brings row 0 fully back.
  EXPECT_EQ(app.core().visible_bounds("row0"), (Rectangle{0, 0, 200, 40}));
  // The rows reach across the full 200 pixels and so lie under the bar. An empty list shows that
  // the bar kept both presses from them.
  EXPECT_TRUE(app.state().received<Pressed>().empty());
}

// The strip can scroll only sideways, so the vertical delta is used for x. After 60 pixels t1
// moves from 50 to -10, and 40 of its 50 pixels remain in view.
TEST(Interaction, AVerticalWheelScrollsAHorizontalStrip) {
  App app(
      [](const AppState&) -> Element<Msg> {
        auto strip = row<Msg>();
        for (int i = 0; i < 10; ++i) strip.push(space(50, 30).id("t" + std::to_string(i)));
        return scrollable(strip).horizontal().width(200);
      },
      {300, 100});
  app.host().wheel(app.window(), {100, 10}, -60);
  EXPECT_EQ(app.core().visible_bounds("t1"), (Rectangle{0, 0, 40, 30}));
}

// The handle is placed from s.slider, so it moves only as far as the app stores the values sent.
// With 10 pixels of padding and a width of 214 the slider spans x 10 to 224.
Element<Msg> slider_view(const AppState& s) {
  return container<Msg>(slider(0, 100, s.slider, [](double v) { return Msg{SliderMoved{v}}; })
                            .step(10)
                            .on_release(SliderReleased{})
                            .width(214)
                            .id("s"))
      .padding(10);
}

// A step of 10 units is 20 pixels wide, while the drag's moves are shorter than that. Several
// moves in a row land on the same step, which is what puts the rule of sending only changes to the
// test.
TEST(Interaction, DraggingASliderSendsValuesOnTheStepGrid) {
  App app(slider_view, {300, 100});
  // The handle's centre travels from x 17 to x 217 (radius 7): 2 pixels per unit.
  app.host().drag(app.window(), {17, 18}, {150, 18}, 12);
  const auto moves = app.state().received<SliderMoved>();
  ASSERT_FALSE(moves.empty());
  // A value outside the slider's range, so the first message passes the comparison below whatever
  // it holds.
  double last = -1;
  for (const auto& m : moves) {
    EXPECT_EQ(std::fmod(m.value, 10.0), 0.0) << m.value;
    EXPECT_GE(m.value, 0);
    EXPECT_LE(m.value, 100);
    EXPECT_NE(m.value, last);  // only changes are sent
    last = m.value;
  }
  EXPECT_EQ(moves.back().value, 70);  // (150 - 17) / 2 = 66.5, nearest step 70
  // The release message comes once per drag, however many values went before it.
  EXPECT_EQ(app.state().received<SliderReleased>().size(), 1u);
  // Dragging past the end holds at the maximum.
  app.host().drag(app.window(), {150, 18}, {290, 18}, 3);
  // The pointer at x = 290 stands for (290 - 17) / 2 = 136.5, which is cut to the range.
  EXPECT_EQ(app.state().slider, 100);
}

// Steps are counted from the lower bound, not from zero. With bounds 40 to 400 and a step of 10,
// 44 is 0.4 steps up and goes back to 40, while 46 is 0.6 steps up and goes on to 50. Values
// outside are held at the bounds.
TEST(Interaction, SnappingKeepsToTheGridInsideTheRange) {
  EXPECT_DOUBLE_EQ(snap_to_step(44, 40, 400, 10), 40);
  EXPECT_DOUBLE_EQ(snap_to_step(46, 40, 400, 10), 50);
  EXPECT_DOUBLE_EQ(snap_to_step(999, 40, 400, 10), 400);
  EXPECT_DOUBLE_EQ(snap_to_step(-5, 40, 400, 10), 40);
  // A range that is not a whole number of steps: the last step that fits.
  EXPECT_DOUBLE_EQ(snap_to_step(29, 0, 29, 10), 20);
  // From 0.3, the value 1.04 is 7.4 steps of 0.1 away, so the seventh step, 1.0, is nearest. A
  // tenth has no exact binary form, hence the tolerance.
  EXPECT_NEAR(snap_to_step(1.04, 0.3, 3.0, 0.1), 1.0, 1e-9);
}

// The message carries the state asked for, the opposite of the one shown. The second click gives
// false because the first message was stored and the view was built again from s.toggle.
TEST(Interaction, TogglesSendTheirNewState) {
  App app([](const AppState& s) -> Element<Msg> {
    return toggle(s.toggle, [](bool on) { return Msg{Toggled{on}}; }).size(18).id("t");
  });
  EXPECT_EQ(app.bounds("t"), (Rectangle{0, 0, 36, 18}));
  app.host().click(app.window(), {10, 9});
  app.host().click(app.window(), {10, 9});
  const auto toggles = app.state().received<Toggled>();
  ASSERT_EQ(toggles.size(), 2u);
  EXPECT_TRUE(toggles[0].on);
  EXPECT_FALSE(toggles[1].on);
}

// The button directly under the field is there to be covered by the open drop-down, so a click
// that falls through the menu would show up as a Pressed.
Element<Msg> picker(const AppState& s) {
  return column<Msg>({pick_list(std::vector<std::string>{"Left", "Right", "Top"}, s.picked,
                                [](std::string o) { return Msg{Picked{std::move(o)}}; })
                          .id("p"),
                      button<Msg>(space(100, 20)).on_press(Pressed{"below"}).id("below")});
}

TEST(Interaction, APickListOpensItsDropDownAndSelects) {
  App app(picker, {200, 200}, [](AppState& s) { s.picked = "Left"; });
  const Rectangle field = app.bounds("p");
  app.host().click(app.window(), field.center());
  // While a menu is open, open_menu holds the key of the pick list it belongs to; 0 means that
  // none is open.
  ASSERT_EQ(app.core().widget_states(app.window())->open_menu, app.tree().find_id("p")->key);
  // Options are as high as the field, below it: "Top" is the third.
  const Point top{field.x + 10, field.bottom() + 1 + field.height * 2.5f};
  app.host().move_to(app.window(), top);
  // Options are numbered from 0, so "Top" is 2. Hovering alone marks it and sends nothing.
  EXPECT_EQ(app.core().widget_states(app.window())->menu_hovered, 2u);
  app.host().click(app.window(), top);
  ASSERT_EQ(app.state().received<Picked>().size(), 1u);
  EXPECT_EQ(app.state().received<Picked>()[0].option, "Top");
  EXPECT_EQ(app.core().widget_states(app.window())->open_menu, 0u);
  // The drop-down lies over the button below; that click went to the menu only.
  EXPECT_TRUE(app.state().received<Pressed>().empty());
}

// Both ways of closing must leave the choice untouched, which is why the list of picks is checked
// only after the two of them.
TEST(Interaction, APickListClosesOnAClickOutsideOrEscape) {
  App app(picker, {200, 200});
  app.host().click(app.window(), app.center("p"));
  app.host().click(app.window(), {190, 190});
  EXPECT_EQ(app.core().widget_states(app.window())->open_menu, 0u);
  app.host().click(app.window(), app.center("p"));
  app.host().key(app.window(), {Key::of(NamedKey::Escape), {}});
  EXPECT_EQ(app.core().widget_states(app.window())->open_menu, 0u);
  EXPECT_TRUE(app.state().received<Picked>().empty());
  // Arrows and Enter choose too.
  app.host().click(app.window(), app.center("p"));
  app.host().key(app.window(), {Key::of(NamedKey::ArrowDown), {}});
  app.host().key(app.window(), {Key::of(NamedKey::ArrowDown), {}});
  app.host().key(app.window(), {Key::of(NamedKey::Enter), {}});
  ASSERT_EQ(app.state().received<Picked>().size(), 1u);
  // Nothing was picked beforehand, so the first arrow goes to "Left" and the second to "Right". A
  // start that already marked the first option would end on "Top".
  EXPECT_EQ(app.state().received<Picked>()[0].option, "Right");
}

// The field shows s.text and reports the whole new text with every edit; typing builds up only
// because the app stores that text before the next key comes.
Element<Msg> editor(const AppState& s) {
  return container<Msg>(text_input<Msg>("placeholder", s.text)
                            .on_input([](std::string t) { return Msg{Edited{std::move(t)}}; })
                            .on_submit(testing::Submitted{})
                            .id("in"))
      .padding(10);
}

// The text after each step also tells where the caret was, since insertions and deletions happen
// there. After "abc" and one step left the caret is between b and c, so Backspace takes the b and
// leaves "ac".
TEST(Interaction, ATextInputEdits) {
  App app(editor, {300, 100});
  const WindowId w = app.window();
  app.host().type(w, "ignored");  // nothing has the focus yet
  EXPECT_TRUE(app.state().received<Edited>().empty());
  app.host().click(w, app.center("in"));
  app.host().type(w, "abc");
  EXPECT_EQ(app.state().text, "abc");
  app.host().key(w, named(NamedKey::ArrowLeft));
  app.host().key(w, named(NamedKey::Backspace));
  EXPECT_EQ(app.state().text, "ac");
  app.host().key(w, named(NamedKey::Home));
  app.host().key(w, named(NamedKey::Delete));
  EXPECT_EQ(app.state().text, "c");
  // The escape ends before y, which is not a hexadecimal digit, so the string is x, the control
  // character 1, and y. Only the control character is dropped, not the whole input.
  app.host().type(w, "x\x01y");  // control characters are not text
  EXPECT_EQ(app.state().text, "xyc");
  app.host().key(w, named(NamedKey::End));
  app.host().type(w, "é!");
  EXPECT_EQ(app.state().text, "xycé!");
  // Two steps left pass the "!" and then the whole é, leaving the caret between c and é, so the
  // Backspace removes the c. Steps counted in bytes would stop inside the é.
  app.host().key(w, named(NamedKey::ArrowLeft));
  app.host().key(w, named(NamedKey::ArrowLeft));
  app.host().key(w, named(NamedKey::Backspace));  // a two-byte character goes whole
  EXPECT_EQ(app.state().text, "xyé!");
  app.host().key(w, named(NamedKey::Backspace));
  app.host().key(w, named(NamedKey::Backspace));
  EXPECT_EQ(app.state().text, "é!");
  app.host().key(w, named(NamedKey::Backspace));  // at the start: nothing to delete
  // A call of type counts as one edit, however many characters it brings: three calls, one Delete
  // and four Backspaces that removed something make 8. The Backspace at the start adds none.
  EXPECT_EQ(app.state().received<Edited>().size(), 8u);
  app.host().key(w, named(NamedKey::Enter));
  EXPECT_EQ(app.state().received<testing::Submitted>().size(), 1u);
}

// The line break is dropped, so "x\ny" arrives as "xy" and cannot split the single line. Home
// moves the caret before "ab"; a paste that ignored the caret and appended would give "abxy".
TEST(Interaction, PastingInsertsTheClipboardsTextOnOneLine) {
  App app(editor, {300, 100}, [](AppState& s) { s.text = "ab"; });
  app.host().set_clipboard("x\ny");
  Modifiers ctrl;
  ctrl.control = true;
  app.host().key(app.window(), {Key::of_character("v"), ctrl});  // no focus: nothing happens
  EXPECT_EQ(app.state().text, "ab");
  app.host().click(app.window(), app.center("in"));
  app.host().key(app.window(), named(NamedKey::Home));
  app.host().key(app.window(), {Key::of_character("v"), ctrl});
  EXPECT_EQ(app.state().text, "xyab");
  Modifiers shift;
  shift.shift = true;
  app.host().key(app.window(), {Key::of(NamedKey::Insert), shift});
  EXPECT_EQ(app.state().text, "xyxyab");
}

TEST(Interaction, AClickPutsTheCaretNearestThePointerAndElsewhereDropsTheFocus) {
  App app(editor, {300, 100}, [](AppState& s) { s.text = "abcdef"; });
  const Rectangle field = app.bounds("in");
  // One pixel past the left padding is nearer to the edge before "a" than to the one after it.
  app.host().click(app.window(), {field.x + 5 + 1, field.center().y});  // just inside the padding: before "a"
  app.host().type(app.window(), "_");
  EXPECT_EQ(app.state().text, "_abcdef");
  app.host().click(app.window(), {field.right() - 2, field.center().y});  // right of the text: the end
  app.host().type(app.window(), "!");
  EXPECT_EQ(app.state().text, "_abcdef!");
  // Below the field, so the focus goes and the "?" typed next has nowhere to go.
  app.host().click(app.window(), {150, 95});
  app.host().type(app.window(), "?");
  EXPECT_EQ(app.state().text, "_abcdef!");
}

TEST(Interaction, FramesShowTheCaretOnlyWhileFocused) {
  App app(editor, {300, 100}, [](AppState& s) { s.text = "abc"; });
  // Kept as a copy, because later input redraws the app's frame and the comparisons need the
  // pixels from before the focus.
  const Canvas before = app.frame();
  app.host().click(app.window(), app.center("in"));
  EXPECT_NE(app.frame(), before);
  app.host().key(app.window(), named(NamedKey::Escape));
  EXPECT_EQ(app.frame(), before);
}

// Without a filter argument, modifiers pressed on their own are held back, even when the flags of
// others are set, so four of the six presses vanish. The "k" must still carry the modifiers it was
// pressed with.
TEST(Interaction, KeyPressesReachTheSubscriptionWithoutLoneModifiers) {
  App app(editor, {300, 100}, [](AppState& s) {
    s.subscription = [](const AppState&) {
      return key_presses([](const KeyPress& k) { return std::optional<Msg>(KeyEvent{k}); });
    };
  });
  const WindowId w = app.window();
  Modifiers ctrl_alt;
  ctrl_alt.control = true;
  ctrl_alt.alt = true;
  app.host().key(w, {Key::of(NamedKey::Control), ctrl_alt});
  app.host().key(w, {Key::of(NamedKey::Alt), ctrl_alt});
  app.host().key(w, {Key::of(NamedKey::Shift), {}});
  app.host().key(w, {Key::of(NamedKey::Super), {}});
  app.host().key(w, {Key::of_character("k"), ctrl_alt});
  app.host().key(w, {Key::of(NamedKey::F5), {}});
  auto keys = app.state().received<KeyEvent>();
  ASSERT_EQ(keys.size(), 2u);
  EXPECT_EQ(keys[0].press, (KeyPress{Key::of_character("k"), ctrl_alt}));
  EXPECT_EQ(keys[1].press.key, Key::of(NamedKey::F5));
  // A focused text input keeps typing and editing keys to itself.
  app.host().click(w, app.center("in"));
  // With the focus in the field, a plain "k" is typed and Backspace deletes it, so the
  // subscription's count stays at 2. Control and Alt held with the same letter make it a shortcut
  // again.
  app.host().key(w, {Key::of_character("k"), {}});
  app.host().key(w, named(NamedKey::Backspace));
  EXPECT_EQ(app.state().received<KeyEvent>().size(), 2u);
  // Shortcuts still pass.
  app.host().key(w, {Key::of_character("k"), ctrl_alt});
  EXPECT_EQ(app.state().received<KeyEvent>().size(), 3u);
}

// The same lone Shift that the default filter holds back arrives here, so code that wants modifier
// presses has to ask for KeyFilter::All.
TEST(Interaction, AllKeysWhenNoFilterIsAsked) {
  App app(one_button, {200, 200}, [](AppState& s) {
    s.subscription = [](const AppState&) {
      return key_presses([](const KeyPress& k) { return std::optional<Msg>(KeyEvent{k}); }, KeyFilter::All);
    };
  });
  app.host().key(app.window(), {Key::of(NamedKey::Shift), {}});
  EXPECT_EQ(app.state().received<KeyEvent>().size(), 1u);
}

TEST(Interaction, MapsTurnChildMessagesIntoTheParents) {
  // A sub-view with messages of its own, embedded through map.
  struct Child {
    int n;
  };
  const auto child_view = [] { return button<Child>(space(40, 40)).on_press(Child{7}).id("child"); };
  App app([child_view](const AppState&) -> Element<Msg> {
    // The builder is turned into an Element<Child> first, since map works on a finished element.
    // The function given to map runs on the child's message and the app receives only the Msg made
    // from it, here "child 7".
    return Element<Child>(child_view()).map([](Child c) { return Msg{Pressed{"child " + std::to_string(c.n)}}; });
  });
  app.host().click(app.window(), app.center("child"));
  ASSERT_EQ(app.state().received<Pressed>().size(), 1u);
  EXPECT_EQ(app.state().received<Pressed>()[0].name, "child 7");
}

TEST(Interaction, WidgetsThatDisappearLoseTheirState) {
  // The input goes away after the first edit; its focus must not linger and
  // take the typing that follows.
  App app([](const AppState& s) -> Element<Msg> {
    // The first edit makes the text non-empty, and the next view has no input in it.
    if (!s.text.empty()) return space(10, 10);
    return editor(s);
  });
  app.host().click(app.window(), app.center("in"));
  EXPECT_NE(app.core().widget_states(app.window())->focused, 0u);
  app.host().type(app.window(), "x");
  // The focus is cleared as part of handling that same input, before any further event. If it
  // stayed, the "y" would count as a second edit.
  EXPECT_EQ(app.core().widget_states(app.window())->focused, 0u);
  app.host().type(app.window(), "y");
  EXPECT_EQ(app.state().received<Edited>().size(), 1u);
}

}  // namespace
}  // namespace tessaron::ui
