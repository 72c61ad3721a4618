#pragma once
// The clipboard's text (CF_UNICODETEXT), read and written on behalf of a
// window of ours, which owns what it writes.

#include <windows.h>

#include <string>
#include <string_view>

namespace tessaron::ui {

// Empty when the clipboard holds no text or another program keeps it open.
std::string read_clipboard_text(HWND owner);
// False when the clipboard could not be opened or the text not stored.
bool write_clipboard_text(HWND owner, std::string_view text);

}  // namespace tessaron::ui
