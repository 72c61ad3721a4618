#pragma once
// The Windows figures of one process, for `tessaron-probe resources PID`.

#include <cstdint>

#include "core/result.h"
#include "probe/resources.h"

namespace tessaron {

// GetGuiResources, GetProcessHandleCount and GetProcessMemoryInfo for `pid`.
// Fails when the process cannot be opened or a count cannot be read.
Result<ProcessResources> read_process_resources(std::uint32_t pid);

}  // namespace tessaron
