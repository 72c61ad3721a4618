/*
 * Builds the shelf's first state from what start-up hands over, taking ownership of the inbox,
 * configuration, monitors and services. Edge, monitor and scale are worked out here once; `redock`
 * changes them afterwards.
 */
#include "shelf/state.h"

#include <memory>
#include <utility>

#include "desktop/monitors.h"

namespace tessaron::shelf {

ShelfState make_shelf_state(ShelfParams params, ui::WindowId shelf_window, ShelfServices services) {
  // These values are copied out first because the initializer below moves `params.config` away
  // before it reaches `revealed`, `show_welcome` and `dock`.
  const bool auto_hide = params.config.auto_hide;
  const bool first_run_complete = params.config.first_run_complete;
  const DockPosition dock = parse_dock_position(params.config.dock_position);
  const Rect monitor = params.monitor.rect();
  const float scale = params.monitor.scale();
  const std::uint32_t monitor_index = params.monitor.index;
  // A spanned shelf does not follow the primary even if the configuration names it; otherwise the
  // first display change would shrink it to that one monitor.
  const bool follows_primary = params.config.monitor.is_primary() && monitor_index != kSpannedMonitorIndex;
  return ShelfState{
      .inbox = std::make_shared<Receiver<InboxMessage>>(std::move(params.inbox)),
      .worker_commands = std::move(params.worker_commands),
      .groups = {},
      .config = std::move(params.config),
      .anim_x = {},
      .anim_y = {},
      .anim_width = {},
      .anim_height = {},
      .expand_started = std::nullopt,
      .shared = std::move(params.shared),
      .shelf_window = shelf_window,
      .monitor = monitor,
      .monitor_height = static_cast<float>(monitor.height),
      .monitor_count = params.monitor_count,
      .scale = scale,
      .monitors = std::move(params.monitors),
      .monitor_index = monitor_index,
      .follows_primary = follows_primary,
      .visible = true,
      .expanded = false,
      .expanded_group = GroupId{},
      .revealed = !auto_hide,
      // The welcome card greets a person until they dismiss it once.
      .show_welcome = !first_run_complete,
      .dock = dock,
      .logged_bounds = {},
      .stored_bounds = {},
      .bounds_queries = 0,
      .bounds_awaited = 0,
      .bounds_moved = false,
      .covered = false,
      .window_shown = !auto_hide,
      .window_clip = std::nullopt,
      .native_window = std::nullopt,
      .edge_asked = std::nullopt,
      .edge_stale = false,
      .dock_area = std::nullopt,
      .services = std::move(services),
  };
}

}  // namespace tessaron::shelf
