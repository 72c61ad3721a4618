#pragma once
// The worker over the real desktop, for the thread start-up creates.

#include "app/startup.h"

namespace tessaron {

// Names the calling thread "tessaron-background", builds the Win32 services on
// it (hotkeys and thumbnails belong to the thread that registers them) and runs
// the worker. Never returns in the program.
void run_background_worker(WorkerLaunch launch);

}  // namespace tessaron
