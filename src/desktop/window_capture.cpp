#include "desktop/window_capture.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>
#include <span>
#include <utility>

#include "core/saturating.h"

namespace tessaron {
namespace {

// Set once by the worker at start; read by every capture.
std::atomic<std::uint32_t> g_thumbnail_width{240};

}  // namespace

void set_thumbnail_width(std::uint32_t width) {
  g_thumbnail_width.store(std::clamp(width, kMinThumbnailWidth, kMaxThumbnailWidth), std::memory_order_relaxed);
}

std::uint32_t thumbnail_width() { return g_thumbnail_width.load(std::memory_order_relaxed); }

std::uint32_t scaled_height(std::uint32_t target_width, std::int32_t source_width, std::int32_t source_height) {
  const float height =
      (static_cast<float>(target_width) / static_cast<float>(source_width)) * static_cast<float>(source_height);
  return std::max<std::uint32_t>(saturating_cast<std::uint32_t>(height), 1);
}

namespace {

// Nearest-neighbour sampling of rows `stride` bytes apart; with
// `swap_red_blue` each sampled pixel's first and third bytes trade places on
// the way (BGRA in, RGBA out), so only the pixels that are kept are touched.
std::vector<std::uint8_t> sample_nearest(std::span<const std::uint8_t> source, std::size_t stride,
                                         std::uint32_t source_width, std::uint32_t source_height,
                                         std::uint32_t target_width, std::uint32_t target_height, bool swap_red_blue) {
  std::vector<std::uint8_t> out(std::size_t{target_width} * target_height * 4, 0);
  const float x_step = static_cast<float>(source_width) / static_cast<float>(target_width);
  const float y_step = static_cast<float>(source_height) / static_cast<float>(target_height);
  for (std::uint32_t i = 0; i < target_height; ++i) {
    const std::size_t source_row = saturating_cast<std::size_t>(static_cast<float>(i) * y_step);
    // Guards the index arithmetic only: such a row lies past the buffer anyway.
    if (stride != 0 && source_row > source.size() / stride) continue;
    for (std::uint32_t j = 0; j < target_width; ++j) {
      const std::size_t source_column = saturating_cast<std::size_t>(static_cast<float>(j) * x_step);
      if (source_column >= source.size() / 4) continue;
      const std::size_t from = source_row * stride + source_column * 4;
      const std::size_t to = (std::size_t{i} * target_width + j) * 4;
      if (from + 4 > source.size() || to + 4 > out.size()) continue;
      out[to] = source[from + (swap_red_blue ? 2 : 0)];
      out[to + 1] = source[from + 1];
      out[to + 2] = source[from + (swap_red_blue ? 0 : 2)];
      out[to + 3] = source[from + 3];
    }
  }
  return out;
}

}  // namespace

std::vector<std::uint8_t> scale_nearest(const std::vector<std::uint8_t>& source, std::uint32_t source_width,
                                        std::uint32_t source_height, std::uint32_t target_width,
                                        std::uint32_t target_height) {
  return sample_nearest(source, std::size_t{source_width} * 4, source_width, source_height, target_width,
                        target_height, false);
}

std::optional<RgbaImage> capture_window(WindowSystem& windows, CaptureSource& capture, WindowHandle window,
                                        StepTimes* profile) {
  return capture_window(windows, capture, window, thumbnail_width(), profile);
}

std::optional<RgbaImage> capture_window(WindowSystem& windows, CaptureSource& capture, WindowHandle window,
                                        std::uint32_t width, StepTimes* profile) {
  std::optional<Rect> rect;
  {
    const TimedStep step(profile, "capture: GetWindowRect");
    rect = windows.window_rect(window);
  }
  if (!rect) return std::nullopt;
  const std::int32_t w = rect->width;
  const std::int32_t h = rect->height;
  if (w < kMinCaptureSide || h < kMinCaptureSide) return std::nullopt;
  {
    // Painting waits for the window's thread: one that does not answer would
    // hold the worker for as long as it hangs.
    const TimedStep step(profile, "capture: answer check");
    if (!windows.answers_messages(window)) return std::nullopt;
  }

  const auto painted = capture.paint_window(window, w, h, profile);
  if (!painted) return std::nullopt;
  const TimedStep step(profile, "capture: swap and scale");
  // BGRA from the system to RGBA, only for the pixels the picture keeps.
  const std::uint32_t height = scaled_height(width, w, h);
  const std::size_t size =
      painted->height == 0 ? 0 : painted->stride * (painted->height - 1) + std::size_t{painted->width} * 4;
  return RgbaImage(width, height,
                   sample_nearest({painted->data, size}, painted->stride, painted->width, painted->height, width,
                                  height, /*swap_red_blue=*/true));
}

}  // namespace tessaron
