/*
 * Reduces a frame's alpha channel to a short list of rectangles: each row becomes runs of covered
 * columns, and consecutive rows with equal runs merge into one band.
 */
#include "ui/drawn_region.h"

#include <algorithm>
#include <cstddef>
#include <utility>

namespace tessaron::ui {
namespace {

// The covered columns of one row, as [begin, end) runs.
using Runs = std::vector<std::pair<int, int>>;

void covered_runs(const Canvas& frame, int y, Runs& runs) {
  runs.clear();
  const Pixel* row = frame.row(y);
  int x = 0;
  while (x < frame.width()) {
    while (x < frame.width() && (row[x] >> 24) == 0) ++x;
    const int begin = x;
    while (x < frame.width() && (row[x] >> 24) != 0) ++x;
    if (x > begin) runs.emplace_back(begin, x);
  }
}

}  // namespace

std::vector<Rect> drawn_region(const Canvas& frame) {
  std::vector<Rect> region;
  if (frame.empty()) return region;
  Runs band;
  Runs row;
  int band_top = 0;
  const auto close_band = [&](int bottom) {
    for (const auto& [begin, end] : band) region.push_back({begin, band_top, end - begin, bottom - band_top});
  };
  for (int y = 0; y < frame.height(); ++y) {
    covered_runs(frame, y, row);
    if (y > 0 && row == band) continue;
    close_band(y);
    // The swap keeps both buffers' storage; the old runs left in `row` are cleared by the next
    // covered_runs.
    std::swap(band, row);
    band_top = y;
  }
  // A band is otherwise emitted only when a different row follows, so the last is still pending.
  // With rows 0 and 1 covering [2, 5) and row 2 clear, y = 2 emits {2, 0, 3, 2} and this call adds
  // nothing.
  close_band(frame.height());
  return region;
}

std::vector<Rect> clipped_region(const std::vector<Rect>& region, const Rect& area) {
  std::vector<Rect> clipped;
  clipped.reserve(region.size());
  for (const Rect& r : region) {
    if (const auto part = intersection(r, area)) clipped.push_back(*part);
  }
  return clipped;
}

}  // namespace tessaron::ui
