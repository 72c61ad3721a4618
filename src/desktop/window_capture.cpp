#include "desktop/window_capture.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <span>
#include <utility>

#include "core/saturating.h"
#include "desktop/screen_cover.h"
#include "platform/desktop_bitmap.h"

namespace tessaron {
std::uint32_t clamped_thumbnail_width(std::uint32_t configured) {
  return std::clamp(configured, kMinThumbnailWidth, kMaxThumbnailWidth);
}

std::uint32_t scaled_height(std::uint32_t target_width, std::int32_t source_width, std::int32_t source_height) {
  const float height =
      (static_cast<float>(target_width) / static_cast<float>(source_width)) * static_cast<float>(source_height);
  return std::max<std::uint32_t>(saturating_cast<std::uint32_t>(height), 1);
}

namespace {

constexpr std::size_t kNoColumn = std::numeric_limits<std::size_t>::max();

// The byte offset within a source row of each output column's pixel, or
// kNoColumn past the first `available` pixels. Every row samples the same
// columns, so this is worked out once per picture rather than per pixel.
std::vector<std::size_t> sampled_columns(std::uint32_t source_width, std::uint32_t target_width,
                                         std::size_t available) {
  const float x_step = static_cast<float>(source_width) / static_cast<float>(target_width);
  std::vector<std::size_t> columns(target_width, kNoColumn);
  for (std::uint32_t j = 0; j < target_width; ++j) {
    const std::size_t source_column = saturating_cast<std::size_t>(static_cast<float>(j) * x_step);
    if (source_column < available) columns[j] = source_column * 4;
  }
  return columns;
}

std::size_t sampled_row(std::uint32_t i, std::uint32_t source_height, std::uint32_t target_height) {
  const float y_step = static_cast<float>(source_height) / static_cast<float>(target_height);
  return saturating_cast<std::size_t>(static_cast<float>(i) * y_step);
}

// The picture of painted BGRA rows, RGBA out and opaque: only the pixels that
// are kept are read and swapped.
std::vector<std::uint8_t> sample_painted(const BgraPixels& painted, std::uint32_t target_width,
                                         std::uint32_t target_height) {
  std::vector<std::uint8_t> out(std::size_t{target_width} * target_height * 4, 0);
  const auto columns = sampled_columns(painted.width, target_width, painted.width);
  for (std::uint32_t i = 0; i < target_height; ++i) {
    const std::size_t source_row = sampled_row(i, painted.height, target_height);
    if (source_row >= painted.height) continue;
    const std::uint8_t* from = painted.row(static_cast<std::uint32_t>(source_row));
    std::uint8_t* to = out.data() + std::size_t{i} * target_width * 4;
    for (std::uint32_t j = 0; j < target_width; ++j, to += 4) {
      if (columns[j] == kNoColumn) continue;
      rgba_from_bgra_pixel(from + columns[j], to);
      // A window's pixels on the screen are opaque; the fourth byte a paint or
      // a screen copy leaves is no alpha (it is 0 for the screen's pixels).
      to[3] = 255;
    }
  }
  return out;
}

}  // namespace

std::vector<std::uint8_t> scale_nearest(const std::vector<std::uint8_t>& source, std::uint32_t source_width,
                                        std::uint32_t source_height, std::uint32_t target_width,
                                        std::uint32_t target_height) {
  std::vector<std::uint8_t> out(std::size_t{target_width} * target_height * 4, 0);
  const std::size_t stride = std::size_t{source_width} * 4;
  const auto columns = sampled_columns(source_width, target_width, source.size() / 4);
  for (std::uint32_t i = 0; i < target_height; ++i) {
    const std::size_t source_row = sampled_row(i, source_height, target_height);
    // Guards the index arithmetic only: such a row lies past the buffer anyway.
    if (stride != 0 && source_row > source.size() / stride) continue;
    std::uint8_t* to = out.data() + std::size_t{i} * target_width * 4;
    for (std::uint32_t j = 0; j < target_width; ++j, to += 4) {
      if (columns[j] == kNoColumn) continue;
      const std::size_t from = source_row * stride + columns[j];
      if (from + 4 <= source.size()) std::copy_n(&source[from], 4, to);
    }
  }
  return out;
}

namespace {

std::optional<Rect> capturable_rect(WindowSystem& windows, WindowHandle window, StepTimes* profile) {
  std::optional<Rect> rect;
  {
    const TimedStep step(profile, "capture: GetWindowRect");
    rect = windows.window_rect(window);
  }
  if (!rect || rect->width < kMinCaptureSide || rect->height < kMinCaptureSide) return std::nullopt;
  {
    // Painting waits for the window's thread: one that does not answer would
    // hold the worker for as long as it hangs.
    const TimedStep step(profile, "capture: answer check");
    if (!windows.answers_messages(window)) return std::nullopt;
  }
  return rect;
}

RgbaImage scaled_picture(const BgraPixels& painted, const Rect& rect, std::uint32_t width, StepTimes* profile) {
  const TimedStep step(profile, "capture: swap and scale");
  // BGRA from the system to RGBA, only for the pixels the picture keeps.
  const std::uint32_t height = scaled_height(width, rect.width, rect.height);
  return RgbaImage(width, height, sample_painted(painted, width, height));
}

std::optional<RgbaImage> capture_at(CaptureSource& capture, WindowHandle window, const Rect& rect, std::uint32_t width,
                                    StepTimes* profile) {
  const auto painted = capture.paint_window(window, rect.width, rect.height, profile);
  if (!painted) return std::nullopt;
  return scaled_picture(*painted, rect, width, profile);
}

// What the screen shows of a window that painted one colour, less the strip
// under the shelf; nothing when another program's window lies over it, or the
// screen shows one colour there too.
std::optional<RgbaImage> copy_from_screen(CaptureSource& capture, ScreenCover& cover, const std::optional<Rect>& shelf,
                                          WindowHandle window, const Rect& rect, std::uint32_t width,
                                          StepTimes* profile) {
  const auto area = beside_shelf(rect, shelf);
  if (!area || area->width < kMinCaptureSide || area->height < kMinCaptureSide) return std::nullopt;
  {
    const TimedStep step(profile, "capture: cover check");
    if (cover.covered(window, *area)) return std::nullopt;
  }
  const auto copied = capture.copy_screen(*area, profile);
  if (!copied) return std::nullopt;
  auto picture = scaled_picture(*copied, *area, width, profile);
  if (is_one_colour(picture)) return std::nullopt;
  return picture;
}

}  // namespace

bool is_one_colour(const RgbaImage& picture) {
  const auto pixels = picture.pixels();
  if (pixels.size() < 4) return true;
  for (std::size_t i = 4; i + 4 <= pixels.size(); i += 4) {
    if (!std::equal(pixels.begin(), pixels.begin() + 4, pixels.begin() + static_cast<std::ptrdiff_t>(i))) return false;
  }
  return true;
}

std::optional<RgbaImage> capture_window(WindowSystem& windows, CaptureSource& capture, WindowHandle window,
                                        std::uint32_t width, StepTimes* profile) {
  const auto rect = capturable_rect(windows, window, profile);
  if (!rect) return std::nullopt;
  return capture_at(capture, window, *rect, width, profile);
}

CapturedPass capture_windows(WindowSystem& windows, CaptureSource& capture,
                             std::span<const WindowHandle> windows_to_capture, std::uint32_t width, StepTimes* profile,
                             const std::optional<ScreenFallback>& fallback) {
  CapturedPass pass;
  std::vector<std::pair<WindowHandle, Rect>> due;
  due.reserve(windows_to_capture.size());
  std::int32_t widest = 0;
  std::int32_t tallest = 0;
  for (const WindowHandle window : windows_to_capture) {
    if (const auto rect = capturable_rect(windows, window, profile)) {
      due.emplace_back(window, *rect);
      widest = std::max(widest, rect->width);
      tallest = std::max(tallest, rect->height);
    } else {
      ++pass.failed;
    }
  }
  if (!due.empty()) capture.begin_pass(widest, tallest);
  pass.pictures.reserve(due.size());
  ScreenCover cover(windows);
  // The shelf's rectangle, read once a pass needs it.
  std::optional<std::optional<Rect>> shelf;
  for (const auto& [window, rect] : due) {
    auto picture = capture_at(capture, window, rect, width, profile);
    if (picture && is_one_colour(*picture)) {
      picture.reset();
      if (fallback) {
        if (!shelf) shelf.emplace(fallback->shelf ? windows.window_rect(*fallback->shelf) : std::nullopt);
        picture = copy_from_screen(capture, cover, *shelf, window, rect, width, profile);
        if (picture) ++pass.from_screen;
      }
    }
    if (picture) {
      pass.pictures.emplace_back(window, std::move(*picture));
    } else {
      ++pass.failed;
    }
  }
  capture.end_pass();
  return pass;
}

}  // namespace tessaron
