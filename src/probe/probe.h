#pragma once
// tessaron-probe: shows what Tessaron sees of the desktop, for people who want
// to know why a window is or is not on the shelf. Plain, stable text output.

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "config/app_config.h"
#include "config/persisted_group.h"
#include "core/messages.h"
#include "platform/desktop_platform.h"

namespace tessaron {

// What the probe takes from the files beside it.
struct ProbeSettings {
  AppConfig config;
  std::vector<PersistedGroup> groups;
};

// Reads config.toml and groups.json from `directory` as the program would;
// problems are reported on `errors` and give the defaults.
ProbeSettings load_probe_settings(const std::filesystem::path& directory, std::ostream& errors);

// `check`: reads config.toml, groups.json and the hotkey table in `directory`
// as the program would and prints every problem on a line of its own, with
// its line and column where known, or "OK". Returns 0 when all is well and 1
// otherwise.
int check_files(const std::filesystem::path& directory, std::ostream& out);

// Runs one command (`arguments` without the program name) and returns the exit
// code: 0 on success, 1 when the command failed, 2 for a usage error.
int run_probe(std::span<const std::string> arguments, DesktopPlatform desktop, const ProbeSettings& settings,
              std::ostream& out, std::ostream& errors);

// `worker [--seconds N]`: how long the worker runs; nothing means until the
// tray's "Quit Tessaron". Nothing at all when the arguments are not of that form.
struct WorkerProbeOptions {
  std::optional<std::uint32_t> seconds;
};
std::optional<WorkerProbeOptions> parse_worker_arguments(std::span<const std::string> arguments);

// One line for a message the worker sent to the shelf, for example
// "UpdateGroups groups=2 windows=3".
std::string describe_inbox_message(const InboxMessage& message);

// The text `--help` prints.
std::string probe_usage();

}  // namespace tessaron
