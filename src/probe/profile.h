#pragma once
// `tessaron-probe profile`: the real worker polls the desktop as the program
// would, with every step of its polls timed, and the probe prints where the
// time went.

#include <cstdint>
#include <optional>
#include <ostream>
#include <span>
#include <string>

#include "core/step_times.h"
#include "probe/probe.h"
#include "worker/worker.h"

namespace tessaron {

// `profile [--polls N] [--calls]`; nothing when the arguments are not of that form.
struct ProfileOptions {
  std::uint32_t polls = 120;  // a minute at the default poll interval
  // Also time every window and process query. Off by default: timing a call
  // reads the thread's processor time twice, which under Wine costs about as
  // much as the query, so the listing's own figure is right only without it.
  bool calls = false;
};
std::optional<ProfileOptions> parse_profile_arguments(std::span<const std::string> arguments);

// What a profile run saw, beside the step times.
struct ProfileRun {
  std::uint32_t polls = 0;
  std::chrono::nanoseconds wall{0};  // from the first poll to the end of the last pause
  std::uint64_t snapshots = 0;       // UpdateGroups messages the worker sent
  std::size_t windows = 0;           // tracked at the end
};

// Starts a worker on `services` (its profile is replaced by the run's own),
// then polls `options.polls` times with the configured pause between polls.
// The worker's thumbnails go to `shelf_window` when one is given.
ProfileRun run_profile(WorkerServices services, const ProbeSettings& settings, std::optional<WindowHandle> shelf_window,
                       const ProfileOptions& options, StepTimes& times);

// The table: one line per step, tab-separated,
//   STEP  CALLS  WALL_MS  WALL_PER_CALL_US  CPU_MS  CPU_PER_CALL_US  CORE_PERCENT
// after a header with the run's figures. Wall time includes waiting (for the
// window server, for a busy processor); CORE_PERCENT is the step's processor
// time as a share of one core over the run.
void print_profile(const ProfileRun& run, const StepTimes& times, std::ostream& out);

}  // namespace tessaron
