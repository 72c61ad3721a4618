#pragma once
// A waker for tests: its waits pass the test's own time at once, and what
// arrives during a wait is scripted. Rings may come from other threads.

#include <atomic>
#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/worker_waker.h"

namespace tessaron {

class FakeWorkerWaker final : public WorkerWaker {
 public:
  // One wait as the worker made it.
  struct WaitRecord {
    std::chrono::milliseconds timeout{0};
    // How much of it passed before it returned.
    std::chrono::milliseconds waited{0};
    Wake wake = Wake::TimeUp;
    friend bool operator==(const WaitRecord&, const WaitRecord&) = default;
  };

  // `pass_time` moves the test's clock by what a wait spends.
  explicit FakeWorkerWaker(std::function<void(std::chrono::milliseconds)> pass_time);

  // Something arrives `after` this long into the waits to come (counted
  // across waits that time out first): `arrive` runs then (presses a hotkey,
  // sends a command, delivers window events) and the wait returns Work.
  void arrive_after(std::chrono::milliseconds after, std::function<void()> arrive);
  // Runs at the very start of the next wait, before it looks for work: the
  // moment between the worker's last look at its inputs and its wait.
  void before_next_wait(std::function<void()> action);
  // A window event in the thread's queue; it wakes the next wait at once.
  void deliver(DesktopEvent event);

  std::function<void()> ring_function() override;
  Wake wait(std::chrono::milliseconds timeout) override;
  std::vector<DesktopEvent> take_window_events() override;

  const std::vector<WaitRecord>& waits() const { return waits_; }
  // Rings seen so far, from any thread.
  int rings() const { return ringing_->count.load(); }

 private:
  struct Ringing {
    std::atomic<bool> rung{false};
    std::atomic<int> count{0};
  };
  struct Arrival {
    std::chrono::milliseconds after{0};
    std::function<void()> arrive;
  };

  std::function<void(std::chrono::milliseconds)> pass_time_;
  std::shared_ptr<Ringing> ringing_ = std::make_shared<Ringing>();
  std::deque<Arrival> arrivals_;
  std::function<void()> before_next_wait_;
  std::vector<DesktopEvent> events_;
  std::vector<WaitRecord> waits_;
};

}  // namespace tessaron
