// Between polls the worker waits for work, not for the clock: its hotkeys and
// commands are taken as they arrive, and window events bring a listing soon.
#include <algorithm>
#include <chrono>

#include "core/log.h"
#include "desktop/window_listing.h"
#include "worker/worker.h"

namespace tessaron {
namespace {

using std::chrono::milliseconds;

// A window event asks for a listing this long after it, so that the burst a
// window makes as it opens (created, shown, named, foreground) costs one.
constexpr milliseconds kEventListingDelay{15};
// Event-driven listings are at least this far apart: a window whose title
// ticks ten times a second gets at most ten listings a second.
constexpr milliseconds kEventListingSpacing{100};
// A window is announced as it is created, often before it is shown or named
// (under Wine creation is all that is announced): a listing that finds nothing
// new after a creation looks again this many times, this far apart. Closer
// than other listings, since a new window is what a person waits to see; a
// creation is rare beside a ticking title, so this costs no idle time.
constexpr int kCreationRelistings = 6;
constexpr milliseconds kCreationRelistingSpacing{40};
// While a hotkey's key is held, its release is looked for this often, so that
// the next press counts however soon it comes.
constexpr milliseconds kHeldHotkeyLook{30};

// Events about windows the groups do not hold change nothing a listing would
// file, except a window that appears.
bool may_change_groups(const DesktopEvent& event, const WindowTracker& tracker) {
  switch (event.kind) {
    case DesktopEventKind::Created:
    case DesktopEventKind::Shown:
    case DesktopEventKind::Foreground: return true;
    case DesktopEventKind::Destroyed:
    case DesktopEventKind::Hidden:
    case DesktopEventKind::NameChanged:
    case DesktopEventKind::MinimizeStarted:
    case DesktopEventKind::MinimizeEnded: return tracker.window_map.contains(event.window);
  }
  return true;
}

}  // namespace

void Worker::wait_for_next_poll() {
  auto& clock = services_.clock;
  const auto next_poll = clock.now() + milliseconds(launch_.config.poll_interval_ms);
  WorkerWaker* const waker = services_.waker;
  if (!waker) {
    clock.sleep_for(milliseconds(launch_.config.poll_interval_ms));
    return;
  }
  while (!ended_) {
    const auto now = clock.now();
    if (now >= next_poll) return;
    auto until = listing_due_ ? std::min(*listing_due_, next_poll) : next_poll;
    if (hotkeys_.holding()) until = std::min(until, now + kHeldHotkeyLook);
    const auto timeout = std::max(milliseconds{0}, std::chrono::ceil<milliseconds>(until - now));
    if (waker->wait(timeout) == Wake::Work) {
      take_input();
    } else {
      hotkeys_.notice_releases();
    }
    if (!ended_ && listing_due_ && clock.now() >= *listing_due_ && clock.now() < next_poll) event_listing();
  }
}

void Worker::take_input() {
  const bool auto_hide = launch_.shared->auto_hide.load();
  bool switched = pump_hotkeys(auto_hide);
  switched = take_commands(auto_hide) || switched;
  if (ended_) return;
  // The cards moved: their live pictures follow now, not at the next poll.
  if (std::exchange(slots_moved_, false)) place_thumbnails_now();
  schedule_event_listing();
  // The shelf shows the new active group, or the edited groups, now rather
  // than at the next poll's snapshot.
  if (switched) send_snapshot(SnapshotLine::Quiet);
}

void Worker::schedule_event_listing() {
  if (!services_.waker) return;
  const auto events = services_.waker->take_window_events();
  const bool relevant =
      std::any_of(events.begin(), events.end(), [&](const DesktopEvent& e) { return may_change_groups(e, tracker_); });
  if (std::any_of(events.begin(), events.end(),
                  [](const DesktopEvent& e) { return e.kind == DesktopEventKind::Created; })) {
    creation_relistings_ = kCreationRelistings;
  }
  // One listing answers every event until it runs.
  if (!relevant || listing_due_) return;
  auto due = services_.clock.now() + kEventListingDelay;
  if (last_event_listing_) due = std::max(due, *last_event_listing_ + kEventListingSpacing);
  listing_due_ = due;
}

void Worker::event_listing() {
  const TimedStep step(services_.profile, "event listing");
  listing_due_.reset();
  const auto now = services_.clock.now();
  last_event_listing_ = now;
  auto& desktop = services_.desktop;
  const auto changes = diff_windows(tracker_, desktop.windows, desktop.processes, now);
  if (!apply_changes(tracker_, changes, services_.new_group_id)) {
    if (creation_relistings_ > 0) {
      --creation_relistings_;
      listing_due_ = now + kCreationRelistingSpacing;
    }
    return;
  }
  creation_relistings_ = 0;
  listed_changes_ = true;
  // A new window seen between polls is worth a line (titles that change are not).
  const auto added = std::count_if(changes.begin(), changes.end(),
                                   [](const WindowChange& c) { return std::holds_alternative<Added>(c); });
  if (added > 0) log::info(log::kCore, "[events] New windows found between polls: " + std::to_string(added));
  send_snapshot(SnapshotLine::Quiet);
}

}  // namespace tessaron
