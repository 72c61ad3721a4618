#include "ui/win32/win32_fonts.h"

#include <windows.h>

#include <filesystem>
#include <string>
#include <unordered_set>
#include <utility>

#include "core/win32/handles.h"
#include "ui/win32/win32_text.h"

namespace tessaron::ui {
namespace {

constexpr DWORD kCollectionTag = 0x66637474;  // 'ttcf', as GetFontData spells table tags

// The face GDI picks for a family name (an alias such as "MS Shell Dlg"
// resolves to a real face), read through GetFontData. `actual` receives the
// picked face's name.
std::unique_ptr<GlyphRasterizer> installed_face(const std::wstring& family, std::wstring& actual) {
  LOGFONTW lf{};
  lf.lfHeight = -16;
  lf.lfCharSet = DEFAULT_CHARSET;
  lf.lfQuality = ANTIALIASED_QUALITY;
  wcsncpy(lf.lfFaceName, family.c_str(), LF_FACESIZE - 1);
  const tessaron::win32::UniqueFont font(CreateFontIndirectW(&lf));
  const tessaron::win32::UniqueMemoryDc dc(CreateCompatibleDC(nullptr));
  if (!font || !dc) return nullptr;
  const tessaron::win32::ScopedSelection selection(dc.get(), font.get());
  wchar_t name[LF_FACESIZE] = {};
  GetTextFaceW(dc.get(), LF_FACESIZE, name);
  actual = name;
  // A face of a collection (.ttc) is read with the whole collection.
  DWORD table = kCollectionTag;
  DWORD size = GetFontData(dc.get(), table, 0, nullptr, 0);
  if (size == GDI_ERROR) {
    table = 0;
    size = GetFontData(dc.get(), table, 0, nullptr, 0);
  }
  if (size == GDI_ERROR || size == 0) return nullptr;
  std::vector<std::uint8_t> bytes(size);
  if (GetFontData(dc.get(), table, 0, bytes.data(), size) != size) return nullptr;
  return load_truetype_family(std::move(bytes), narrow(actual));
}

// Any TrueType file in the Windows font folder, when GDI gave us nothing.
std::unique_ptr<GlyphRasterizer> any_font_file() {
  wchar_t windows[MAX_PATH] = {};
  const UINT n = GetWindowsDirectoryW(windows, MAX_PATH);
  if (n == 0 || n >= MAX_PATH) return nullptr;
  const std::wstring folder = std::wstring(windows) + L"\\Fonts\\";
  WIN32_FIND_DATAW found{};
  const HANDLE first = FindFirstFileW((folder + L"*.ttf").c_str(), &found);
  if (first == INVALID_HANDLE_VALUE) return nullptr;
  const tessaron::win32::UniqueFileSearch search(first);
  std::unique_ptr<GlyphRasterizer> face;
  do {
    face = load_truetype_file(std::filesystem::path(folder + found.cFileName));
  } while (!face && FindNextFileW(search.get(), &found));
  return face;
}

}  // namespace

std::vector<std::unique_ptr<GlyphRasterizer>> system_faces() {
  std::vector<std::wstring> families;
  NONCLIENTMETRICSW metrics{};
  metrics.cbSize = sizeof(metrics);
  if (SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, metrics.cbSize, &metrics, 0)) {
    families.emplace_back(metrics.lfMessageFont.lfFaceName);
  }
  // Fallbacks for characters the UI font lacks (arrows, bullets, symbols).
  for (const wchar_t* f : {L"Segoe UI", L"Segoe UI Symbol", L"Arial", L"Tahoma"}) families.emplace_back(f);
  std::vector<std::unique_ptr<GlyphRasterizer>> faces;
  std::unordered_set<std::wstring> seen;
  for (const auto& family : families) {
    std::wstring actual;
    auto face = installed_face(family, actual);
    // A family GDI replaces by a face already taken adds nothing.
    CharLowerW(actual.data());
    if (face && seen.insert(actual).second) faces.push_back(std::move(face));
  }
  if (faces.empty()) {
    if (auto face = any_font_file()) faces.push_back(std::move(face));
  }
  return faces;
}

}  // namespace tessaron::ui
