/*
 * Handles the `resources` command: it checks the process id, gets the figures through the reader
 * the caller passes in, and prints them as tab-separated lines. Since the reader is a parameter,
 * nothing here calls the system itself. Results go to one stream and complaints to the other, so a
 * failed run leaves `out` untouched.
 */
#include "probe/resources.h"

#include <charconv>
#include <ostream>
#include <string>

namespace tessaron {

bool is_resources_command(std::span<const std::string> arguments) {
  return !arguments.empty() && arguments[0] == "resources";
}

namespace {

// A count of zero prints as `0`; the word is for a count that is missing.
std::string count_text(std::optional<std::uint32_t> count) {
  return count ? std::to_string(*count) : std::string("unavailable");
}

}  // namespace

void print_resources(std::uint32_t pid, const ProcessResources& resources, std::ostream& out) {
  out << "pid\t" << pid << '\n'
      << "gdi_objects\t" << count_text(resources.gdi_objects) << '\n'
      << "user_objects\t" << count_text(resources.user_objects) << '\n'
      << "handles\t" << resources.handles << '\n'
      << "working_set_bytes\t" << resources.working_set_bytes << '\n'
      << "private_bytes\t" << resources.private_bytes << '\n';
}

int run_resources_command(std::span<const std::string> arguments, const ProcessResourceReader& read, std::ostream& out,
                          std::ostream& errors) {
  if (arguments.size() != 2) {
    errors << "Usage: tessaron-probe resources PID\n";
    return 2;
  }
  const std::string& text = arguments[1];
  std::uint32_t pid = 0;
  const auto* end = text.data() + text.size();
  // `12x` leaves the parse short of the end, and a number beyond 32 bits comes back as an error,
  // so both are refused below.
  const auto parsed = std::from_chars(text.data(), end, pid);
  // Process ids are positive decimal numbers; 0 is the idle process, never ours to read.
  if (text.empty() || parsed.ec != std::errc() || parsed.ptr != end || pid == 0) {
    errors << "tessaron-probe: not a process id: " << text << '\n';
    return 2;
  }
  const auto resources = read(pid);
  if (!resources) {
    errors << "tessaron-probe: process " << pid << ": " << resources.error() << '\n';
    return 1;
  }
  print_resources(pid, *resources, out);
  return 0;
}

}  // namespace tessaron
