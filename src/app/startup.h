#pragma once
// Start-up and shutdown of the whole program.

namespace tessaron {

class MonitorSystem;

// Runs the program from the first log line to the end of the shelf's event
// loop and returns the process exit code.
int run_tessaron(MonitorSystem& monitors);

}  // namespace tessaron
