#pragma once
// The desktop services over the real Win32 API. Each class only calls the
// system; the decisions live in desktop/. Declared without <windows.h> so that
// programs and tests can hold them through the portable interfaces.

#include <memory>

#include "platform/desktop_platform.h"

namespace tessaron {

class Win32WindowSystem final : public WindowSystem {
 public:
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
};

class Win32ProcessSystem final : public ProcessSystem {
 public:
  std::optional<std::u16string> image_path(ProcessId pid) override;
  std::optional<std::vector<ProcessId>> process_ids(std::size_t capacity) override;
  std::optional<std::u16string> app_id(ProcessId pid) override;
  std::optional<bool> is_elevated(ProcessId pid) override;
};

class Win32IconSource final : public IconSource {
 public:
  bool file_exists(const std::u16string& path) override;
  std::optional<BgraBitmap> file_icon(const std::u16string& path) override;
};

class Win32CaptureSource final : public CaptureSource {
 public:
  // Whether the bitmap and buffer the captures share outlive a pass. The
  // program keeps them: making them again every few seconds cost far more than
  // the captures (measured under Wine), for as much memory as the largest
  // window's pixels twice over (about 16 MB beside a Full HD window).
  enum class BetweenPasses { Release, Keep };

  explicit Win32CaptureSource(BetweenPasses between_passes = BetweenPasses::Keep);
  ~Win32CaptureSource() override;

  std::optional<BgraPixels> paint_window(WindowHandle window, std::int32_t width, std::int32_t height,
                                         StepTimes* profile) override;
  std::optional<BgraPixels> copy_screen(Rect area, StepTimes* profile) override;
  void begin_pass(std::int32_t width, std::int32_t height) override;
  void end_pass() override;

 private:
  struct Pass;
  enum class Clearing { Black, None };
  // The pass's memory DC holding a bitmap of at least width x height.
  bool hold_bitmap(std::int32_t width, std::int32_t height, Clearing clearing, StepTimes* profile);
  // The top `height` rows of the bitmap, `width` pixels of each.
  std::optional<BgraPixels> read_back(std::int32_t width, std::int32_t height, StepTimes* profile);
  BetweenPasses between_passes_;
  std::unique_ptr<Pass> pass_;
  // The largest window the current pass announced.
  std::int32_t pass_width_ = 0;
  std::int32_t pass_height_ = 0;
};

class Win32WindowActivation final : public WindowActivation {
 public:
  bool is_minimized(WindowHandle window) override;
  bool show_window(WindowHandle window, ShowCommand command) override;
  void raise_window(WindowHandle window) override;
  bool set_foreground_window(WindowHandle window) override;
};

class Win32MonitorSystem final : public MonitorSystem {
 public:
  std::vector<DisplayMonitor> display_monitors() override;
  std::optional<Rect> monitor_of_window(WindowHandle window) override;
  // The monitor nearest to a screen point, for the drag.
  std::optional<DisplayMonitor> monitor_near(Point point);
};

// All of them together, for a thread that works on the desktop.
class Win32Desktop {
 public:
  Win32Desktop() = default;
  Win32Desktop(const Win32Desktop&) = delete;
  Win32Desktop& operator=(const Win32Desktop&) = delete;

  DesktopPlatform platform() { return {windows_, processes_, icons_, capture_, activation_, monitors_}; }

 private:
  Win32WindowSystem windows_;
  Win32ProcessSystem processes_;
  Win32IconSource icons_;
  Win32CaptureSource capture_;
  Win32WindowActivation activation_;
  Win32MonitorSystem monitors_;
};

}  // namespace tessaron
