#pragma once
// A value shared between threads behind a lock that remembers a failure.
//
// If code running under the lock throws, the cell becomes poisoned: from then
// on reads give nothing and writes are skipped, which is how every reader of
// the program's shared state treats a failed writer.

#include <mutex>
#include <optional>
#include <utility>

namespace tessaron {

template <class T>
class SharedCell {
 public:
  explicit SharedCell(T initial = T{}) : value_(std::move(initial)) {}
  SharedCell(const SharedCell&) = delete;
  SharedCell& operator=(const SharedCell&) = delete;

  // A copy of the value, or nothing when poisoned.
  std::optional<T> load() const {
    std::lock_guard lock(mutex_);
    if (poisoned_) return std::nullopt;
    return value_;
  }

  // False (and nothing stored) when poisoned.
  bool store(T value) {
    std::lock_guard lock(mutex_);
    if (poisoned_) return false;
    value_ = std::move(value);
    return true;
  }

  // Runs `change(value&)` under the lock. An exception poisons the cell and propagates.
  template <class F>
  bool modify(F&& change) {
    std::lock_guard lock(mutex_);
    if (poisoned_) return false;
    try {
      std::forward<F>(change)(value_);
    } catch (...) {
      poisoned_ = true;
      throw;
    }
    return true;
  }

  bool poisoned() const {
    std::lock_guard lock(mutex_);
    return poisoned_;
  }

 private:
  mutable std::mutex mutex_;
  T value_;
  bool poisoned_ = false;
};

}  // namespace tessaron
