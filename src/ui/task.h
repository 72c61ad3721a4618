#pragma once
// Tasks: what `update` asks the runtime to do once it returns. A task is a
// batch of actions (window operations, follow-up messages, queries whose
// answers come back as messages); the actions of a batch have no defined
// order relative to each other, except that a query is answered from the
// layout that follows every window operation of the same round.

#include <any>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "ui/geometry.h"
#include "ui/menu.h"
#include "ui/node.h"
#include "ui/timed_message.h"
#include "ui/window.h"

namespace tessaron::ui {

struct OpenWindow {
  WindowId id;
  WindowSettings settings;
};
struct CloseWindow {
  WindowId id;
};
struct ResizeWindow {
  WindowId id;
  Size size;
};
struct MoveWindow {
  WindowId id;
  Point position;
};
struct RescaleWindow {
  WindowId id;
  float scale = 1;
};
struct ChangeLevel {
  WindowId id;
  WindowLevel level;
};
struct FocusWindow {
  WindowId id;
};
// Shows the window without activating it, or hides it.
struct SetWindowShown {
  WindowId id;
  bool shown = true;
};
// Keeps the window's pixels and clicks inside `area` (desktop pixels): what
// lies outside is neither drawn nor hit. None: the whole window.
struct ClipWindow {
  WindowId id;
  std::optional<Rectangle> area;
};
struct ExitProgram {};
struct EmitMessage {
  AnyMessage message;
};
struct QueryVisibleBounds {
  std::string widget_id;
  std::optional<WindowId> window;  // every window, in the order they opened, when absent
  std::function<AnyMessage(std::optional<Rectangle>)> reply;
};
// Like QueryVisibleBounds, with the widget's whole rectangle beside its visible part.
struct QueryWidgetBounds {
  std::string widget_id;
  std::function<AnyMessage(std::optional<WidgetBounds>)> reply;
};
// Gives the keyboard focus to the text input with this widget id, with its
// whole text selected, once the views of the round are laid out.
struct FocusInput {
  std::string widget_id;
};
struct QueryNativeHandle {
  WindowId id;
  std::function<AnyMessage(std::optional<std::int64_t>)> reply;
};
// Opens a popup menu over a window at the pointer (see popup_menu).
struct ShowMenu {
  WindowId window;
  std::vector<MenuItem> items;
  std::function<AnyMessage(std::size_t)> chosen;
};

// An effect outside the toolkit (a file write, a store into a cell another
// thread reads). `effect` describes it as a value, so tests read what update
// asked for without running it; the runtime calls `run` right after update
// returns, on the same thread, and delivers its answer, if any, as a message.
struct Perform {
  std::any effect;
  std::function<std::optional<AnyMessage>()> run;
};

// Said by an update that changed nothing the program's views, titles or
// subscription read (say, it only noted a measurement for its log): the
// runtime keeps every window's tree and layout instead of building them again.
// An update that says it wrongly leaves the windows showing the old state.
struct ViewUnchanged {};

using Action = std::variant<OpenWindow, CloseWindow, ResizeWindow, MoveWindow, RescaleWindow, ChangeLevel, FocusWindow,
                            SetWindowShown, ClipWindow, ExitProgram, EmitMessage, QueryVisibleBounds, QueryWidgetBounds,
                            FocusInput, QueryNativeHandle, ShowMenu, Perform, ViewUnchanged>;

// Actions that send no message; they convert to a Task of any message type.
struct Command {
  std::vector<Action> actions;
};

template <class M>
class Task {
 public:
  using message_type = M;

  Task() = default;
  Task(Command command) : actions_(std::move(command.actions)) {}  // NOLINT: window operations are tasks

  static Task none() { return {}; }
  // Delivers `message` to update after the current one.
  static Task done(M message) {
    Task t;
    t.actions_.push_back(EmitMessage{AnyMessage(std::move(message))});
    return t;
  }
  // Delivers make(at) to update after the current one, `at` being the host's
  // time as the runtime hands it over: a follow-up that says when it happened.
  template <class F>
  requires std::is_invocable_v<F, Instant>
  static Task done_at(F make) {
    Task t;
    t.actions_.push_back(EmitMessage{timed<M>(std::move(make))});
    return t;
  }
  static Task batch(std::vector<Task> tasks) {
    Task t;
    for (auto& task : tasks) t.append(std::move(task));
    return t;
  }

  Task& append(Task other) {
    for (auto& a : other.actions_) actions_.push_back(std::move(a));
    return *this;
  }

  bool empty() const { return actions_.empty(); }
  const std::vector<Action>& actions() const { return actions_; }
  std::vector<Action> take_actions() && { return std::move(actions_); }

  // The same task with every message it yields passed through f.
  template <class F>
  Task<std::invoke_result_t<F, M>> map(F f) && {
    using Parent = std::invoke_result_t<F, M>;
    auto lift = std::make_shared<F>(std::move(f));
    const auto wrap = [lift](AnyMessage m) {
      return map_message(std::move(m), [lift](AnyMessage inner) {
        return AnyMessage(Parent((*lift)(std::any_cast<M>(std::move(inner)))));
      });
    };
    std::vector<Action> mapped;
    for (auto& a : actions_) {
      if (auto* e = std::get_if<EmitMessage>(&a)) {
        mapped.push_back(EmitMessage{wrap(std::move(e->message))});
      } else if (auto* q = std::get_if<QueryVisibleBounds>(&a)) {
        mapped.push_back(QueryVisibleBounds{
            std::move(q->widget_id), q->window,
            [reply = std::move(q->reply), wrap](std::optional<Rectangle> r) { return wrap(reply(r)); }});
      } else if (auto* w = std::get_if<QueryWidgetBounds>(&a)) {
        mapped.push_back(QueryWidgetBounds{
            std::move(w->widget_id),
            [reply = std::move(w->reply), wrap](std::optional<WidgetBounds> b) { return wrap(reply(b)); }});
      } else if (auto* h = std::get_if<QueryNativeHandle>(&a)) {
        mapped.push_back(QueryNativeHandle{
            h->id, [reply = std::move(h->reply), wrap](std::optional<std::int64_t> v) { return wrap(reply(v)); }});
      } else if (auto* menu = std::get_if<ShowMenu>(&a)) {
        mapped.push_back(ShowMenu{menu->window, std::move(menu->items),
                                  [chosen = std::move(menu->chosen), wrap](std::size_t i) { return wrap(chosen(i)); }});
      } else if (auto* p = std::get_if<Perform>(&a)) {
        mapped.push_back(Perform{std::move(p->effect), [run = std::move(p->run), wrap]() -> std::optional<AnyMessage> {
                                   auto answer = run ? run() : std::nullopt;
                                   if (!answer) return std::nullopt;
                                   return wrap(std::move(*answer));
                                 }});
      } else {
        mapped.push_back(std::move(a));
      }
    }
    return Task<Parent>(Command{std::move(mapped)});
  }

 private:
  std::vector<Action> actions_;
};

// The task of an update that changed nothing a view reads (see ViewUnchanged).
inline Command view_unchanged() { return Command{{ViewUnchanged{}}}; }

// Measures the widget with this id: its rectangle clipped to what is visible,
// or nothing. The answer arrives as reply(result).
template <class F>
auto visible_bounds(std::string widget_id, F reply) {
  using M = std::invoke_result_t<F, std::optional<Rectangle>>;
  return Task<M>(Command{
      {QueryVisibleBounds{std::move(widget_id), std::nullopt, [reply = std::move(reply)](std::optional<Rectangle> r) {
                            return AnyMessage(M(reply(r)));
                          }}}});
}

// Measures the widget with this id in every window: its whole rectangle and
// the part of it that is visible, or nothing when it is not laid out. The
// answer arrives as reply(result), in the same round.
template <class F>
auto widget_bounds(std::string widget_id, F reply) {
  using M = std::invoke_result_t<F, std::optional<WidgetBounds>>;
  return Task<M>(
      Command{{QueryWidgetBounds{std::move(widget_id), [reply = std::move(reply)](std::optional<WidgetBounds> b) {
                                   return AnyMessage(M(reply(b)));
                                 }}}});
}

// Puts the keyboard focus in the text input with this widget id, all its text
// selected (a rename field that just appeared), as soon as the view that shows
// it is laid out; nothing happens when no such input is shown. Typing reaches
// it while its window has the system's keyboard focus (window::focus).
inline Command focus_input(std::string widget_id) { return {{FocusInput{std::move(widget_id)}}}; }

// Opens the system's popup menu of `items` at the pointer, over `window`,
// once the current round of updates is over. Choosing item i sends
// chosen(i); dismissing the menu sends nothing. One menu at a time: a
// request while a menu is open, or for a window that is not open, is dropped.
template <class M>
Task<M> popup_menu(WindowId window, std::vector<MenuItem> items, std::function<M(std::size_t)> chosen) {
  return Task<M>(Command{{ShowMenu{window, std::move(items),
                                   [chosen = std::move(chosen)](std::size_t i) { return AnyMessage(M(chosen(i))); }}}});
}

// An effect `effect` (a value tests compare) carried out by `run`, which
// answers with a message or nothing.
template <class M, class E, class F>
requires std::is_invocable_r_v<std::optional<M>, F> Task<M> perform(E effect, F run) {
  return Task<M>(Command{{Perform{std::any(std::move(effect)), [run = std::move(run)]() -> std::optional<AnyMessage> {
                                    std::optional<M> answer = run();
                                    if (!answer) return std::nullopt;
                                    return AnyMessage(std::move(*answer));
                                  }}}});
}

// The effects of a task's Perform actions that hold an E, in order.
template <class E, class M>
std::vector<E> effects_of(const Task<M>& task) {
  std::vector<E> out;
  for (const auto& a : task.actions()) {
    if (const auto* p = std::get_if<Perform>(&a)) {
      if (const auto* e = std::any_cast<E>(&p->effect)) out.push_back(*e);
    }
  }
  return out;
}

namespace window {

// Opens a window; its id is known at once, the window exists once the task has run.
inline std::pair<WindowId, Command> open(WindowSettings settings) {
  const WindowId id = WindowId::unique();
  return {id, Command{{OpenWindow{id, std::move(settings)}}}};
}
inline Command close(WindowId id) { return {{CloseWindow{id}}}; }
inline Command resize(WindowId id, Size size) { return {{ResizeWindow{id, size}}}; }
inline Command move_to(WindowId id, Point position) { return {{MoveWindow{id, position}}}; }
// Lays the window out at `scale` pixels per layout unit from now on; its size
// in pixels stays until a resize.
inline Command rescale(WindowId id, float scale) { return {{RescaleWindow{id, scale}}}; }
inline Command change_level(WindowId id, WindowLevel level) { return {{ChangeLevel{id, level}}}; }
inline Command focus(WindowId id) { return {{FocusWindow{id}}}; }
inline Command show(WindowId id, bool shown) { return {{SetWindowShown{id, shown}}}; }
inline Command clip_to(WindowId id, std::optional<Rectangle> area) { return {{ClipWindow{id, area}}}; }

// The platform's handle of the window (an HWND on Windows), for programs that
// hand the window to other system services. Answers with reply(handle or nothing).
template <class F>
auto native_handle(WindowId id, F reply) {
  using M = std::invoke_result_t<F, std::optional<std::int64_t>>;
  return Task<M>(Command{{QueryNativeHandle{
      id, [reply = std::move(reply)](std::optional<std::int64_t> h) { return AnyMessage(M(reply(h))); }}}});
}

}  // namespace window

// Ends the event loop.
inline Command exit() { return {{ExitProgram{}}}; }

}  // namespace tessaron::ui
