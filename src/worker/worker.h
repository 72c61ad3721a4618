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
#include <string>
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
#include "platform/keyboard_layout.h"
#include "platform/worker_waker.h"
#include "worker/cursor_signal.h"
#include "worker/group_editor.h"
#include "worker/hotkey_registry.h"
#include "worker/thumbnail_manager.h"
#include "worker/window_pictures.h"
#include "worker/worker_clock.h"
#include "worker/worker_launch.h"

namespace tessaron {

// The worker's ends of the tray's channels.
struct TrayLink {
  Receiver<TrayCommand> commands;
  // Notes the tray shows in a balloon beside its icon.
  Sender<TrayBalloon> balloons;
  // The answer to EndSession, which the tray's thread waits for.
  std::optional<Sender<SessionSaved>> session_saved{};
};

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
  std::function<std::optional<TrayLink>()> start_tray;
  // Ends the process at once with the code, without tearing down what other
  // threads still use; in the program it never returns.
  std::function<void(int)> exit_process = [](int code) { std::_Exit(code); };
  GroupIdSource new_group_id = GroupId::random;
  // Where `tessaron-probe profile` sums the time of each step of a poll; the
  // program passes none and reads no clock for it.
  StepTimes* profile = nullptr;
  // What run() waits on between polls. None (the probe and the benchmarks
  // only poll): the pause is a plain sleep on the clock.
  WorkerWaker* waker = nullptr;
  // The keyboard layouts a Ctrl+Alt hotkey is checked against; none: no check.
  KeyboardLayouts* keyboard = nullptr;

  // The same services over another desktop, as the probe lends the worker
  // timed queries. A service added above is carried over here too.
  WorkerServices with_desktop(DesktopPlatform other) && {
    WorkerServices moved(other, hotkeys, compositor, cursor, clock);
    moved.start_tray = std::move(start_tray);
    moved.exit_process = std::move(exit_process);
    moved.new_group_id = std::move(new_group_id);
    moved.profile = profile;
    moved.waker = waker;
    moved.keyboard = keyboard;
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
  // Until the next poll is due (poll_interval_ms after the last one ended):
  // waits on the waker and handles what arrives as it arrives. Returns early
  // only when Quit ended the process.
  void wait_for_next_poll();
  // start, then poll and wait forever (until the process ends).
  void run();

  // True once "Quit" has ended the process (only observable where the exit returns).
  bool ended() const { return ended_; }
  const WindowTracker& tracker() const { return tracker_; }
  std::optional<WindowHandle> shelf_window() const { return shelf_window_; }
  const CaptureCache& captures() const { return pictures_.cache(); }
  std::uint64_t poll_count() const { return poll_count_; }

 private:
  // Between polls, when the waker says something arrived: the poll's input
  // part, the window events, and at once a snapshot after a switch.
  void take_input();
  // Hotkeys, the tray's commands, another start's request and the shelf's
  // commands; true when one of them switched or edited groups, which the
  // shelf is shown at once. Quit ends it early.
  bool pump_hotkeys(bool auto_hide);
  bool take_commands(bool auto_hide);
  void drain_tray_commands(bool auto_hide);
  bool drain_worker_commands();
  // The hotkeys' problems (bad entries, refused registrations) join start-up's.
  void share_hotkey_problems(const ProblemReport& problems);
  // The settings window records a combination (true) or has stopped (false):
  // the worker's own hotkeys are given up meanwhile, so the keys reach it.
  void hotkey_recording(bool recording);
  // After an edit of the groups or its undo: its balloon to the tray; true
  // when the groups changed.
  bool edit_done(const EditReport& report);
  // The session ends: the groups are saved as at Quit and the tray is told,
  // but the process is left to the system, which ends it.
  void end_session();
  // The waker's window events: a listing soon after, coalesced and spaced.
  void schedule_event_listing();
  void event_listing();
  void run_cursor_test();
  void run_fullscreen_rule();
  void watch_monitors();
  bool expansion_changed();
  // Whether a pass runs even if no window needs a picture: the first poll, a
  // change of the groups or of the expansion, or the refresh.
  bool capture_due(bool changed, bool expansion_changed);
  // The "[update]" line is sampled with the polls; snapshots between polls send quietly.
  enum class SnapshotLine : std::uint8_t { Sampled, Quiet };
  // The groups to the shelf, then, when the cache lacked a group's icon, the
  // icon in a second snapshot: the shell can take tens of milliseconds per
  // executable, and a new card should not wait for its icon.
  void send_snapshot(SnapshotLine line = SnapshotLine::Sampled);
  void send_groups(SnapshotLine line);
  // True when the set of windows with a live thumbnail changed. Its sampled
  // "[bg-thumb] Updating" line is the poll's; between polls it is not written.
  bool update_thumbnails(bool expansion_changed, SnapshotLine line);
  // Between polls, when the shelf stored slots that moved.
  void place_thumbnails_now();
  // A "[bg-thumb]" line, written only when it differs from the last one of its kind.
  void log_when_changed(std::string& last, std::string line);
  void quit();
  void send(InboxMessage message) { launch_.shelf.send(std::move(message)); }
  bool dragging() const { return launch_.drag && launch_.drag->dragging(); }

  WorkerLaunch launch_;
  WorkerServices services_;

  WindowTracker tracker_;
  IconCache icons_;
  HotkeyRegistry hotkeys_;
  std::optional<Receiver<TrayCommand>> tray_;
  // The monitors the last poll found; nothing before the first.
  std::optional<std::vector<DisplayMonitor>> known_monitors_;
  std::optional<Sender<TrayBalloon>> balloons_;
  std::optional<Sender<SessionSaved>> session_saved_;
  // The person's edits of the groups, their undo and groups.json.
  GroupEditor edits_;
  std::optional<WindowHandle> shelf_window_;
  std::optional<ThumbnailManager> thumbnails_;
  WindowPictures pictures_;
  // The windows the compositor paints live, as the last snapshot told the shelf.
  std::vector<WindowHandle> live_;
  MonotonicInstant last_capture_{};
  bool passed_once_ = false;
  // The expansion the previous poll saw.
  std::optional<GroupId> last_expanded_;
  // The shelf's slots moved since the worker last placed the thumbnails.
  bool slots_moved_ = false;
  // Thumbnails placed between polls saw the expansion change first; the next
  // poll's capture pass still counts it.
  bool expansion_between_polls_ = false;
  bool dirty_ = true;
  // An event-driven listing found changes the poll has not filed yet: the
  // poll treats them as its own (a capture pass follows).
  bool listed_changes_ = false;
  // When the window events ask for a listing, and when the last such listing ran.
  std::optional<MonotonicInstant> listing_due_;
  std::optional<MonotonicInstant> last_event_listing_;
  // Listings left to find a window whose creation was announced before it could be listed.
  int creation_relistings_ = 0;
  // The last "[bg-thumb] EXPANDED" and expanded "[bg-thumb] Updating" lines;
  // cleared when the expansion changes, so a new expansion says it again.
  std::string last_expanded_line_;
  std::string last_updating_line_;
  bool previous_fullscreen_ = false;
  // Keeps a shelf shown on request in view until the cursor has been to it.
  RevealHold reveal_hold_;
  std::uint64_t poll_count_ = 0;
  bool ended_ = false;
};

// Runs the worker on the calling thread; returns only if the process exit does.
void run_worker(WorkerLaunch launch, WorkerServices services);

}  // namespace tessaron
