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
#include "core/messages.h"
#include "core/shared_state.h"
#include "crash/notice.h"
#include "crash/reports.h"
#include "desktop/drag_state.h"
#include "desktop/monitors.h"

namespace tessaron {

int run_tessaron(StartupServices& services) {
  MonitorSystem& monitors = services.monitors;
  // The log comes first, beside the program, so every later step can report.
  const auto directory = program_dir();
  // Before the log starts afresh: whether the run before this one crashed,
  // which only its log's last lines tell.
  const auto crashed = crash::crash_notice_in(directory / log::kLogFileName);
  log::init(directory / log::kLogFileName);
  log::info(log::kCore, "Tessaron starting");
  if (crashed) log::warn(log::kCore, crash::notice_text(*crashed));
  for (const auto& removed : crash::prune_crash_reports(directory)) {
    log::info(log::kCore, "Removed an old crash report", {{"file", removed}});
  }
  if (services.register_restart) {
    if (const auto registered = services.register_restart(); registered) {
      log::info(log::kCore, "Registered for a restart after a crash");
    } else {
      log::warn(log::kCore, "Failed to register for a restart after a crash", {{"e", registered.error()}});
    }
  }

  // Problems in the files go to standard error as they always have, and to the
  // log; the tray's balloon and the settings window show them later.
  ProblemReport problems(std::cerr);

  // The configuration. Never fails: a missing or broken file gives the defaults.
  const auto config_record = std::make_shared<ConfigRecord>();
  const AppConfig config = load_config_from(directory, problems, config_record.get());
  log::info(log::kCore, "Config loaded", {{"shelf_width", config.shelf_width}});

  // The remembered groups. Never fails: a missing or broken file gives none.
  auto loaded_groups = read_groups_from(directory, problems);
  log::debug(log::kCore, "Loaded persisted groups", {{"count", loaded_groups.groups.size()}});

  // The worker fills the shelf's inbox; the shelf sends the worker commands.
  auto [inbox_sender, inbox_receiver] = make_channel<InboxMessage>();
  auto [command_sender, command_receiver] = make_channel<WorkerCommand>();

  // The cells both threads share, seeded from the configuration.
  auto shared = std::make_shared<SharedState>();
  shared->auto_hide.store(config.auto_hide);
  shared->dock.store(parse_dock_position(config.dock_position));
  shared->icon_only.store(config.icon_only_mode);
  shared->problems.store(problems.problems());

  // The monitor the shelf docks to (logged as "Target monitor"); the worker's
  // cursor test reads it from the shared cell.
  const MonitorInfo target_monitor = choose_target_monitor(monitors, config);
  shared->monitor.store(target_monitor.rect());
  shared->monitor_dpi.store(target_monitor.dpi);
  // The drag starts out on the target monitor; the shelf's window thread drives it.
  const auto drag = std::make_shared<DragState>(
      drag_settings(config, {target_monitor.rect(), target_monitor.dpi, target_monitor.primary}));

  // The worker keeps its own copy of the configuration and its own sending end.
  WorkerLaunch worker{config, std::move(loaded_groups.groups), inbox_sender, std::move(command_receiver), shared, drag};
  worker.show_requested = services.show_requested;
  if (crashed) worker.start_balloon = TrayBalloon{"Tessaron started after a crash", crash::notice_text(*crashed)};
  // Edits write the file at once, keeping a copy of one edited by hand since
  // it was read here; Quit saves over it only while it is still what the
  // program read or wrote last.
  worker.groups_file.emplace(directory, std::move(loaded_groups.on_disk));

  // Detached: nothing ever waits for the worker; it ends with the process.
  try {
    std::thread([run = services.run_worker, worker = std::move(worker)]() mutable { run(std::move(worker)); }).detach();
  } catch (const std::system_error&) {
    // Standard error too: without a worker there is no tray to show a problem in.
    std::cerr << "Failed to spawn background thread\n";
    log::error(log::kCore, "Failed to spawn background thread");
    return 1;
  }

  // The shelf reads the monitors again whenever the displays change.
  std::vector<MonitorInfo> monitor_list = enumerate_monitors(monitors);
  const auto monitor_count = static_cast<std::uint32_t>(monitor_list.size());

  // The shelf runs on this thread; this returns when its event loop ends.
  const Status shelf = services.run_shelf(
      shelf::ShelfParams{
          .monitor = target_monitor,
          .inbox = std::move(inbox_receiver),
          .worker_commands = std::move(command_sender),
          .config = config,
          .shared = shared,
          .monitor_count = monitor_count,
          .config_record = config_record,
          .monitors = std::move(monitor_list),
          .inbox_sender = inbox_sender,
      },
      drag);
  if (!shelf.ok()) log::error(log::kCore, "Shelf exited with error", {{"e", shelf.error()}});

  log::info(log::kCore, "Tessaron shutting down");
  return 0;
}

}  // namespace tessaron
