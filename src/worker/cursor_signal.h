#pragma once
// The worker's auto-hide test: a cursor touching the docked edge peeks the shelf
// back in, a cursor well away from it sends the shelf away.

#include <cstdint>
#include <optional>

#include "core/geometry.h"
#include "core/messages.h"

namespace tessaron {

enum class CursorSignal { None, Peek, Hide };

// Where a failed cursor query puts the cursor: far off every screen.
inline constexpr Point kUnknownCursor{9999, 9999};

// How far from the edge the cursor must go before the shelf hides.
std::int32_t cursor_reach(bool icon_only, std::int32_t shelf_width);

// All bounds inclusive; a cursor beyond the ends of the docked edge never peeks.
CursorSignal cursor_signal(Point cursor, Rect monitor, DockPosition dock, std::int32_t edge, std::int32_t reach);

// A shelf shown on request (another start, Toggle Shelf or its hotkey) while
// auto-hide is on: the cursor, usually far away then, would send it off again
// at the next poll. So its Hide waits until the cursor has been within reach
// of the shelf once; from then on the cursor decides as usual.
class RevealHold {
 public:
  void hold() { held_ = true; }
  // The signal the shelf gets for the cursor's `signal`.
  CursorSignal pass(CursorSignal signal) {
    if (signal != CursorSignal::Hide) held_ = false;
    return held_ ? CursorSignal::None : signal;
  }

 private:
  bool held_ = false;
};

}  // namespace tessaron
