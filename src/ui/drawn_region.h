#pragma once
// The part of a frame a window shows: every pixel with some coverage. A
// window that the system hit-tests by its rectangle (a transparent window
// drawn through the compositor, not a layered one) is given this as its
// region, so that clicks on what it leaves clear reach the window beneath.

#include <optional>
#include <vector>

#include "core/geometry.h"
#include "ui/canvas.h"

namespace tessaron::ui {

// The frame's pixels with a non-zero alpha, as bands of rectangles: each
// band a run of rows with the same covered columns, top to bottom, left to
// right within a band. Empty for an empty or fully clear frame.
std::vector<Rect> drawn_region(const Canvas& frame);

// `region` cut to `area` (same coordinates); rectangles outside it go.
std::vector<Rect> clipped_region(const std::vector<Rect>& region, const Rect& area);

}  // namespace tessaron::ui
