#pragma once
// What start-up hands the background worker: its own copy of the
// configuration, the channels and cells it shares with the shelf, and the
// start-up decisions it acts on.

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "config/app_config.h"
#include "config/groups_writer.h"
#include "config/persisted_group.h"
#include "core/channel.h"
#include "core/messages.h"
#include "core/result.h"
#include "core/shared_state.h"
#include "desktop/drag_state.h"
#include "desktop/tray_menu.h"

namespace tessaron {

struct WorkerLaunch {
  AppConfig config;
  std::vector<PersistedGroup> persisted_groups;
  Sender<InboxMessage> shelf;
  Receiver<WorkerCommand> commands;
  std::shared_ptr<SharedState> shared;
  // Only for whether the shelf is being dragged: the thumbnails wait until it
  // lands. None: never dragged.
  std::shared_ptr<DragState> drag{};
  // Whether another start from the program's folder has asked for the shelf
  // since the last poll; asked once per poll.
  std::function<bool()> show_requested = [] { return false; };
  // groups.json, written after each edit of the groups and at Quit. None: the
  // groups are never written (the probe's profile, benchmarks, most tests).
  std::optional<GroupsWriter> groups_file{};
  // A balloon for the tray to show once it runs: that the run before crashed.
  std::optional<TrayBalloon> start_balloon{};
};

}  // namespace tessaron
