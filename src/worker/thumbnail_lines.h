#pragma once
// The "[bg-thumb]" lines a poll's slot choice gives (worker/thumbnail_slots.h),
// worked out without writing them: the worker writes each at its level and
// decides which are repeated.

#include <optional>
#include <string>
#include <vector>

#include "core/group_id.h"
#include "core/shared_state.h"
#include "worker/thumbnail_slots.h"

namespace tessaron {

// In the order they are written.
struct ThumbnailLines {
  // Warnings, one per expanded row measured with no area.
  std::vector<std::string> zero_sized;
  // "EXPANDED", while an expanded group exists: what its rows found.
  std::optional<std::string> expanded;
  // A warning naming the expanded rows not measured yet, when there are any.
  std::optional<std::string> missing;
  // "Updating": how many slots and rectangles the compositor is given.
  std::string updating;

  friend bool operator==(const ThumbnailLines&, const ThumbnailLines&) = default;
};

// `bounds` are every rectangle the shelf measured (all of them are named in
// the "EXPANDED" line), `expanded` the expansion the choice was made for.
ThumbnailLines thumbnail_lines(const SlotChoice& choice, const SlotBounds& bounds,
                               const std::optional<GroupId>& expanded);

}  // namespace tessaron
