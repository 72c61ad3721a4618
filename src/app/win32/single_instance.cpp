#include "app/win32/single_instance.h"

#include <string>
#include <string_view>

#include "app/instance_name.h"

namespace tessaron::win32 {
namespace {

// The mapping the system applies to file names, the same for every user locale.
std::u16string system_upper(std::u16string_view text) {
  if (text.empty()) return {};
  const std::wstring source(text.begin(), text.end());
  const int length = static_cast<int>(source.size());
  std::wstring upper(source.size(), L'\0');
  // LCMAP_UPPERCASE keeps the length, so the buffer fits.
  const int written = LCMapStringEx(LOCALE_NAME_INVARIANT, LCMAP_UPPERCASE, source.c_str(), length, upper.data(),
                                    length, nullptr, nullptr, 0);
  if (written != length) return std::u16string(text);
  return std::u16string(upper.begin(), upper.end());
}

std::wstring wide_ascii(std::string_view text) { return std::wstring(text.begin(), text.end()); }

}  // namespace

std::function<bool()> SingleInstance::show_requests() const {
  const HANDLE event = show_event_.get();
  if (event == nullptr) return [] { return false; };
  return [event] { return WaitForSingleObject(event, 0) == WAIT_OBJECT_0; };
}

std::optional<SingleInstance> acquire_single_instance(const std::filesystem::path& directory) {
  const std::wstring& path = directory.native();
  const InstanceNames names = instance_names(std::u16string(path.begin(), path.end()), system_upper);
  // Created or opened by every start, so a second start finds it even while
  // the first is between creating its mutex and its event. Auto-reset: one
  // request, one show.
  UniqueKernelHandle show_event(CreateEventW(nullptr, FALSE, FALSE, wide_ascii(names.show_event).c_str()));
  UniqueKernelHandle mutex(CreateMutexW(nullptr, FALSE, wide_ascii(names.mutex).c_str()));
  if (mutex && GetLastError() == ERROR_ALREADY_EXISTS) {
    if (show_event) SetEvent(show_event.get());
    return std::nullopt;
  }
  return SingleInstance(std::move(mutex), std::move(show_event));
}

}  // namespace tessaron::win32
