/*
 * Forwards window and process queries to a wrapped system object, with a TimedStep open around
 * each forwarded call except current_process_id. Every step gets the wrapper's StepTimes and a
 * label: a "window: " or "process: " prefix, then what the query asks the system for. Arguments
 * and results pass through unchanged, so an empty optional from the inner object reaches the
 * caller as it is. Neither class caches an answer, so asking twice costs two inner calls.
 */
#include "probe/timed_desktop.h"

namespace tessaron {

std::vector<WindowHandle> TimedWindowSystem::top_level_windows() {
  // The step has to be a named local: it then lives until the inner call's result has been built,
  // while an unnamed temporary would be destroyed at the end of this line, before the call starts.
  // The same holds for the other steps here.
  const TimedStep step(&times_, "window: EnumWindows");
  return inner_.top_level_windows();
}

bool TimedWindowSystem::is_visible(WindowHandle window) {
  const TimedStep step(&times_, "window: IsWindowVisible");
  return inner_.is_visible(window);
}

bool TimedWindowSystem::is_minimized(WindowHandle window) {
  const TimedStep step(&times_, "window: IsIconic");
  return inner_.is_minimized(window);
}

std::uint32_t TimedWindowSystem::style(WindowHandle window) {
  const TimedStep step(&times_, "window: GWL_STYLE");
  return inner_.style(window);
}

std::uint32_t TimedWindowSystem::extended_style(WindowHandle window) {
  const TimedStep step(&times_, "window: GWL_EXSTYLE");
  return inner_.extended_style(window);
}

std::optional<std::uint32_t> TimedWindowSystem::cloaked(WindowHandle window) {
  const TimedStep step(&times_, "window: DWMWA_CLOAKED");
  return inner_.cloaked(window);
}

std::optional<WindowHandle> TimedWindowSystem::owner(WindowHandle window) {
  const TimedStep step(&times_, "window: GW_OWNER");
  return inner_.owner(window);
}

ProcessId TimedWindowSystem::process_id(WindowHandle window) {
  const TimedStep step(&times_, "window: GetWindowThreadProcessId");
  return inner_.process_id(window);
}

std::u16string TimedWindowSystem::title(WindowHandle window, std::size_t capacity) {
  const TimedStep step(&times_, "window: InternalGetWindowText");
  return inner_.title(window, capacity);
}

bool TimedWindowSystem::answers_messages(WindowHandle window) {
  const TimedStep step(&times_, "window: SendMessageTimeoutW");
  return inner_.answers_messages(window);
}

std::optional<Rect> TimedWindowSystem::window_rect(WindowHandle window) {
  const TimedStep step(&times_, "window: GetWindowRect");
  return inner_.window_rect(window);
}

std::optional<Rect> TimedWindowSystem::restored_rect(WindowHandle window) {
  const TimedStep step(&times_, "window: GetWindowPlacement");
  return inner_.restored_rect(window);
}

std::optional<WindowHandle> TimedWindowSystem::foreground_window() {
  const TimedStep step(&times_, "window: GetForegroundWindow");
  return inner_.foreground_window();
}

bool TimedWindowSystem::is_desktop(WindowHandle window) {
  const TimedStep step(&times_, "window: is the desktop");
  return inner_.is_desktop(window);
}

// Forwarded without a step, so this query adds no entry to the times.
ProcessId TimedWindowSystem::current_process_id() { return inner_.current_process_id(); }

std::optional<ProcessId> TimedWindowSystem::core_window_process(WindowHandle frame) {
  const TimedStep step(&times_, "window: FindWindowExW CoreWindow");
  return inner_.core_window_process(frame);
}

std::optional<std::u16string> TimedWindowSystem::app_id(WindowHandle window) {
  const TimedStep step(&times_, "window: PKEY_AppUserModel_ID");
  return inner_.app_id(window);
}

std::optional<std::u16string> TimedProcessSystem::image_path(ProcessId pid) {
  const TimedStep step(&times_, "process: image path");
  return inner_.image_path(pid);
}

std::optional<std::vector<ProcessId>> TimedProcessSystem::process_ids(std::size_t capacity) {
  const TimedStep step(&times_, "process: EnumProcesses");
  return inner_.process_ids(capacity);
}

// Asks by process where the window query of the same name asks by window; the label's prefix keeps
// the two apart in the times.
std::optional<std::u16string> TimedProcessSystem::app_id(ProcessId pid) {
  const TimedStep step(&times_, "process: GetApplicationUserModelId");
  return inner_.app_id(pid);
}

std::optional<bool> TimedProcessSystem::is_elevated(ProcessId pid) {
  const TimedStep step(&times_, "process: TokenElevation");
  return inner_.is_elevated(pid);
}

}  // namespace tessaron
