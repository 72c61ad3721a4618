/*
 * Tracks one button press through two flags, whether it is down and whether a keyboard loss awaits
 * its end.
 */
#include "ui/win32/win32_press.h"

#include <utility>

namespace tessaron::ui {

void PrimaryPress::pressed(HWND window) {
  down_ = true;
  SetCapture(window);
}

bool PrimaryPress::released(HWND window) {
  // Cleared before ReleaseCapture, which sends WM_CAPTURECHANGED at once; capture_changed would
  // otherwise take the pointer back.
  down_ = false;
  if (GetCapture() == window) ReleaseCapture();
  return std::exchange(keyboard_lost_, false);
}

bool PrimaryPress::capture_changed(HWND window, HWND new_owner) {
  if (!down_ || new_owner == window) return false;
  if (new_owner == nullptr) {
    SetCapture(window);
    return false;
  }
  // The caller tells the loss now, the keyboard's with it.
  down_ = false;
  keyboard_lost_ = false;
  return true;
}

bool PrimaryPress::keyboard_lost(HWND window) {
  if (down_ && GetCapture() == window) {
    keyboard_lost_ = true;
    return false;
  }
  return true;
}

}  // namespace tessaron::ui
