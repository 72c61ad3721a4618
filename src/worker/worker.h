#pragma once
// The background worker, thread "tessaron-background": polls the desktop,
// keeps the groups, feeds the shelf its snapshots and signals, pumps the
// hotkeys, relays the tray's commands, carries out the shelf's commands and
// drives the live thumbnails.

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include "core/channel.h"
#include "core/messages.h"
#include "core/step_times.h"
#include "desktop/grouping.h"
#include "desktop/icon_cache.h"
#include "desktop/tray_menu.h"
#include "desktop/window_capture.h"
#include "platform/compositor.h"
#include "platform/cursor_source.h"
#include "platform/desktop_platform.h"
#include "platform/hotkey_host.h"
#include "worker/hotkey_registry.h"
#include "worker/thumbnail_manager.h"
#include "worker/worker_clock.h"
#include "worker/worker_launch.h"

namespace tessaron {

// Everything the worker reaches outside itself. The program passes the real
// desktop; tests pass fakes, a manual clock and a recording exit.
struct WorkerServices {
  WorkerServices(DesktopPlatform desktop, HotkeyHost& hotkeys, Compositor& compositor, CursorSource& cursor,
                 WorkerClock& clock)
      : desktop(desktop), hotkeys(hotkeys), compositor(compositor), cursor(cursor), clock(clock) {}

  DesktopPlatform desktop;
  HotkeyHost& hotkeys;
  Compositor& compositor;
  CursorSource& cursor;
  WorkerClock& clock;
  // Starts the tray thread; nothing when there is no tray.
  std::function<std::optional<Receiver<TrayCommand>>()> start_tray;
  // Ends the process at once with the code, without tearing down what other
  // threads still use; in the program it never returns.
  std::function<void(int)> exit_process = [](int code) { std::_Exit(code); };
  GroupIdSource new_group_id = GroupId::random;
  // Where `tessaron-probe profile` sums the time of each step of a poll; the
  // program passes none and reads no clock for it.
  StepTimes* profile = nullptr;

  // The same services over another desktop, as the probe lends the worker
  // timed queries. A service added above is carried over here too.
  WorkerServices with_desktop(DesktopPlatform other) && {
    WorkerServices moved(other, hotkeys, compositor, cursor, clock);
    moved.start_tray = std::move(start_tray);
    moved.exit_process = std::move(exit_process);
    moved.new_group_id = std::move(new_group_id);
    moved.profile = profile;
    return moved;
  }
};

class Worker {
 public:
  Worker(WorkerLaunch launch, WorkerServices services);
  Worker(const Worker&) = delete;
  Worker& operator=(const Worker&) = delete;
  ~Worker();

  // Start: tracker and groups, hotkeys, tray, the shelf window, thumbnails and captures.
  void start();
  // One poll, without the pause that follows it.
  void poll();
  // start, then poll and pause forever (until the process ends).
  void run();

  // True once "Quit" has ended the process (only observable where the exit returns).
  bool ended() const { return ended_; }
  const WindowTracker& tracker() const { return tracker_; }
  std::optional<WindowHandle> shelf_window() const { return shelf_window_; }
  const CaptureCache& captures() const { return captures_; }
  std::uint64_t poll_count() const { return poll_count_; }

 private:
  void drain_tray_commands(bool auto_hide);
  void drain_worker_commands();
  void run_cursor_test();
  void run_fullscreen_rule(bool auto_hide);
  bool expansion_changed();
  bool capture_due(bool changed, bool expansion_changed);
  void capture_pass();
  void send_snapshot();
  void update_thumbnails(bool expansion_changed);
  void quit();
  void send(InboxMessage message) { launch_.shelf.send(std::move(message)); }
  bool dragging() const { return launch_.drag && launch_.drag->dragging(); }

  WorkerLaunch launch_;
  WorkerServices services_;

  WindowTracker tracker_;
  IconCache icons_;
  HotkeyRegistry hotkeys_;
  std::optional<Receiver<TrayCommand>> tray_;
  std::optional<WindowHandle> shelf_window_;
  std::optional<ThumbnailManager> thumbnails_;
  CaptureCache captures_;
  // The configured width, clamped to what a picture may be.
  std::uint32_t thumbnail_width_;
  MonotonicInstant last_capture_{};
  // The expansion the previous poll saw.
  std::optional<GroupId> last_expanded_;
  bool dirty_ = true;
  bool previous_fullscreen_ = false;
  std::uint64_t poll_count_ = 0;
  bool ended_ = false;
};

// Runs the worker on the calling thread; returns only if the process exit does.
void run_worker(WorkerLaunch launch, WorkerServices services);

// A picture with more than 100 non-zero bytes: a capture that painted something
// (counted by the "[capture]" line's with_pixels).
bool has_pixels(const RgbaImage& image);

}  // namespace tessaron
