#pragma once
// The worker's waits on Windows: MsgWaitForMultipleObjectsEx over the
// thread's message queue, an event that rings, and another start's request
// for the shelf; window events come from out-of-context hooks on the same thread.

#include <windows.h>

#include <memory>
#include <vector>

#include "core/win32/handles.h"
#include "platform/worker_waker.h"

namespace tessaron {

class Win32WorkerWaker final : public WorkerWaker {
 public:
  // Made on the thread that waits: the hooks and the queue are that thread's.
  // `show_request`, when given, is an auto-reset event the waits watch too;
  // the wait that it ends signals it again for the worker's own check of it.
  explicit Win32WorkerWaker(HANDLE show_request = nullptr);
  ~Win32WorkerWaker() override;

  std::function<void()> ring_function() override;
  Wake wait(std::chrono::milliseconds timeout) override;
  std::vector<DesktopEvent> take_window_events() override;

  // Hooks the system accepted (4 where every kind of event is reported).
  std::size_t hooks() const { return hooks_.size(); }

 private:
  // Dispatches what waits in the queue except hotkeys, which the hotkey host
  // takes; the hooks' callbacks run in here.
  void pump();

  std::shared_ptr<win32::UniqueKernelHandle> ring_;
  HANDLE show_request_;
  std::vector<HWINEVENTHOOK> hooks_;
  std::vector<DesktopEvent> events_;
};

}  // namespace tessaron
