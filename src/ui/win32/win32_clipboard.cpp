/*
 * Moves text between UTF-16 global memory blocks and the program's strings, holding the clipboard
 * open only for the transfer itself. Two scope guards pair each successful open or lock with its
 * close or unlock, so every early return cleans up.
 */
#include "ui/win32/win32_clipboard.h"

#include <cstring>

#include "core/win32/handles.h"
#include "ui/win32/win32_text.h"

namespace tessaron::ui {

namespace {

// OpenClipboard and CloseClipboard around one use of it.
class ClipboardSession {
 public:
  explicit ClipboardSession(HWND owner) : open_(OpenClipboard(owner) != FALSE) {}
  ~ClipboardSession() {
    if (open_) CloseClipboard();
  }
  ClipboardSession(const ClipboardSession&) = delete;
  ClipboardSession& operator=(const ClipboardSession&) = delete;

  bool open() const { return open_; }

 private:
  bool open_;
};

// GlobalLock and GlobalUnlock around one look at a global block.
class LockedMemory {
 public:
  explicit LockedMemory(HGLOBAL memory) : memory_(memory), data_(memory ? GlobalLock(memory) : nullptr) {}
  ~LockedMemory() {
    if (data_) GlobalUnlock(memory_);
  }
  LockedMemory(const LockedMemory&) = delete;
  LockedMemory& operator=(const LockedMemory&) = delete;

  void* data() const { return data_; }

 private:
  HGLOBAL memory_;
  void* data_;
};

}  // namespace

std::string read_clipboard_text(HWND owner) {
  if (!IsClipboardFormatAvailable(CF_UNICODETEXT)) return {};
  const ClipboardSession session(owner);
  if (!session.open()) return {};
  // Declared after the session, so it unlocks before the clipboard closes; the returned string is
  // built before either happens.
  const LockedMemory text(GetClipboardData(CF_UNICODETEXT));
  const auto* wide = static_cast<const wchar_t*>(text.data());
  return wide ? narrow(wide) : std::string();
}

bool write_clipboard_text(HWND owner, std::string_view text) {
  const std::wstring wide = widen(text);
  // Counts the terminating null, which CF_UNICODETEXT requires: "Hi" takes (2 + 1) * 2 = 6 bytes.
  const std::size_t bytes = (wide.size() + 1) * sizeof(wchar_t);
  win32::UniqueGlobalMemory memory(GlobalAlloc(GMEM_MOVEABLE, bytes));
  if (!memory) return false;
  {
    // The inner scope ends the lock before the block is handed to SetClipboardData.
    const LockedMemory target(memory.get());
    if (!target.data()) return false;
    std::memcpy(target.data(), wide.c_str(), bytes);
  }
  const ClipboardSession session(owner);
  if (!session.open() || !EmptyClipboard()) return false;
  // On failure `memory` still owns the block, but the clipboard's earlier contents are already
  // gone.
  if (!SetClipboardData(CF_UNICODETEXT, memory.get())) return false;
  // The clipboard owns the block now.
  memory.release();
  return true;
}

}  // namespace tessaron::ui
