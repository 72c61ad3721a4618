#include "shelf/update.h"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/log.h"
#include "core/log_format.h"
#include "core/unicode_text.h"
#include "shelf/autohide.h"
#include "shelf/effects.h"
#include "shelf/group_editing.h"
#include "shelf/log_text.h"
#include "shelf/redock.h"
#include "shelf/slot_bounds.h"
#include "shelf/snap.h"
#include "shelf/window_follow.h"

namespace tessaron::shelf {
namespace {

const char* flag(bool value) { return value ? "true" : "false"; }

// A size as the shelf's log lines print it: 200 stays "200", 883.5 is "883.5".
std::string number(float value) { return fmt::format("{}", value); }

ShelfTask resize_window(const ShelfState& state, ui::Size size) { return ui::window::resize(state.shelf_window, size); }
ShelfTask move_window(const ShelfState& state, ui::Point at) { return ui::window::move_to(state.shelf_window, at); }

// The window's size after a group click, `g` being the new state. At the top
// a collapsed shelf goes back to its strip of cards.
ui::Size size_after_click(const ShelfState& state, const ShelfGeometry& g, bool icon_only_change) {
  if (icon_only_change) return size_after_group_click(g);
  if (state.dock == DockPosition::Top && !state.expanded) return top_strip_size(g);
  return docked_size(g);
}

// Where the resized window must go to stay on its monitor, when it moves:
// at the top a full-width expanded panel starts at the monitor's left edge
// and a collapsed strip is centred; on the right the bar keeps its right
// edge on the monitor's when its thickness changes.
std::optional<ui::Point> position_after_click(const ShelfState& state, const ShelfGeometry& g, ui::Size size,
                                              bool icon_only_change) {
  const ui::Point resting = resting_position(state);
  if (state.dock == DockPosition::Top) {
    const float x = state.expanded ? static_cast<float>(g.monitor.x) : centred_x(g, size.width);
    return ui::Point{x, resting.y};
  }
  const bool slid_out = state.config.auto_hide && !state.revealed;
  if (state.dock == DockPosition::Right && icon_only_change && !slid_out) {
    return ui::Point{static_cast<float>(g.monitor.x + g.monitor.width) - size.width, resting.y};
  }
  return std::nullopt;
}

ShelfTask group_clicked(ShelfState& state, const GroupId& id, MonotonicInstant at) {
  const bool was_expanded = state.expanded;
  const bool collapsing = was_expanded && id == state.expanded_group;
  log::info(log::kShelf, "[expand] GroupClicked id=" + id.short_text() + ", was_expanded=" + flag(was_expanded) +
                             ", collapsing=" + flag(collapsing));
  std::vector<ShelfTask> tasks;
  if (collapsing) {
    state.expanded = false;
    state.expand_started.reset();
  } else {
    state.expanded = true;
    state.expanded_group = id;
    state.expand_started = at;
    for (auto& group : state.groups) group.is_active = group.id == id;
    tasks.push_back(send_to_worker(state, SwitchToGroup{id}));
  }
  tasks.push_back(store_expanded(state));

  // The shelf is the only writer of the worker's map, so its own copy holds the same keys.
  std::vector<std::string> measured;
  measured.reserve(state.stored_bounds.size());
  for (const auto& entry : state.stored_bounds) measured.push_back(entry.first);
  log::info(log::kShelf, "[expand] Current bounds keys: " + text::quoted_list(measured));

  const ShelfGeometry g = state.geometry();
  const bool icon_only_change = state.config.icon_only_mode && state.expanded != was_expanded;
  const ui::Size size = size_after_click(state, g, icon_only_change);
  tasks.push_back(resize_window(state, size));
  if (const auto at = position_after_click(state, g, size, icon_only_change)) tasks.push_back(move_window(state, *at));
  if (icon_only_change) {
    // The bar changes thickness; measure the new layout with the resize.
    tasks.push_back(query_bounds(state));
    return ShelfTask::batch(std::move(tasks));
  }

  // Even an unchanged size makes the toolkit lay the new view out.
  log::info(log::kShelf, "[expand] Forcing resize to " + number(size.width) + "x" + number(size.height) +
                             " to trigger layout recalc (slots measured after the layout)");
  if (state.expanded) {
    for (const auto& group : state.groups) {
      if (group.id != state.expanded_group) continue;
      std::vector<std::string> keys;
      for (std::size_t i = 0; i < group.windows.size(); ++i) keys.push_back(window_slot_key(group.id, i));
      log::info(log::kShelf, "[expand] Expected expanded container IDs: " + text::quoted_list(keys));
      break;
    }
  }
  return ShelfTask::batch(std::move(tasks));
}

std::optional<GroupId> active_group(const std::vector<WindowGroup>& groups) {
  const auto active = std::ranges::find_if(groups, &WindowGroup::is_active);
  if (active == groups.end()) return std::nullopt;
  return active->id;
}

ShelfTask update_groups(ShelfState& state, UpdateGroups update, MonotonicInstant at) {
  const std::size_t old_count = state.groups.size();
  const auto was_active = active_group(state.groups);
  state.groups = std::move(update.groups);
  // A switch the shelf did not start (a hotkey, the tray) shows in the frame
  // drawn with these groups; the line times it.
  if (const auto active = active_group(state.groups); active && active != was_active) {
    log::info(log::kShelf, "[active] Drawing " + active->short_text() + " as the active group");
  }
  take_up_edits(state, update, at);
  if (state.dock != DockPosition::Top || state.expanded || state.groups.size() == old_count) return {};
  // The top strip follows the number of cards.
  const ShelfGeometry g = state.geometry();
  const ui::Size size = top_strip_size(g);
  const ui::Point rest = resting_position(state);
  log::info(log::kShelf, "[move] UpdateGroups → (" + whole(rest.x) + "," + whole(rest.y) +
                             ") auto_hide=" + flag(state.config.auto_hide) + " visible=" + flag(state.revealed));
  return ShelfTask::batch({resize_window(state, size), move_window(state, rest)});
}

// Toggle Shelf and its hotkey. Hidden means hidden, under auto-hide too: the
// cursor at the edge does not peek a shelf put away, and one brought back is
// revealed, since the person asked to see it (the worker keeps it in view
// until the cursor has been to it). The window is hidden in place, not moved
// past the edge, where a neighbouring monitor would show it.
ShelfTask toggle_visibility(ShelfState& state) {
  state.visible = !state.visible;
  if (state.config.auto_hide) state.revealed = state.visible;
  // A slide still running would carry the window off the place the toggle gives it.
  state.anim_x = {};
  state.anim_y = {};
  return ShelfTask::batch({move_window(state, resting_position(state)), store_shelf_shown(state)});
}

// A window came to fill the shelf's monitor, or went: the shelf steps aside
// and then shows as it was, so one put away stays away.
ShelfTask full_screen_changed(ShelfState& state, bool covering) {
  if (covering == state.covered) return {};
  state.covered = covering;
  log::info(log::kShelf, covering ? "[fullscreen] Stepping aside for a full-screen window"
                                  : "[fullscreen] Back as before the full-screen window");
  return {};
}

// Another start asked for the shelf: one put away comes back as Toggle Shelf
// brings it, one that auto-hide slid out slides in as a peek would, and one
// in view stays.
ShelfTask show_shelf(ShelfState& state, MonotonicInstant at) {
  if (!state.visible) return toggle_visibility(state);
  return start_peek(state, at);
}

// The bar at `width`, to try a width out; the configuration keeps its own.
ShelfTask preview_width(const ShelfState& state, float width) {
  ShelfGeometry g = state.geometry();
  g.shelf_width = static_cast<std::uint32_t>(width);
  return resize_window(state, docked_size(g));
}

ShelfTask dismiss_welcome(ShelfState& state) {
  state.show_welcome = false;
  state.config.first_run_complete = true;
  return mark_first_run_complete(state);
}

// --- Tick ---------------------------------------------------------------

// The worker's messages in the order it sent them, all taken up at `at`; the
// new groups are measured at once.
ShelfTask take_inbox(ShelfState& state, std::vector<InboxMessage>& messages, MonotonicInstant at) {
  std::vector<ShelfTask> tasks;
  enum class Slide { None, Peek, Hide } last_slide = Slide::None;
  for (auto& message : messages) {
    std::visit(
        [&](auto& m) {
          using T = std::decay_t<decltype(m)>;
          if constexpr (std::is_same_v<T, UpdateGroups>) {
            tasks.push_back(update_groups(state, std::move(m), at));
          } else if constexpr (std::is_same_v<T, ToggleVisibility>) {
            // A person's request outweighs the cursor's verdicts before it.
            last_slide = Slide::None;
            tasks.push_back(toggle_visibility(state));
          } else if constexpr (std::is_same_v<T, ShowShelf>) {
            last_slide = Slide::None;
            tasks.push_back(show_shelf(state, at));
          } else if constexpr (std::is_same_v<T, OpenSettings>) {
            tasks.push_back(ShelfTask::done(SettingsRequested{}));
          } else if constexpr (std::is_same_v<T, Peek>) {
            last_slide = Slide::Peek;
          } else if constexpr (std::is_same_v<T, Hide>) {
            last_slide = Slide::Hide;
          } else if constexpr (std::is_same_v<T, MonitorsChanged>) {
            tasks.push_back(read_monitors(state));
          } else if constexpr (std::is_same_v<T, FullScreenChanged>) {
            tasks.push_back(full_screen_changed(state, m.covering));
          } else if constexpr (std::is_same_v<T, BarsMoved>) {
            // Asked for again after this message, by follow_state.
            state.edge_stale = true;
          }
        },
        message);
  }
  // Only the cursor's latest verdict counts.
  if (last_slide == Slide::Peek) tasks.push_back(start_peek(state, at));
  if (last_slide == Slide::Hide) start_hide(state, at);
  tasks.push_back(query_bounds(state));
  return ShelfTask::batch(std::move(tasks));
}

void step_animations(ShelfState& state, MonotonicInstant now, std::vector<ShelfTask>& tasks) {
  if (!state.anim_x.running() && !state.anim_y.running() && !state.anim_width.running() &&
      !state.anim_height.running()) {
    return;
  }
  const auto current = [&](const ShelfAnimation& a, float base) { return a.running() ? value_now(a, now) : base; };
  if (state.anim_x.running() || state.anim_y.running()) {
    const ui::Point base = resting_position(state);
    const ui::Point at{current(state.anim_x, base.x), current(state.anim_y, base.y)};
    log::info(log::kShelf, "[move] Anim tick → (" + whole(at.x) + "," + whole(at.y) +
                               ") auto_hide=" + flag(state.config.auto_hide) + " visible=" + flag(state.revealed));
    tasks.push_back(move_window(state, at));
  }
  if (state.anim_width.running() || state.anim_height.running()) {
    const ui::Size base = docked_size(state.geometry());
    tasks.push_back(
        resize_window(state, {current(state.anim_width, base.width), current(state.anim_height, base.height)}));
  }
  retire_finished(state.anim_x, state.anim_y, state.anim_width, state.anim_height, now);
}

// For three seconds after an expansion each tick logs how many slots are measured.
bool expansion_pulse_due(const ShelfState& state, MonotonicInstant now) {
  if (!state.expand_started) return false;
  const auto age = std::chrono::duration_cast<std::chrono::milliseconds>(now - *state.expand_started);
  return age < std::chrono::milliseconds(3000);
}

void expansion_diagnostics(const ShelfState& state, MonotonicInstant now) {
  if (!expansion_pulse_due(state, now)) return;
  const auto age = std::chrono::duration_cast<std::chrono::milliseconds>(now - *state.expand_started);
  const std::size_t count = state.stored_bounds.size();
  log::info(log::kShelf, "[tick] expand_pulse age=" + std::to_string(age.count()) + "ms, bounds_count=" +
                             std::to_string(count) + ", expanded=" + text::optional_short_id(state.expanded_id()));
}

// The tick's work at its instant, once its read has found the drag module's
// snap: the animations, the slots' measurement and last the snap, whose
// animations are stepped from the next tick on.
ShelfTask tick(ShelfState& state, const TickInputs& inputs) {
  std::vector<ShelfTask> tasks;
  step_animations(state, inputs.at, tasks);
  expire_undo_note(state, inputs.at);
  expansion_diagnostics(state, inputs.at);
  tasks.push_back(query_bounds(state));
  if (inputs.snap) tasks.push_back(take_up_snap(state, *inputs.snap, inputs.at));
  return ShelfTask::batch(std::move(tasks));
}

// The shelf's monitor changed scale or the displays changed: the monitors,
// read again, say where the shelf goes and at what scale. A compositor that
// restarted lost the live thumbnails, which the worker registers again.
ShelfTask system_changed(const ShelfState& state, const ui::SystemChange& change) {
  switch (change.kind) {
    case ui::SystemChange::Kind::Scale:
      if (change.window != state.shelf_window) return {};
      return read_monitors(state);
    case ui::SystemChange::Kind::Displays: return read_monitors(state);
    case ui::SystemChange::Kind::Composition:
      log::info(log::kShelf, "[display] The compositor restarted");
      return send_to_worker(state, RegisterThumbnailsAgain{});
  }
  return {};
}

ShelfTask handle(ShelfState& state, ShelfMessage message) {
  return std::visit(
      [&](auto& m) -> ShelfTask {
        using T = std::decay_t<decltype(m)>;
        if constexpr (std::is_same_v<T, GroupClicked>) {
          return group_clicked(state, m.id, m.at);
        } else if constexpr (std::is_same_v<T, WindowClicked>) {
          return send_to_worker(state, ActivateWindow{m.hwnd});
        } else if constexpr (std::is_same_v<T, Tick>) {
          return read_tick_inputs(state, m.at);
        } else if constexpr (std::is_same_v<T, TickInputs>) {
          return tick(state, m);
        } else if constexpr (std::is_same_v<T, InboxArrived>) {
          return take_inbox(state, m.messages, m.at);
        } else if constexpr (std::is_same_v<T, SlotBoundsMeasured>) {
          // Only the log's memory, the stored map and the worker's cell change:
          // every tick measures every slot, and this keeps those answers from
          // building the view a second time.
          auto task = handle_slot_bounds(state, m.key, m.bounds);
          task.append(ui::view_unchanged());
          return task;
        } else if constexpr (std::is_same_v<T, ShelfLaidOut>) {
          // Measuring changes nothing the view draws; saying so keeps a layout from bringing another.
          auto task = query_bounds(state);
          task.append(ui::view_unchanged());
          return task;
        } else if constexpr (std::is_same_v<T, DismissWelcome>) {
          return dismiss_welcome(state);
        } else if constexpr (std::is_same_v<T, ShelfWindowReady>) {
          // A window without a handle (no platform window) has nothing to hand over.
          if (!m.handle) return {};
          state.native_window = static_cast<WindowHandle>(*m.handle);
          return store_shelf_window(state, *state.native_window);
        } else if constexpr (std::is_same_v<T, PreviewWidth>) {
          return preview_width(state, m.width);
        } else if constexpr (std::is_same_v<T, ChangePlacement>) {
          return change_placement(state, m.change, m.at);
        } else if constexpr (std::is_same_v<T, SystemChanged>) {
          return system_changed(state, m.change);
        } else if constexpr (std::is_same_v<T, MonitorsRead>) {
          return follow_displays(state, std::move(m.monitors));
        } else if constexpr (std::is_same_v<T, EditRequested>) {
          return request_edit(state, std::move(m.edit));
        } else if constexpr (std::is_same_v<T, UndoRequested>) {
          return request_undo(state);
        } else if constexpr (std::is_same_v<T, RenameStarted>) {
          return start_rename(state, m.id);
        } else if constexpr (std::is_same_v<T, RenameTyped>) {
          return type_rename(state, std::move(m.text));
        } else if constexpr (std::is_same_v<T, RenameSubmitted>) {
          return submit_rename(state);
        } else if constexpr (std::is_same_v<T, RenameCancelled>) {
          return cancel_rename(state);
        } else if constexpr (std::is_same_v<T, CardMenuRequested>) {
          return open_card_menu(state, m.id);
        } else if constexpr (std::is_same_v<T, EdgeGranted>) {
          return take_up_edge(state, m.area);
        } else {
          // Taken by the program that runs the settings window beside the
          // shelf before the shelf sees it; a shelf alone has no such window.
          static_assert(std::is_same_v<T, SettingsRequested>);
          return {};
        }
      },
      message);
}

}  // namespace

ShelfTask update(ShelfState& state, ShelfMessage message) {
  ShelfTask task = handle(state, std::move(message));
  task.append(follow_state(state));
  return task;
}

}  // namespace tessaron::shelf
