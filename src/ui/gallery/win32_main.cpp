// The gallery as a Windows program: the gallery window and the borderless,
// always-on-top strip of cards at the right edge of the primary monitor.
//
//   ui_gallery.exe [--no-strip]

#include <windows.h>

#include <cstdio>
#include <cwchar>

#include "ui/gallery/gallery.h"
#include "ui/win32/win32_host.h"

namespace ui = tessaron::ui;
namespace gallery = tessaron::ui::gallery;

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR command_line, int) {
  // Window units are physical pixels, as in the program proper.
  SetProcessDpiAwarenessContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2);
  const bool strip = std::wcsstr(command_line, L"--no-strip") == nullptr;
  ui::Win32Host host;
  const int screen_width = GetSystemMetrics(SM_CXSCREEN);
  auto boot = gallery::boot(strip, {static_cast<float>(screen_width - 220), 40});
  ui::Runtime<gallery::State, gallery::Message> app(host, gallery::program(), std::move(boot.state),
                                                    std::move(boot.task));
  const auto status = host.run();
  if (!status.ok()) {
    std::fprintf(stderr, "ui_gallery: %s\n", status.error().c_str());
    return 1;
  }
  return 0;
}
