#pragma once
// A cursor the test moves by hand; "unknown" models a failing query.

#include "platform/cursor_source.h"

namespace tessaron {

class FakeCursorSource final : public CursorSource {
 public:
  std::optional<Point> cursor_position() override { return position_; }
  void move_to(Point position) { position_ = position; }
  void make_unknown() { position_.reset(); }

 private:
  std::optional<Point> position_ = Point{};
};

}  // namespace tessaron
