/*
 * Two decorators that stand in wherever a WindowSystem or a ProcessSystem is expected and add
 * timing to the object they wrap. Each holds one reference to the real system and one to a
 * StepTimes, and a single StepTimes can serve both. A new query in either interface needs its
 * override here, with a forwarding body that opens a step if its cost is to show.
 */
#pragma once
// The window and process queries with each call timed under its system name
// ("window: GetWindowTextW"), for `tessaron-probe profile`: the listing's
// total says what a poll pays, these say which of its calls pay it.

#include "core/step_times.h"
#include "platform/process_system.h"
#include "platform/window_system.h"

namespace tessaron {

class TimedWindowSystem final : public WindowSystem {
 public:
  // Only references are kept, so `inner` and `times` must both outlive this object.
  TimedWindowSystem(WindowSystem& inner, StepTimes& times) : inner_(inner), times_(times) {}

  std::vector<WindowHandle> top_level_windows() override;
  bool is_visible(WindowHandle window) override;
  bool is_minimized(WindowHandle window) override;
  std::uint32_t style(WindowHandle window) override;
  std::uint32_t extended_style(WindowHandle window) override;
  std::optional<std::uint32_t> cloaked(WindowHandle window) override;
  std::optional<WindowHandle> owner(WindowHandle window) override;
  ProcessId process_id(WindowHandle window) override;
  std::u16string title(WindowHandle window, std::size_t capacity) override;
  bool answers_messages(WindowHandle window) override;
  std::optional<Rect> window_rect(WindowHandle window) override;
  std::optional<Rect> restored_rect(WindowHandle window) override;
  std::optional<WindowHandle> foreground_window() override;
  bool is_desktop(WindowHandle window) override;
  ProcessId current_process_id() override;
  std::optional<ProcessId> core_window_process(WindowHandle frame) override;
  std::optional<std::u16string> app_id(WindowHandle window) override;

 private:
  // Reference members also mean that a wrapper cannot be assigned or pointed at another system
  // later.
  WindowSystem& inner_;
  StepTimes& times_;
};

class TimedProcessSystem final : public ProcessSystem {
 public:
  TimedProcessSystem(ProcessSystem& inner, StepTimes& times) : inner_(inner), times_(times) {}

  std::optional<std::u16string> image_path(ProcessId pid) override;
  std::optional<std::vector<ProcessId>> process_ids(std::size_t capacity) override;
  std::optional<std::u16string> app_id(ProcessId pid) override;
  std::optional<bool> is_elevated(ProcessId pid) override;

 private:
  ProcessSystem& inner_;
  StepTimes& times_;
};

}  // namespace tessaron
