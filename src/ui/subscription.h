#pragma once
// Subscriptions: the event sources a program listens to, recomputed from the
// state after every update. A timer keeps its rhythm across recomputations
// as long as a timer of the same period is still asked for.

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <variant>
#include <vector>

#include "core/channel.h"
#include "ui/keys.h"
#include "ui/node.h"
#include "ui/timed_message.h"
#include "ui/window.h"

namespace tessaron::ui {

using Duration = std::chrono::nanoseconds;

struct TimerListener {
  Duration every{};
  std::function<AnyMessage(Instant)> make;
};
struct WindowClosedListener {
  std::function<AnyMessage(WindowId)> make;
};
struct KeyPressListener {
  std::function<std::optional<AnyMessage>(const KeyPress&)> make;
  bool ignore_lone_modifiers = true;
};
struct FileDropListener {
  std::function<AnyMessage(WindowId, std::filesystem::path)> make;
};

// A change of the system around the windows: a window's display scale, the
// set of displays, or the compositor.
struct SystemChange {
  enum class Kind : std::uint8_t { Scale, Displays, Composition };
  Kind kind = Kind::Displays;
  WindowId window{};      // Scale: whose scale changed
  float scale = 1;        // Scale: the new one
  Rectangle suggested{};  // Scale: where the system would put the window

  friend bool operator==(const SystemChange&, const SystemChange&) = default;
};
struct SystemChangeListener {
  std::function<std::optional<AnyMessage>(const SystemChange&)> make;
};
struct LayoutListener {
  std::function<std::optional<AnyMessage>(WindowId)> make;
};

// A source on another thread that wakes the UI thread when it has something.
struct WakeListener {
  // Names the source: while a listener with the same key is asked for, the
  // source keeps the function it was given.
  const void* key = nullptr;
  // Gives the source the function it calls, from its own thread, when it has
  // something; an empty function takes it back.
  std::function<void(std::function<void()>)> hook;
  // The message for what the source has, given the instant the host woke for
  // it; nothing when it has nothing after all.
  std::function<std::optional<AnyMessage>(Instant)> make;
};

using Listener = std::variant<TimerListener, WindowClosedListener, KeyPressListener, FileDropListener, WakeListener,
                              SystemChangeListener, LayoutListener>;

enum class KeyFilter : std::uint8_t {
  All,
  // Presses of Alt, Control, Shift or the logo key on their own are dropped.
  IgnoreLoneModifiers,
};

template <class M>
class Subscription {
 public:
  using message_type = M;

  Subscription() = default;
  explicit Subscription(Listener l) { listeners_.push_back(std::move(l)); }

  static Subscription none() { return {}; }
  static Subscription batch(std::vector<Subscription> subs) {
    Subscription s;
    for (auto& sub : subs) {
      for (auto& l : sub.listeners_) s.listeners_.push_back(std::move(l));
    }
    return s;
  }

  const std::vector<Listener>& listeners() const { return listeners_; }

  Subscription& add(Listener l) {
    listeners_.push_back(std::move(l));
    return *this;
  }

  // The same sources sending f(message) instead of each message.
  template <class F>
  Subscription<std::invoke_result_t<F, M>> map(F f) && {
    using Parent = std::invoke_result_t<F, M>;
    auto lift = std::make_shared<F>(std::move(f));
    const auto wrap = [lift](AnyMessage m) {
      return map_message(std::move(m), [lift](AnyMessage inner) {
        return AnyMessage(Parent((*lift)(std::any_cast<M>(std::move(inner)))));
      });
    };
    Subscription<Parent> out;
    for (auto& l : listeners_) {
      out.add(std::visit(
          [&](auto& x) -> Listener {
            using T = std::decay_t<decltype(x)>;
            if constexpr (std::is_same_v<T, TimerListener>) {
              return TimerListener{x.every, [make = x.make, wrap](Instant t) { return wrap(make(t)); }};
            } else if constexpr (std::is_same_v<T, WindowClosedListener>) {
              return WindowClosedListener{[make = x.make, wrap](WindowId id) { return wrap(make(id)); }};
            } else if constexpr (std::is_same_v<T, KeyPressListener>) {
              return KeyPressListener{[make = x.make, wrap](const KeyPress& k) -> std::optional<AnyMessage> {
                                        auto m = make(k);
                                        if (!m) return std::nullopt;
                                        return wrap(std::move(*m));
                                      },
                                      x.ignore_lone_modifiers};
            } else if constexpr (std::is_same_v<T, FileDropListener>) {
              return FileDropListener{
                  [make = x.make, wrap](WindowId id, std::filesystem::path p) { return wrap(make(id, std::move(p))); }};
            } else if constexpr (std::is_same_v<T, SystemChangeListener>) {
              return SystemChangeListener{[make = x.make, wrap](const SystemChange& c) -> std::optional<AnyMessage> {
                auto m = make(c);
                if (!m) return std::nullopt;
                return wrap(std::move(*m));
              }};
            } else if constexpr (std::is_same_v<T, LayoutListener>) {
              return LayoutListener{[make = x.make, wrap](WindowId id) -> std::optional<AnyMessage> {
                auto m = make(id);
                if (!m) return std::nullopt;
                return wrap(std::move(*m));
              }};
            } else {
              return WakeListener{x.key, x.hook, [make = x.make, wrap](Instant at) -> std::optional<AnyMessage> {
                                    auto m = make(at);
                                    if (!m) return std::nullopt;
                                    return wrap(std::move(*m));
                                  }};
            }
          },
          l));
    }
    return out;
  }

 private:
  std::vector<Listener> listeners_;
};

// Sends make(now) every `period`.
template <class F>
auto every(Duration period, F make) {
  using M = std::invoke_result_t<F, Instant>;
  return Subscription<M>(TimerListener{period, [make = std::move(make)](Instant t) { return AnyMessage(M(make(t))); }});
}

// Sends make(id) whenever a window closes, by the user or by a task.
template <class F>
auto window_closed(F make) {
  using M = std::invoke_result_t<F, WindowId>;
  return Subscription<M>(
      WindowClosedListener{[make = std::move(make)](WindowId id) { return AnyMessage(M(make(id))); }});
}

// Sends make(press) for every key press no widget (a focused text input, an
// open drop-down) has taken; make may decline with nothing.
template <class F>
auto key_presses(F make, KeyFilter filter = KeyFilter::IgnoreLoneModifiers) {
  using M = typename std::invoke_result_t<F, const KeyPress&>::value_type;
  return Subscription<M>(KeyPressListener{[make = std::move(make)](const KeyPress& k) -> std::optional<AnyMessage> {
                                            auto m = make(k);
                                            if (!m) return std::nullopt;
                                            return AnyMessage(M(std::move(*m)));
                                          },
                                          filter == KeyFilter::IgnoreLoneModifiers});
}

// Sends make(window, path) for each file dropped on a window that accepts drops.
template <class F>
auto file_drops(F make) {
  using M = std::invoke_result_t<F, WindowId, std::filesystem::path>;
  return Subscription<M>(FileDropListener{[make = std::move(make)](WindowId id, std::filesystem::path p) {
    return AnyMessage(M(make(id, std::move(p))));
  }});
}

// Sends make(change) for every change of a window's scale, of the displays or
// of the compositor; make may decline with nothing. The runtime has already
// laid a rescaled window out at its new scale; where it goes is the program's.
template <class F>
auto system_changes(F make) {
  using M = typename std::invoke_result_t<F, const SystemChange&>::value_type;
  return Subscription<M>(
      SystemChangeListener{[make = std::move(make)](const SystemChange& c) -> std::optional<AnyMessage> {
        auto m = make(c);
        if (!m) return std::nullopt;
        return AnyMessage(M(std::move(*m)));
      }});
}

// Sends make(window) each time a window's view is laid out anew (its view,
// size, scale or scrolling changed), in the same round, before it is painted;
// make may decline with nothing. A program that follows where its widgets
// went answers with a bounds query, and must say ViewUnchanged for it, or
// every layout would bring another.
template <class F>
auto laid_out(F make) {
  using M = typename std::invoke_result_t<F, WindowId>::value_type;
  return Subscription<M>(LayoutListener{[make = std::move(make)](WindowId id) -> std::optional<AnyMessage> {
    auto m = make(id);
    if (!m) return std::nullopt;
    return AnyMessage(M(std::move(*m)));
  }});
}

// Sends make(items) soon after something is sent on the channel whose
// receiver this is, without waiting for a timer: the runtime's host wakes its
// own thread, which takes everything sent so far, in the order it was sent.
// Several sends before the message is handled bring one message. A make that
// also takes an Instant gets the host's time of the wake, make(items, at).
template <class T, class F>
auto receive(const std::shared_ptr<Receiver<T>>& receiver, F make) {
  constexpr bool kTimed = std::is_invocable_v<F, std::vector<T>, Instant>;
  using M = typename std::conditional_t<kTimed, std::invoke_result<F, std::vector<T>, Instant>,
                                        std::invoke_result<F, std::vector<T>>>::type;
  const std::weak_ptr<Receiver<T>> weak = receiver;
  return Subscription<M>(WakeListener{receiver.get(),
                                      [weak](std::function<void()> wake) {
                                        if (const auto alive = weak.lock()) alive->wake_on_send(std::move(wake));
                                      },
                                      [weak, make = std::move(make)](Instant at) -> std::optional<AnyMessage> {
                                        const auto alive = weak.lock();
                                        if (!alive) return std::nullopt;
                                        std::vector<T> items;
                                        for (auto got = alive->try_receive(); got.status == ReceiveStatus::Item;
                                             got = alive->try_receive()) {
                                          items.push_back(std::move(*got.item));
                                        }
                                        // A wake whose items an earlier message took already brings nothing.
                                        if (items.empty()) return std::nullopt;
                                        if constexpr (kTimed) {
                                          return AnyMessage(M(make(std::move(items), at)));
                                        } else {
                                          return AnyMessage(M(make(std::move(items))));
                                        }
                                      }});
}

}  // namespace tessaron::ui
