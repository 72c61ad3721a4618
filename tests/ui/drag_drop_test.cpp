// Dragging widgets onto drop targets, through the headless host.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "ui_fixture.h"

namespace tessaron::ui {
namespace {

using testing::rgb;

using testing::App;
using testing::AppState;
using testing::KeyEvent;
using testing::Msg;
using testing::Noted;
using testing::Pressed;

const Color kCard{0.8f, 0.3f, 0.1f, 1};
const Color kLocked{0.1f, 0.5f, 0.1f, 1};
const Color kEmpty{0.1f, 0.1f, 0.4f, 1};

std::string word(DropPlace place) {
  switch (place) {
    case DropPlace::Before: return "before";
    case DropPlace::Onto: return "onto";
    case DropPlace::After: return "after";
  }
  return "?";
}

// A card that can be dragged (carrying its number) and dropped on, except on itself.
Element<Msg> card(int i) {
  const Appearance look{kCard, {}, {}};
  const std::string name = std::to_string(i);
  return button<Msg>(space(100, 40))
      .padding(0)
      .style({look, look, look, std::nullopt})
      .on_press(Pressed{"c" + name})
      .draggable(i)
      .on_drag_start(Noted{"start " + name})
      .on_drag_end(Noted{"end " + name})
      .drop_edges(Axis::Vertical)
      .on_drop([i](const int& from, DropPlace place) -> std::optional<Msg> {
        if (from == i) return std::nullopt;
        return Msg{Noted{std::to_string(from) + " " + word(place) + " " + std::to_string(i)}};
      })
      .id("c" + name);
}

// Three cards at y 10, 60 and 110, a target that takes nothing at y 160, and
// around them an empty area that takes any card.
Element<Msg> board(const AppState&) {
  auto locked = container<Msg>(space(100, 30)).background(kLocked).on_drop([](int) -> std::optional<Msg> {
    return std::nullopt;
  });
  return container<Msg>(column<Msg>({card(0), card(1), card(2), locked.id("locked")}).spacing(10).padding(10))
      .width(Length::fill())
      .height(Length::fill())
      .background(kEmpty)
      .on_drop([](int from) -> std::optional<Msg> { return Msg{Noted{std::to_string(from) + " on empty"}}; })
      .id("empty");
}

std::vector<std::string> drops(const AppState& s) {
  std::vector<std::string> out;
  for (const auto& n : s.notes()) {
    if (n.rfind("start", 0) != 0 && n.rfind("end", 0) != 0) out.push_back(n);
  }
  return out;
}

TEST(DragAndDrop, AMoveWithinTheThresholdStaysAClick) {
  struct Case {
    float threshold;
    float dx, dy;
    bool clicks;
  };
  const Case cases[] = {
      {4, 3, 3, true},                                          // the default: four pixels either side
      {4, 0, -4, true},                                         // on the edge of the rectangle
      {4, 5, 0, false},   {4, 0, 5, false}, {10, 8, -9, true},  // the system's larger setting
      {10, 11, 0, false},
  };
  for (const auto& c : cases) {
    App app(board, {200, 300});
    app.host().set_drag_threshold(c.threshold);
    const Point press = app.center("c1");
    app.host().move_to(app.window(), press);
    app.host().press(app.window());
    app.host().move_to(app.window(), {press.x + c.dx, press.y + c.dy});
    app.host().release(app.window());
    const bool clicked = app.state().received<Pressed>().size() == 1;
    EXPECT_EQ(clicked, c.clicks) << c.threshold << ": " << c.dx << ", " << c.dy;
    // A drag starts and ends instead, and drops nothing back where it began.
    EXPECT_EQ(app.state().notes().empty(), c.clicks) << c.threshold << ": " << c.dx << ", " << c.dy;
  }
}

TEST(DragAndDrop, ADropSendsWhatTheTargetUnderThePointerSays) {
  struct Case {
    Point to;
    std::vector<std::string> dropped;
  };
  // Card 2 spans y 110 to 150: its top and bottom quarters mean before and after.
  const Case cases[] = {
      {{60, 130}, {"0 onto 2"}},
      {{60, 112}, {"0 before 2"}},
      {{60, 148}, {"0 after 2"}},
      {{60, 55}, {"0 on empty"}},  // the gap between cards 0 and 1
      {{150, 250}, {"0 on empty"}},
      {{60, 175}, {}},   // a target that takes nothing
      {{60, 38}, {}},    // back on itself: the card says no, the area around is not asked
      {{260, 120}, {}},  // outside the window
  };
  for (const auto& c : cases) {
    App app(board, {200, 300});
    app.host().drag(app.window(), app.center("c0"), c.to);
    EXPECT_EQ(drops(app.state()), c.dropped) << c.to.x << ", " << c.to.y;
    // The drag's own messages come first and last, and the press clicks nothing.
    const auto notes = app.state().notes();
    ASSERT_FALSE(notes.empty());
    EXPECT_EQ(notes.front(), "start 0");
    EXPECT_EQ(notes.back(), "end 0");
    EXPECT_TRUE(app.state().received<Pressed>().empty());
  }
}

TEST(DragAndDrop, TheCopyFollowsThePointerWhereItWasGrabbed) {
  App app(board, {200, 300});
  const WindowId w = app.window();
  app.host().move_to(w, {40, 30});  // 30 right of card 0's left edge, 20 below its top
  app.host().press(w);
  app.host().move_to(w, {90, 175});  // over the target that takes nothing, so nothing is highlighted
  const Rgba8 card = rgb(kCard);
  EXPECT_EQ(app.frame().rgba(20, 20), card);  // the card stays in its place
  app.host().move_to(w, {150, 250});
  // A layer at 60 % holding the card, 100 x 40 from (120, 230).
  const DisplayList list =
      build_display_list(app.tree(), *app.core().widget_states(w), Theme::dark(), testing::test_fonts(), {});
  const auto layer = std::find_if(list.commands.begin(), list.commands.end(),
                                  [](const DrawCommand& c) { return std::holds_alternative<PushLayerCommand>(c); });
  ASSERT_NE(layer, list.commands.end());
  EXPECT_EQ(std::get<PushLayerCommand>(*layer).bounds, (Rectangle{120, 230, 100, 40}));
  EXPECT_FLOAT_EQ(std::get<PushLayerCommand>(*layer).opacity, Theme::dark().drag.ghost_opacity);
  // In the frame: the card's colour at 60 % over what lies beside the copy.
  const Rgba8 under = app.frame().rgba(115, 250);
  const Rgba8 ghost = app.frame().rgba(130, 250);
  EXPECT_NEAR(ghost.r, 0.6 * card.r + 0.4 * under.r, 2);
  EXPECT_NEAR(ghost.g, 0.6 * card.g + 0.4 * under.g, 2);
  EXPECT_NEAR(ghost.b, 0.6 * card.b + 0.4 * under.b, 2);
  // Where it was a move ago, from (60, 155), nothing is left of it.
  EXPECT_EQ(app.frame().rgba(130, 192), app.frame().rgba(130, 210));
  app.host().release(w);
  EXPECT_EQ(app.frame().rgba(130, 250), app.frame().rgba(115, 250));
}

TEST(DragAndDrop, OnlyATargetThatTakesTheDropShowsIt) {
  struct Case {
    const char* name;
    Point pointer;  // the copy, grabbed 5 from card 0's left, lies right of x = pointer.x - 5
    Point pixel;
    enum { Plain, Highlighted, Line } shows;
    Color plain;
  };
  const Case cases[] = {
      {"onto card 1", {105, 80}, {20, 80}, Case::Highlighted, kCard},
      {"before card 2: a line on its top edge", {105, 112}, {20, 110}, Case::Line, kCard},
      {"after card 1: a line on its bottom edge", {105, 98}, {20, 100}, Case::Line, kCard},
      {"beside the line, the card is plain", {105, 112}, {20, 116}, Case::Plain, kCard},
      {"a target that takes nothing", {105, 175}, {20, 175}, Case::Plain, kLocked},
      {"the card itself", {105, 30}, {20, 30}, Case::Plain, kCard},
  };
  const Rgba8 line = rgb(Theme::dark().drag.line);
  for (const auto& c : cases) {
    App app(board, {200, 300});
    const WindowId w = app.window();
    app.host().move_to(w, {15, 30});
    app.host().press(w);
    app.host().move_to(w, c.pointer);
    const Rgba8 seen = app.frame().rgba(static_cast<int>(c.pixel.x), static_cast<int>(c.pixel.y));
    switch (c.shows) {
      case Case::Plain: EXPECT_EQ(seen, rgb(c.plain)) << c.name; break;
      case Case::Highlighted:
        EXPECT_NE(seen, rgb(c.plain)) << c.name;
        EXPECT_NE(seen, line) << c.name;
        break;
      case Case::Line: EXPECT_EQ(seen, line) << c.name; break;
    }
  }
}

TEST(DragAndDrop, EscapeCancelsWithoutADropOrAClick) {
  App app(board, {200, 300}, [](AppState& s) {
    s.subscription = [](const AppState&) {
      return key_presses([](const KeyPress& k) { return std::optional<Msg>(KeyEvent{k}); });
    };
  });
  const WindowId w = app.window();
  const Canvas before = app.frame();
  app.host().move_to(w, app.center("c0"));
  app.host().press(w);
  app.host().move_to(w, app.center("c2"));
  app.host().key(w, {Key::of(NamedKey::Escape), {}});
  // The copy and the highlight are gone at once, the button still down.
  EXPECT_EQ(app.frame(), before);
  app.host().release(w);
  EXPECT_EQ(app.state().notes(), (std::vector<std::string>{"start 0", "end 0"}));
  EXPECT_TRUE(app.state().received<Pressed>().empty());
  EXPECT_TRUE(app.state().received<KeyEvent>().empty());
  // The window held the pointer for the drag only.
  const auto& calls = app.host().calls();
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "capture " + std::to_string(w.value()) + " on"), 1);
  EXPECT_EQ(calls.back(), "capture " + std::to_string(w.value()) + " off");
  // Escape with no drag is an ordinary key again.
  app.host().key(w, {Key::of(NamedKey::Escape), {}});
  EXPECT_EQ(app.state().received<KeyEvent>().size(), 1u);
}

TEST(DragAndDrop, LosingTheWindowsFocusEndsTheDrag) {
  App app(board, {200, 300});
  const WindowId w = app.window();
  app.host().move_to(w, app.center("c0"));
  app.host().press(w);
  app.host().move_to(w, app.center("c2"));
  app.host().focus_lost(w);
  app.host().release(w);
  EXPECT_EQ(app.state().notes(), (std::vector<std::string>{"start 0", "end 0"}));
  EXPECT_TRUE(app.state().received<Pressed>().empty());
}

TEST(DragAndDrop, ThePointerLeavingTheWindowKeepsTheDragGoing) {
  App app(board, {200, 300});
  const WindowId w = app.window();
  app.host().move_to(w, {15, 30});
  app.host().press(w);
  app.host().move_to(w, {105, 130});  // onto card 2, its left part clear of the copy
  const Rgba8 highlighted = app.frame().rgba(20, 130);
  EXPECT_NE(highlighted, rgb(kCard));
  app.host().leave(w);
  EXPECT_EQ(app.frame().rgba(20, 130), rgb(kCard));  // nothing under a pointer that is away takes a drop
  app.host().move_to(w, {105, 130});
  EXPECT_EQ(app.frame().rgba(20, 130), highlighted);
  app.host().release(w);
  EXPECT_EQ(drops(app.state()), (std::vector<std::string>{"0 onto 2"}));
}

TEST(DragAndDrop, APointerMoveRepaintsOnceWithoutAskingForTheView) {
  App app(board, {200, 300});
  const WindowId w = app.window();
  app.host().move_to(w, app.center("c0"));
  app.host().press(w);
  app.host().move_to(w, {60, 80});
  for (const Point p : {Point{61, 81}, Point{70, 130}, Point{70, 112}, Point{150, 250}}) {
    const auto repaints = app.core().repaints(w);
    const auto updates = app.core().updates();
    app.host().move_to(w, p);
    EXPECT_EQ(app.core().repaints(w), repaints + 1) << p.x << ", " << p.y;
    EXPECT_EQ(app.core().updates(), updates) << p.x << ", " << p.y;
  }
}

// Ten draggable rows of 40 in a viewport of 100; a row takes any other row.
Element<Msg> rows(const AppState&) {
  auto list = column<Msg>();
  for (int i = 0; i < 10; ++i) {
    list.push(button<Msg>(space(Length::fill(), 40))
                  .padding(0)
                  .on_press(Pressed{"row" + std::to_string(i)})
                  .draggable(i)
                  .on_drop([i](int from) -> std::optional<Msg> {
                    if (from == i) return std::nullopt;
                    return Msg{Noted{std::to_string(from) + " onto " + std::to_string(i)}};
                  })
                  .id("row" + std::to_string(i)));
  }
  return scrollable(list).height(100).id("list");
}

TEST(DragAndDrop, ADragInAScrollableCarriesTheItemAndTheWheelStillScrolls) {
  App app(rows, {200, 300});
  const WindowId w = app.window();
  app.host().move_to(w, {50, 50});  // row 1
  app.host().press(w);
  app.host().move_to(w, {50, 70});
  app.host().move_to(w, {50, 90});  // row 2: dragging the content would have scrolled 40
  EXPECT_EQ(app.core().visible_bounds("row0"), (Rectangle{0, 0, 200, 40}));
  // The wheel under a still pointer scrolls, and the row under it now takes the drop.
  app.host().send({w, WheelScrolled{0, -80}});
  EXPECT_EQ(app.core().visible_bounds("row2"), (Rectangle{0, 0, 200, 40}));
  app.host().release(w);
  EXPECT_EQ(app.state().notes(), (std::vector<std::string>{"1 onto 4"}));
  EXPECT_TRUE(app.state().received<Pressed>().empty());
  // Where nothing can be dragged, dragging the content still scrolls it.
  App plain(
      [](const AppState&) -> Element<Msg> {
        auto list = column<Msg>();
        for (int i = 0; i < 10; ++i) list.push(space(Length::fill(), 40).id("r" + std::to_string(i)));
        return scrollable(list).height(100);
      },
      {200, 300});
  plain.host().drag(plain.window(), {50, 90}, {50, 10});
  EXPECT_EQ(plain.core().visible_bounds("r2"), (Rectangle{0, 0, 200, 40}));
}

TEST(DragAndDrop, TargetsTakeOnlyTheirPayloadTypeAndAnswerThroughMaps) {
  // A sub-view with messages of its own, whose target takes names, not numbers.
  struct Renamed {
    std::string name;
  };
  const auto named_target = [] {
    return container<Renamed>(space(100, 40))
        .on_drop([](const std::string& name) -> std::optional<Renamed> { return Renamed{name}; })
        .id("named");
  };
  App app([named_target](const AppState&) -> Element<Msg> {
    const auto source = [](auto payload, const char* id) {
      return container<Msg>(space(50, 40)).draggable(payload).id(id);
    };
    return column<Msg>({row<Msg>({source(7, "number"), source(std::string("notes"), "name")}),
                        Element<Renamed>(named_target()).map([](Renamed r) { return Msg{Noted{"named " + r.name}}; })});
  });
  app.host().drag(app.window(), app.center("number"), app.center("named"));
  EXPECT_TRUE(app.state().notes().empty());
  app.host().drag(app.window(), app.center("name"), app.center("named"));
  EXPECT_EQ(app.state().notes(), (std::vector<std::string>{"named notes"}));
}

}  // namespace
}  // namespace tessaron::ui
