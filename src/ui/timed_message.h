#pragma once
// Messages that carry the time they are sent at. A view or an update is built
// before the click or the follow-up it describes happens, so it leaves a hole
// for the instant: a TimedMessage is made into the program's message from the
// host's clock as the runtime hands it to update. The program's update then
// reads the time from its message and no clock.

#include <any>
#include <functional>
#include <utility>

#include "core/clock.h"
#include "ui/node.h"

namespace tessaron::ui {

// The toolkit's name for core's monotonic instant.
using Instant = MonotonicInstant;

struct TimedMessage {
  std::function<AnyMessage(Instant)> make;
};

inline bool is_timed(const AnyMessage& message) { return std::any_cast<TimedMessage>(&message) != nullptr; }

// The message update gets when it is handed over at `at`: a timed one made
// at that instant, any other as it is.
inline AnyMessage made_at(AnyMessage message, Instant at) {
  if (const auto* timed = std::any_cast<TimedMessage>(&message)) return timed->make(at);
  return message;
}

// `f` (one untyped step of a map) applied to `message`; a timed message stays
// timed and is passed through `f` once it is made.
template <class F>
AnyMessage map_message(AnyMessage message, F f) {
  if (auto* timed = std::any_cast<TimedMessage>(&message)) {
    return AnyMessage(TimedMessage{
        [make = std::move(timed->make), f = std::move(f)](Instant at) { return map_message(make(at), f); }});
  }
  return f(std::move(message));
}

// A timed message of type M: make(at) once it is handed over at `at`.
template <class M, class F>
AnyMessage timed(F make) {
  return AnyMessage(TimedMessage{[make = std::move(make)](Instant at) { return AnyMessage(M(make(at))); }});
}

}  // namespace tessaron::ui
