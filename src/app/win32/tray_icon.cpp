#include "app/win32/tray_icon.h"

// After windows.h, which it needs.
#include <commctrl.h>

#include <system_error>

namespace tessaron {
namespace {

// Common controls 6, which the program's manifest asks for, picks or scales
// the picture nearest the size; a process without that manifest gets
// version 5, which has no LoadIconMetric, and loads the nearest picture.
HICON small_resource_icon(HMODULE module) {
  using LoadIconMetricFunction = HRESULT(WINAPI*)(HINSTANCE, PCWSTR, int, HICON*);
  const win32::UniqueLibrary controls(LoadLibraryW(L"comctl32.dll"));
  const auto load_icon_metric = controls ? reinterpret_cast<LoadIconMetricFunction>(reinterpret_cast<void*>(
                                               GetProcAddress(controls.get(), "LoadIconMetric")))
                                         : nullptr;
  if (load_icon_metric != nullptr) {
    HICON icon = nullptr;
    if (SUCCEEDED(load_icon_metric(module, MAKEINTRESOURCEW(kProgramIconId), LIM_SMALL, &icon))) return icon;
    return nullptr;
  }
  return static_cast<HICON>(LoadImageW(module, MAKEINTRESOURCEW(kProgramIconId), IMAGE_ICON,
                                       GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON), 0));
}

}  // namespace

TrayIcon load_tray_icon(HMODULE module, const std::optional<std::filesystem::path>& icon_file) {
  TrayIcon icon;
  if (module != nullptr && FindResourceW(module, MAKEINTRESOURCEW(kProgramIconId), RT_GROUP_ICON) != nullptr) {
    icon.owned.reset(small_resource_icon(module));
  }
  std::error_code error;
  if (!icon.owned && icon_file && std::filesystem::exists(*icon_file, error)) {
    icon.owned.reset(
        static_cast<HICON>(LoadImageW(nullptr, icon_file->c_str(), IMAGE_ICON, GetSystemMetrics(SM_CXSMICON),
                                      GetSystemMetrics(SM_CYSMICON), LR_LOADFROMFILE)));
  }
  icon.shown = icon.owned ? icon.owned.get() : LoadIconW(nullptr, IDI_APPLICATION);
  return icon;
}

}  // namespace tessaron
