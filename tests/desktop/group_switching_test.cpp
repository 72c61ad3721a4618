#include <gtest/gtest.h>

#include "desktop/active_follow.h"
#include "desktop/group_switching.h"
#include "desktop/grouping.h"
#include "desktop/window_listing.h"
#include "desktop_fixture.h"
#include "platform/fake/desktop_fake.h"

namespace tessaron {
namespace {

using testing::SequentialIds;
using testing::t0;

constexpr ProcessId kOurs = 4242;

// Three groups A, B, C; A has two windows, B and C one each. The program's
// own shelf window is at the bottom of the z-order.
struct Desk {
  Desk() {
    desktop.set_current_process(kOurs);
    desktop.add_process(1, "C:\\a.exe");
    desktop.add_process(2, "C:\\b.exe");
    desktop.add_process(3, "C:\\c.exe");
    a1 = desktop.add_app_window(1, "a1");
    a2 = desktop.add_app_window(1, "a2");
    b1 = desktop.add_app_window(2, "b1");
    c1 = desktop.add_app_window(3, "c1");
    shelf = desktop.add_app_window(kOurs, "Tessaron");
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

  // What a poll does before its commands: the listing, then the foreground.
  void poll_listing() {
    diff_windows(tracker, desktop, desktop, t0());
    follow_foreground(tracker, desktop.foreground_window());
  }

  FakeDesktop desktop;
  WindowTracker tracker;
  WindowHandle a1 = 0, a2 = 0, b1 = 0, c1 = 0, shelf = 0;
};

class GroupSwitching : public ::testing::Test, public Desk {};

// The person types in a window of group C, then asks for another group by a
// hotkey (which this process receives) or a click on the shelf (which puts the
// shelf in front). Whatever the way, the keyboard lands in the group's last
// active window, and nothing of the group left behind stays in front.
TEST_F(GroupSwitching, TheChosenGroupsLastActiveWindowGetsTheForeground) {
  enum class Input { Hotkey, Click };
  enum class Way { Id, Index, Next, Previous };
  struct Case {
    const char* what;
    Input input;
    Way way;
    std::size_t target;
    WindowHandle Desk::*expected;
  };
  const Case cases[] = {
      {"hotkey to A, whose last active window is its second", Input::Hotkey, Way::Index, 0, &Desk::a2},
      {"click on A's card", Input::Click, Way::Id, 0, &Desk::a2},
      {"hotkey to B", Input::Hotkey, Way::Index, 1, &Desk::b1},
      {"next group from C wraps to A", Input::Hotkey, Way::Next, 0, &Desk::a2},
      {"previous group from C", Input::Hotkey, Way::Previous, 1, &Desk::b1},
  };
  for (const auto& c : cases) {
    Desk fresh;
    auto& d = fresh.desktop;
    // a2 was in front before the person moved on to group C.
    d.person_activates(fresh.a2);
    fresh.poll_listing();
    d.person_activates(fresh.c1);
    fresh.poll_listing();
    ASSERT_EQ(fresh.tracker.active_group, fresh.id_of(2)) << c.what;
    if (c.input == Input::Hotkey) {
      d.give_input_to(kOurs);
    } else {
      d.person_activates(fresh.shelf);
    }
    switch (c.way) {
      case Way::Id: switch_to_group(fresh.tracker, d, fresh.id_of(c.target)); break;
      case Way::Index: switch_to_index(fresh.tracker, d, c.target); break;
      case Way::Next: switch_next_group(fresh.tracker, d); break;
      case Way::Previous: switch_previous_group(fresh.tracker, d); break;
    }
    EXPECT_EQ(fresh.tracker.active_group, fresh.id_of(c.target)) << c.what;
    EXPECT_EQ(d.foreground_window(), fresh.*c.expected) << c.what;
    EXPECT_TRUE(d.is_minimized(fresh.c1)) << c.what;
    EXPECT_EQ(d.top_level_windows().front(), fresh.*c.expected) << c.what;
  }
}

TEST_F(GroupSwitching, OutgoingWindowsAreMinimisedWithoutActivationThenTheFrontWindowComesLast) {
  tracker.active_group = id_of(1);
  tracker.last_active[id_of(0)] = a2;
  desktop.window(a1).minimized = true;
  desktop.give_input_to(kOurs);
  switch_to_group(tracker, desktop, id_of(0));
  EXPECT_EQ(desktop.calls(), (std::vector<DesktopCall>{{DesktopAction::MinimizeNoActivate, b1},
                                                       {DesktopAction::Restore, a1},
                                                       {DesktopAction::Raise, a1},
                                                       {DesktopAction::Raise, a2},
                                                       {DesktopAction::SetForeground, a2}}));
  EXPECT_EQ(tracker.minimise_requested, (std::unordered_set<WindowHandle>{b1}));
}

// A window keeps the size it had: a maximised or snapped window stays so,
// whether it was in view, minimised, minimised a moment ago without the
// system having carried it out yet, or restored by the person from the
// taskbar after a switch had minimised it.
TEST_F(GroupSwitching, IncomingWindowsKeepTheirSizeAndState) {
  enum class Before { InView, Minimised, MinimiseStillPending, RestoredByThePerson };
  struct Case {
    Before before;
    const char* what;
  };
  const Case cases[] = {
      {Before::InView, "in view"},
      {Before::Minimised, "minimised"},
      {Before::MinimiseStillPending, "minimise not yet carried out"},
      {Before::RestoredByThePerson, "restored from the taskbar"},
  };
  for (const auto& c : cases) {
    for (const auto shape : {FakeShape::Normal, FakeShape::Maximized, FakeShape::Snapped}) {
      Desk fresh;
      auto& d = fresh.desktop;
      d.give_input_to(kOurs);
      d.window(fresh.b1).shape = shape;
      fresh.poll_listing();
      switch (c.before) {
        case Before::InView: fresh.tracker.active_group = fresh.id_of(0); break;
        case Before::Minimised:
          d.window(fresh.b1).minimized = true;
          fresh.tracker.active_group = fresh.id_of(0);
          break;
        case Before::MinimiseStillPending:
          d.defer_show_commands();
          fresh.tracker.active_group = fresh.id_of(1);
          switch_to_group(fresh.tracker, d, fresh.id_of(0));
          break;
        case Before::RestoredByThePerson:
          fresh.tracker.active_group = fresh.id_of(1);
          switch_to_group(fresh.tracker, d, fresh.id_of(0));
          fresh.poll_listing();
          d.person_activates(fresh.b1);
          d.give_input_to(kOurs);
          // The hotkey comes before the next listing sees the restore.
          break;
      }
      switch_to_group(fresh.tracker, d, fresh.id_of(1));
      d.carry_out_show_commands();
      EXPECT_FALSE(d.is_minimized(fresh.b1)) << c.what;
      EXPECT_EQ(d.window(fresh.b1).shape, shape) << c.what << " shape " << static_cast<int>(shape);
      EXPECT_EQ(d.foreground_window(), fresh.b1) << c.what;
    }
  }
}

// A restore's activation that arrives after the switch gave the foreground
// away (Windows refuses it; Wine lets it through) is undone once, at the first
// look after the switch; anything else in front is the person's doing.
TEST_F(GroupSwitching, TheFirstLookAfterASwitchTakesTheForegroundBackFromAnotherRestoredWindow) {
  struct Case {
    const char* what;
    WindowHandle Desk::*in_front;  // nullptr: nothing in front
    WindowHandle Desk::*after;
  };
  const Case cases[] = {
      {"the chosen window", &Desk::a2, &Desk::a2},
      {"the group's other restored window", &Desk::a1, &Desk::a2},
      {"a window of another group", &Desk::c1, &Desk::c1},
      {"the shelf", &Desk::shelf, &Desk::shelf},
  };
  for (const auto& c : cases) {
    Desk fresh;
    auto& d = fresh.desktop;
    d.give_input_to(kOurs);
    d.window(fresh.a1).minimized = true;
    d.window(fresh.a2).minimized = true;
    fresh.tracker.active_group = fresh.id_of(1);
    fresh.tracker.last_active[fresh.id_of(0)] = fresh.a2;
    switch_to_group(fresh.tracker, d, fresh.id_of(0));
    d.set_foreground(fresh.*c.in_front);
    EXPECT_EQ(settle_switch(fresh.tracker, d, d.foreground_window()), fresh.*c.after) << c.what;
    EXPECT_EQ(d.foreground_window(), fresh.*c.after) << c.what;
    // Only the first look does it.
    d.set_foreground(fresh.a1);
    EXPECT_EQ(settle_switch(fresh.tracker, d, d.foreground_window()), fresh.a1) << c.what;
  }
}

TEST_F(GroupSwitching, AListingForgetsAMinimiseOnceItSeesItCarriedOut) {
  desktop.defer_show_commands();
  tracker.active_group = id_of(1);
  switch_to_group(tracker, desktop, id_of(0));
  poll_listing();
  EXPECT_EQ(tracker.minimise_requested, (std::unordered_set<WindowHandle>{b1}));
  desktop.carry_out_show_commands();
  poll_listing();
  EXPECT_TRUE(tracker.minimise_requested.empty());
}

// An owned window (notepad's Find) is not listed: it hides with its owner's
// minimise and comes back with its restore, as the system does it.
TEST_F(GroupSwitching, AnOwnedDialogStaysWithItsOwnerThroughASwitchAwayAndBack) {
  FakeWindow find;
  find.pid = 2;
  find.title = u"Find";
  find.owner = b1;
  const auto dialog = desktop.add_window(find);
  poll_listing();
  ASSERT_EQ(tracker.groups[1].windows.size(), 1u);
  tracker.active_group = id_of(1);
  desktop.give_input_to(kOurs);
  switch_to_group(tracker, desktop, id_of(0));
  EXPECT_FALSE(desktop.is_visible(dialog));
  switch_to_group(tracker, desktop, id_of(1));
  EXPECT_TRUE(desktop.is_visible(dialog));
  EXPECT_FALSE(desktop.is_minimized(dialog));
  // Above its owner, which has the foreground.
  const auto order = desktop.top_level_windows();
  EXPECT_EQ(std::vector<WindowHandle>(order.begin(), order.begin() + 2), (std::vector<WindowHandle>{dialog, b1}));
  EXPECT_EQ(desktop.foreground_window(), b1);
}

TEST_F(GroupSwitching, AClosedWindowsPendingMinimiseIsForgotten) {
  tracker.active_group = id_of(1);
  switch_to_group(tracker, desktop, id_of(0));
  EXPECT_TRUE(tracker.minimise_requested.contains(b1));
  const WindowChange removed[] = {Removed{b1}};
  apply_changes(tracker, removed);
  EXPECT_FALSE(tracker.minimise_requested.contains(b1));
}

TEST_F(GroupSwitching, ALastActiveWindowThatLeftTheGroupGivesWayToTheFirst) {
  tracker.last_active[id_of(0)] = b1;
  EXPECT_EQ(last_active_window(tracker, tracker.groups[0]), a1);
  tracker.last_active[id_of(0)] = a2;
  EXPECT_EQ(last_active_window(tracker, tracker.groups[0]), a2);
  tracker.groups[0].windows.clear();
  EXPECT_EQ(last_active_window(tracker, tracker.groups[0]), std::nullopt);
}

TEST_F(GroupSwitching, AnUnknownIdStillBecomesActiveAndClearsItsUnreadFlag) {
  tracker.active_group = id_of(0);
  const auto gone = SequentialIds::id(77);
  switch_to_group(tracker, desktop, gone);
  EXPECT_EQ(desktop.calls(), (std::vector<DesktopCall>{{DesktopAction::MinimizeNoActivate, a1},
                                                       {DesktopAction::MinimizeNoActivate, a2}}));
  EXPECT_EQ(tracker.active_group, gone);
  EXPECT_EQ(tracker.unread.at(gone), false);
  // The next "next group" starts again at the first group, minimising nothing.
  desktop.clear_calls();
  switch_next_group(tracker, desktop);
  EXPECT_EQ(tracker.active_group, id_of(0));
  EXPECT_EQ(desktop.calls(), (std::vector<DesktopCall>{{DesktopAction::Restore, a2},
                                                       {DesktopAction::Raise, a2},
                                                       {DesktopAction::Restore, a1},
                                                       {DesktopAction::Raise, a1},
                                                       {DesktopAction::SetForeground, a1}}));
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
  desktop.person_activates(shelf);  // the click on the card's window row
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
