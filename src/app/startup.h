#pragma once
// Start-up and shutdown of the whole program.
//
// The sequence is portable; what runs the worker and the shelf is handed in,
// so the real program, the probe's stand-in shelf and tests share it.

#include <functional>
#include <memory>

#include "core/result.h"
#include "desktop/drag_state.h"
#include "shelf/state.h"
#include "worker/worker_launch.h"

namespace tessaron {

class MonitorSystem;

struct StartupServices {
  MonitorSystem& monitors;
  // Runs the worker on the calling thread, the new "tessaron-background"; in the
  // program it never returns.
  std::function<void(WorkerLaunch)> run_worker;
  // Runs the shelf on the main thread until its event loop ends. The drag
  // state serves the drag procedure on the shelf window, the snaps it
  // finishes and icon-only changes.
  std::function<Status(shelf::ShelfParams, std::shared_ptr<DragState>)> run_shelf;
  // Handed to the worker: whether another start from the program's folder has
  // asked for the shelf since it last looked.
  std::function<bool()> show_requested = [] { return false; };
  // Asks the system to start the program again after a crash; none: nothing to ask.
  std::function<Status()> register_restart{};
};

// Runs the program from the first log line to the end of the shelf's event
// loop and returns the process exit code. When the run before this one ended
// in a crash, the log and a tray balloon say where its report is; the crash
// reports beyond the newest five are removed.
int run_tessaron(StartupServices& services);

}  // namespace tessaron
