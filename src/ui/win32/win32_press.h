#pragma once
// The primary button's press as a window holds it: the pointer is captured
// from the press to the release, kept through the activation a press brings,
// and a keyboard lost meanwhile is told after the release, so the press (a
// click, a drag) ends where it is let go.

#include <windows.h>

namespace tessaron::ui {

class PrimaryPress {
 public:
  // WM_LBUTTONDOWN and WM_LBUTTONDBLCLK: the window takes the pointer.
  void pressed(HWND window);
  // WM_LBUTTONUP: the pointer is given back. True when the keyboard was lost
  // during the press, which is to be told now.
  bool released(HWND window);
  // WM_CAPTURECHANGED: true when it ends the press, taken by another window
  // (a system menu, a modal loop); a keyboard lost during the press is told
  // with it. Released to no window, it is taken back:
  // the activation a press brings does that (Wine, on the first press on a
  // window that was not active), and no other window wants the pointer.
  bool capture_changed(HWND window, HWND new_owner);
  // WM_KILLFOCUS: true when it is to be told now, false when a press holds
  // the pointer and it waits for the release.
  bool keyboard_lost(HWND window);
  bool down() const { return down_; }

 private:
  bool down_ = false;
  bool keyboard_lost_ = false;
};

}  // namespace tessaron::ui
