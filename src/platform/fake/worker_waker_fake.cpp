/*
 * Plays out a worker's waits on simulated time, which passes through the callback given at
 * construction. A wait ends at once for a ring or queued window events, else at the next planned
 * arrival within the timeout, else when the timeout is used up.
 */
#include "platform/fake/worker_waker_fake.h"

#include <utility>

namespace tessaron {

FakeWorkerWaker::FakeWorkerWaker(std::function<void(std::chrono::milliseconds)> pass_time)
    : pass_time_(std::move(pass_time)) {}

void FakeWorkerWaker::arrive_after(std::chrono::milliseconds after, std::function<void()> arrive) {
  // Kept in the order they arrive, each counted from the one before.
  std::chrono::milliseconds earlier{0};
  // Arrivals planned for 10 and 30 ms are stored as 10 and 20. One planned earlier than those
  // already queued would get a negative gap.
  for (const auto& arrival : arrivals_) earlier += arrival.after;
  arrivals_.push_back({after - earlier, std::move(arrive)});
}

void FakeWorkerWaker::before_next_wait(std::function<void()> action) { before_next_wait_ = std::move(action); }

void FakeWorkerWaker::deliver(DesktopEvent event) { events_.push_back(event); }

std::function<void()> FakeWorkerWaker::ring_function() {
  return [ringing = ringing_] {
    // Counted before the flag is set, so a wait that sees the flag also finds the ring counted.
    ringing->count.fetch_add(1);
    ringing->rung.store(true);
  };
}

Wake FakeWorkerWaker::wait(std::chrono::milliseconds timeout) {
  // Emptied before it runs, so it happens once; a ring or event it causes ends this same wait.
  if (auto action = std::exchange(before_next_wait_, {})) action();
  // A ring is taken by the wait that sees it, as an auto-reset event is.
  if (ringing_->rung.exchange(false) || !events_.empty()) {
    // Events stay queued until take_window_events, so waits keep returning at once until then.
    waits_.push_back({timeout, std::chrono::milliseconds{0}, Wake::Work});
    return Wake::Work;
  }
  if (!arrivals_.empty() && arrivals_.front().after <= timeout) {
    auto arrival = std::move(arrivals_.front());
    arrivals_.pop_front();
    pass_time_(arrival.after);
    if (arrival.arrive) arrival.arrive();
    // This wait already reports the arrival's own ring; left set, it would end the next wait too.
    ringing_->rung.store(false);
    waits_.push_back({timeout, arrival.after, Wake::Work});
    return Wake::Work;
  }
  // An arrival due in 50 ms is 30 away after a timeout of 20.
  if (!arrivals_.empty()) arrivals_.front().after -= timeout;
  pass_time_(timeout);
  waits_.push_back({timeout, timeout, Wake::TimeUp});
  return Wake::TimeUp;
}

std::vector<DesktopEvent> FakeWorkerWaker::take_window_events() { return std::exchange(events_, {}); }

}  // namespace tessaron
