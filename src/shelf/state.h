#pragma once
// The shelf's state: owned by the toolkit's run loop on the main thread.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "config/app_config.h"
#include "core/channel.h"
#include "core/clock.h"
#include "core/messages.h"
#include "core/shared_state.h"
#include "desktop/drag_state.h"
#include "desktop/edge_reservation.h"
#include "platform/monitor_system.h"
#include "shelf/animation.h"
#include "shelf/geometry.h"
#include "shelf/messages.h"
#include "ui/task.h"
#include "ui/window.h"

namespace tessaron::shelf {

using ShelfTask = ui::Task<ShelfMessage>;

// What the shelf reaches outside itself, injectable for tests. No clock: the
// messages that need the time carry it.
struct ShelfServices {
  // Where the drag procedure leaves a finished snap; none without the drag module.
  std::shared_ptr<DragState> drag;
  // Where config.toml is.
  std::filesystem::path program_directory = ".";
  // What config.toml held when last read or written; none in tests that do not care.
  std::shared_ptr<ConfigRecord> config_record{};
  // The display monitors, read again when they change; none: the shelf stays where it is.
  std::shared_ptr<MonitorSystem> monitors;
  // The shell's bars, which keep maximised windows beside the shelf; none: nothing is reserved.
  std::shared_ptr<EdgeReservation> edge{};
};

struct ShelfState {
  // Shared with the tick's read, which drains it outside update.
  std::shared_ptr<Receiver<InboxMessage>> inbox;
  // Absent: clicks change the shelf but nothing is sent.
  std::optional<Sender<WorkerCommand>> worker_commands;
  std::vector<WindowGroup> groups;
  AppConfig config;
  ShelfAnimation anim_x;
  ShelfAnimation anim_y;
  ShelfAnimation anim_width;
  ShelfAnimation anim_height;
  std::optional<MonotonicInstant> expand_started;
  // shared_expanded, shared_bounds, shared_auto_hide, shared_dock,
  // shared_icon_only and shared_monitor, held jointly with the worker.
  std::shared_ptr<SharedState> shared;
  ui::WindowId shelf_window;
  Rect monitor;
  float monitor_height = 0;
  std::uint32_t monitor_count = 0;
  // Pixels per layout unit on the shelf's monitor (its DPI / 96).
  float scale = 1;
  // The monitors as last read (at start, after each change of the displays),
  // and the index among them of the monitor the shelf belongs on. While that
  // monitor is gone the shelf sits on monitor 0 and keeps the index, so it
  // goes back when the monitor returns.
  std::vector<MonitorInfo> monitors{};
  std::uint32_t monitor_index = 0;
  // The shelf belongs on the primary monitor, wherever a change of the
  // displays puts it; `monitor_index` is where it was found last.
  bool follows_primary = false;
  // False while Toggle Shelf (or its hotkey) has put the shelf away, auto-hide or not.
  bool visible = true;
  bool expanded = false;
  GroupId expanded_group;  // meaningful only while expanded
  // Under auto-hide: slid into view (by the cursor at the edge or a request to show it).
  bool revealed = true;
  bool show_welcome = false;
  DockPosition dock = DockPosition::Left;
  // The last "[bounds]" answer logged for each slot key: the rectangle as the
  // line printed it, or nothing for NONE. An unchanged answer is not logged again.
  std::map<std::string, std::optional<std::string>> logged_bounds;
  // The last area stored for each slot key; an unchanged one is not stored again.
  SlotBounds stored_bounds;
  // Bounds queries sent so far, which samples the "[query_bounds]" lines.
  std::uint32_t bounds_queries = 0;
  // Answers still to come of the queries sent, and whether those that came
  // stored anything: once the last is in, the worker is told to place the
  // thumbnails, so it never places them from half a layout.
  std::size_t bounds_awaited = 0;
  bool bounds_moved = false;
  // Shelf renders while a group is expanded, which samples the "[view]
  // Rendering EXPANDED" lines. The view only reads the state; this count is
  // the one thing it writes.
  mutable std::uint32_t expanded_renders = 0;
  // The rename field while it is open: the group and the text typed so far.
  struct Renaming {
    GroupId id;
    std::string text;
  };
  std::optional<Renaming> renaming{};
  // What an undo would take back now, and the edits applied since start, from
  // the worker's latest snapshot.
  std::optional<std::string> undoable_edit{};
  std::uint64_t edit_count = 0;
  // An edit asked of the worker whose snapshot has not come yet: the one
  // that brings it shows the undo note, until `undo_note_until`.
  bool edit_awaited = false;
  std::optional<MonotonicInstant> undo_note_until{};
  // A window fills the shelf's monitor: the shelf steps aside until it goes.
  bool covered = false;
  // What the window was last told: shown or hidden, and the clip of a slide.
  bool window_shown = true;
  std::optional<ui::Rectangle> window_clip{};
  // The window's native handle once it exists, by which the shell knows the bar.
  std::optional<WindowHandle> native_window{};
  // The strip last asked of the shell (none: nothing reserved), and whether
  // it must be asked for again although the request is the same.
  std::optional<EdgeRequest> edge_asked{};
  bool edge_stale = false;
  // Where the shelf docks as the shell granted it: the monitor less the
  // taskbar and the other bars. None: the whole monitor.
  std::optional<Rect> dock_area{};
  ShelfServices services;

  // The rectangle the placement works in: the granted area, or the monitor.
  Rect docking_rect() const { return dock_area.value_or(monitor); }
  // The placement inputs of the current state.
  ShelfGeometry geometry() const {
    return ShelfGeometry::of(config, docking_rect(), dock, groups.size(), expanded, scale);
  }
  // The expanded group's id while one is expanded.
  std::optional<GroupId> expanded_id() const {
    return expanded ? std::optional<GroupId>(expanded_group) : std::nullopt;
  }
};

// What start-up hands the shelf.
struct ShelfParams {
  MonitorInfo monitor;
  Receiver<InboxMessage> inbox;
  std::optional<Sender<WorkerCommand>> worker_commands;
  AppConfig config;
  std::shared_ptr<SharedState> shared;
  std::uint32_t monitor_count = 0;
  // config.toml as start-up read it, for every later writer of the file.
  std::shared_ptr<ConfigRecord> config_record{};
  // Every monitor, sorted, as start-up read them; may be empty in tests.
  std::vector<MonitorInfo> monitors{};
  // The inbox's sending end, for what the shell tells the shelf window.
  std::optional<Sender<InboxMessage>> inbox_sender{};
};

// The state at boot, for the shelf window `shelf_window`: nothing expanded,
// visible, revealed unless auto-hide is on, all animations idle, no groups.
ShelfState make_shelf_state(ShelfParams params, ui::WindowId shelf_window, ShelfServices services = {});

}  // namespace tessaron::shelf
