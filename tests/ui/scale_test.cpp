// Display scale: a window lays its view out in units of `scale` pixels, takes
// input and answers bounds in pixels, and draws its text at the scaled size.
#include <gtest/gtest.h>

#include "ui_fixture.h"

namespace tessaron::ui {
namespace {

using testing::App;
using testing::AppState;
using testing::Msg;
using testing::Pressed;
using testing::SystemChanged;

// A 40-unit tall button over a line of text, in a 200 x 100 unit window.
Element<Msg> two_rows(const AppState&) {
  return column<Msg>({
      button<Msg>(space(Length::fill(), 40)).padding(0).on_press(Pressed{"b"}).id("b"),
      container<Msg>(text("Shelf").size(20).color(Color::rgb(1, 1, 1))).id("label"),
  });
}

WindowSettings at_scale(float scale) {
  WindowSettings settings;
  settings.scale = scale;
  settings.transparent = true;
  return settings;
}

// Rows of the frame with any ink of the text in them, inside `area` (pixels).
int inked_rows(const Canvas& frame, Rectangle area) {
  int rows = 0;
  for (int y = static_cast<int>(area.y); y < static_cast<int>(area.bottom()) && y < frame.height(); ++y) {
    for (int x = static_cast<int>(area.x); x < static_cast<int>(area.right()) && x < frame.width(); ++x) {
      if (frame.rgba(x, y).a > 64) {
        ++rows;
        break;
      }
    }
  }
  return rows;
}

TEST(Scale, AWindowLaysOutInUnitsAndAnswersInPixels) {
  int text_rows_at_1 = 0;
  for (const float scale : {1.0f, 1.25f, 1.5f, 2.0f}) {
    SCOPED_TRACE(scale);
    App app(two_rows, {200 * scale, 100 * scale}, {}, at_scale(scale));
    EXPECT_EQ(app.tree().window, (Size{200, 100}));
    EXPECT_EQ(app.bounds("b"), (Rectangle{0, 0, 200, 40}));
    EXPECT_EQ(app.core().visible_bounds("b"), (Rectangle{0, 0, 200 * scale, 40 * scale}));
    EXPECT_EQ(app.frame().width(), static_cast<int>(200 * scale));

    // Pixels in, units for the hit test: just inside the button's bottom edge, then just past it.
    app.host().click(app.window(), {100, 39 * scale});
    app.host().click(app.window(), {100, 41 * scale});
    EXPECT_EQ(app.state().received<Pressed>().size(), 1u);

    const Rectangle label = *app.core().visible_bounds("label");
    const int rows = inked_rows(app.frame(), label);
    if (scale == 1.0f) text_rows_at_1 = rows;
    // Drawn at the scaled size, not left small: as tall as the scale says, give
    // or take the anti-aliased fringe rows of the larger glyphs.
    EXPECT_NEAR(rows, text_rows_at_1 * scale, 2.5) << "ink rows " << rows;
  }
}

TEST(Scale, AScaleChangeLaysTheWindowOutAgainAndTellsTheProgram) {
  App app(two_rows, {200, 100}, [](AppState& s) {
    s.subscription = [](const AppState&) {
      return system_changes([](const SystemChange& c) { return std::optional<Msg>(SystemChanged{c}); });
    };
  });
  const Rectangle suggested{10, 20, 300, 150};
  app.host().send({app.window(), ScaleChanged{1.5f, suggested}});

  // The window keeps its pixels until the program moves it; the view now has fewer units.
  EXPECT_EQ(app.core().scale(app.window()), 1.5f);
  EXPECT_EQ(app.tree().window, (Size{200 / 1.5f, 100 / 1.5f}));
  const auto told = app.state().received<SystemChanged>();
  ASSERT_EQ(told.size(), 1u);
  EXPECT_EQ(told[0].change.kind, SystemChange::Kind::Scale);
  EXPECT_EQ(told[0].change.window, app.window());
  EXPECT_EQ(told[0].change.scale, 1.5f);
  EXPECT_EQ(told[0].change.suggested, suggested);
}

TEST(Scale, TheProgramCanRescaleItsWindow) {
  App app(two_rows, {200, 100}, [](AppState& s) {
    s.react = [](AppState& st, const Msg& m) -> Task<Msg> {
      const auto* p = std::get_if<Pressed>(&m);
      if (!p) return {};
      // The button asks for twice the scale; a second press for a scale that makes no sense.
      return window::rescale(st.window, st.counter++ == 0 ? 2.0f : -3.0f);
    };
  });
  app.host().click(app.window(), {100, 20});
  EXPECT_EQ(app.core().scale(app.window()), 2.0f);
  EXPECT_EQ(app.tree().window, (Size{100, 50}));
  app.host().click(app.window(), {100, 20});
  EXPECT_EQ(app.core().scale(app.window()), 1.0f);
  EXPECT_EQ(app.tree().window, (Size{200, 100}));
}

TEST(Scale, DisplayAndCompositorChangesReachTheProgram) {
  App app(two_rows, {200, 100}, [](AppState& s) {
    s.subscription = [](const AppState&) {
      return system_changes([](const SystemChange& c) -> std::optional<Msg> {
        if (c.kind == SystemChange::Kind::Composition) return std::nullopt;  // declined
        return SystemChanged{c};
      });
    };
  });
  app.host().send({app.window(), DisplaysChanged{}});
  app.host().send({app.window(), CompositionChanged{}});
  const auto told = app.state().received<SystemChanged>();
  ASSERT_EQ(told.size(), 1u);
  EXPECT_EQ(told[0].change.kind, SystemChange::Kind::Displays);
}

}  // namespace
}  // namespace tessaron::ui
