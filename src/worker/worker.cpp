#include "worker/worker.h"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <iostream>
#include <limits>
#include <unordered_set>
#include <utility>

#include "core/log.h"
#include "core/overloaded.h"
#include "desktop/active_follow.h"
#include "desktop/fullscreen.h"
#include "desktop/group_switching.h"
#include "desktop/shelf_window.h"
#include "desktop/window_listing.h"
#include "worker/cursor_signal.h"
#include "worker/thumbnail_lines.h"
#include "worker/thumbnail_slots.h"

namespace tessaron {
namespace {

using std::chrono::milliseconds;

constexpr int kShelfSearchAttempts = 20;
constexpr milliseconds kShelfSearchPause{100};

// Hotkeys switch groups through the tracker, on the worker thread.
class TrackerGroupSwitcher final : public GroupSwitcher {
 public:
  TrackerGroupSwitcher(WindowTracker& tracker, WindowActivation& activation)
      : tracker_(tracker), activation_(activation) {}
  void switch_to_index(std::uint64_t n) override {
    // An index beyond size_t is beyond any list.
    if (n > std::numeric_limits<std::size_t>::max()) return;
    // Beyond the last group nothing switches.
    switched_ = switched_ || n < tracker_.groups.size();
    tessaron::switch_to_index(tracker_, activation_, static_cast<std::size_t>(n));
  }
  void switch_next_group() override {
    switched_ = true;
    tessaron::switch_next_group(tracker_, activation_);
  }
  void switch_previous_group() override {
    switched_ = true;
    tessaron::switch_previous_group(tracker_, activation_);
  }
  bool switched() const { return switched_; }

 private:
  WindowTracker& tracker_;
  WindowActivation& activation_;
  bool switched_ = false;
};

}  // namespace

Worker::Worker(WorkerLaunch launch, WorkerServices services)
    : launch_(std::move(launch)),
      services_(std::move(services)),
      icons_(services_.desktop.icons, services_.desktop.processes),
      hotkeys_(services_.hotkeys, services_.keyboard),
      edits_(std::move(launch_.groups_file)),
      pictures_(clamped_thumbnail_width(launch_.config.thumbnail_width)) {}

Worker::~Worker() = default;

void Worker::start() {
  auto& desktop = services_.desktop;
  const AppConfig& config = launch_.config;
  auto& shared = *launch_.shared;
  // The groups first: one listing of the desktop, filed into the groups that
  // groups.json remembers and new ones for the rest, so the shelf's first
  // snapshot already has every window.
  tracker_ = create_tracker(desktop.windows, desktop.processes, config.fullscreen_rules);
  seed_groups(tracker_, launch_.persisted_groups, services_.new_group_id);
  assign_initial_windows(tracker_, services_.new_group_id);
  log::info(log::kCore, "Initial groups built", {{"groups", tracker_.groups.size()}});

  // The hotkeys are registered from this thread, so WM_HOTKEY arrives in this
  // thread's queue. A refused combination is a problem with config.toml, so it
  // goes to standard error like start-up's other problems with the files.
  ProblemReport problems(std::cerr);
  const auto registered = hotkeys_.register_table(config.hotkeys, problems);
  share_hotkey_problems(problems);
  log::info(log::kCore, "Hotkeys registered", {{"registered", registered}});

  // The tray after the hotkeys, so its balloon can show their problems too.
  if (auto link = services_.start_tray ? services_.start_tray() : std::nullopt) {
    tray_ = std::move(link->commands);
    balloons_ = std::move(link->balloons);
    session_saved_ = std::move(link->session_saved);
    if (launch_.start_balloon) balloons_->send(*std::exchange(launch_.start_balloon, std::nullopt));
  }
  // The shelf's and the tray's commands wake the worker between polls; those
  // sent before this are found by the first poll.
  if (services_.waker) {
    launch_.commands.wake_on_send(services_.waker->ring_function());
    if (tray_) tray_->wake_on_send(services_.waker->ring_function());
  }

  // The thumbnails need the shelf's window. The shelf hands it over once the
  // main thread has opened it; a shelf that does not (the probe's stand-in) is
  // found by its title instead. Without either the rest still runs.
  for (int attempt = 0; attempt < kShelfSearchAttempts && !shelf_window_; ++attempt) {
    services_.clock.sleep_for(kShelfSearchPause);
    shelf_window_ = shared.shelf_window.load().value_or(std::nullopt);
    if (!shelf_window_) shelf_window_ = find_shelf_window(desktop.windows);
  }
  if (shelf_window_) {
    log::info(log::kCore, "Found shelf HWND for DWM thumbnails", {{"hwnd", *shelf_window_}});
  } else {
    log::warn(log::kCore, "Could not find shelf HWND \u2014 DWM thumbnails disabled");
  }

  // No thumbnails and no pictures yet: the first poll captures every window.
  thumbnails_.emplace(services_.compositor, services_.desktop.windows);
  pictures_.clear();
  passed_once_ = false;
  last_capture_ = services_.clock.now();
}

void Worker::poll() {
  if (ended_) return;
  auto& desktop = services_.desktop;
  auto& shared = *launch_.shared;
  StepTimes* const profile = services_.profile;
  const TimedStep whole_poll(profile, "poll");
  const auto now = services_.clock.now();

  // The window events so far are covered by this listing.
  if (services_.waker) (void)services_.waker->take_window_events();
  listing_due_.reset();
  // The desktop's changes since the last poll, filed into the groups, with
  // those a listing between polls filed already.
  bool changed = std::exchange(listed_changes_, false);
  {
    const TimedStep step(profile, "listing");
    const auto changes = diff_windows(tracker_, desktop.windows, desktop.processes, now);
    changed = apply_changes(tracker_, changes, services_.new_group_id) || changed;
  }
  // The foreground: the first look after a switch may give it back to the
  // window the switch chose; a window the person brought forward themselves
  // makes its group the active one.
  const auto in_front = desktop.windows.foreground_window();
  const auto foreground = settle_switch(tracker_, desktop.activation, in_front);
  if (foreground != in_front) {
    log::info(log::kCore, "[switch] Gave the foreground back to the window the switch chose",
              {{"taken_by", in_front.value_or(0)}, {"hwnd", foreground.value_or(0)}});
  }
  const bool followed = follow_foreground(tracker_, foreground);
  if (followed) {
    const auto active = std::ranges::find(tracker_.groups, tracker_.active_group, &TrackedGroup::id);
    log::info(log::kCore, "[switch] The foreground moved to another group; it is the active one now",
              {{"group", active == tracker_.groups.end() ? std::string() : group_label(*active)}});
  }
  // Read once, so the hotkeys, the tray and the full-screen rule agree within a poll.
  const bool auto_hide = shared.auto_hide.load();
  // Hotkeys switch groups at once; this poll's snapshot tells the shelf.
  bool switched = false;
  {
    const TimedStep step(profile, "hotkey pump");
    switched = pump_hotkeys(auto_hide);
  }
  // The tray's commands, then another start's request for the shelf, then the
  // shelf's own commands. Quit ends the poll here.
  {
    const TimedStep step(profile, "tray and commands");
    switched = take_commands(auto_hide) || switched;
    if (ended_) return;
  }
  dirty_ = dirty_ || changed || switched || followed;
  for (const WindowHandle window : std::exchange(tracker_.newly_out_of_reach, {})) {
    const auto listed = tracker_.window_map.find(window);
    log::info(log::kCore, "[switch] A window of a program run as administrator; switches leave it where it is",
              {{"hwnd", window},
               {"process", listed == tracker_.window_map.end() ? std::string() : listed->second.process_name}});
  }
  // Peek and hide follow the cursor only while auto-hide is on.
  if (auto_hide) {
    const TimedStep step(profile, "cursor test");
    run_cursor_test();
  }
  {
    const TimedStep step(profile, "full-screen test");
    run_fullscreen_rule();
  }
  {
    const TimedStep step(profile, "monitor test");
    watch_monitors();
  }
  // Counted before the thumbnails, whose lines are sampled with the snapshots'.
  ++poll_count_;
  // The poll places the thumbnails anyway. An expansion the thumbnails met
  // between polls was flushed there, and still asks for this poll's capture pass.
  slots_moved_ = false;
  const bool expansion_now = expansion_changed();
  const bool expansion = expansion_now || std::exchange(expansion_between_polls_, false);
  // The thumbnails first, from the rectangles the shelf measured, so this
  // poll's captures and snapshot know which windows are painted live; while
  // the shelf is dragged they would trail behind it, so they wait until it lands.
  if (shelf_window_ && !dragging()) {
    const TimedStep step(profile, "thumbnail upkeep");
    dirty_ = update_thumbnails(expansion_now, SnapshotLine::Sampled) || dirty_;
  }
  // A snapshot goes out when something changed, and every eighth poll anyway,
  // so the shelf's "seconds ago" figures move on.
  const bool eighth = poll_count_ % 8 == 0;
  const bool send_due = dirty_ || eighth;
  // Which windows need a picture is asked every poll, so a resize is caught
  // at once; a pass runs when one does, or when the pass is due anyway.
  const auto candidates = pictures_.candidates(desktop.windows, tracker_, live_, profile);
  const auto due = pictures_.due(candidates, services_.clock.now(), milliseconds(launch_.config.thumbnail_refresh_ms));
  // A capture pass is always followed by a snapshot carrying its pictures.
  if (!due.empty() || capture_due(changed, expansion)) {
    last_capture_ = services_.clock.now();
    passed_once_ = true;
    pictures_.take(desktop, tracker_, candidates, due, last_capture_, shelf_window_, profile);
    send_snapshot();
  } else if (send_due) {
    send_snapshot();
  }
  // The pause before the next poll is the caller's.
  dirty_ = false;
}

void Worker::run() {
  start();
  while (!ended_) {
    poll();
    if (ended_) break;
    wait_for_next_poll();
  }
}

bool Worker::pump_hotkeys(bool auto_hide) {
  TrackerGroupSwitcher switcher(tracker_, services_.desktop.activation);
  const auto toggles = hotkeys_.dispatch(switcher, launch_.shelf);
  if (toggles > 0 && auto_hide) reveal_hold_.hold();
  return switcher.switched();
}

bool Worker::take_commands(bool auto_hide) {
  drain_tray_commands(auto_hide);
  if (ended_) return false;
  if (launch_.show_requested()) {
    send(ShowShelf{});
    if (auto_hide) reveal_hold_.hold();
  }
  return drain_worker_commands();
}

void Worker::share_hotkey_problems(const ProblemReport& problems) {
  // Shown with start-up's own problems in the tray's balloon and the settings window.
  if (problems.problems().empty()) return;
  launch_.shared->problems.modify([&](std::vector<FileProblem>& all) {
    all.insert(all.end(), problems.problems().begin(), problems.problems().end());
  });
}

void Worker::hotkey_recording(bool recording) {
  if (recording) {
    const auto released = hotkeys_.release();
    log::info(log::kCore, "Hotkeys released while one is recorded", {{"released", released}});
    return;
  }
  if (!hotkeys_.released()) return;
  ProblemReport problems(std::cerr);
  const auto registered = hotkeys_.take_back(problems);
  share_hotkey_problems(problems);
  log::info(log::kCore, "Hotkeys registered again", {{"registered", registered}});
}

void Worker::drain_tray_commands(bool auto_hide) {
  if (!tray_) return;
  for (;;) {
    auto received = tray_->try_receive();
    if (received.status != ReceiveStatus::Item) return;
    switch (*received.item) {
      case TrayCommand::ToggleShelf:
        send(ToggleVisibility{});
        if (auto_hide) reveal_hold_.hold();
        break;
      case TrayCommand::OpenConfig: send(OpenSettings{}); break;
      case TrayCommand::Quit: quit(); return;
      case TrayCommand::EndSession: end_session(); break;
    }
  }
}

bool Worker::drain_worker_commands() {
  auto& activation = services_.desktop.activation;
  auto& commands = launch_.commands;
  // A switch or an edit: the shelf is shown the groups at once.
  bool regrouped = false;
  for (auto received = commands.try_receive(); received.status == ReceiveStatus::Item;
       received = commands.try_receive()) {
    std::visit(Overloaded{
                   [&](const SwitchToGroup& request) {
                     switch_to_group(tracker_, activation, request.id);
                     regrouped = true;
                   },
                   [&](const ActivateWindow& request) { activate_window(activation, request.hwnd); },
                   [&](const HotkeyRecording& request) { hotkey_recording(request.recording); },
                   [&](const GroupEdit& edit) {
                     regrouped = edit_done(edits_.apply(tracker_, edit, services_.new_group_id)) || regrouped;
                   },
                   [&](const UndoGroupEdit&) {
                     regrouped = edit_done(edits_.undo(tracker_, services_.new_group_id)) || regrouped;
                   },
                   [&](const CheckFullScreen&) { run_fullscreen_rule(); },
                   [&](const RegisterThumbnailsAgain&) {
                     if (!thumbnails_) return;
                     log::info(log::kThumbnail, "[thumb_mgr] Compositor restarted; registering the thumbnails again");
                     thumbnails_->forget_all();
                   },
                   [&](const PlaceThumbnails&) { slots_moved_ = true; },
               },
               *received.item);
  }
  return regrouped;
}

bool Worker::edit_done(const EditReport& report) {
  if (report.balloon && balloons_) balloons_->send(*report.balloon);
  return report.changed;
}

void Worker::run_cursor_test() {
  const auto cursor = services_.cursor.cursor_position().value_or(kUnknownCursor);
  // A poisoned monitor cell leaves nothing to compare with: no signal this poll.
  const auto& shared = *launch_.shared;
  const auto& config = launch_.config;
  const auto monitor = shared.monitor.load();
  if (!monitor) return;
  // The distances are layout units; the cursor moves in the monitor's pixels.
  const float scale = scale_of_dpi(shared.monitor_dpi.load());
  const auto pixels = [scale](std::int64_t units) {
    return static_cast<std::int32_t>(std::lround(static_cast<float>(units) * scale));
  };
  const auto reach = pixels(cursor_reach(shared.icon_only.load(), static_cast<std::int32_t>(config.shelf_width)));
  const auto signal =
      reveal_hold_.pass(cursor_signal(cursor, *monitor, shared.dock.load(), pixels(config.auto_hide_edge_px), reach));
  if (signal == CursorSignal::Peek) send(Peek{});
  if (signal == CursorSignal::Hide) send(Hide{});
}

// Windows tells the shelf's windows of a change of the displays; Wine changes
// its monitors without a word, so each poll compares the list as well.
void Worker::watch_monitors() {
  auto monitors = services_.desktop.monitors.display_monitors();
  if (monitors.empty()) return;  // none readable: nothing to compare with
  if (known_monitors_ && *known_monitors_ != monitors) {
    log::info(log::kCore, "[display] The monitors changed", {{"count", monitors.size()}});
    send(MonitorsChanged{});
  }
  known_monitors_ = std::move(monitors);
}

// Only a window that fills the shelf's own monitor counts; the shelf hides
// for it and comes back as it was, so a shelf put away stays away.
void Worker::run_fullscreen_rule() {
  const auto shelf_monitor = launch_.shared->monitor.load();
  const bool fullscreen =
      shelf_monitor && fullscreen_on(services_.desktop.windows, services_.desktop.monitors, *shelf_monitor);
  if (fullscreen != previous_fullscreen_) {
    log::info(log::kCore, fullscreen ? "[fullscreen] A window fills the shelf's monitor; the shelf steps aside"
                                     : "[fullscreen] The full-screen window left; the shelf comes back as it was");
    send(FullScreenChanged{fullscreen});
  }
  previous_fullscreen_ = fullscreen;
}

bool Worker::expansion_changed() {
  const auto current = launch_.shared->expanded.load().value_or(std::nullopt);
  const bool changed = current != last_expanded_;
  last_expanded_ = current;
  if (changed) {
    last_expanded_line_.clear();
    last_updating_line_.clear();
  }
  return changed;
}

bool Worker::capture_due(bool changed, bool expansion_changed) {
  if (!passed_once_ || changed || expansion_changed) return true;
  const auto elapsed = std::chrono::duration_cast<milliseconds>(services_.clock.now() - last_capture_);
  return elapsed.count() >= 0 && static_cast<std::uint64_t>(elapsed.count()) >= launch_.config.thumbnail_refresh_ms;
}

void Worker::send_snapshot(SnapshotLine line) {
  send_groups(line);
  bool found = false;
  {
    const TimedStep step(services_.profile, "icon lookup");
    found = look_up_icons(tracker_, icons_, services_.desktop.processes);
  }
  if (found) send_groups(SnapshotLine::Quiet);
}

void Worker::send_groups(SnapshotLine line) {
  const TimedStep step(services_.profile, "snapshot");
  auto snapshot = build_snapshot(tracker_, icons_, pictures_.cache(), services_.clock.now());
  for (auto& group : snapshot) {
    for (auto& entry : group.windows) entry.live_thumbnail = std::binary_search(live_.begin(), live_.end(), entry.hwnd);
  }
  if (line == SnapshotLine::Sampled && poll_count_ % 8 == 0) {
    std::size_t windows = 0;
    std::size_t with_thumbnails = 0;
    for (const auto& group : snapshot) {
      windows += group.windows.size();
      with_thumbnails += std::count_if(group.windows.begin(), group.windows.end(),
                                       [](const WindowEntry& entry) { return entry.thumbnail.has_value(); });
    }
    log::info(log::kCore, fmt::format("[update] sending {} groups, {} windows, {} with thumbnails", snapshot.size(),
                                      windows, with_thumbnails));
  }
  send(UpdateGroups{std::move(snapshot), edits_.undoable_edit(), edits_.edit_count()});
}

bool Worker::update_thumbnails(bool expansion_changed, SnapshotLine line) {
  // Copies only: no lock is held while the compositor is called.
  const SlotBounds bounds = launch_.shared->bounds.load().value_or(SlotBounds{});
  const auto expanded = launch_.shared->expanded.load().value_or(std::nullopt);
  const auto choice = choose_thumbnail_slots(tracker_.groups, bounds, expanded, launch_.shared->icon_only.load());

  const auto lines = thumbnail_lines(choice, bounds, expanded);
  for (const auto& line : lines.zero_sized) log::warn(log::kCore, line);
  if (lines.expanded) log_when_changed(last_expanded_line_, *lines.expanded);
  if (lines.missing) log::warn(log::kCore, *lines.missing);
  // Collapsed, the line is sampled with the snapshots; expanded, it is
  // written when what the poll did changes.
  if (expanded) {
    log_when_changed(last_updating_line_, lines.updating);
  } else if (line == SnapshotLine::Sampled && poll_count_ % 8 == 0) {
    log::info(log::kCore, lines.updating);
  }
  if (choice.keep_old_thumbnails) {
    log::info(log::kCore, "[bg-thumb] Skipping update \u2014 expanded but no bounds yet, keeping old thumbnails alive");
  } else {
    thumbnails_->update(*shelf_window_, choice.slots, choice.rects);
  }
  // The compositor shows a changed thumbnail set only after the frame is redone.
  if (expansion_changed) {
    log::info(log::kCore, "[bg-thumb] Forcing DWM flush after expansion change");
    services_.compositor.refresh_frame(*shelf_window_);
  }
  auto live = thumbnails_->live_sources();
  if (live == live_) return false;
  live_ = std::move(live);
  return true;
}

void Worker::place_thumbnails_now() {
  // While the shelf is dragged the pictures would trail behind it; the poll after it lands places them.
  if (!shelf_window_ || !thumbnails_ || dragging()) return;
  const TimedStep step(services_.profile, "thumbnail upkeep");
  const bool expansion = expansion_changed();
  expansion_between_polls_ = expansion_between_polls_ || expansion;
  // The shelf stops drawing the still pictures of windows that went live, and draws those that did not.
  if (update_thumbnails(expansion, SnapshotLine::Quiet)) send_snapshot(SnapshotLine::Quiet);
}

void Worker::log_when_changed(std::string& last, std::string line) {
  if (line == last) return;
  log::info(log::kCore, line);
  last = std::move(line);
}

void Worker::quit() {
  log::info(log::kCore, "Saving groups before shutdown");
  if (const auto saved = edits_.save_at_quit(tracker_); !saved) {
    log::error(log::kCore, "Failed to save groups", {{"e", saved.error()}});
  }
  ended_ = true;
  services_.exit_process(0);
}

void Worker::end_session() {
  log::info(log::kCore, "Saving groups before the session ends");
  const auto saved = edits_.save_at_quit(tracker_);
  if (saved) {
    log::info(log::kCore, "Groups saved before the session ends");
  } else {
    log::error(log::kCore, "Failed to save groups", {{"e", saved.error()}});
  }
  if (session_saved_) session_saved_->send(SessionSaved{saved.ok()});
}

void run_worker(WorkerLaunch launch, WorkerServices services) {
  Worker worker(std::move(launch), std::move(services));
  worker.run();
}

}  // namespace tessaron
