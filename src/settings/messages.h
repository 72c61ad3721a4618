#pragma once
// The settings window's messages: its controls, the answers of its reads and
// writes, and what it asks of the shelf.

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "config/app_config.h"
#include "core/file_problem.h"
#include "core/geometry.h"
#include "core/records.h"
#include "core/rgba_image.h"
#include "shelf/messages.h"
#include "ui/window.h"

namespace tessaron::settings {

// A control that edits a text (sliders send their value as text).
struct ShelfWidthChanged {
  std::string value;
  friend bool operator==(const ShelfWidthChanged&, const ShelfWidthChanged&) = default;
};
struct PollIntervalChanged {
  std::string value;
  friend bool operator==(const PollIntervalChanged&, const PollIntervalChanged&) = default;
};
struct DockEdgeSelected {
  std::string value;  // a dock edge's name
  friend bool operator==(const DockEdgeSelected&, const DockEdgeSelected&) = default;
};
struct MonitorSelected {
  std::string value;  // "Primary monitor", "Monitor 1", "Monitor 1 (primary)" or "All monitors"
  friend bool operator==(const MonitorSelected&, const MonitorSelected&) = default;
};
struct FullscreenRulesChanged {
  std::string value;
  friend bool operator==(const FullscreenRulesChanged&, const FullscreenRulesChanged&) = default;
};
struct AutoHideEdgeChanged {
  std::string value;
  friend bool operator==(const AutoHideEdgeChanged&, const AutoHideEdgeChanged&) = default;
};
struct AnimationSpeedChanged {
  std::string value;
  friend bool operator==(const AnimationSpeedChanged&, const AnimationSpeedChanged&) = default;
};
struct CardOpacityChanged {
  std::string value;
  friend bool operator==(const CardOpacityChanged&, const CardOpacityChanged&) = default;
};
struct BorderRadiusChanged {
  std::string value;
  friend bool operator==(const BorderRadiusChanged&, const BorderRadiusChanged&) = default;
};
struct AccentColorSelected {
  std::string value;
  friend bool operator==(const AccentColorSelected&, const AccentColorSelected&) = default;
};
struct SlotHeightChanged {
  std::string value;
  friend bool operator==(const SlotHeightChanged&, const SlotHeightChanged&) = default;
};
struct IconSizeChanged {
  std::string value;
  friend bool operator==(const IconSizeChanged&, const IconSizeChanged&) = default;
};
struct TitleLengthChanged {
  std::string value;
  friend bool operator==(const TitleLengthChanged&, const TitleLengthChanged&) = default;
};
struct SnapThresholdChanged {
  std::string value;
  friend bool operator==(const SnapThresholdChanged&, const SnapThresholdChanged&) = default;
};
struct SnapZoneThicknessChanged {
  std::string value;
  friend bool operator==(const SnapZoneThicknessChanged&, const SnapZoneThicknessChanged&) = default;
};
struct ThumbnailRefreshChanged {
  std::string value;
  friend bool operator==(const ThumbnailRefreshChanged&, const ThumbnailRefreshChanged&) = default;
};
struct ThumbnailWidthChanged {
  std::string value;
  friend bool operator==(const ThumbnailWidthChanged&, const ThumbnailWidthChanged&) = default;
};
struct GrabHandleHeightChanged {
  std::string value;
  friend bool operator==(const GrabHandleHeightChanged&, const GrabHandleHeightChanged&) = default;
};
// A switch.
struct AutoStartToggled {
  bool on = false;
  friend bool operator==(const AutoStartToggled&, const AutoStartToggled&) = default;
};
struct AutoHideToggled {
  bool on = false;
  friend bool operator==(const AutoHideToggled&, const AutoHideToggled&) = default;
};
struct ReserveEdgeToggled {
  bool on = false;
  friend bool operator==(const ReserveEdgeToggled&, const ReserveEdgeToggled&) = default;
};
struct IconOnlyToggled {
  bool on = false;
  friend bool operator==(const IconOnlyToggled&, const IconOnlyToggled&) = default;
};
struct ActivityDotsToggled {
  bool on = false;
  friend bool operator==(const ActivityDotsToggled&, const ActivityDotsToggled&) = default;
};
struct WindowCountToggled {
  bool on = false;
  friend bool operator==(const WindowCountToggled&, const WindowCountToggled&) = default;
};
struct UnreadDotsToggled {
  bool on = false;
  friend bool operator==(const UnreadDotsToggled&, const UnreadDotsToggled&) = default;
};
// Starts recording the hotkey of "next", "prev" or "toggle"; empty: cancels.
struct RecordHotkey {
  std::string action;
  friend bool operator==(const RecordHotkey&, const RecordHotkey&) = default;
};
// A key press turned into a hotkey text while recording.
struct HotkeyCaptured {
  std::string combo;  // such as "Ctrl+Alt+K"
  friend bool operator==(const HotkeyCaptured&, const HotkeyCaptured&) = default;
};
// A section header: opens or closes the section of this title.
struct ToggleSection {
  std::string title;
  friend bool operator==(const ToggleSection&, const ToggleSection&) = default;
};
struct SaveClicked {
  friend bool operator==(const SaveClicked&, const SaveClicked&) = default;
};
struct CloseClicked {
  friend bool operator==(const CloseClicked&, const CloseClicked&) = default;
};
// The answer of the write that Save started: the label says "Saved!" only
// once config.toml holds the form (the writer logs the outcome). `auto_start`
// is the flag that was written.
struct ConfigWritten {
  bool ok = false;
  bool auto_start = false;
  // The file had been edited since it was read and is kept as config.toml.bak.
  bool kept_edited_copy = false;
  friend bool operator==(const ConfigWritten&, const ConfigWritten&) = default;
};

// --- The window's life ------------------------------------------------------

// What the shelf knows when it asks for the window: the configuration it runs
// on (the form starts from it), how many monitors there are and its own monitor.
struct Opening {
  AppConfig config;
  std::uint32_t monitor_count = 0;
  Rect shelf_monitor;
  float shelf_scale = 1;  // the window opens at the scale of the shelf's monitor
  friend bool operator==(const Opening&, const Opening&) = default;
};
struct OpenRequested {
  Opening opening;
  friend bool operator==(const OpenRequested&, const OpenRequested&) = default;
};
// The read that opening starts: the window's icon, if the file decodes,
// start-up's problems and the display monitors, sorted (none without a monitor system).
struct InputsRead {
  Opening opening;
  std::optional<RgbaImage> icon;
  std::vector<FileProblem> problems;
  std::vector<MonitorInfo> monitors;
  friend bool operator==(const InputsRead&, const InputsRead&) = default;
};
// The system closed a window (the settings window's close box).
struct WindowClosed {
  ui::WindowId id;
  friend bool operator==(const WindowClosed&, const WindowClosed&) = default;
};
// The window moved to a display of another scale (it is laid out at the new
// one already); it takes the rectangle the system suggests there.
struct WindowRescaled {
  ui::Rectangle suggested;
  friend bool operator==(const WindowRescaled&, const WindowRescaled&) = default;
};
// The displays changed: the monitor choice lists them again.
struct DisplaysChanged {
  friend bool operator==(const DisplaysChanged&, const DisplaysChanged&) = default;
};
struct MonitorsRead {
  std::vector<MonitorInfo> monitors;
  friend bool operator==(const MonitorsRead&, const MonitorsRead&) = default;
};
// A change the running shelf makes at once; whoever runs both windows hands it
// to the shelf, so this window never writes the shelf's state.
struct AskShelf {
  std::variant<shelf::PreviewWidth, shelf::ChangePlacement> request;
  friend bool operator==(const AskShelf&, const AskShelf&) = default;
};

using SettingsMessage =
    std::variant<ShelfWidthChanged, PollIntervalChanged, AutoStartToggled, AutoHideToggled, DockEdgeSelected,
                 MonitorSelected, IconOnlyToggled, ReserveEdgeToggled, FullscreenRulesChanged, RecordHotkey,
                 HotkeyCaptured, AutoHideEdgeChanged, AnimationSpeedChanged, ToggleSection, SaveClicked, CloseClicked,
                 CardOpacityChanged, BorderRadiusChanged, AccentColorSelected, SlotHeightChanged, IconSizeChanged,
                 TitleLengthChanged, ActivityDotsToggled, WindowCountToggled, UnreadDotsToggled, SnapThresholdChanged,
                 SnapZoneThicknessChanged, ThumbnailRefreshChanged, ThumbnailWidthChanged, GrabHandleHeightChanged,
                 ConfigWritten, OpenRequested, InputsRead, WindowClosed, AskShelf, WindowRescaled, DisplaysChanged,
                 MonitorsRead>;

}  // namespace tessaron::settings
