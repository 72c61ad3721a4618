/*
 * Turns system messages into window events, a scale change directly, the others through two slots
 * that hear() fills and take() empties.
 */
#include "ui/win32/win32_system_changes.h"

#include <utility>

namespace tessaron::ui {

ScaleChanged scale_change(WPARAM wp, LPARAM lp) {
  // The new DPI is in both words of wParam; lParam points at the suggested window rectangle.
  const RECT& r = *reinterpret_cast<const RECT*>(lp);
  // 96 DPI is scale 1, so 144 gives 1.5.
  return {static_cast<float>(LOWORD(wp)) / 96.0f,
          {static_cast<float>(r.left), static_cast<float>(r.top), static_cast<float>(r.right - r.left),
           static_cast<float>(r.bottom - r.top)}};
}

void SystemChangeRelay::hear(UINT msg, WindowId window, HWND host_window) {
  std::optional<WindowId>* heard = msg == WM_DISPLAYCHANGE           ? &displays_
                                   : msg == WM_DWMCOMPOSITIONCHANGED ? &composition_
                                                                     : nullptr;
  if (!heard) return;
  // Tested before the slot is filled: with either one full, a notice is already posted and its
  // take() will collect both.
  if (!displays_ && !composition_) PostMessageW(host_window, notice_, 0, 0);
  *heard = window;
}

std::vector<WindowEvent> SystemChangeRelay::take() {
  std::vector<WindowEvent> events;
  // Emptying the slot lets the next change post a new notice.
  if (const auto window = std::exchange(displays_, std::nullopt)) events.push_back({*window, DisplaysChanged{}});
  if (const auto window = std::exchange(composition_, std::nullopt)) events.push_back({*window, CompositionChanged{}});
  return events;
}

}  // namespace tessaron::ui
