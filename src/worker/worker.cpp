#include "worker/worker.h"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <iostream>
#include <limits>
#include <unordered_set>

#include "config/text.h"
#include "core/log.h"
#include "desktop/fullscreen.h"
#include "desktop/group_switching.h"
#include "desktop/shelf_window.h"
#include "desktop/window_listing.h"
#include "worker/cursor_signal.h"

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
    tessaron::switch_to_index(tracker_, activation_, static_cast<std::size_t>(n));
  }
  void switch_next_group() override { tessaron::switch_next_group(tracker_, activation_); }
  void switch_previous_group() override { tessaron::switch_previous_group(tracker_, activation_); }

 private:
  WindowTracker& tracker_;
  WindowActivation& activation_;
};

std::string prefix(std::string_view text, std::size_t bytes) { return std::string(text.substr(0, bytes)); }

// How the expanded group's key list names each key: short keys whole, group ids by their start.
std::string abbreviated_key(std::string_view key) {
  return key.size() < 13 ? std::string(key) : prefix(key, 8) + "...";
}

}  // namespace

SharedCell<std::optional<GroupId>>& last_expanded_cell() {
  static SharedCell<std::optional<GroupId>> cell;
  return cell;
}

bool has_pixels(const RgbaImage& image) {
  const auto pixels = image.pixels();
  const auto length = std::min<std::uint64_t>(pixels.size(), std::uint64_t{image.width()} * image.height() * 4);
  std::size_t non_zero = 0;
  for (std::size_t i = 0; i < length; ++i) {
    if (pixels[i] != 0 && ++non_zero > 100) return true;
  }
  return false;
}

Worker::Worker(AppConfig config, std::vector<PersistedGroup> persisted, Sender<InboxMessage> shelf,
               Receiver<WorkerCommand> commands, std::shared_ptr<SharedState> shared, Rect target_monitor,
               WorkerServices services)
    : config_(std::move(config)),
      persisted_(std::move(persisted)),
      shelf_(std::move(shelf)),
      commands_(std::move(commands)),
      shared_(std::move(shared)),
      target_monitor_(target_monitor),
      services_(std::move(services)),
      icons_(services_.desktop.icons, services_.desktop.processes),
      hotkeys_(services_.hotkeys),
      thumbnail_width_(clamped_thumbnail_width(config_.thumbnail_width)) {
  if (services_.last_expanded == nullptr) services_.last_expanded = &last_expanded_cell();
}

Worker::~Worker() = default;

void Worker::start() {
  auto& desktop = services_.desktop;
  // 1-2. One listing of the desktop, filed into the persisted groups and new ones.
  tracker_ = create_tracker(desktop.windows, desktop.processes);
  seed_groups(tracker_, persisted_, services_.new_group_id);
  assign_initial_windows(tracker_, services_.new_group_id);
  log::info(log::kCore, "Initial groups built", {{"groups", tracker_.groups.size()}});

  // 3. Registered from this thread, so WM_HOTKEY arrives in this thread's queue.
  ProblemReport problems(std::cerr);
  const auto registered = register_hotkeys(hotkeys_, config_.hotkeys, problems);
  // Shown with start-up's own problems in the tray's balloon and the settings window.
  if (!problems.problems().empty()) {
    shared_->problems.modify([&](std::vector<FileProblem>& all) {
      all.insert(all.end(), problems.problems().begin(), problems.problems().end());
    });
  }
  log::info(log::kCore, "Hotkeys registered", {{"registered", registered}});

  // 4.
  if (services_.start_tray) tray_ = services_.start_tray();

  // 5. The shelf hands its window over once the main thread has opened it. A
  // shelf that does not (the probe's stand-in) is found by its title instead.
  for (int attempt = 0; attempt < kShelfSearchAttempts && !shelf_window_; ++attempt) {
    services_.clock.sleep_for(kShelfSearchPause);
    shelf_window_ = shared_->shelf_window.load().value_or(std::nullopt);
    if (!shelf_window_) shelf_window_ = find_shelf_window(desktop.windows);
  }
  if (shelf_window_) {
    log::info(log::kCore, "Found shelf HWND for DWM thumbnails", {{"hwnd", *shelf_window_}});
  } else {
    log::warn(log::kCore, "Could not find shelf HWND \u2014 DWM thumbnails disabled");
  }

  // 6.
  thumbnails_.emplace(services_.compositor);
  captures_.clear();
  last_capture_ = services_.clock.now();
}

void Worker::poll() {
  if (ended_) return;
  auto& desktop = services_.desktop;
  StepTimes* const profile = services_.profile;
  const TimedStep whole_poll(profile, "poll");
  const auto now = services_.clock.now();

  // 1.
  bool changed = false;
  {
    const TimedStep step(profile, "listing");
    const auto changes = diff_windows(tracker_, desktop.windows, desktop.processes, now);
    changed = apply_changes(tracker_, changes, services_.new_group_id);
  }
  // 2.
  const bool auto_hide = shared_->auto_hide.load();
  // 3.
  {
    const TimedStep step(profile, "hotkey pump");
    TrackerGroupSwitcher switcher(tracker_, desktop.activation);
    dispatch_hotkeys(hotkeys_, switcher, shelf_, auto_hide);
  }
  // 4.
  dirty_ = dirty_ || changed;
  // 5.
  {
    const TimedStep step(profile, "tray and commands");
    drain_tray_commands(auto_hide);
    if (ended_) return;
    if (services_.show_requested()) send(ShowShelf{});
    // 6.
    drain_worker_commands();
  }
  // 7.
  if (auto_hide) {
    const TimedStep step(profile, "cursor test");
    run_cursor_test();
  }
  // 8.
  {
    const TimedStep step(profile, "full-screen test");
    run_fullscreen_rule(auto_hide);
  }
  // 9.
  ++poll_count_;
  const bool eighth = poll_count_ % 8 == 0;
  const bool send_due = dirty_ || eighth;
  // 10.
  const bool expansion = expansion_changed();
  // 11-12.
  if (capture_due(changed, expansion)) {
    capture_pass();
    send_snapshot();
  } else if (send_due) {
    send_snapshot();
  }
  // 13.
  if (shelf_window_ && !services_.is_dragging()) {
    const TimedStep step(profile, "thumbnail upkeep");
    update_thumbnails(expansion);
  }
  // 14. (the pause is the caller's)
  dirty_ = false;
}

void Worker::run() {
  start();
  while (!ended_) {
    poll();
    if (ended_) break;
    services_.clock.sleep_for(milliseconds(config_.poll_interval_ms));
  }
}

void Worker::drain_tray_commands(bool auto_hide) {
  if (!tray_) return;
  for (;;) {
    auto received = tray_->try_receive();
    if (received.status != ReceiveStatus::Item) return;
    switch (*received.item) {
      case TrayCommand::ToggleShelf:
        if (!auto_hide) send(ToggleVisibility{});
        break;
      case TrayCommand::OpenConfig: send(OpenSettings{}); break;
      case TrayCommand::Quit: quit(); return;
    }
  }
}

void Worker::drain_worker_commands() {
  auto& activation = services_.desktop.activation;
  for (auto received = commands_.try_receive(); received.status == ReceiveStatus::Item;
       received = commands_.try_receive()) {
    if (const auto* request = std::get_if<SwitchToGroup>(&*received.item)) {
      switch_to_group(tracker_, activation, request->id);
    } else if (const auto* request = std::get_if<ActivateWindow>(&*received.item)) {
      activate_window(activation, request->hwnd);
    }
  }
}

void Worker::run_cursor_test() {
  const auto cursor = services_.cursor.cursor_position().value_or(kUnknownCursor);
  // A poisoned monitor cell leaves nothing to compare with: no signal this poll.
  const auto monitor = shared_->monitor.load();
  if (!monitor) return;
  const auto reach = cursor_reach(shared_->icon_only.load(), static_cast<std::int32_t>(config_.shelf_width));
  const auto signal = cursor_signal(cursor, *monitor, shared_->dock.load(),
                                    static_cast<std::int32_t>(config_.auto_hide_edge_px), reach);
  if (signal == CursorSignal::Peek) send(Peek{});
  if (signal == CursorSignal::Hide) send(Hide{});
}

void Worker::run_fullscreen_rule(bool auto_hide) {
  const bool fullscreen = foreground_is_fullscreen(services_.desktop.windows, services_.desktop.monitors);
  if (fullscreen && !previous_fullscreen_) {
    if (auto_hide) {
      send(Hide{});
    } else {
      send(ToggleVisibility{});
    }
  } else if (!fullscreen && previous_fullscreen_ && !auto_hide) {
    send(ToggleVisibility{});
  }
  previous_fullscreen_ = fullscreen;
}

bool Worker::expansion_changed() {
  const auto current = shared_->expanded.load().value_or(std::nullopt);
  const auto previous = services_.last_expanded->load().value_or(std::nullopt);
  services_.last_expanded->store(current);
  return current != previous;
}

bool Worker::capture_due(bool changed, bool expansion_changed) {
  if (captures_.empty() || changed || expansion_changed) return true;
  const auto elapsed = std::chrono::duration_cast<milliseconds>(services_.clock.now() - last_capture_);
  return elapsed.count() >= 0 && static_cast<std::uint64_t>(elapsed.count()) >= config_.thumbnail_refresh_ms;
}

void Worker::capture_pass() {
  const TimedStep whole_pass(services_.profile, "capture pass");
  last_capture_ = services_.clock.now();
  auto& desktop = services_.desktop;
  std::vector<WindowHandle> due;
  for (const auto& group : tracker_.groups) {
    for (const auto& window : group.windows) {
      // A minimised window paints only a caption-sized strip far off-screen;
      // its last picture is the better one.
      if (!desktop.windows.is_minimized(window.hwnd)) due.push_back(window.hwnd);
    }
  }
  auto pass = capture_windows(desktop.windows, desktop.capture, due, thumbnail_width_, services_.profile);
  // A window that failed keeps its older picture, if any.
  const std::size_t captured = pass.pictures.size();
  const std::size_t failed = pass.failed;
  for (auto& [window, picture] : pass.pictures) captures_.insert_or_assign(window, std::move(picture));
  // Pictures of windows that are gone are never shown again; a reused handle
  // must not show the old window's picture, and the cache must not grow forever.
  std::erase_if(captures_, [&](const auto& entry) { return !tracker_.window_map.contains(entry.first); });
  const auto with_pixels =
      std::count_if(captures_.begin(), captures_.end(), [](const auto& entry) { return has_pixels(entry.second); });
  log::info(log::kCore, fmt::format("[capture] captured={}, failed={}, cache={}, with_pixels={}", captured, failed,
                                    captures_.size(), with_pixels));
}

void Worker::send_snapshot() {
  const TimedStep step(services_.profile, "snapshot");
  auto snapshot = build_snapshot(tracker_, icons_, services_.desktop.processes, captures_, services_.clock.now());
  if (poll_count_ % 8 == 0) {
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
  send(UpdateGroups{std::move(snapshot)});
}

void Worker::update_thumbnails(bool expansion_changed) {
  // 1. Copies only: no lock is held while the compositor is called.
  const SlotBounds bounds = shared_->bounds.load().value_or(SlotBounds{});
  const auto expanded = shared_->expanded.load().value_or(std::nullopt);
  std::vector<ThumbnailSlot> slots;
  std::vector<SlotRect> rects;

  const auto log_update = [&] {
    log::info(log::kCore, fmt::format("[bg-thumb] Updating {} groups with {} slot_bounds (expanded={})", slots.size(),
                                      rects.size(), expanded_text(expanded)));
  };

  bool call_manager = true;
  if (!expanded) {
    // 2. One fanned stack per measured group tile; none in icon-only mode.
    if (!shared_->icon_only.load()) {
      for (const auto& group : tracker_.groups) {
        const auto key = group_slot_key(group.id);
        const auto rect = bounds.find(key);
        if (rect == bounds.end()) continue;
        ThumbnailSlot slot{key, {}};
        for (const auto& window : group.windows) slot.windows.push_back(window.hwnd);
        slots.push_back(std::move(slot));
        rects.push_back({key, rect->second});
      }
    }
    if (poll_count_ % 8 == 0) log_update();
  } else {
    // 3. One picture per measured window row of the expanded group.
    const auto group = std::find_if(tracker_.groups.begin(), tracker_.groups.end(),
                                    [&](const TrackedGroup& g) { return g.id == *expanded; });
    if (group != tracker_.groups.end()) {
      std::vector<std::string> missing;
      std::size_t found = 0;
      for (std::size_t i = 0; i < group->windows.size(); ++i) {
        const auto key = window_slot_key(group->id, i);
        const auto rect = bounds.find(key);
        if (rect == bounds.end()) {
          missing.push_back(key);
        } else if (rect->second.width < 1 || rect->second.height < 1) {
          log::warn(log::kCore, fmt::format("[bg-thumb] Expanded bound key={} has zero size: {}x{}", prefix(key, 12),
                                            rect->second.width, rect->second.height));
        } else {
          slots.push_back({key, {group->windows[i].hwnd}});
          rects.push_back({key, rect->second});
          ++found;
        }
      }
      std::vector<std::string> all_keys;
      for (const auto& [key, rect] : bounds) all_keys.push_back(abbreviated_key(key));
      log::info(log::kCore, fmt::format("[bg-thumb] EXPANDED group={}: {} windows, {} bounds found, {} missing, "
                                        "all_keys={}",
                                        group->id.short_text(), group->windows.size(), found, missing.size(),
                                        quoted_list(all_keys)));
      if (!missing.empty()) {
        for (auto& key : missing) key = prefix(key, 12);
        log::warn(log::kCore, "[bg-thumb] Missing expanded bound keys: " + quoted_list(missing));
      }
    }
    // 4.
    log_update();
    if (rects.empty()) {
      log::info(log::kCore,
                "[bg-thumb] Skipping update \u2014 expanded but no bounds yet, keeping old thumbnails alive");
      call_manager = false;
    }
  }
  // 5.
  if (call_manager) thumbnails_->update(*shelf_window_, slots, rects);
  // 6. The compositor shows a changed thumbnail set only after the frame is redone.
  if (expansion_changed) {
    log::info(log::kCore, "[bg-thumb] Forcing DWM flush after expansion change");
    services_.compositor.refresh_frame(*shelf_window_);
  }
}

void Worker::quit() {
  log::info(log::kCore, "Saving groups before shutdown");
  std::vector<PersistedGroup> groups;
  groups.reserve(tracker_.groups.size());
  for (const auto& group : tracker_.groups) groups.push_back({group.name, group.process_names});
  if (const auto saved = services_.save_groups(groups); !saved) {
    log::error(log::kCore, "Failed to save groups", {{"e", saved.error()}});
  }
  ended_ = true;
  services_.exit_process(0);
}

void run_worker(AppConfig config, std::vector<PersistedGroup> persisted, Sender<InboxMessage> shelf,
                Receiver<WorkerCommand> commands, std::shared_ptr<SharedState> shared, Rect target_monitor,
                WorkerServices services) {
  Worker worker(std::move(config), std::move(persisted), std::move(shelf), std::move(commands), std::move(shared),
                target_monitor, std::move(services));
  worker.run();
}

}  // namespace tessaron
