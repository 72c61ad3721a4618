/*
 * Pauses the calling thread for positive durations; zero or negative ones return at once.
 */
#include "worker/worker_clock.h"

#include <thread>

namespace tessaron {

void SteadyWorkerClock::sleep_for(std::chrono::milliseconds duration) {
  if (duration.count() > 0) std::this_thread::sleep_for(duration);
}

}  // namespace tessaron
