#pragma once
// A worker on a fake desktop with two applications (a notepad that paints
// and, under it, an editor that does not, so it gets no picture), a manual
// clock and recording tray and exit. Tests change the configuration, the
// shared cells or the groups file, then start().

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/fake/failing_file_system.h"
#include "core/log.h"
#include "platform/fake/compositor_fake.h"
#include "platform/fake/cursor_fake.h"
#include "platform/fake/desktop_fake.h"
#include "platform/fake/hotkey_fake.h"
#include "platform/fake/worker_waker_fake.h"
#include "worker/worker.h"

namespace tessaron::worker_test {

using namespace std::chrono_literals;

inline constexpr ProcessId kOwnPid = 4242;
inline constexpr ProcessId kNotepad = 100;
inline constexpr ProcessId kEditor = 200;
inline constexpr Rect kMonitor{0, 0, 1920, 1080};

// Predictable group ids: 00000001-..., 00000002-..., in creation order.
inline GroupIdSource counting_ids() {
  auto next = std::make_shared<std::uint8_t>(0);
  return [next] {
    std::array<std::uint8_t, 16> bytes{};
    bytes[3] = ++*next;
    return GroupId::from_random_bytes(bytes);
  };
}

// A fresh directory named after the running test, removed at its end.
class ScratchDirectory {
 public:
  ScratchDirectory() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    path_ = std::filesystem::temp_directory_path() /
            ("tessaron-worker-" + std::string(info->test_suite_name()) + "-" + info->name());
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ScratchDirectory(const ScratchDirectory&) = delete;
  ScratchDirectory& operator=(const ScratchDirectory&) = delete;
  ~ScratchDirectory() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }

  const std::filesystem::path& path() const { return path_; }
  void write(std::string_view name, std::string_view bytes) const {
    std::ofstream(path_ / name, std::ios::binary) << bytes;
  }
  // Nothing when there is no such file.
  std::optional<std::string> read(std::string_view name) const {
    std::ifstream in(path_ / name, std::ios::binary);
    if (!in) return std::nullopt;
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }

 private:
  std::filesystem::path path_;
};

// The real file system, failing at one step of every write while `failing` is set.
class SwitchableFileSystem final : public FileSystem {
 public:
  std::optional<WriteStep> failing;
  Failure failure = Failure::Error;

  Result<std::unique_ptr<WritableFile>> create(const std::filesystem::path& path) override {
    return current().create(path);
  }
  Status rename(const std::filesystem::path& from, const std::filesystem::path& to) override {
    return current().rename(from, to);
  }
  void remove(const std::filesystem::path& path) override { current().remove(path); }

 private:
  FileSystem& current() {
    if (!failing) return real_file_system();
    failing_.emplace(*failing, failure);
    return *failing_;
  }
  std::optional<FailingFileSystem> failing_;
};

inline std::string kind(const InboxMessage& message) {
  return std::visit(
      [](const auto& m) -> std::string {
        using T = std::decay_t<decltype(m)>;
        if constexpr (std::is_same_v<T, UpdateGroups>) return "UpdateGroups";
        if constexpr (std::is_same_v<T, ToggleVisibility>) return "ToggleVisibility";
        if constexpr (std::is_same_v<T, OpenSettings>) return "OpenSettings";
        if constexpr (std::is_same_v<T, Peek>) return "Peek";
        if constexpr (std::is_same_v<T, ShowShelf>) return "ShowShelf";
        if constexpr (std::is_same_v<T, MonitorsChanged>) return "MonitorsChanged";
        if constexpr (std::is_same_v<T, FullScreenChanged>) return m.covering ? "FullScreen on" : "FullScreen off";
        if constexpr (std::is_same_v<T, BarsMoved>) return "BarsMoved";
        return "Hide";
      },
      message);
}

class WorkerTest : public ::testing::Test {
 protected:
  WorkerTest() {
    desktop.set_monitors({kMonitor});
    desktop.set_current_process(kOwnPid);
    desktop.add_process(kOwnPid, "C:\\Tessaron\\tessaron.exe");
    desktop.add_process(kNotepad, "C:\\windows\\system32\\notepad.exe");
    desktop.add_process(kEditor, "C:\\Tools\\editor.exe");
    FakeWindow note;
    note.pid = kNotepad;
    note.title = u"Untitled - Notepad";
    note.rect = {100, 100, 40, 30};
    note.pixels = std::vector<std::uint8_t>(std::size_t{40} * 30 * 4, 0x80);
    note.pixels[0] = 0x40;  // more than one colour: a picture, not an empty capture
    notepad = desktop.add_window(note);
    editor = desktop.add_app_window(kEditor, "notes.txt - Editor");
  }

  // The shelf window the main thread opens; found by the worker's search.
  void open_shelf() {
    FakeWindow shelf;
    shelf.pid = kOwnPid;
    shelf.title = u"Tessaron Shelf";
    shelf.extended_style = kExStyleToolWindow;
    shelf.rect = {0, 0, 200, 1080};
    shelf_window = desktop.add_window(shelf);
  }

  void start() {
    make_worker(clock);
    worker->start();
  }

  void make_worker(WorkerClock& worker_clock) {
    WorkerServices services{desktop.platform(), hotkeys, compositor, cursor, worker_clock};
    services.start_tray = [this]() -> std::optional<TrayLink> {
      if (!with_tray) return std::nullopt;
      auto [sender, receiver] = make_channel<TrayCommand>();
      tray = std::move(sender);
      auto [balloon_sender, balloon_receiver] = make_channel<TrayBalloon>();
      balloons = std::move(balloon_receiver);
      auto [saved_sender, saved_receiver] = make_channel<SessionSaved>();
      session_saved = std::move(saved_receiver);
      return TrayLink{std::move(receiver), std::move(balloon_sender), std::move(saved_sender)};
    };
    services.exit_process = [this](int code) { exit_codes.push_back(code); };
    services.new_group_id = counting_ids();
    services.waker = &waker;
    services.profile = &profile;
    auto [commands_sender, commands_receiver] = make_channel<WorkerCommand>();
    commands = std::move(commands_sender);
    WorkerLaunch launch{config, persisted, inbox.first, std::move(commands_receiver), shared, drag};
    if (show_requested) launch.show_requested = show_requested;
    launch.groups_file = std::move(groups_file);
    launch.start_balloon = start_balloon;
    worker = std::make_unique<Worker>(std::move(launch), std::move(services));
  }

  std::vector<InboxMessage> poll() {
    worker->poll();
    clock.advance(std::chrono::milliseconds(config.poll_interval_ms));
    return drain();
  }
  std::vector<std::string> poll_kinds() {
    std::vector<std::string> kinds;
    for (const auto& m : poll()) kinds.push_back(kind(m));
    return kinds;
  }
  // The poll's messages other than snapshots.
  std::vector<std::string> signals() {
    auto kinds = poll_kinds();
    std::erase(kinds, "UpdateGroups");
    return kinds;
  }
  std::vector<InboxMessage> drain() {
    std::vector<InboxMessage> messages;
    for (auto r = inbox.second.try_receive(); r.status == ReceiveStatus::Item; r = inbox.second.try_receive()) {
      messages.push_back(std::move(*r.item));
    }
    return messages;
  }
  const TrackedGroup& group_of(WindowHandle hwnd) const {
    for (const auto& group : worker->tracker().groups) {
      for (const auto& window : group.windows) {
        if (window.hwnd == hwnd) return group;
      }
    }
    throw std::runtime_error("no group");
  }
  std::size_t lines_with(std::string_view fragment) const {
    const auto messages = capture.messages();
    return std::count_if(messages.begin(), messages.end(),
                         [&](const std::string& m) { return m.find(fragment) != std::string::npos; });
  }

  log::Capture capture;
  FakeDesktop desktop;
  FakeHotkeyHost hotkeys;
  FakeCompositor compositor;
  FakeCursorSource cursor;
  ManualWorkerClock clock;
  // Its waits move the clock.
  FakeWorkerWaker waker{[this](std::chrono::milliseconds passed) { clock.advance(passed); }};
  // Counts the worker's steps: "listing" for polls, "event listing" for listings between them.
  StepTimes profile;
  // What the worker is launched with.
  AppConfig config;
  std::vector<PersistedGroup> persisted;
  std::shared_ptr<SharedState> shared = std::make_shared<SharedState>();
  std::shared_ptr<DragState> drag = std::make_shared<DragState>(drag_settings(config, {kMonitor}));
  // Unset: the launch's default, which never asks for the shelf.
  std::function<bool()> show_requested;
  // groups.json as the worker writes it; none: never written.
  std::optional<GroupsWriter> groups_file;
  // What the launch asks the tray to show once it runs.
  std::optional<TrayBalloon> start_balloon;
  bool with_tray = true;
  // The worker's ends of the channels, and what it did.
  std::pair<Sender<InboxMessage>, Receiver<InboxMessage>> inbox = make_channel<InboxMessage>();
  std::optional<Sender<WorkerCommand>> commands;
  std::optional<Sender<TrayCommand>> tray;
  std::optional<Receiver<TrayBalloon>> balloons;
  std::optional<Receiver<SessionSaved>> session_saved;
  std::vector<int> exit_codes;
  WindowHandle notepad = 0;
  WindowHandle editor = 0;
  WindowHandle shelf_window = 0;
  std::unique_ptr<Worker> worker;
};

}  // namespace tessaron::worker_test
