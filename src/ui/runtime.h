#pragma once
// The runtime: owns the program's state, runs `update` for each message and
// carries out the tasks it returns, calls `view` for every window, lays the
// views out, and paints and presents a window only when what it shows changed.

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ui/backend.h"
#include "ui/display_list.h"
#include "ui/events.h"
#include "ui/input.h"
#include "ui/layout.h"
#include "ui/subscription.h"
#include "ui/task.h"
#include "ui/widgets.h"

namespace tessaron::ui {

struct RuntimeSettings {
  Theme theme = Theme::dark();
  float default_text_size = 16;
};

// The program as the untyped core sees it.
struct ProgramHooks {
  std::function<std::vector<Action>(AnyMessage)> update;
  std::function<NodePtr(WindowId)> view;
  std::function<std::string(WindowId)> title;
  std::function<std::vector<Listener>()> subscription;
};

class RuntimeCore {
 public:
  RuntimeCore(Host& host, RuntimeSettings settings, ProgramHooks hooks);
  RuntimeCore(const RuntimeCore&) = delete;
  RuntimeCore& operator=(const RuntimeCore&) = delete;
  ~RuntimeCore();

  // Runs the boot task.
  void start(std::vector<Action> boot);

  // From the host. Safe to call while the runtime is busy (a window operation
  // that makes the platform report a resize): the event waits its turn.
  void handle(WindowEvent event);
  // Sends the messages of every timer due by the clock's now.
  void fire_timers();
  // From the host, on its thread, after a wake source called its function:
  // sends the message of every source that woke since the last call.
  void wake();
  // When the next timer falls due; nothing when no timer runs.
  std::optional<Instant> next_deadline() const;

  bool exit_requested() const { return exit_requested_; }

  // Observation, for hosts and tests.
  std::vector<WindowId> windows() const;
  bool has_window(WindowId id) const { return windows_.count(id) != 0; }
  // In pixels.
  std::optional<Size> window_size(WindowId id) const;
  // Pixels per layout unit; 1 for a window that is not open.
  float scale(WindowId id) const;
  std::string title(WindowId id) const;
  const LayoutTree* layout(WindowId id) const;
  const Canvas* frame(WindowId id) const;
  const WidgetStates* widget_states(WindowId id) const;
  // Frames painted for the window (and so presented).
  std::uint64_t repaints(WindowId id) const;
  std::uint64_t total_repaints() const { return total_repaints_; }
  std::uint64_t updates() const { return updates_; }
  // The visible bounds the program would be answered with now, in pixels.
  std::optional<Rectangle> visible_bounds(std::string_view widget_id, std::optional<WindowId> window = {}) const;
  // The whole and visible bounds the program would be answered with now, in pixels.
  std::optional<WidgetBounds> widget_bounds(std::string_view widget_id) const;

 private:
  struct Window {
    WindowSettings settings;
    Size size;  // pixels
    float scale = 1;
    std::string title;
    bool titled = false;
    NodePtr tree;
    LayoutTree layout;
    WidgetInput input;
    DisplayList shown;
    bool painted = false;
    Canvas canvas;
    bool needs_layout = true;
    bool needs_display = true;
    bool captured = false;  // the host holds the pointer for a drag
    std::uint64_t repaints = 0;
  };
  struct Timer {
    Duration every{};
    std::function<AnyMessage(Instant)> make;
    Instant next{};
  };
  // A hooked wake source. `pending` is set by the source's thread and taken
  // by wake(), so a burst of sends posts once.
  struct Wakeup {
    std::shared_ptr<std::atomic<bool>> pending;
    std::function<void(std::function<void()>)> hook;
  };

  void run();
  void process(const WindowEvent& event);
  void process(const WindowEvent& event, Window& window);
  InputContext context(const Window& window);
  void apply(InputResult result, Window& window);
  void follow_drag(WindowId id, Window& window);
  bool cancel_drags();
  void give_focus();
  void drain_messages();
  void execute(Action action);
  void close_window(WindowId id);
  void refresh();
  void answer_queries();
  void repaint();
  void resubscribe();
  void tell_system_change(const SystemChange& change);
  void rehook_wake_sources();

  Host& host_;
  WindowBackend& backend_;
  const Clock& clock_;
  Fonts& fonts_;
  RuntimeSettings settings_;
  ProgramHooks hooks_;
  Renderer renderer_;

  std::map<WindowId, Window> windows_;
  std::deque<WindowEvent> events_;
  std::deque<AnyMessage> messages_;
  std::vector<QueryVisibleBounds> queries_;
  std::vector<QueryWidgetBounds> widget_queries_;
  std::vector<std::string> focus_requests_;
  std::vector<Listener> listeners_;
  std::vector<Timer> timers_;
  std::map<const void*, Wakeup> wakeups_;
  // The popup menu shown and not closed yet, with what choosing an item sends.
  std::optional<ShowMenu> menu_;
  bool busy_ = false;
  bool state_changed_ = true;
  bool exit_requested_ = false;
  std::uint64_t total_repaints_ = 0;
  std::uint64_t updates_ = 0;
};

// A program in the update/view style, over its own State and Message types.
template <class State, class Message>
struct Program {
  std::function<Task<Message>(State&, Message)> update;
  std::function<Element<Message>(const State&, WindowId)> view;
  std::function<std::string(const State&, WindowId)> title;         // optional
  std::function<Subscription<Message>(const State&)> subscription;  // optional
};

// Runs a Program on a host. Construct it, then let the host run its loop
// (Win32) or drive it by hand (headless).
template <class State, class Message>
class Runtime {
 public:
  Runtime(Host& host, Program<State, Message> program, State state, Task<Message> boot = {},
          RuntimeSettings settings = {})
      : program_(std::move(program)), state_(std::move(state)), core_(host, settings, hooks()) {
    host.attach(&core_);
    core_.start(std::move(boot).take_actions());
  }
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  State& state() { return state_; }
  const State& state() const { return state_; }
  RuntimeCore& core() { return core_; }
  const RuntimeCore& core() const { return core_; }

 private:
  ProgramHooks hooks() {
    ProgramHooks h;
    h.update = [this](AnyMessage m) {
      return program_.update(state_, std::any_cast<Message>(std::move(m))).take_actions();
    };
    h.view = [this](WindowId id) { return program_.view(state_, id).node(); };
    h.title = [this](WindowId id) { return program_.title ? program_.title(state_, id) : std::string(); };
    h.subscription = [this] {
      return program_.subscription ? program_.subscription(state_).listeners() : std::vector<Listener>{};
    };
    return h;
  }

  Program<State, Message> program_;
  State state_;
  RuntimeCore core_;
};

}  // namespace tessaron::ui
