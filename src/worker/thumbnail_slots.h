#pragma once
// Which slots get live thumbnails at a poll, worked out from the groups, the
// slot rectangles the shelf measured and the expansion, without touching the
// compositor or the log; the worker logs what it says (worker/thumbnail_lines.h)
// and hands the slots to the thumbnail manager.

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/shared_state.h"
#include "desktop/window_tracker.h"
#include "worker/thumbnail_manager.h"

namespace tessaron {

// What the expanded group's rows found in the measured rectangles.
struct ExpandedRows {
  GroupId group;
  std::size_t windows = 0;
  // Rows with a usable rectangle, in row order.
  std::size_t found = 0;
  // Rows measured with no area (they get no thumbnail), in row order.
  std::vector<SlotRect> zero_sized;
  // Rows not measured yet, in row order.
  std::vector<std::string> missing;

  friend bool operator==(const ExpandedRows&, const ExpandedRows&) = default;
};

struct SlotChoice {
  std::vector<ThumbnailSlot> slots;
  std::vector<SlotRect> rects;
  // Set when a group is expanded and still exists.
  std::optional<ExpandedRows> rows{};
  // With a group expanded but not one of its rows measured, the compositor is
  // left alone: the old thumbnails stay alive until the rows have rectangles.
  bool keep_old_thumbnails = false;

  friend bool operator==(const SlotChoice&, const SlotChoice&) = default;
};

// Collapsed (no `expanded`): one fanned stack per group whose tile was
// measured, with all the group's windows; none in icon-only mode.
// Expanded: one picture per measured row of the expanded group, each row's
// window alone; rows with an empty rectangle are left out.
SlotChoice choose_thumbnail_slots(std::span<const TrackedGroup> groups, const SlotBounds& bounds,
                                  const std::optional<GroupId>& expanded, bool icon_only);

}  // namespace tessaron
