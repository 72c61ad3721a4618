#pragma once
// Start-up and shutdown of the whole program.
//
// The sequence is portable; what runs the worker and the shelf is handed in,
// so the real program, the probe's stand-in shelf and tests share it.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "config/app_config.h"
#include "config/persisted_group.h"
#include "core/channel.h"
#include "core/model.h"
#include "core/result.h"
#include "desktop/drag_state.h"

namespace tessaron {

class MonitorSystem;

// What the background worker receives.
struct WorkerLaunch {
  AppConfig config;
  std::vector<PersistedGroup> persisted_groups;
  Sender<InboxMessage> shelf;
  Receiver<WorkerCommand> commands;
  std::shared_ptr<SharedState> shared;
  Rect target_monitor;
  // Only for whether a drag is in progress.
  std::shared_ptr<DragState> drag;
  // Whether another start from the program's folder asked for the shelf.
  std::function<bool()> show_requested = [] { return false; };
  // The save at Quit; none keeps the worker's own.
  std::function<Status(const std::vector<PersistedGroup>&)> save_groups;
};

// What the shelf receives.
struct ShelfLaunch {
  MonitorInfo monitor;
  Receiver<InboxMessage> inbox;
  Sender<WorkerCommand> commands;
  std::shared_ptr<SharedState> shared;
  std::uint32_t monitor_count = 0;
  AppConfig config;
  // For the drag procedure on the shelf window, the snaps it finishes and icon-only changes.
  std::shared_ptr<DragState> drag;
};

struct StartupServices {
  MonitorSystem& monitors;
  // Runs the worker on the calling thread, the new "tessaron-background"; in the
  // program it never returns.
  std::function<void(WorkerLaunch)> run_worker;
  // Runs the shelf on the main thread until its event loop ends.
  std::function<Status(ShelfLaunch)> run_shelf;
  // Handed to the worker: whether another start from the program's folder has
  // asked for the shelf since it last looked.
  std::function<bool()> show_requested = [] { return false; };
};

// Runs the program from the first log line to the end of the shelf's event
// loop and returns the process exit code.
int run_tessaron(StartupServices& services);

}  // namespace tessaron
