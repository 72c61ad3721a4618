#pragma once
// Still pictures of windows: painted off-screen at full size, then scaled to
// the thumbnail width by nearest-neighbour sampling.

#include <cstdint>
#include <optional>
#include <unordered_map>

#include "core/model.h"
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

// Clamps to 60..960 and stores the process-wide thumbnail width (240 until set).
void set_thumbnail_width(std::uint32_t width);
std::uint32_t thumbnail_width();

// The picture of `window` at the process-wide thumbnail width, or nothing when
// the window is too small or gone, does not answer messages (it is not asked
// to paint then), or its pixels cannot be read. The time of
// each step goes to `profile` when one is given.
std::optional<RgbaImage> capture_window(WindowSystem& windows, CaptureSource& capture, WindowHandle window,
                                        StepTimes* profile = nullptr);
std::optional<RgbaImage> capture_window(WindowSystem& windows, CaptureSource& capture, WindowHandle window,
                                        std::uint32_t width, StepTimes* profile = nullptr);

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
