/*
 * Runs the real worker against the desktop for a set number of polls and reports where its wall
 * and processor time went. The command line becomes options, which decide how many polls are made
 * and whether single queries are timed too. The run builds the channels and shared state the
 * worker needs, hands it the caller's step times to fill, and drives it by calling poll in a loop.
 * The table is then made from those same step times and the run's figures, so it is printed after
 * the run has returned.
 */
#include "probe/profile.h"

#include <charconv>
#include <cstdio>
#include <memory>
#include <utility>

#include "probe/timed_desktop.h"

namespace tessaron {

std::optional<ProfileOptions> parse_profile_arguments(std::span<const std::string> arguments) {
  if (arguments.empty() || arguments[0] != "profile") return std::nullopt;
  ProfileOptions options;
  bool polls_given = false;
  for (std::size_t i = 1; i < arguments.size(); ++i) {
    if (arguments[i] == "--calls" && !options.calls) {
      options.calls = true;
      continue;
    }
    // A repeated --calls ends up here and is refused, since the branch above takes it once; so are
    // a second --polls and a --polls with no value after it.
    if (arguments[i] != "--polls" || polls_given || i + 1 == arguments.size()) return std::nullopt;
    const auto& text = arguments[++i];
    std::uint32_t polls = 0;
    // The whole text has to be the number: `12x` stops short of the end, `-5` does not parse for
    // an unsigned type, and 4294967296 is out of range for 32 bits.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), polls);
    if (error != std::errc() || end != text.data() + text.size() || polls == 0) return std::nullopt;
    options.polls = polls;
    polls_given = true;
  }
  return options;
}

ProfileRun run_profile(WorkerServices services, const ProbeSettings& settings, std::optional<WindowHandle> shelf_window,
                       const ProfileOptions& options, StepTimes& times) {
  auto [shelf, inbox] = make_channel<InboxMessage>();
  // Nothing is sent on `commands`, but it stays alive until the function returns.
  auto [commands, worker_commands] = make_channel<WorkerCommand>();
  auto shared = std::make_shared<SharedState>();
  if (shelf_window) shared->shelf_window.store(*shelf_window);
  WorkerClock& clock = services.clock;
  // With --calls each window and process query is timed too, beside the step it serves.
  TimedWindowSystem timed_windows(services.desktop.windows, times);
  TimedProcessSystem timed_processes(services.desktop.processes, times);
  const DesktopPlatform& real = services.desktop;
  WindowSystem& windows = options.calls ? timed_windows : real.windows;
  ProcessSystem& processes = options.calls ? static_cast<ProcessSystem&>(timed_processes) : real.processes;
  WorkerServices timed = std::move(services).with_desktop(
      DesktopPlatform{windows, processes, real.icons, real.capture, real.activation, real.monitors});
  timed.profile = &times;
  // The timing wrappers are declared before the worker, so they are destroyed after it.
  Worker worker(WorkerLaunch{settings.config, settings.groups, std::move(shelf), std::move(worker_commands), shared},
                std::move(timed));
  worker.start();
  // A collapsed shelf measures one tile per group; the worker keeps a fanned
  // stack of thumbnails on each, so its upkeep is timed as the program pays it.
  SlotBounds tiles;
  // Tiles are 100 high and 110 apart: the first covers y from 34 to 134, the second starts at 144.
  std::int32_t y = 34;
  for (const auto& group : worker.tracker().groups) {
    tiles.emplace(group_slot_key(group.id), Rect{10, y, 180, 100});
    y += 110;
  }
  shared->bounds.store(std::move(tiles));

  ProfileRun run;
  const auto pause = std::chrono::milliseconds(settings.config.poll_interval_ms);
  const auto started = clock.now();
  for (std::uint32_t i = 0; i < options.polls && !worker.ended(); ++i) {
    worker.poll();
    ++run.polls;
    // Drained at once, as the shelf's tick would, so the queue does not grow.
    for (auto received = inbox.try_receive(); received.status == ReceiveStatus::Item; received = inbox.try_receive()) {
      if (std::holds_alternative<UpdateGroups>(*received.item)) ++run.snapshots;
    }
    clock.sleep_for(pause);
  }
  run.wall = clock.now() - started;
  run.windows = worker.tracker().window_map.size();
  (void)commands;
  return run;
}

void print_profile(const ProfileRun& run, const StepTimes& times, std::ostream& out) {
  const double wall_ms = std::chrono::duration<double, std::milli>(run.wall).count();
  char line[200];
  std::snprintf(line, sizeof(line), "polls\t%u\nseconds\t%.1f\nwindows\t%zu\nsnapshots\t%llu\n", run.polls,
                wall_ms / 1000.0, run.windows, static_cast<unsigned long long>(run.snapshots));
  out << line;
  out << "step\tcalls\twall_ms\twall_per_call_us\tcpu_ms\tcpu_per_call_us\tcore_percent\n";
  for (const auto& step : times.steps()) {
    const double total_ms = std::chrono::duration<double, std::milli>(step.total).count();
    const double cpu_ms = std::chrono::duration<double, std::milli>(step.cpu).count();
    // A step with no calls divides by 1 instead of 0. For 120 calls, 6 ms in total prints as 50.0
    // us a call; 3 ms of processor time in a 60000 ms run prints as 0.0050 percent.
    const double calls = step.calls == 0 ? 1.0 : static_cast<double>(step.calls);
    const double percent = wall_ms > 0 ? 100.0 * cpu_ms / wall_ms : 0.0;
    std::snprintf(line, sizeof(line), "%s\t%llu\t%.3f\t%.1f\t%.3f\t%.1f\t%.4f\n", step.step.c_str(),
                  static_cast<unsigned long long>(step.calls), total_ms, total_ms * 1000.0 / calls, cpu_ms,
                  cpu_ms * 1000.0 / calls, percent);
    out << line;
  }
}

}  // namespace tessaron
