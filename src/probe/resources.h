#pragma once
// `tessaron-probe resources PID`: the figures Windows keeps for one process
// (GDI and USER objects, kernel handles, memory), printed one per line so a
// person can watch them over an hour of use.

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <optional>
#include <span>
#include <string>

#include "core/result.h"

namespace tessaron {

struct ProcessResources {
  // Nothing where the system does not count them (Wine's GetGuiResources is a stub).
  std::optional<std::uint32_t> gdi_objects;
  std::optional<std::uint32_t> user_objects;
  std::uint32_t handles = 0;
  std::uint64_t working_set_bytes = 0;
  std::uint64_t private_bytes = 0;
};

// Reads the figures of the process with that id, or says why it could not.
using ProcessResourceReader = std::function<Result<ProcessResources>(std::uint32_t pid)>;

// True when `arguments` (without the program name) ask for `resources`.
bool is_resources_command(std::span<const std::string> arguments);

// Runs `resources PID`: 0 with the figures on `out`, 1 when they could not be
// read, 2 when the arguments are not one process id.
int run_resources_command(std::span<const std::string> arguments, const ProcessResourceReader& read, std::ostream& out,
                          std::ostream& errors);

// The lines `resources` prints, a name and a value separated by a tab:
//   pid  gdi_objects  user_objects  handles  working_set_bytes  private_bytes
// A figure the system does not count reads "unavailable".
void print_resources(std::uint32_t pid, const ProcessResources& resources, std::ostream& out);

}  // namespace tessaron
