#pragma once
// Unbounded multi-producer, single-consumer queue between threads.
// Sending never blocks and quietly fails once the receiver is gone;
// a non-blocking receive tells "nothing yet" from "no sender left".
// The receiver may ask to be woken: each send then calls its function after
// the item is queued, so a wake-up never comes before the item it announces.

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>

namespace tessaron {

namespace detail {
template <class T>
struct ChannelState {
  std::mutex mutex;
  std::condition_variable ready;
  std::deque<T> items;
  // Called by every send, outside the lock: it may reach the platform.
  std::shared_ptr<const std::function<void()>> wake;
  std::size_t senders = 0;
  bool receiver_alive = true;
};
}  // namespace detail

template <class T>
class Sender {
 public:
  explicit Sender(std::shared_ptr<detail::ChannelState<T>> state) : state_(std::move(state)) {
    std::lock_guard lock(state_->mutex);
    ++state_->senders;
  }
  Sender(const Sender& other) : Sender(other.state_) {}
  Sender(Sender&& other) noexcept = default;
  Sender& operator=(Sender other) noexcept {
    std::swap(state_, other.state_);
    return *this;
  }
  ~Sender() { release(); }

  // False when the receiver is gone; the item is dropped then.
  bool send(T item) const {
    std::shared_ptr<const std::function<void()>> wake;
    {
      std::lock_guard lock(state_->mutex);
      if (!state_->receiver_alive) return false;
      state_->items.push_back(std::move(item));
      wake = state_->wake;
    }
    state_->ready.notify_one();
    if (wake) (*wake)();
    return true;
  }

 private:
  void release() {
    if (!state_) return;
    {
      std::lock_guard lock(state_->mutex);
      --state_->senders;
    }
    state_->ready.notify_all();
    state_.reset();
  }

  std::shared_ptr<detail::ChannelState<T>> state_;
};

enum class ReceiveStatus { Item, Empty, Disconnected };

template <class T>
struct Received {
  ReceiveStatus status = ReceiveStatus::Empty;
  std::optional<T> item;
};

template <class T>
class Receiver {
 public:
  explicit Receiver(std::shared_ptr<detail::ChannelState<T>> state) : state_(std::move(state)) {}
  Receiver(const Receiver&) = delete;
  Receiver& operator=(const Receiver&) = delete;
  Receiver(Receiver&&) noexcept = default;
  Receiver& operator=(Receiver&& other) noexcept {
    close();
    state_ = std::move(other.state_);
    return *this;
  }
  ~Receiver() { close(); }

  // Never waits. Disconnected only once the queue is drained and every sender is gone.
  Received<T> try_receive() {
    std::lock_guard lock(state_->mutex);
    return take_locked();
  }

  // Every later send calls `wake` (from the sending thread) once its item is
  // queued; an empty function stops that.
  void wake_on_send(std::function<void()> wake) {
    auto shared = wake ? std::make_shared<const std::function<void()>>(std::move(wake)) : nullptr;
    std::lock_guard lock(state_->mutex);
    state_->wake = std::move(shared);
  }

  // Waits up to `timeout` for an item.
  template <class Rep, class Period>
  Received<T> receive_for(std::chrono::duration<Rep, Period> timeout) {
    std::unique_lock lock(state_->mutex);
    state_->ready.wait_for(lock, timeout, [&] { return !state_->items.empty() || state_->senders == 0; });
    return take_locked();
  }

 private:
  Received<T> take_locked() {
    if (!state_->items.empty()) {
      Received<T> out{ReceiveStatus::Item, std::move(state_->items.front())};
      state_->items.pop_front();
      return out;
    }
    return {state_->senders == 0 ? ReceiveStatus::Disconnected : ReceiveStatus::Empty, std::nullopt};
  }

  void close() {
    if (!state_) return;
    std::lock_guard lock(state_->mutex);
    state_->receiver_alive = false;
    state_->items.clear();
    state_->wake.reset();
  }

  std::shared_ptr<detail::ChannelState<T>> state_;
};

template <class T>
std::pair<Sender<T>, Receiver<T>> make_channel() {
  auto state = std::make_shared<detail::ChannelState<T>>();
  return {Sender<T>(state), Receiver<T>(state)};
}

}  // namespace tessaron
