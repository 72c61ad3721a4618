#pragma once
// The worker over the real desktop, for the thread start-up creates.

#include <windows.h>

#include "app/startup.h"

namespace tessaron {

// Names the calling thread "tessaron-background", builds the Win32 services on
// it (hotkeys and thumbnails belong to the thread that registers them) and runs
// the worker, which waits for work between polls. Never returns in the program.
void run_background_worker(WorkerLaunch launch);
// The same, with the waits also ending when another start signals
// `show_request` (the single-instance event).
void run_background_worker_showing_on(WorkerLaunch launch, HANDLE show_request);

}  // namespace tessaron
