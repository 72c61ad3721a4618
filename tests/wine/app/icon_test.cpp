// The program's icon as Windows loads it: icon.ico beside the program at each
// size it holds, and the copy built into tessaron.exe and tessaron-probe.exe.
#include <windows.h>

#include <gtest/gtest.h>
#include <stb_image.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/win32/tray_icon.h"
#include "core/win32/handles.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// Compares the icon pixels Windows loads with those read straight from icon.ico. One helper parses
// the file by hand and another reads a loaded icon back through GDI; both give top-down BGRA, so
// comparing two byte vectors is enough. Both return empty pixels on failure, and two empty results
// would compare equal, so the size checks beside each comparison matter. Files are found from the
// test program's own path, not the working directory.
fs::path build_dir() {
  std::wstring buffer(32768, L'\0');
  // GetModuleFileNameW returns the length without the terminating null, so the resize cuts the
  // buffer to the path itself.
  buffer.resize(GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size())));
  // The test programs live in <build>/wine-tests, the program and its files in <build>.
  return fs::path(buffer).parent_path().parent_path();
}

Bytes read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Little-endian, as ICO files are: bytes 00 01 read as 256. at() throws past the end, so a
// truncated file fails the test instead of reading stray memory.
std::uint32_t u16(const Bytes& b, std::size_t at) { return b.at(at) | (b.at(at + 1) << 8); }
std::uint32_t u32(const Bytes& b, std::size_t at) { return u16(b, at) | (u16(b, at + 2) << 16); }

// The pixels of the file's entry of `size`, top-down BGRA, read the plain way:
// DIB rows bottom-up, or the PNG decoded.
Bytes entry_pixels(const Bytes& ico, int size) {
  // The six-byte header holds the image count at offset 4; directory entries of 16 bytes each
  // follow it.
  for (std::uint32_t i = 0; i < u16(ico, 4); ++i) {
    const std::size_t at = 6 + 16 * i;
    // The width is a single byte, which cannot hold 256, so the format writes 0 for it.
    if ((ico.at(at) == 0 ? 256 : ico.at(at)) != size) continue;
    const std::size_t length = u32(ico, at + 8);
    const std::size_t offset = u32(ico, at + 12);
    Bytes out(static_cast<std::size_t>(size) * size * 4);
    // 0x89 is the first byte of the PNG signature. A DIB entry starts with its header size
    // instead, 40 for the header skipped below.
    if (ico.at(offset) == 0x89) {
      int w = 0, h = 0, n = 0;
      // The final 4 makes stb_image return four channels whatever the PNG stores, so the loop can
      // step by four bytes.
      stbi_uc* rgba = stbi_load_from_memory(ico.data() + offset, static_cast<int>(length), &w, &h, &n, 4);
      if (rgba == nullptr || w != size || h != size) return {};
      for (std::size_t p = 0; p < out.size(); p += 4) {
        // stb_image gives RGBA; red and blue change places to match the BGRA that GDI returns.
        out[p] = rgba[p + 2];
        out[p + 1] = rgba[p + 1];
        out[p + 2] = rgba[p];
        out[p + 3] = rgba[p + 3];
      }
      stbi_image_free(rgba);
      return out;
    }
    const std::size_t stride = static_cast<std::size_t>(size) * 4;
    for (int y = 0; y < size; ++y) {
      // Skips the 40-byte header and takes rows from the last stored one up. At size 16 a row is
      // 64 bytes, so output row 0 comes from 15 * 64 = 960 bytes into the pixels. This holds for
      // 32-bit entries without a palette; the mask after the pixels is not read.
      const auto* row = ico.data() + offset + 40 + (size - 1 - y) * stride;
      std::copy(row, row + stride, out.begin() + y * stride);
    }
    return out;
  }
  return {};
}

using tessaron::win32::UniqueBitmap;
using tessaron::win32::UniqueIcon;
using tessaron::win32::UniqueLibrary;

struct IconPixels {
  int width = 0;
  int height = 0;
  Bytes bgra;  // top-down
};

// Reads the icon's colour bitmap back as 32-bit pixels, or returns an empty result when any step
// fails.
IconPixels pixels_of(HICON icon) {
  ICONINFO info{};
  if (!GetIconInfo(icon, &info)) return {};
  // GetIconInfo creates both bitmaps for the caller, who must delete them, so the mask is owned
  // here too although it is not read.
  const UniqueBitmap colour(info.hbmColor);
  const UniqueBitmap mask(info.hbmMask);
  BITMAP bitmap{};
  // A monochrome icon has no colour bitmap, only a mask.
  if (!colour || !GetObjectW(colour.get(), sizeof bitmap, &bitmap)) return {};
  IconPixels out{bitmap.bmWidth, bitmap.bmHeight,
                 Bytes(static_cast<std::size_t>(bitmap.bmWidth) * bitmap.bmHeight * 4)};
  BITMAPINFO bi{};
  bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  bi.bmiHeader.biWidth = bitmap.bmWidth;
  // A negative height asks GetDIBits for top-down rows, the order entry_pixels produces.
  bi.bmiHeader.biHeight = -bitmap.bmHeight;
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 32;
  bi.bmiHeader.biCompression = BI_RGB;
  HDC screen = GetDC(nullptr);
  const int rows = GetDIBits(screen, colour.get(), 0, bitmap.bmHeight, out.bgra.data(), &bi, DIB_RGB_COLORS);
  ReleaseDC(nullptr, screen);
  // GetDIBits returns the number of rows copied; fewer than asked would leave zeroed pixels in the
  // buffer.
  if (rows != bitmap.bmHeight) return {};
  return out;
}

TEST(IconFile, LoadsBesideTheProgramAtEachSize) {
  const fs::path file = build_dir() / "icon.ico";
  const Bytes ico = read_file(file);
  ASSERT_FALSE(ico.empty()) << file.string();
  // 256 exercises the directory's zero width byte.
  for (const int size : {16, 24, 32, 48, 256}) {
    SCOPED_TRACE(size);
    const UniqueIcon icon(static_cast<HICON>(
        LoadImageW(nullptr, file.c_str(), IMAGE_ICON, size, size, LR_LOADFROMFILE | LR_DEFAULTSIZE)));
    ASSERT_TRUE(icon) << "LoadImageW failed: " << GetLastError();
    const IconPixels loaded = pixels_of(icon.get());
    EXPECT_EQ(loaded.width, size);
    EXPECT_EQ(loaded.height, size);
    EXPECT_TRUE(loaded.bgra == entry_pixels(ico, size)) << "the loaded icon is not the file's entry";
  }
}

TEST(IconFile, DefaultSizeIsTheSystemIconSize) {
  const UniqueIcon icon(static_cast<HICON>(
      LoadImageW(nullptr, (build_dir() / "icon.ico").c_str(), IMAGE_ICON, 0, 0, LR_LOADFROMFILE | LR_DEFAULTSIZE)));
  ASSERT_TRUE(icon);
  const IconPixels loaded = pixels_of(icon.get());
  // A requested size of 0 with LR_DEFAULTSIZE means the system metrics, so they are the expected
  // values here rather than fixed numbers.
  EXPECT_EQ(loaded.width, GetSystemMetrics(SM_CXICON));
  EXPECT_EQ(loaded.height, GetSystemMetrics(SM_CYICON));
}

TEST(IconResource, ProgramsCarryTheIconFileAsResourceOne) {
  const Bytes ico = read_file(build_dir() / "icon.ico");
  ASSERT_FALSE(ico.empty());
  for (const wchar_t* program : {L"tessaron.exe", L"tessaron-probe.exe"}) {
    SCOPED_TRACE(fs::path(program).string());
    // Loaded as data, the program's resources can be read without running its entry point. The
    // module must outlive the LoadImageW calls below.
    const UniqueLibrary module(LoadLibraryExW((build_dir() / program).c_str(), nullptr,
                                              LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE));
    ASSERT_TRUE(module) << GetLastError();
    for (const int size : {16, 32, 48}) {
      SCOPED_TRACE(size);
      const UniqueIcon icon(
          static_cast<HICON>(LoadImageW(module.get(), MAKEINTRESOURCEW(1), IMAGE_ICON, size, size, 0)));
      ASSERT_TRUE(icon) << GetLastError();
      const IconPixels loaded = pixels_of(icon.get());
      EXPECT_EQ(loaded.width, size);
      EXPECT_TRUE(loaded.bgra == entry_pixels(ico, size)) << "the embedded icon is not assets/icon.ico";
    }
  }
}

// The tray's icon is the file's own small picture, not the 32-pixel one the
// shell would shrink (blurred) to the notification area's size; from the
// program's resource, or from the file beside it when there is none.
TEST(TrayIcon, IsTheSmallPictureFromTheResourceOrTheFile) {
  const Bytes ico = read_file(build_dir() / "icon.ico");
  ASSERT_FALSE(ico.empty());
  const int small = GetSystemMetrics(SM_CXSMICON);
  // The expected pixels come from the file's entry of this size, so another small-icon size would
  // change what is compared.
  ASSERT_EQ(small, 16) << "at 96 DPI";
  const UniqueLibrary program(LoadLibraryExW((build_dir() / L"tessaron.exe").c_str(), nullptr,
                                             LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE));
  ASSERT_TRUE(program) << GetLastError();
  // The last case passes this test's own module, which has no icon resource, so the picture can
  // only come from the file.
  const struct {
    const char* source;
    HMODULE module;
    std::optional<fs::path> file;
  } cases[] = {
      {"the resource", program.get(), std::nullopt},
      {"the resource before the file", program.get(), build_dir() / "icon.ico"},
      {"the file: this test has no icon resource", GetModuleHandleW(nullptr), build_dir() / "icon.ico"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.source);
    const tessaron::TrayIcon icon = tessaron::load_tray_icon(c.module, c.file);
    ASSERT_TRUE(icon.owned);
    // The handle to show and the owner that frees it must refer to the same icon.
    EXPECT_EQ(icon.shown, icon.owned.get());
    const IconPixels loaded = pixels_of(icon.shown);
    EXPECT_EQ(loaded.width, small);
    EXPECT_EQ(loaded.height, small);
    EXPECT_TRUE(loaded.bgra == entry_pixels(ico, small)) << "not the file's 16-pixel picture";
  }
  // With neither resource nor file, the stock application icon is shown. It is shared by the
  // system and must not be destroyed, so nothing is owned.
  const tessaron::TrayIcon fallback = tessaron::load_tray_icon(GetModuleHandleW(nullptr), std::nullopt);
  EXPECT_FALSE(fallback.owned);
  EXPECT_EQ(fallback.shown, LoadIconW(nullptr, IDI_APPLICATION));
}

}  // namespace
