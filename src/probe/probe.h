#pragma once
// tessaron-probe: shows what Tessaron sees of the desktop, for people who want
// to know why a window is or is not on the shelf. Plain, stable text output.

#include <filesystem>
#include <iosfwd>
#include <span>
#include <string>
#include <vector>

#include "config/app_config.h"
#include "config/persisted_group.h"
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

// Runs one command (`arguments` without the program name) and returns the exit
// code: 0 on success, 1 when the command failed, 2 for a usage error.
int run_probe(std::span<const std::string> arguments, DesktopPlatform desktop, const ProbeSettings& settings,
              std::ostream& out, std::ostream& errors);

// The text `--help` prints.
std::string probe_usage();

}  // namespace tessaron
