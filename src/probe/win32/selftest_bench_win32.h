#pragma once
// The self-test's bench on the real desktop: windows of the probe's thread
// filled with a colour, SendInput, the screen's pixels and the work area.
// Declared without <windows.h>.

#include <map>
#include <memory>

#include "probe/selftest_bench.h"

namespace tessaron {

class Win32SelfTestBench final : public SelfTestBench {
 public:
  Win32SelfTestBench();
  ~Win32SelfTestBench() override;

  bool composition_enabled() override;
  std::optional<WindowHandle> open_window(Rect rect, Colour colour, std::u16string_view title) override;
  void close_window(WindowHandle window) override;
  void maximise(WindowHandle window) override;
  bool is_maximised(WindowHandle window) override;
  bool press(std::uint32_t modifiers, std::uint32_t key) override;
  void pump(std::chrono::milliseconds how_long) override;
  std::optional<Colour> screen_pixel(Point at) override;
  std::optional<Rect> work_area(Rect monitor) override;
  std::string windows_version() override;
  std::optional<bool> elevated() override;

 private:
  struct Window;
  // Every window still open, closed with the bench at the latest.
  std::map<WindowHandle, std::unique_ptr<Window>> windows_;
};

}  // namespace tessaron
