#include <gtest/gtest.h>

#include "desktop/group_switching.h"
#include "desktop/grouping.h"
#include "desktop_fixture.h"
#include "platform/fake/desktop_fake.h"

namespace tessaron {
namespace {

using testing::SequentialIds;

// Three groups A, B, C; A has two windows, B and C one each.
class GroupSwitching : public ::testing::Test {
 protected:
  GroupSwitching() {
    a1 = desktop.add_app_window(1, "a1");
    a2 = desktop.add_app_window(1, "a2");
    b1 = desktop.add_app_window(2, "b1");
    c1 = desktop.add_app_window(3, "c1");
    tracker.groups.push_back(group("a.exe", 1, {a1, a2}));
    tracker.groups.push_back(group("b.exe", 2, {b1}));
    tracker.groups.push_back(group("c.exe", 3, {c1}));
  }

  TrackedGroup group(const std::string& name, std::uint8_t id, std::vector<WindowHandle> handles) {
    auto g = TrackedGroup::named(name, SequentialIds::id(id));
    for (const auto h : handles) g.windows.push_back({"t", name, h, id});
    return g;
  }

  GroupId id_of(std::size_t position) const { return tracker.groups[position].id; }

  FakeDesktop desktop;
  WindowTracker tracker;
  WindowHandle a1 = 0, a2 = 0, b1 = 0, c1 = 0;
};

TEST_F(GroupSwitching, MinimisesThePreviousGroupAndRestoresTheNextOne) {
  tracker.active_group = id_of(0);
  desktop.window(a2).minimized = true;  // minimised windows are minimised again
  desktop.window(b1).minimized = true;
  switch_to_group(tracker, desktop, id_of(1));
  EXPECT_EQ(desktop.calls(),
            (std::vector<DesktopCall>{
                {DesktopAction::Minimize, a1}, {DesktopAction::Minimize, a2}, {DesktopAction::Restore, b1}}));
  EXPECT_EQ(tracker.active_group, id_of(1));
  EXPECT_TRUE(desktop.is_minimized(a1));
  EXPECT_FALSE(desktop.is_minimized(b1));
}

TEST_F(GroupSwitching, WindowsThatAreNotMinimisedAreShownWithoutActivation) {
  desktop.window(a2).minimized = true;
  switch_to_group(tracker, desktop, id_of(0));
  EXPECT_EQ(desktop.calls(),
            (std::vector<DesktopCall>{{DesktopAction::ShowNoActivate, a1}, {DesktopAction::Restore, a2}}));
}

TEST_F(GroupSwitching, SwitchingToTheActiveGroupMinimisesThenRestoresIt) {
  tracker.active_group = id_of(1);
  switch_to_group(tracker, desktop, id_of(1));
  EXPECT_EQ(desktop.calls(), (std::vector<DesktopCall>{{DesktopAction::Minimize, b1}, {DesktopAction::Restore, b1}}));
}

// The system shows and minimises when each program next takes its messages,
// so a quick switch away and back meets windows not yet minimised.
TEST_F(GroupSwitching, AMinimiseNotYetCarriedOutIsStillRestoredWhenTheGroupComesBack) {
  desktop.defer_show_commands();
  tracker.active_group = id_of(0);
  switch_to_group(tracker, desktop, id_of(1));
  switch_to_group(tracker, desktop, id_of(0));
  EXPECT_EQ(desktop.calls(), (std::vector<DesktopCall>{{DesktopAction::Minimize, a1},
                                                       {DesktopAction::Minimize, a2},
                                                       {DesktopAction::ShowNoActivate, b1},
                                                       {DesktopAction::Minimize, b1},
                                                       {DesktopAction::Restore, a1},
                                                       {DesktopAction::Restore, a2}}));
  desktop.carry_out_show_commands();
  EXPECT_FALSE(desktop.is_minimized(a1));
  EXPECT_TRUE(desktop.is_minimized(b1));

  // Brought back, a window is no longer taken for minimised.
  EXPECT_EQ(tracker.minimise_requested, (std::unordered_set<WindowHandle>{b1}));
}

TEST_F(GroupSwitching, AClosedWindowsPendingMinimiseIsForgotten) {
  tracker.active_group = id_of(1);
  switch_to_group(tracker, desktop, id_of(0));
  EXPECT_TRUE(tracker.minimise_requested.contains(b1));
  const WindowChange removed[] = {Removed{b1}};
  apply_changes(tracker, removed);
  EXPECT_FALSE(tracker.minimise_requested.contains(b1));
}

TEST_F(GroupSwitching, AnUnknownIdStillBecomesActiveAndClearsItsUnreadFlag) {
  tracker.active_group = id_of(0);
  const auto gone = SequentialIds::id(77);
  switch_to_group(tracker, desktop, gone);
  EXPECT_EQ(desktop.calls(), (std::vector<DesktopCall>{{DesktopAction::Minimize, a1}, {DesktopAction::Minimize, a2}}));
  EXPECT_EQ(tracker.active_group, gone);
  EXPECT_EQ(tracker.unread.at(gone), false);
  // The next "next group" starts again at the first group, minimising nothing.
  desktop.clear_calls();
  switch_next_group(tracker, desktop);
  EXPECT_EQ(tracker.active_group, id_of(0));
  EXPECT_EQ(desktop.calls(), (std::vector<DesktopCall>{{DesktopAction::Restore, a1}, {DesktopAction::Restore, a2}}));
}

TEST_F(GroupSwitching, SwitchingClearsTheUnreadFlag) {
  tracker.unread[id_of(2)] = true;
  switch_to_group(tracker, desktop, id_of(2));
  EXPECT_EQ(tracker.unread.at(id_of(2)), false);
}

TEST_F(GroupSwitching, NextAndPreviousWrapAround) {
  struct Case {
    std::optional<std::size_t> active;
    bool next;
    std::size_t target;
  };
  const Case cases[] = {
      {1, true, 2}, {2, true, 0}, {0, false, 2}, {1, false, 0}, {std::nullopt, true, 0}, {std::nullopt, false, 0},
  };
  for (const auto& c : cases) {
    tracker.active_group = c.active ? std::optional(id_of(*c.active)) : std::nullopt;
    c.next ? switch_next_group(tracker, desktop) : switch_previous_group(tracker, desktop);
    EXPECT_EQ(tracker.active_group, id_of(c.target));
  }
}

TEST_F(GroupSwitching, WithNoGroupsNothingHappens) {
  tracker.groups.clear();
  switch_next_group(tracker, desktop);
  switch_previous_group(tracker, desktop);
  EXPECT_EQ(tracker.active_group, std::nullopt);
  EXPECT_TRUE(desktop.calls().empty());
}

TEST_F(GroupSwitching, SwitchToIndexPastTheEndDoesNothing) {
  tracker.active_group = id_of(0);
  switch_to_index(tracker, desktop, 9);
  EXPECT_TRUE(desktop.calls().empty());
  EXPECT_EQ(tracker.active_group, id_of(0));
  switch_to_index(tracker, desktop, 2);
  EXPECT_EQ(tracker.active_group, id_of(2));
}

TEST_F(GroupSwitching, ActivatingAWindowRestoresItOnlyWhenMinimised) {
  tracker.active_group = id_of(0);
  activate_window(desktop, b1);
  desktop.window(c1).minimized = true;
  activate_window(desktop, c1);
  EXPECT_EQ(desktop.calls(),
            (std::vector<DesktopCall>{
                {DesktopAction::SetForeground, b1}, {DesktopAction::Restore, c1}, {DesktopAction::SetForeground, c1}}));
  EXPECT_EQ(tracker.active_group, id_of(0));
  EXPECT_EQ(desktop.foreground_window(), c1);
}

}  // namespace
}  // namespace tessaron
