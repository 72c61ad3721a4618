#include "app/startup.h"

#include <iostream>
#include <memory>
#include <system_error>
#include <thread>

#include "config/app_config.h"
#include "config/dock.h"
#include "config/groups_file.h"
#include "config/problems.h"
#include "core/channel.h"
#include "core/log.h"
#include "core/model.h"
#include "desktop/drag_state.h"
#include "desktop/monitors.h"

namespace tessaron {

int run_tessaron(StartupServices& services) {
  MonitorSystem& monitors = services.monitors;
  // 1-2. The log comes first so every later step can report.
  const auto directory = program_dir();
  log::init(directory / "tessaron.log");
  // 3.
  log::info(log::kCore, "Tessaron starting");

  // Problems in the files go to standard error as they always have, and to the
  // log; the tray's balloon and the settings window show them later.
  ProblemReport problems(std::cerr);

  // 4. Never fails: a missing or broken file gives the defaults.
  const AppConfig config = load_config_from(directory, problems);
  log::info(log::kCore, "Config loaded", {{"shelf_width", config.shelf_width}});

  // 5. Never fails: a missing or broken file gives no groups.
  auto loaded_groups = read_groups_from(directory, problems);
  auto persisted_groups = std::move(loaded_groups.groups);
  log::debug(log::kCore, "Loaded persisted groups", {{"count", persisted_groups.size()}});

  // 6. The worker fills the shelf's inbox; the shelf sends the worker commands.
  auto [inbox_sender, inbox_receiver] = make_channel<InboxMessage>();
  auto [command_sender, command_receiver] = make_channel<WorkerCommand>();

  // 7. The cells both threads share, seeded from the configuration.
  auto shared = std::make_shared<SharedState>();
  shared->auto_hide.store(config.auto_hide);
  shared->dock.store(parse_dock_position(config.dock_position));
  shared->icon_only.store(config.icon_only_mode);
  shared->problems.store(problems.problems());

  // 8. The worker keeps its own copy of the configuration and its own sending end.
  WorkerLaunch worker{config, std::move(persisted_groups), inbox_sender, std::move(command_receiver), shared, {}, {}};
  worker.show_requested = services.show_requested;
  // Quit saves over the file only while it is still what was read here.
  worker.save_groups = [directory, on_disk = std::move(loaded_groups.on_disk)](
                           const std::vector<PersistedGroup>& groups) mutable -> Status {
    auto saved = save_groups_over(directory, groups, on_disk);
    if (!saved) return Error{saved.error()};
    return success();
  };

  // 9. Logs "Target monitor".
  const MonitorInfo target_monitor = choose_target_monitor(monitors, config);

  // 10.
  shared->monitor.store(target_monitor.rect());
  worker.target_monitor = target_monitor.rect();
  // The drag starts out on the target monitor; the shelf's window thread drives it.
  const auto drag = std::make_shared<DragState>(drag_settings(config, target_monitor.rect()));
  worker.drag = drag;

  // 11. Detached: nothing ever waits for the worker; it ends with the process.
  try {
    std::thread([run = services.run_worker, worker = std::move(worker)]() mutable { run(std::move(worker)); }).detach();
  } catch (const std::system_error&) {
    std::cerr << "Failed to spawn background thread\n";
    log::error(log::kCore, "Failed to spawn background thread");
    return 1;
  }

  // 12. The shelf only needs to know how many monitors there are.
  const auto monitor_count = static_cast<std::uint32_t>(enumerate_monitors(monitors).size());

  // 13. Returns when the shelf's event loop ends.
  const Status shelf = services.run_shelf(
      {target_monitor, std::move(inbox_receiver), std::move(command_sender), shared, monitor_count, config, drag});
  if (!shelf.ok()) log::error(log::kCore, "Shelf exited with error", {{"e", shelf.error()}});

  log::info(log::kCore, "Tessaron shutting down");
  return 0;
}

}  // namespace tessaron
