#pragma once
// The Win32 host: real top-level windows with the attributes programs ask
// for, a message loop, timers, mouse and keyboard input, and presentation of
// the runtime's frames with per-pixel transparency.
//
// Transparent windows are ordinary top-level windows (a popup when
// undecorated) whose client area the compositor blends by the alpha of the
// painted pixels (DwmExtendFrameIntoClientArea with margins -1, blur-behind
// with an empty region). Unlike UpdateLayeredWindow windows they can receive
// compositor thumbnails. Without composition (as under Wine) a layered window
// is used instead, since there are no thumbnails then. The system hit-tests
// the former by its rectangle, so it gets a region of the pixels it draws.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>

#include "core/result.h"
#include "ui/backend.h"

namespace tessaron::ui {

class Win32Host final : public Host {
 public:
  // `composition` overrides what the system says, so a test can take the
  // compositor's path where there is none.
  explicit Win32Host(std::optional<bool> composition = std::nullopt);
  ~Win32Host() override;

  WindowBackend& backend() override;
  const Clock& clock() const override;
  Fonts& fonts() override;
  void attach(RuntimeCore* runtime) override;
  // Posts to the host's message-only window, which wakes the runtime on the loop's thread.
  std::function<void()> wake_function() override;

  // Runs the message loop on the calling thread until the program exits.
  // Fails when the window classes could not be registered, when a window
  // opened before the loop started could not be created, or when the
  // program's update or view threw (the loop ends then).
  Status run();

  // Called on the loop's thread with the exception's text when the program's
  // update or view threw, before the loop ends: the program's crash report.
  void report_failures_to(std::function<void(std::string_view)> report);

  // The window's HWND as an integer, for registering compositor thumbnails.
  std::optional<std::int64_t> native_handle(WindowId window) const;
  // Whether transparent windows get the compositor's per-pixel alpha (and so
  // can show thumbnails) rather than the layered-window fallback.
  bool composition_enabled() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace tessaron::ui
