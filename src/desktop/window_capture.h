#pragma once
// Still pictures of windows: painted off-screen at full size, then scaled to
// the thumbnail width by nearest-neighbour sampling. A pass takes what the
// screen shows instead when a window paints nothing when asked.

#include <cstdint>
#include <optional>
#include <span>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/records.h"
#include "core/rgba_image.h"
#include "core/step_times.h"
#include "platform/capture_source.h"
#include "platform/window_system.h"

namespace tessaron {

// The worker's latest successful capture of each window.
using CaptureCache = std::unordered_map<WindowHandle, RgbaImage>;

inline constexpr std::uint32_t kMinThumbnailWidth = 60;
inline constexpr std::uint32_t kMaxThumbnailWidth = 960;
// Windows narrower or shorter than this are not captured.
inline constexpr std::int32_t kMinCaptureSide = 10;

// The configured thumbnail width brought into 60..960.
std::uint32_t clamped_thumbnail_width(std::uint32_t configured);

// The picture of `window`, `width` pixels wide, or nothing when the window is
// too small or gone, does not answer messages (it is not asked to paint then),
// or its pixels cannot be read. The time of each step goes to `profile` when
// one is given.
std::optional<RgbaImage> capture_window(WindowSystem& windows, CaptureSource& capture, WindowHandle window,
                                        std::uint32_t width, StepTimes* profile = nullptr);

// A picture of one colour shows nothing of its window: what a window that
// paints nothing when asked gives (any other program's window under Wine).
bool is_one_colour(const RgbaImage& picture);

// What one capture pass made: a picture for each window that could be
// captured, in the order asked, and how many could not.
struct CapturedPass {
  std::vector<std::pair<WindowHandle, RgbaImage>> pictures;
  std::size_t failed = 0;
  // How many of the pictures came from the screen.
  std::size_t from_screen = 0;
};

// Where a pass may take a picture from the screen when a window paints one
// colour: only a window that nothing of another program covers, less the
// strip under our shelf.
struct ScreenFallback {
  std::optional<WindowHandle> shelf;
};

// Captures each of `windows_to_capture` as capture_window would, as one pass:
// every window's rectangle is read first, so the capture source can size what
// the pass shares once, for the largest width and height; then the pass ends.
// A picture of one colour counts as failed, unless `fallback` is given and the
// screen shows the window uncovered: then the picture is what the screen shows.
CapturedPass capture_windows(WindowSystem& windows, CaptureSource& capture,
                             std::span<const WindowHandle> windows_to_capture, std::uint32_t width,
                             StepTimes* profile = nullptr,
                             const std::optional<ScreenFallback>& fallback = std::nullopt);

// Height of a picture `target_width` wide that keeps the source's aspect ratio,
// worked out in 32-bit floats; never 0.
std::uint32_t scaled_height(std::uint32_t target_width, std::int32_t source_width, std::int32_t source_height);

// Nearest-neighbour scaling of an RGBA buffer of source_width x source_height
// to target_width x target_height. Output pixels whose source lies outside the
// buffer stay zero.
std::vector<std::uint8_t> scale_nearest(const std::vector<std::uint8_t>& source, std::uint32_t source_width,
                                        std::uint32_t source_height, std::uint32_t target_width,
                                        std::uint32_t target_height);

}  // namespace tessaron
