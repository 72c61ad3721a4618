#pragma once
// Which executable a process runs: its full image path, its file name, and the
// first running process with a given file name. Failures give empty answers.

#include <optional>
#include <string>
#include <string_view>

#include "core/records.h"
#include "platform/process_system.h"

namespace tessaron {

// EnumProcesses is given room for this many ids; later ones are not examined.
inline constexpr std::size_t kProcessScanCapacity = 2048;

std::optional<std::string> process_image_path(ProcessSystem& processes, ProcessId pid);

// The image path's final component ("notepad.exe"), in the case the system
// reports; empty text on any failure.
std::string process_name(ProcessSystem& processes, ProcessId pid);

// The image path of the first running process whose file name equals `name`
// ASCII case-insensitively.
std::optional<std::string> find_process_path(ProcessSystem& processes, std::string_view name);

// The last component of a Windows path ("C:\a\b.exe" -> "b.exe"); empty when
// there is none (a bare drive or root, "." or "..").
std::string final_path_component(std::string_view path);

}  // namespace tessaron
