#pragma once
// Tessaron's mark: a rounded dark tile holding three overlapping window cards
// in the accent blue family, drawn with our own renderer so every size is
// rendered from the same shapes rather than scaled from one bitmap.

#include "ui/canvas.h"

namespace tessaron::icon {

// The mark on a transparent square of `size` pixels.
ui::Canvas draw_mark(int size);

}  // namespace tessaron::icon
