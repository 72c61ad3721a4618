/*
 * Turns process ids into executable paths and names, and a file name back into a path. The name
 * lookups go through process_image_path and final_path_component, so a process whose image path
 * cannot be read is skipped or gives an empty name.
 */
#include "desktop/process_identity.h"

#include "core/ascii.h"
#include "platform/desktop_text.h"

namespace tessaron {

std::optional<std::string> process_image_path(ProcessSystem& processes, ProcessId pid) {
  const auto units = processes.image_path(pid);
  if (!units || units->empty()) return std::nullopt;
  return utf8_from_utf16(*units);
}

std::string process_name(ProcessSystem& processes, ProcessId pid) {
  const auto path = process_image_path(processes, pid);
  if (!path) return {};
  return final_path_component(*path);
}

std::optional<std::string> find_process_path(ProcessSystem& processes, std::string_view name) {
  if (name.empty()) return std::nullopt;
  const auto ids = processes.process_ids(kProcessScanCapacity);
  if (!ids) return std::nullopt;
  for (const ProcessId pid : *ids) {
    // Id 0 is the system idle process, which has no image file.
    if (pid == 0) continue;
    auto path = process_image_path(processes, pid);
    if (!path) continue;
    if (ascii_iequals(final_path_component(*path), name)) return path;
  }
  return std::nullopt;
}

std::string final_path_component(std::string_view path) {
  // Trailing separators name the same thing as without them.
  while (!path.empty() && (path.back() == '\\' || path.back() == '/')) path.remove_suffix(1);
  // The colon counts as a separator, so "C:\", trimmed to "C:", gives an empty name.
  const auto cut = path.find_last_of("\\/:");
  const auto last = cut == std::string_view::npos ? path : path.substr(cut + 1);
  if (last == "." || last == "..") return {};
  return std::string(last);
}

}  // namespace tessaron
