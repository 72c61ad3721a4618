#include "app/startup.h"

#include <memory>

#include "config/app_config.h"
#include "config/groups_file.h"
#include "core/channel.h"
#include "core/log.h"
#include "core/model.h"

namespace tessaron {

int run_tessaron() {
  // 1-2. The log comes first so every later step can report.
  const auto directory = program_dir();
  log::init(directory / "tessaron.log");
  // 3.
  log::info(log::kCore, "Tessaron starting");

  // 4. Never fails: a missing or broken file gives the defaults.
  const AppConfig config = load_config();
  log::info(log::kCore, "Config loaded", {{"shelf_width", config.shelf_width}});

  // 5. Never fails: a missing or broken file gives no groups.
  auto persisted_groups = load_groups();
  log::debug(log::kCore, "Loaded persisted groups", {{"count", persisted_groups.size()}});

  // 6. The worker fills the shelf's inbox; the shelf sends the worker commands.
  auto [inbox_sender, inbox_receiver] = make_channel<InboxMessage>();
  auto [command_sender, command_receiver] = make_channel<WorkerCommand>();

  // 7. The cells both threads share, seeded from the configuration.
  auto shared = std::make_shared<SharedState>();
  shared->auto_hide.store(config.auto_hide);
  shared->dock.store(static_cast<std::uint8_t>(dock_from_config_text(config.dock_position)));
  shared->icon_only.store(config.icon_only_mode);

  // 8. The worker keeps its own copy of the configuration and its own sending end.
  [[maybe_unused]] const AppConfig worker_config = config;
  [[maybe_unused]] const Sender<InboxMessage> worker_inbox_sender = inbox_sender;

  // 9. TARGET MONITOR: choose it here (spanned_monitor when span_monitors and
  //    dock_position is exactly "top", else monitor_by_index(config.monitor)) and
  //    log "Target monitor" with monitor_index, x, y, width, height. Until then
  //    the shelf's monitor stays the initial rectangle.
  const Rect target_monitor = Rect{0, 0, 1920, 1080};

  // 10.
  shared->monitor.store(target_monitor);

  // 11-13 (worker thread, monitor count, shelf) are not wired yet.

  log::info(log::kCore, "Tessaron shutting down");
  return 0;
}

}  // namespace tessaron
