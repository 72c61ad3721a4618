#include "desktop/edge_reservation.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/fake/app_bar_fake.h"

namespace tessaron {

inline void PrintTo(const Rect& r, std::ostream* os) {
  *os << "(" << r.x << ", " << r.y << ", " << r.width << " x " << r.height << ")";
}

namespace {

using Edge = FakeAppBarHost::Edge;

constexpr Rect kMonitor{0, 0, 1920, 1080};
constexpr WindowHandle kShelf = 0x5E1F;
// A 40-pixel taskbar at the bottom, as Windows puts it out of the box.
constexpr Rect kBottomTaskbar{0, 1040, 1920, 40};

// One thing that happens, and what it answers: the area the shelf docks in
// after a take, nothing after anything else.
using Act = std::function<std::optional<Rect>(FakeAppBarHost&, EdgeReservation&)>;

Act take(DockPosition edge, std::int32_t thickness, bool auto_hide = false) {
  return [=](FakeAppBarHost&, EdgeReservation& r) -> std::optional<Rect> {
    return r.take({kShelf, edge, kMonitor, thickness, auto_hide});
  };
}
Act release() {
  return [](FakeAppBarHost&, EdgeReservation& r) -> std::optional<Rect> {
    r.release();
    return std::nullopt;
  };
}
Act move_taskbar(Edge edge, Rect rect) {
  return [=](FakeAppBarHost& shell, EdgeReservation&) -> std::optional<Rect> {
    shell.move_taskbar(edge, rect);
    return std::nullopt;
  };
}
Act another_bar_hides_at(DockPosition edge) {
  return [=](FakeAppBarHost& shell, EdgeReservation&) -> std::optional<Rect> {
    shell.add_auto_hide_bar(edge);
    return std::nullopt;
  };
}

struct Step {
  Act act;
  std::optional<Rect> area;  // where the shelf docks, after a take
  Rect work_area;            // what maximised windows get
  bool registered = true;
};

struct ReservationCase {
  const char* name;
  std::vector<Step> steps;
};

class EdgeReservationSteps : public ::testing::TestWithParam<ReservationCase> {};

TEST_P(EdgeReservationSteps, TheShelfAndMaximisedWindowsShareTheMonitor) {
  FakeAppBarHost shell(kMonitor, std::pair{Edge::Bottom, kBottomTaskbar});
  EdgeReservation reservation(shell);
  int n = 0;
  for (const Step& step : GetParam().steps) {
    ++n;
    EXPECT_EQ(step.act(shell, reservation), step.area) << "step " << n;
    EXPECT_EQ(shell.work_area(), step.work_area) << "step " << n;
    EXPECT_EQ(shell.registered(kShelf), step.registered) << "step " << n;
    EXPECT_EQ(reservation.registered(), step.registered) << "step " << n;
  }
}

constexpr Rect kFree{0, 0, 1920, 1040};

INSTANTIATE_TEST_SUITE_P(
    Steps, EdgeReservationSteps,
    ::testing::Values(
        // The shelf stops at the taskbar; maximised windows start at its right edge.
        ReservationCase{"left_then_wider_then_quit",
                        {{take(DockPosition::Left, 200), Rect{0, 0, 1920, 1040}, {200, 0, 1720, 1040}},
                         {take(DockPosition::Left, 300), Rect{0, 0, 1920, 1040}, {300, 0, 1620, 1040}},
                         {release(), std::nullopt, kFree, false}}},
        ReservationCase{"redock_right_then_top",
                        {{take(DockPosition::Left, 200), Rect{0, 0, 1920, 1040}, {200, 0, 1720, 1040}},
                         {take(DockPosition::Right, 200), Rect{0, 0, 1920, 1040}, {0, 0, 1720, 1040}},
                         // At the top the strip runs the whole width, above the taskbar's edge.
                         {take(DockPosition::Top, 120), Rect{0, 0, 1920, 1080}, {0, 120, 1920, 920}}}},
        // A taskbar on the same edge keeps its place: the shelf sits beside it.
        ReservationCase{"taskbar_on_the_same_edge",
                        {{move_taskbar(Edge::Left, {0, 0, 48, 1080}), std::nullopt, {48, 0, 1872, 1080}, false},
                         {take(DockPosition::Left, 200), Rect{48, 0, 1872, 1080}, {248, 0, 1672, 1080}}}},
        // The shell says the bars moved (ABN_POSCHANGED): the shelf asks again.
        ReservationCase{"taskbar_moves_to_the_top",
                        {{take(DockPosition::Left, 200), Rect{0, 0, 1920, 1040}, {200, 0, 1720, 1040}},
                         {move_taskbar(Edge::Top, {0, 0, 1920, 40}), std::nullopt, {200, 40, 1720, 1040}},
                         {take(DockPosition::Left, 200), Rect{0, 40, 1920, 1040}, {200, 40, 1720, 1040}}}},
        // Auto-hide reserves nothing, and gives back what was reserved.
        ReservationCase{"auto_hide_on_and_off",
                        {{take(DockPosition::Left, 200), Rect{0, 0, 1920, 1040}, {200, 0, 1720, 1040}},
                         {take(DockPosition::Left, 200, true), kMonitor, kFree},
                         {take(DockPosition::Left, 200), Rect{0, 0, 1920, 1040}, {200, 0, 1720, 1040}}}},
        // One bar may hide at an edge: with another there, the shelf does not register.
        ReservationCase{"auto_hide_where_another_bar_hides",
                        {{another_bar_hides_at(DockPosition::Left), std::nullopt, kFree, false},
                         {take(DockPosition::Left, 200, true), kMonitor, kFree, false},
                         {take(DockPosition::Right, 200, true), kMonitor, kFree, true}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(EdgeReservation, HidingMovesWithTheShelfToAnotherEdge) {
  FakeAppBarHost shell(kMonitor, std::pair{Edge::Bottom, kBottomTaskbar});
  EdgeReservation reservation(shell);
  (void)reservation.take({kShelf, DockPosition::Left, kMonitor, 200, true});
  EXPECT_EQ(shell.hides_at(kShelf), DockPosition::Left);
  (void)reservation.take({kShelf, DockPosition::Right, kMonitor, 200, true});
  EXPECT_EQ(shell.hides_at(kShelf), DockPosition::Right);
  // The left edge is free for another program's hiding bar again.
  EXPECT_TRUE(shell.add(0x77));
  EXPECT_TRUE(shell.set_auto_hide(0x77, DockPosition::Left, kMonitor, true));
}

TEST(EdgeReservation, ANewShelfWindowReplacesTheOldRegistration) {
  FakeAppBarHost shell(kMonitor);
  EdgeReservation reservation(shell);
  (void)reservation.take({kShelf, DockPosition::Left, kMonitor, 200, false});
  (void)reservation.take({kShelf + 1, DockPosition::Left, kMonitor, 200, false});
  EXPECT_FALSE(shell.registered(kShelf));
  EXPECT_TRUE(shell.registered(kShelf + 1));
  EXPECT_EQ(shell.work_area(), (Rect{200, 0, 1720, 1080}));
}

}  // namespace
}  // namespace tessaron
