#pragma once
// What the background worker waits on between its polls: besides the time
// left until the next poll, its thread's message queue (where the system
// puts hotkey presses and window events) and a wake-up other threads ring
// when they hand it work (the shelf's and the tray's commands, another
// start's request for the shelf).

#include <chrono>
#include <cstdint>
#include <functional>
#include <vector>

#include "core/records.h"

namespace tessaron {

// What happened to a top-level window, as the system reports it.
enum class DesktopEventKind : std::uint8_t {
  Created,
  Destroyed,
  Shown,
  Hidden,
  NameChanged,
  MinimizeStarted,
  MinimizeEnded,
  Foreground,
};

struct DesktopEvent {
  DesktopEventKind kind = DesktopEventKind::Created;
  WindowHandle window = 0;
  friend bool operator==(const DesktopEvent&, const DesktopEvent&) = default;
};

enum class Wake : std::uint8_t {
  // The timeout passed and nothing arrived.
  TimeUp,
  // Something arrived: a message, a window event or a ring.
  Work,
};

class WorkerWaker {
 public:
  WorkerWaker() = default;
  WorkerWaker(const WorkerWaker&) = delete;
  WorkerWaker& operator=(const WorkerWaker&) = delete;
  virtual ~WorkerWaker() = default;

  // A function any thread may call, without blocking, after it has queued
  // work for the worker: the wait in progress, or else the next one, returns
  // Work at once. It keeps what it needs alive, so a channel may hold it
  // longer than the waker lives.
  virtual std::function<void()> ring_function() = 0;
  // On the thread that made the waker: returns Work as soon as something
  // arrives (at once when something is already waiting), TimeUp after
  // `timeout` otherwise.
  virtual Wake wait(std::chrono::milliseconds timeout) = 0;
  // The top-level windows' events that arrived since the last call, oldest first.
  virtual std::vector<DesktopEvent> take_window_events() = 0;
};

}  // namespace tessaron
