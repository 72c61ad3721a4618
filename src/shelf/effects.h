#pragma once
// What the shelf's update asks of the world outside its state: commands for
// the worker, stores into the cells the worker reads, the config.toml patch
// and the reads the shelf needs from other threads and files. Each travels as
// a value in a ui::Perform, so tests read what the update asked for without
// running it; a read answers with a message that carries what it found.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

#include "core/geometry.h"
#include "core/messages.h"
#include "shelf/state.h"

namespace tessaron::shelf {

// --- Stores and sends -------------------------------------------------------

// A command on the worker's channel; a worker that is gone does not hear it.
struct SendToWorker {
  WorkerCommand command;
  friend bool operator==(const SendToWorker&, const SendToWorker&) = default;
};
// The expanded group, or none, for the worker's thumbnails.
struct StoreExpanded {
  std::optional<GroupId> group;
  friend bool operator==(const StoreExpanded&, const StoreExpanded&) = default;
};
// The dock edge the worker places thumbnails by.
struct StoreDock {
  DockPosition dock = DockPosition::Left;
  friend bool operator==(const StoreDock&, const StoreDock&) = default;
};
// The monitor the worker places thumbnails and tests the cursor in.
struct StoreMonitor {
  Rect rect;
  std::uint32_t dpi = kBaseDpi;
  friend bool operator==(const StoreMonitor&, const StoreMonitor&) = default;
};
// The worker's auto-hide flag.
struct StoreAutoHide {
  bool on = false;
  friend bool operator==(const StoreAutoHide&, const StoreAutoHide&) = default;
};
// The worker's icon-only flag.
struct StoreIconOnly {
  bool on = false;
  friend bool operator==(const StoreIconOnly&, const StoreIconOnly&) = default;
};
// Whether Toggle Shelf has the shelf in view, for the tray's check mark.
struct StoreShelfShown {
  bool shown = true;
  friend bool operator==(const StoreShelfShown&, const StoreShelfShown&) = default;
};
// The drag module's icon-only flag, which sizes the bar after a snap.
struct SetDragIconOnly {
  bool on = false;
  friend bool operator==(const SetDragIconOnly&, const SetDragIconOnly&) = default;
};
// The shelf window's native handle, which the worker paints thumbnails into.
struct StoreShelfWindow {
  WindowHandle handle = 0;
  friend bool operator==(const StoreShelfWindow&, const StoreShelfWindow&) = default;
};
// One slot's area in whole pixels, for the worker's thumbnails.
struct StoreSlotBounds {
  std::string key;
  SlotArea area;
  friend bool operator==(const StoreSlotBounds&, const StoreSlotBounds&) = default;
};
// first_run_complete = true in config.toml in `directory`; the patch logs its own failure.
struct MarkFirstRunComplete {
  std::filesystem::path directory;
  std::shared_ptr<ConfigRecord> record{};
  friend bool operator==(const MarkFirstRunComplete&, const MarkFirstRunComplete&) = default;
};

// The strip along the edge, asked of the shell; answers EdgeGranted.
struct ReserveEdge {
  EdgeRequest request;
  friend bool operator==(const ReserveEdge&, const ReserveEdge&) = default;
};
// The strip given back to the shell.
struct ReleaseEdge {
  friend bool operator==(const ReleaseEdge&, const ReleaseEdge&) = default;
};

// --- Reads --------------------------------------------------------------------

// The drag module's finished snap; answers TickInputs, with the tick's instant.
struct ReadTickInputs {
  friend bool operator==(const ReadTickInputs&, const ReadTickInputs&) = default;
};
// The monitors, after the displays changed; answers MonitorsRead.
struct ReadMonitors {
  friend bool operator==(const ReadMonitors&, const ReadMonitors&) = default;
};
// --- The tasks that carry them --------------------------------------------------

ShelfTask send_to_worker(const ShelfState& state, const WorkerCommand& command);
ShelfTask store_expanded(const ShelfState& state);
ShelfTask store_dock(const ShelfState& state);
ShelfTask store_monitor(const ShelfState& state);
ShelfTask store_auto_hide(const ShelfState& state);
// The worker's flag and the drag module's.
ShelfTask store_icon_only(const ShelfState& state);
ShelfTask store_shelf_shown(const ShelfState& state);
ShelfTask store_shelf_window(const ShelfState& state, WindowHandle handle);
ShelfTask store_slot_bounds(const ShelfState& state, std::string key, SlotArea area);
ShelfTask mark_first_run_complete(const ShelfState& state);
ShelfTask reserve_edge(const ShelfState& state, const EdgeRequest& request);
ShelfTask release_edge(const ShelfState& state);

ShelfTask read_tick_inputs(const ShelfState& state, MonotonicInstant at);
ShelfTask read_monitors(const ShelfState& state);

}  // namespace tessaron::shelf
