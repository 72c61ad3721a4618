#pragma once
// The cursor position through GetCursorPos.

#include "platform/cursor_source.h"

namespace tessaron {

class Win32CursorSource final : public CursorSource {
 public:
  std::optional<Point> cursor_position() override;
};

}  // namespace tessaron
