// What the shelf window shows follows the state: hidden in place when put
// away or when a full-screen window covers its monitor (and back as it was
// after), cut to its own monitor while auto-hide slides it, and its edge
// reserved with the shell so that maximised windows keep beside it.
#include "shelf/window_follow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/fake/app_bar_fake.h"
#include "shelf/effects.h"
#include "shelf/redock.h"
#include "shelf/update.h"
#include "shelf_fixture.h"

namespace tessaron::shelf {
namespace {

using namespace std::chrono_literals;

// The shelf window as the platform would have it after the tasks so far.
struct WindowModel {
  ui::Rectangle rect;
  bool shown = true;
  std::optional<ui::Rectangle> clip;

  void apply(const ShelfTask& task) {
    for (const auto& action : task.actions()) {
      if (const auto* m = std::get_if<ui::MoveWindow>(&action))
        rect = {m->position.x, m->position.y, rect.width, rect.height};
      if (const auto* r = std::get_if<ui::ResizeWindow>(&action))
        rect = {rect.x, rect.y, r->size.width, r->size.height};
      if (const auto* s = std::get_if<ui::SetWindowShown>(&action)) shown = s->shown;
      if (const auto* c = std::get_if<ui::ClipWindow>(&action)) clip = c->area;
    }
  }
  // What a person sees of it, if anything.
  std::optional<ui::Rectangle> seen() const {
    if (!shown) return std::nullopt;
    if (!clip) return rect;
    const float left = std::max(rect.x, clip->x);
    const float top = std::max(rect.y, clip->y);
    const float right = std::min(rect.right(), clip->right());
    const float bottom = std::min(rect.bottom(), clip->bottom());
    if (left >= right || top >= bottom) return std::nullopt;
    return ui::Rectangle{left, top, right - left, bottom - top};
  }
};

bool meets(const ui::Rectangle& a, const Rect& b) {
  return a.x < static_cast<float>(b.x + b.width) && static_cast<float>(b.x) < a.right() &&
         a.y < static_cast<float>(b.y + b.height) && static_cast<float>(b.y) < a.bottom();
}

class WindowFollow : public testing::ShelfFixture {
 protected:
  // A state docked per `config` on `monitor`, the model of its window as it opened.
  ShelfState open(AppConfig config, Rect monitor = testing::kFullHd) {
    ShelfState state = make_state(config, monitor);
    const ui::Rectangle at = resting_rect(state);
    window = {at, state.window_shown, std::nullopt};
    return state;
  }
  void run(ShelfState& state, ShelfMessage message) { window.apply(testing::settle(state, std::move(message))); }
  void deliver_all(ShelfState& state, std::vector<InboxMessage> messages) {
    run(state, InboxArrived{std::move(messages), now()});
  }
  WindowModel window;
};

// --- Put away, full screen and back ---------------------------------------------

TEST_F(WindowFollow, WhatHidesTheShelfAndWhatBringsItBack) {
  struct Step {
    InboxMessage message;
    bool shown;
  };
  const struct {
    const char* what;
    bool auto_hide;
    std::vector<Step> steps;
  } cases[] = {
      {"toggled away and back", false, {{ToggleVisibility{}, false}, {ToggleVisibility{}, true}}},
      {"a full-screen window comes and goes",
       false,
       {{FullScreenChanged{true}, false}, {FullScreenChanged{false}, true}}},
      // The person's choice outlasts the full-screen window.
      {"toggled away, then a full-screen window comes and goes",
       false,
       {{ToggleVisibility{}, false}, {FullScreenChanged{true}, false}, {FullScreenChanged{false}, false}}},
      {"toggled back while covered shows only once uncovered",
       false,
       {{FullScreenChanged{true}, false},
        {ToggleVisibility{}, false},
        {ToggleVisibility{}, false},
        {FullScreenChanged{false}, true}}},
      // Under auto-hide the cursor at the edge does not bring it over a full-screen window.
      {"a peek while covered",
       true,
       {{FullScreenChanged{true}, false}, {Peek{}, false}, {FullScreenChanged{false}, false}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    AppConfig config = testing::welcomed();
    config.auto_hide = c.auto_hide;
    ShelfState state = open(config);
    int n = 0;
    for (const Step& step : c.steps) {
      deliver_all(state, {step.message});
      EXPECT_EQ(window.shown, step.shown) << "step " << ++n;
      // Hidden in place: never moved past the monitor's edge.
      if (!c.auto_hide) {
        EXPECT_EQ(window.rect.x, 0) << "step " << n;
      }
    }
  }
}

// --- Auto-hide slides stay on their monitor --------------------------------------

TEST_F(WindowFollow, NoSlideOrHiddenShelfMeetsANeighbouringMonitor) {
  constexpr Rect kOwn{1920, 0, 1920, 1080};
  const struct {
    const char* layout;
    const char* dock;
    Rect neighbour;
  } cases[] = {
      {"neighbour on the left, left dock", "left", {0, 0, 1920, 1080}},
      {"neighbour on the right, right dock", "right", {3840, 0, 1920, 1080}},
      {"neighbour above, top dock", "top", {1920, -1080, 1920, 1080}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.layout);
    AppConfig config = testing::welcomed();
    config.auto_hide = true;
    config.dock_position = c.dock;
    ShelfState state = open(config, kOwn);
    EXPECT_FALSE(window.seen()) << "opens slid out";
    std::vector<InboxMessage> signals{Peek{}, Hide{}, Peek{}};
    for (const auto& signal : signals) {
      deliver_all(state, {signal});
      for (int step = 0; step < 6; ++step) {
        advance(50ms);
        run(state, tick());
        if (const auto seen = window.seen()) {
          EXPECT_FALSE(meets(*seen, c.neighbour)) << "step " << step;
        }
      }
    }
    // At rest after the last peek: whole, and no longer cut.
    EXPECT_TRUE(window.shown);
    EXPECT_FALSE(window.clip);
    deliver_all(state, {Hide{}});
    for (int step = 0; step < 6; ++step) {
      advance(50ms);
      run(state, tick());
    }
    EXPECT_FALSE(window.shown) << "slid out, then hidden";
  }
}

// --- The edge reserved with the shell ----------------------------------------------

constexpr Rect kBottomTaskbar{0, 1040, 1920, 40};
constexpr WindowHandle kHandle = 0x77;

class EdgeFollow : public WindowFollow {
 protected:
  ShelfState open_with_shell(AppConfig config) {
    ShelfState state = open(config);
    state.services.edge = std::make_shared<EdgeReservation>(shell);
    run(state, ShelfWindowReady{kHandle});
    return state;
  }
  FakeAppBarHost shell{testing::kFullHd, std::pair{FakeAppBarHost::Edge::Bottom, kBottomTaskbar}};
};

TEST_F(EdgeFollow, TheShelfSitsBesideTheTaskbarAndMaximisedWindowsBesideTheShelf) {
  ShelfState state = open_with_shell(testing::welcomed());
  EXPECT_EQ(window.rect, (ui::Rectangle{0, 0, 200, 1040}));
  EXPECT_EQ(shell.work_area(), (Rect{200, 0, 1720, 1040}));

  // Re-docked to the right: the strip moves with it.
  run(state, ChangePlacement{{.dock = DockPosition::Right}, now()});
  EXPECT_EQ(window.rect, (ui::Rectangle{1720, 0, 200, 1040}));
  EXPECT_EQ(shell.work_area(), (Rect{0, 0, 1720, 1040}));

  // The taskbar is dragged to the top; the shell tells the bars.
  shell.move_taskbar(FakeAppBarHost::Edge::Top, {0, 0, 1920, 40});
  deliver_all(state, {BarsMoved{}});
  EXPECT_EQ(window.rect, (ui::Rectangle{1720, 40, 200, 1040}));

  // Put away, the strip is given back; shown again, taken again.
  deliver_all(state, {ToggleVisibility{}});
  EXPECT_FALSE(shell.registered(kHandle));
  EXPECT_EQ(shell.work_area(), (Rect{0, 40, 1920, 1040}));
  deliver_all(state, {ToggleVisibility{}});
  EXPECT_EQ(shell.work_area(), (Rect{0, 40, 1720, 1040}));
}

TEST_F(EdgeFollow, TheSettingOffOrAutoHideReservesNothing) {
  ShelfState state = open_with_shell(testing::welcomed());
  run(state, ChangePlacement{{.reserve_edge = false}, now()});
  EXPECT_FALSE(shell.registered(kHandle));
  EXPECT_EQ(shell.work_area(), (Rect{0, 0, 1920, 1040}));
  EXPECT_EQ(window.rect, (ui::Rectangle{0, 0, 200, 1080})) << "over the whole edge again";

  run(state, ChangePlacement{{.reserve_edge = true}, now()});
  EXPECT_EQ(shell.work_area(), (Rect{200, 0, 1720, 1040}));
  run(state, ChangePlacement{{.auto_hide = true}, now()});
  EXPECT_EQ(shell.hides_at(kHandle), DockPosition::Left);
  EXPECT_EQ(shell.work_area(), (Rect{0, 0, 1920, 1040}));
}

TEST_F(EdgeFollow, AnUnchangedRequestIsNotAskedAgain) {
  ShelfState state = open_with_shell(testing::welcomed());
  const ShelfTask task = testing::settle(state, tick());
  EXPECT_TRUE(ui::effects_of<ReserveEdge>(task).empty());
  EXPECT_TRUE(ui::effects_of<ReleaseEdge>(task).empty());
}

}  // namespace
}  // namespace tessaron::shelf
