#pragma once
// An in-memory desktop for tests: windows with titles, styles and states,
// processes with image paths, files with icons, monitors and a foreground
// window. It answers every desktop query the way Win32 would and records the
// calls that change the desktop.

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/desktop_platform.h"

namespace tessaron {

inline constexpr std::uint32_t kFakeAppStyle = 0x14CF0000;  // WS_OVERLAPPEDWINDOW | WS_VISIBLE

// The size a window has while it is not minimised; a minimised one keeps the
// size it had, to which a restore returns.
enum class FakeShape { Normal, Maximized, Snapped };

struct FakeWindow {
  std::u16string title;
  ProcessId pid = 0;
  bool visible = true;
  bool minimized = false;
  FakeShape shape = FakeShape::Normal;
  // The window that owns this one (a dialog's, a palette's).
  std::optional<WindowHandle> owner;
  std::uint32_t style = kFakeAppStyle;  // WS_VISIBLE and WS_MINIMIZE follow the two flags above
  std::uint32_t extended_style = 0;
  // Nothing: the cloaked attribute cannot be read (as on systems without it).
  std::optional<std::uint32_t> cloaked = 0;
  Rect rect{100, 100, 800, 600};
  // What the window paints when asked: BGRA, rect.width x rect.height. Empty: it
  // paints nothing and a capture sees the bitmap's untouched (zero) content.
  std::vector<std::uint8_t> pixels;
  // False: asked to paint, it paints nothing (as other programs' windows do
  // under Wine), while the screen still shows its pixels.
  bool paints_when_asked = true;
  bool pixels_unreadable = false;  // GetDIBits fails on its capture
  bool desktop = false;            // the desktop or the shell's wallpaper window
  bool answers = true;             // false: its thread stopped taking messages
  bool hidden_with_owner = false;  // hidden because its owner was minimised
  // A store app's frame: the process of its "Windows.UI.Core.CoreWindow"
  // child, while the app is shown in it.
  std::optional<ProcessId> core_window;
  std::u16string app_id;  // PKEY_AppUserModel_ID; empty when it has none
};

enum class DesktopAction { Minimize, MinimizeNoActivate, Restore, ShowNoActivate, Raise, SetForeground };

struct DesktopCall {
  DesktopAction action;
  WindowHandle window;
  friend bool operator==(const DesktopCall&, const DesktopCall&) = default;
};

class FakeDesktop final : public WindowSystem,
                          public ProcessSystem,
                          public IconSource,
                          public CaptureSource,
                          public WindowActivation,
                          public MonitorSystem {
 public:
  FakeDesktop() = default;

  DesktopPlatform platform() { return {*this, *this, *this, *this, *this, *this}; }

  // Windows, in z-order (the order enumeration reports them).
  WindowHandle add_window(FakeWindow window);
  // A visible application window of `pid` with a UTF-8 title.
  WindowHandle add_app_window(ProcessId pid, std::string_view title);
  FakeWindow& window(WindowHandle handle);
  void set_title(WindowHandle handle, std::string_view title);
  void close_window(WindowHandle handle);
  // The same handle listed twice by the enumeration, as a racing system may.
  void duplicate_in_enumeration(WindowHandle handle);

  // Processes. A readable one reports its image path; an unreadable one denies
  // even limited query access; an exited one is gone from every query.
  void add_process(ProcessId pid, std::string_view image_path);
  void add_unreadable_process(ProcessId pid);
  void exit_process(ProcessId pid);
  void set_current_process(ProcessId pid) { current_pid_ = pid; }
  // A packaged process's application id.
  void set_app_id(ProcessId pid, std::string_view app_id);
  // The process runs as administrator; nothing: its token cannot be read.
  void set_elevated(ProcessId pid, std::optional<bool> elevated = true) { elevated_[pid] = elevated; }

  // Files (paths compared case-insensitively, as the file system does) and the
  // shell icon each one yields; a file without an icon gives none.
  void add_file(std::string_view path, std::optional<BgraBitmap> icon = std::nullopt);

  // Monitors in the system's order; nothing marks one whose information cannot
  // be read. The first whose upper-left corner is at (0,0) is the primary.
  void set_monitors(std::vector<std::optional<Rect>> monitors) { monitors_ = std::move(monitors); }
  // The DPI of each monitor of set_monitors, in its order; 96 for any not given.
  void set_monitor_dpis(std::vector<std::uint32_t> dpis) { monitor_dpis_ = std::move(dpis); }
  void set_foreground(std::optional<WindowHandle> window) { foreground_ = window; }
  // The last input event (a key, a click) went to process `pid`: the system
  // lets that process take the foreground.
  void give_input_to(ProcessId pid) { input_receiver_ = pid; }
  // The person brings a window forward themselves (a click on it, the
  // taskbar): it is in front and its process received the input.
  void person_activates(WindowHandle window);

  // Show commands as ShowWindowAsync gives them: recorded at once, carried out
  // only when the test says the programs have taken their messages.
  void defer_show_commands() { defer_show_commands_ = true; }
  void carry_out_show_commands();

  // What happened.
  const std::vector<DesktopCall>& calls() const { return calls_; }
  void clear_calls() { calls_.clear(); }
  std::size_t process_opens() const { return process_opens_; }
  std::size_t process_scans() const { return process_scans_; }
  std::size_t icon_extractions() const { return icon_extractions_; }
  std::size_t file_queries() const { return file_queries_; }
  std::size_t paints() const { return paints_; }
  std::size_t screen_copies() const { return screen_copies_; }
  // The areas the screen was copied from, in order.
  const std::vector<Rect>& screen_copy_areas() const { return screen_copy_areas_; }
  std::size_t capture_passes_ended() const { return passes_ended_; }
  // The largest width and height each pass announced, in order.
  const std::vector<std::pair<std::int32_t, std::int32_t>>& capture_passes_begun() const { return passes_begun_; }

  // WindowSystem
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
  std::optional<WindowHandle> foreground_window() override { return foreground_; }
  bool is_desktop(WindowHandle window) override;
  ProcessId current_process_id() override { return current_pid_; }
  std::optional<ProcessId> core_window_process(WindowHandle frame) override;
  std::optional<std::u16string> app_id(WindowHandle window) override;

  // ProcessSystem
  std::optional<std::u16string> image_path(ProcessId pid) override;
  std::optional<std::vector<ProcessId>> process_ids(std::size_t capacity) override;
  std::optional<std::u16string> app_id(ProcessId pid) override;
  std::optional<bool> is_elevated(ProcessId pid) override;

  // IconSource
  bool file_exists(const std::u16string& path) override;
  std::optional<BgraBitmap> file_icon(const std::u16string& path) override;

  // CaptureSource
  // Paints into one canvas that grows across a pass, as the real source does,
  // so callers meet a stride wider than the window.
  std::optional<BgraPixels> paint_window(WindowHandle window, std::int32_t width, std::int32_t height,
                                         StepTimes* profile) override;
  // The visible, not minimised windows' pixels laid over each other in
  // z-order, bottom first; black where no window is.
  std::optional<BgraPixels> copy_screen(Rect area, StepTimes* profile) override;
  // Makes the canvas the announced size at once, as the real source does.
  void begin_pass(std::int32_t width, std::int32_t height) override;
  void end_pass() override;

  // WindowActivation (is_minimized is shared with WindowSystem)
  bool show_window(WindowHandle window, ShowCommand command) override;
  void raise_window(WindowHandle window) override;
  bool set_foreground_window(WindowHandle window) override;

  // MonitorSystem
  std::vector<DisplayMonitor> display_monitors() override;
  std::optional<Rect> monitor_of_window(WindowHandle window) override;

 private:
  FakeWindow* find(WindowHandle handle);
  // The canvas at least width x height, its rows `stride` bytes apart.
  void hold_canvas(std::uint32_t width, std::uint32_t height);
  void carry_out(WindowHandle handle, ShowCommand command);
  // Whether `pid` may take the foreground now.
  bool may_take_foreground(ProcessId pid);
  void bring_to_top(WindowHandle handle);
  void activate(WindowHandle handle);
  // Owned windows hide with their owner's minimise and come back with its restore.
  void follow_owner(WindowHandle owner, bool minimised);

  struct FakeFile {
    std::optional<BgraBitmap> icon;
  };

  WindowHandle next_handle_ = 0x10010;
  std::vector<WindowHandle> z_order_;
  std::unordered_map<WindowHandle, FakeWindow> windows_;
  std::vector<ProcessId> process_order_;
  std::unordered_map<ProcessId, std::optional<std::u16string>> processes_;
  std::unordered_map<ProcessId, std::u16string> app_ids_;
  std::unordered_map<ProcessId, std::optional<bool>> elevated_;  // not given: not elevated
  std::map<std::u16string, FakeFile> files_;                     // keyed by the lower-cased path
  std::vector<std::optional<Rect>> monitors_;
  std::vector<std::uint32_t> monitor_dpis_;
  std::optional<WindowHandle> foreground_;
  ProcessId current_pid_ = 4242;
  ProcessId input_receiver_ = 0;

  std::vector<DesktopCall> calls_;
  bool defer_show_commands_ = false;
  std::vector<std::pair<WindowHandle, ShowCommand>> deferred_;
  std::size_t process_opens_ = 0;
  std::size_t process_scans_ = 0;
  std::size_t icon_extractions_ = 0;
  std::size_t file_queries_ = 0;
  std::size_t paints_ = 0;
  std::size_t screen_copies_ = 0;
  std::vector<Rect> screen_copy_areas_;
  std::size_t passes_ended_ = 0;
  std::vector<std::pair<std::int32_t, std::int32_t>> passes_begun_;
  BgraBitmap canvas_;
};

// A solid BGRA bitmap, handy for icons and window contents in tests.
BgraBitmap solid_bgra(std::uint32_t width, std::uint32_t height, std::uint8_t b, std::uint8_t g, std::uint8_t r,
                      std::uint8_t a = 255);

}  // namespace tessaron
