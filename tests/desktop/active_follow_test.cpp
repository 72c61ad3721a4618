/*
 * Checks how follow_foreground updates a WindowTracker when another window comes to the front.
 * Each case builds a tracker with groups and an active group, passes in a foreground handle, and
 * reads the effects from the tracker itself: the active group, the last active window of a group
 * and the unread marks. The returned bool says whether the active group changed.
 */
#include <gtest/gtest.h>

#include "desktop/active_follow.h"
#include "desktop_fixture.h"

namespace tessaron {
namespace {

using testing::SequentialIds;

TEST(ActiveFollow, TheForegroundWindowsGroupBecomesActiveAndRemembersIt) {
  // The shelf and gone handles are put in no group, so a foreground window the groups do not hold
  // leaves the active group alone.
  constexpr WindowHandle a1 = 10, a2 = 12, b1 = 20, shelf = 90, gone = 99;
  struct Case {
    const char* what;
    std::optional<WindowHandle> foreground;
    bool pending_minimise;
    bool changed;
    std::uint8_t active;  // the group active afterwards (1 = A, 2 = B)
    std::optional<WindowHandle> last_active_of_b;
  };
  const Case cases[] = {
      {"a window of another group", b1, false, true, 2, b1},
      {"another window of the active group", a2, false, false, 1, std::nullopt},
      {"the shelf itself", shelf, false, false, 1, std::nullopt},
      {"a window that closed meanwhile", gone, false, false, 1, std::nullopt},
      {"no window in front", std::nullopt, false, false, 1, std::nullopt},
      {"a window a switch is minimising", b1, true, false, 1, std::nullopt},
  };
  for (const auto& c : cases) {
    WindowTracker tracker;
    for (std::uint8_t id : {1, 2})
      tracker.groups.push_back(TrackedGroup::named(id == 1 ? "a" : "b", SequentialIds::id(id)));
    tracker.groups[0].windows = {testing::info("a1", "a", a1), testing::info("a2", "a", a2)};
    tracker.groups[1].windows = {testing::info("b1", "b", b1)};
    tracker.active_group = SequentialIds::id(1);
    // Group B starts unread, so the test can tell a mark that was cleared from one that was never
    // set.
    tracker.unread[SequentialIds::id(2)] = true;
    // While b1 is in minimise_requested, its turn in front is not taken as the person's choice.
    // Without that rule, a switch away from B could be undone by the very window it is minimising.
    if (c.pending_minimise) tracker.minimise_requested.insert(b1);

    EXPECT_EQ(follow_foreground(tracker, c.foreground), c.changed) << c.what;
    EXPECT_EQ(tracker.active_group, SequentialIds::id(c.active)) << c.what;
    const auto last_b = tracker.last_active.find(SequentialIds::id(2));
    // A group without an entry in last_active reads as nullopt, which is what the cases that leave
    // B alone expect.
    EXPECT_EQ(last_b == tracker.last_active.end() ? std::nullopt : std::optional(last_b->second), c.last_active_of_b)
        << c.what;
    // A group brought forward has been seen.
    EXPECT_EQ(tracker.unread.at(SequentialIds::id(2)), !c.changed) << c.what;
  }
}

TEST(ActiveFollow, AWindowOfTheActiveGroupBecomesItsLastActive) {
  WindowTracker tracker;
  tracker.groups.push_back(TrackedGroup::named("a", SequentialIds::id(1)));
  tracker.groups[0].windows = {testing::info("a1", "a", 10), testing::info("a2", "a", 12)};
  tracker.active_group = SequentialIds::id(1);
  // The active group stays the same here, yet the last active window must still move to 12.
  follow_foreground(tracker, WindowHandle{12});
  EXPECT_EQ(tracker.last_active.at(SequentialIds::id(1)), WindowHandle{12});
}

}  // namespace
}  // namespace tessaron
