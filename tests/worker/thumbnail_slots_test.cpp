/*
 * Checks, case by case, which windows get a live thumbnail and where, given the groups, the
 * measured rectangles, the expanded group if there is one, and icon-only mode. Collapsed, a
 * measured tile carries its whole group; expanded, only the rows of that one group count, each
 * with a single window. The result also tells whether the thumbnails already shown should stay,
 * which separates "nothing to show" from "not measured yet".
 */
#include "worker/thumbnail_slots.h"

#include <gtest/gtest.h>

#include <array>

#include "worker/slot_test_ids.h"

namespace tessaron {
namespace {

using testing::id_of;

// The name and id both follow from n, so a test can rebuild the group's slot keys from id_of(n)
// without asking the group.
TrackedGroup group(std::uint8_t n, std::vector<WindowHandle> windows) {
  TrackedGroup g = TrackedGroup::named("app" + std::to_string(n) + ".exe", id_of(n));
  for (const auto hwnd : windows) g.windows.push_back({"title", g.name, hwnd, 1});
  return g;
}

TEST(ThumbnailSlots, ChoiceTable) {
  const std::vector<TrackedGroup> groups = {group(1, {11, 12, 13}), group(2, {21})};
  const auto notes = id_of(1);
  const auto edits = id_of(2);
  const auto tile = [](const GroupId& id) { return group_slot_key(id); };
  const auto row = [](const GroupId& id, std::size_t i) { return window_slot_key(id, i); };
  const Rect card{8, 40, 184, 120};
  const Rect first{8, 40, 184, 60};
  const Rect third{8, 180, 184, 60};

  // The expected choice lists slots, rectangles, the account of the expanded rows, and whether old
  // thumbnails are kept.
  struct Case {
    const char* name;
    SlotBounds bounds;
    std::optional<GroupId> expanded;
    bool icon_only;
    SlotChoice expected;
  };
  // The row account adds up to the group's windows: in the mixed case 3 windows are 1 usable, 1
  // empty and 1 unmeasured. Old thumbnails are kept when a group is expanded but no row of it can
  // be used, whether its rows are empty, unmeasured or the group is gone. Collapsed with nothing
  // chosen gives false, so the old slots are dropped.
  const std::vector<Case> cases = {
      {"every measured tile gets all its group's windows, in shelf order",
       {{tile(notes), card}, {tile(edits), third}},
       std::nullopt,
       false,
       {{{tile(notes), {11, 12, 13}}, {tile(edits), {21}}}, {{tile(notes), card}, {tile(edits), third}}}},
      {"an unmeasured tile gets nothing",
       {{tile(edits), third}},
       std::nullopt,
       false,
       {{{tile(edits), {21}}}, {{tile(edits), third}}}},
      {"collapsed ignores row rectangles", {{row(notes, 0), first}}, std::nullopt, false, {}},
      {"icon-only tiles get nothing", {{tile(notes), card}}, std::nullopt, true, {}},
      {"nothing measured while collapsed still updates (and so drops old slots)", {}, std::nullopt, false, {}},
      {"expanded: each measured row its own window; empty rows and unmeasured rows are named",
       {{tile(notes), card}, {row(notes, 0), first}, {row(notes, 1), {8, 110, 0, 60}}, {tile(edits), third}},
       notes,
       false,
       {{{row(notes, 0), {11}}},
        {{row(notes, 0), first}},
        ExpandedRows{notes, 3, 1, {{row(notes, 1), {8, 110, 0, 60}}}, {row(notes, 2)}},
        false}},
      {"expanded rows show in icon-only mode too",
       {{row(notes, 0), first}, {row(notes, 1), {8, 110, 184, 60}}, {row(notes, 2), third}},
       notes,
       true,
       {{{row(notes, 0), {11}}, {row(notes, 1), {12}}, {row(notes, 2), {13}}},
        {{row(notes, 0), first}, {row(notes, 1), {8, 110, 184, 60}}, {row(notes, 2), third}},
        ExpandedRows{notes, 3, 3, {}, {}},
        false}},
      {"a negative height counts as empty",
       {{row(edits, 0), {8, 40, 184, -1}}},
       edits,
       false,
       {{}, {}, ExpandedRows{edits, 1, 0, {{row(edits, 0), {8, 40, 184, -1}}}, {}}, true}},
      {"expanded before its rows are measured keeps the old thumbnails",
       {{tile(notes), card}},
       notes,
       false,
       {{}, {}, ExpandedRows{notes, 3, 0, {}, {row(notes, 0), row(notes, 1), row(notes, 2)}}, true}},
      {"an expanded group that is gone keeps the old thumbnails",
       {{tile(notes), card}},
       id_of(9),
       false,
       {{}, {}, std::nullopt, true}},
  };
  for (const auto& c : cases) {
    // The same two groups serve each case; only the rectangles, the expansion and the mode change.
    const auto choice = choose_thumbnail_slots(groups, c.bounds, c.expanded, c.icon_only);
    EXPECT_EQ(choice.slots, c.expected.slots) << c.name;
    EXPECT_EQ(choice.rects, c.expected.rects) << c.name;
    EXPECT_EQ(choice.rows, c.expected.rows) << c.name;
    EXPECT_EQ(choice.keep_old_thumbnails, c.expected.keep_old_thumbnails) << c.name;
  }
}

}  // namespace
}  // namespace tessaron
