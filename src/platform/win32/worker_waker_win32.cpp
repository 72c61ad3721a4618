#include "platform/win32/worker_waker_win32.h"

#include <algorithm>
#include <optional>
#include <thread>
#include <utility>

namespace tessaron {
namespace {

// The waker whose hooks run on this thread; the callbacks have no other way to reach it.
thread_local std::vector<DesktopEvent>* thread_events = nullptr;

std::optional<DesktopEventKind> kind_of(DWORD event) {
  switch (event) {
    case EVENT_OBJECT_CREATE: return DesktopEventKind::Created;
    case EVENT_OBJECT_DESTROY: return DesktopEventKind::Destroyed;
    case EVENT_OBJECT_SHOW: return DesktopEventKind::Shown;
    case EVENT_OBJECT_HIDE: return DesktopEventKind::Hidden;
    case EVENT_OBJECT_NAMECHANGE: return DesktopEventKind::NameChanged;
    case EVENT_SYSTEM_MINIMIZESTART: return DesktopEventKind::MinimizeStarted;
    case EVENT_SYSTEM_MINIMIZEEND: return DesktopEventKind::MinimizeEnded;
    case EVENT_SYSTEM_FOREGROUND: return DesktopEventKind::Foreground;
    default: return std::nullopt;
  }
}

void CALLBACK on_window_event(HWINEVENTHOOK, DWORD event, HWND hwnd, LONG object, LONG child, DWORD, DWORD) {
  // The window itself, not its caret, scroll bars or menu items.
  if (thread_events == nullptr || hwnd == nullptr || object != OBJID_WINDOW || child != CHILDID_SELF) return;
  const auto kind = kind_of(event);
  if (!kind) return;
  // Only top-level windows; a destroyed window can no longer say, so the
  // worker sorts those out by whether its groups hold them.
  if (*kind != DesktopEventKind::Destroyed && GetAncestor(hwnd, GA_PARENT) != GetDesktopWindow()) return;
  thread_events->push_back({*kind, win32::from_hwnd(hwnd)});
}

}  // namespace

Win32WorkerWaker::Win32WorkerWaker(HANDLE show_request)
    : ring_(std::make_shared<win32::UniqueKernelHandle>(CreateEventW(nullptr, FALSE, FALSE, nullptr))),
      show_request_(show_request) {
  thread_events = &events_;
  // Four ranges, so that the chatty events between them (location changes,
  // focus, selection) never reach this thread.
  constexpr std::pair<DWORD, DWORD> kRanges[] = {
      {EVENT_SYSTEM_FOREGROUND, EVENT_SYSTEM_FOREGROUND},
      {EVENT_SYSTEM_MINIMIZESTART, EVENT_SYSTEM_MINIMIZEEND},
      {EVENT_OBJECT_CREATE, EVENT_OBJECT_HIDE},
      {EVENT_OBJECT_NAMECHANGE, EVENT_OBJECT_NAMECHANGE},
  };
  for (const auto& [first, last] : kRanges) {
    if (const HWINEVENTHOOK hook = SetWinEventHook(first, last, nullptr, on_window_event, 0, 0,
                                                   WINEVENT_OUTOFCONTEXT | WINEVENT_SKIPOWNPROCESS)) {
      hooks_.push_back(hook);
    }
  }
}

Win32WorkerWaker::~Win32WorkerWaker() {
  for (const HWINEVENTHOOK hook : hooks_) UnhookWinEvent(hook);
  if (thread_events == &events_) thread_events = nullptr;
}

std::function<void()> Win32WorkerWaker::ring_function() {
  return [ring = ring_] {
    if (*ring) SetEvent(ring->get());
  };
}

void Win32WorkerWaker::pump() {
  MSG message{};
  const auto dispatch_range = [&](UINT first, UINT last) {
    while (PeekMessageW(&message, nullptr, first, last, PM_REMOVE)) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
  };
  dispatch_range(0, WM_HOTKEY - 1);
  dispatch_range(WM_HOTKEY + 1, 0xFFFFFFFF);
}

Wake Win32WorkerWaker::wait(std::chrono::milliseconds timeout) {
  pump();
  if (!events_.empty()) return Wake::Work;
  HANDLE handles[2]{};
  DWORD count = 0;
  if (*ring_) handles[count++] = ring_->get();
  const DWORD show_index = count;
  if (show_request_ != nullptr) handles[count++] = show_request_;
  const auto milliseconds = static_cast<DWORD>(std::clamp<long long>(timeout.count(), 0, INFINITE - 1));
  // Input already in the queue (a hotkey that came after the worker looked) ends the wait at once.
  const DWORD woken =
      MsgWaitForMultipleObjectsEx(count, count ? handles : nullptr, milliseconds, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
  if (woken == WAIT_TIMEOUT) return Wake::TimeUp;
  if (woken == WAIT_FAILED) {
    // Never spin: a wait that cannot wait sleeps out its time, as the worker did before it waited for work.
    std::this_thread::sleep_for(timeout);
    return Wake::TimeUp;
  }
  if (show_request_ != nullptr && woken == WAIT_OBJECT_0 + show_index) {
    // The wait took the request; the worker's check must still find it.
    SetEvent(show_request_);
  }
  // The hooks' callbacks for what woke the wait run now.
  if (woken == WAIT_OBJECT_0 + count) pump();
  return Wake::Work;
}

std::vector<DesktopEvent> Win32WorkerWaker::take_window_events() { return std::exchange(events_, {}); }

}  // namespace tessaron
