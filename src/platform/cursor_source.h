#pragma once
// Where the mouse cursor is, in physical screen pixels.

#include <optional>

#include "core/geometry.h"

namespace tessaron {

class CursorSource {
 public:
  CursorSource() = default;
  CursorSource(const CursorSource&) = delete;
  CursorSource& operator=(const CursorSource&) = delete;
  virtual ~CursorSource() = default;

  // Nothing when the system cannot say (for example on a locked desktop).
  virtual std::optional<Point> cursor_position() = 0;
};

}  // namespace tessaron
