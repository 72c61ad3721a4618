#pragma once
// Input as the system reports it, in the toolkit's terms: keys, modifiers,
// typed text, wheel turns and dropped files.

#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

#include <optional>
#include <string>

#include "ui/events.h"
#include "ui/keys.h"

namespace tessaron::ui {

// The key of a WM_KEYDOWN's virtual key: named keys by name, letters and
// digits by their key whatever the layout, others by the character they type
// without modifiers.
Key key_of(WPARAM virtual_key);

// The modifiers held right now, as the message being handled saw them.
Modifiers current_modifiers();

// Pixels one wheel turn of `delta` scrolls, by the user's lines-per-notch setting.
float wheel_pixels(int delta);

// Joins WM_CHAR's UTF-16 units into typed text: a character outside the
// basic plane arrives as two messages. Control characters type nothing.
class TypedText {
 public:
  // The text this unit completes, if any.
  std::optional<std::string> take(wchar_t unit);

 private:
  wchar_t high_surrogate_ = 0;
};

// The paths of a WM_DROPFILES; the drop is finished (released) here.
FilesDropped dropped_files(HDROP drop);

}  // namespace tessaron::ui
