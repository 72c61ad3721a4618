// The "[bg-thumb]" lines a slot choice gives, text for text.
#include "worker/thumbnail_lines.h"

#include <gtest/gtest.h>

#include <array>

#include "worker/slot_test_ids.h"

namespace tessaron {
namespace {

using testing::id_of;

// The choices are written out by hand instead of coming from the code that picks slots, so only
// the wording and the counts are under test here.
TEST(ThumbnailLines, TextsTable) {
  const auto notes = id_of(1);  // its keys start "00000001-0000-4000-8000-..."
  const auto edits = id_of(2);
  // A tile key stands for a whole group and a row key for one window of an expanded group. Both
  // start with the group's id, which is why shortened keys look alike in the expected texts.
  const auto tile = [](const GroupId& id) { return group_slot_key(id); };
  const auto row = [](const GroupId& id, std::size_t i) { return window_slot_key(id, i); };
  const Rect card{8, 40, 184, 120};
  const Rect first{8, 40, 184, 60};
  const Rect second{8, 110, 184, 60};

  // The expected lines are given in the order zero-sized, expanded, missing, updating. A line that
  // is not logged is nullopt, or an empty list for the zero-sized ones.
  struct Case {
    const char* name;
    SlotChoice choice;
    SlotBounds bounds;
    std::optional<GroupId> expanded;
    ThumbnailLines expected;
  };
  // Bound keys are cut to 12 characters, so rows 1 and 3 of one group both read "00000001-000";
  // all_keys cuts to 8 and adds dots. In the case with empty rows, 4 windows split into 1 found, 1
  // missing and 2 empty, while all_keys names all five measured keys, the other group's tile among
  // them. The "groups" figure of the Updating line counts slots: two rows of one expanded group
  // give "Updating 2 groups". That line appears even when the choice keeps the old thumbnails.
  const std::vector<Case> cases = {
      {"collapsed: the Updating line alone, counting slots and rectangles",
       {{{tile(notes), {11, 12}}, {tile(edits), {21}}},
        {{tile(notes), card}, {tile(edits), second}},
        std::nullopt,
        false},
       {{tile(notes), card}, {tile(edits), second}},
       std::nullopt,
       {{}, std::nullopt, std::nullopt, "[bg-thumb] Updating 2 groups with 2 slot_bounds (expanded=None)"}},
      {"collapsed with nothing chosen (icon-only) still says so",
       {},
       {{tile(notes), card}},
       std::nullopt,
       {{}, std::nullopt, std::nullopt, "[bg-thumb] Updating 0 groups with 0 slot_bounds (expanded=None)"}},
      {"expanded: empty rows warned one by one, unmeasured ones together, every measured key named",
       {{{row(notes, 0), {11}}},
        {{row(notes, 0), first}},
        ExpandedRows{
            notes, 4, 1, {{row(notes, 1), {8, 110, 0, 60}}, {row(notes, 3), {8, 250, 184, -1}}}, {row(notes, 2)}},
        false},
       {{tile(notes), card},
        {row(notes, 0), first},
        {row(notes, 1), {8, 110, 0, 60}},
        {row(notes, 3), {8, 250, 184, -1}},
        {tile(edits), second}},
       notes,
       {{"[bg-thumb] Expanded bound key=00000001-000 has zero size: 0x60",
         "[bg-thumb] Expanded bound key=00000001-000 has zero size: 184x-1"},
        "[bg-thumb] EXPANDED group=00000001: 4 windows, 1 bounds found, 1 missing, all_keys=[\"00000001...\", "
        "\"00000001...\", \"00000001...\", \"00000001...\", \"00000002...\"]",
        "[bg-thumb] Missing expanded bound keys: [\"00000001-000\"]",
        "[bg-thumb] Updating 1 groups with 1 slot_bounds (expanded=Some(\"00000001\"))"}},
      {"expanded with every row measured: no warnings",
       {{{row(edits, 0), {21}}, {row(edits, 1), {22}}},
        {{row(edits, 0), first}, {row(edits, 1), second}},
        ExpandedRows{edits, 2, 2, {}, {}},
        false},
       {{row(edits, 0), first}, {row(edits, 1), second}},
       edits,
       {{},
        "[bg-thumb] EXPANDED group=00000002: 2 windows, 2 bounds found, 0 missing, all_keys=[\"00000002...\", "
        "\"00000002...\"]",
        std::nullopt,
        "[bg-thumb] Updating 2 groups with 2 slot_bounds (expanded=Some(\"00000002\"))"}},
      {"expanded before anything is measured",
       {{}, {}, ExpandedRows{notes, 2, 0, {}, {row(notes, 0), row(notes, 1)}}, true},
       {},
       notes,
       {{},
        "[bg-thumb] EXPANDED group=00000001: 2 windows, 0 bounds found, 2 missing, all_keys=[]",
        "[bg-thumb] Missing expanded bound keys: [\"00000001-000\", \"00000001-000\"]",
        "[bg-thumb] Updating 0 groups with 0 slot_bounds (expanded=Some(\"00000001\"))"}},
      {"an expanded group that is gone: only the Updating line, naming the expansion",
       {{}, {}, std::nullopt, true},
       {{tile(notes), card}},
       id_of(9),
       {{},
        std::nullopt,
        std::nullopt,
        "[bg-thumb] Updating 0 groups with 0 slot_bounds (expanded=Some(\"00000009\"))"}},
  };
  for (const auto& c : cases) {
    // The bounds are passed beside the choice because they hold keys the choice left out, and
    // all_keys has to name those too.
    const auto lines = thumbnail_lines(c.choice, c.bounds, c.expanded);
    EXPECT_EQ(lines.zero_sized, c.expected.zero_sized) << c.name;
    // Each line is compared by itself, so a failure shows which one differs as well as which case.
    EXPECT_EQ(lines.expanded, c.expected.expanded) << c.name;
    EXPECT_EQ(lines.missing, c.expected.missing) << c.name;
    EXPECT_EQ(lines.updating, c.expected.updating) << c.name;
  }
}

}  // namespace
}  // namespace tessaron
