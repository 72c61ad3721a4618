// A capture of real windows of this process under Wine (or Windows), the way
// it was made before against now, in the same run: a Full HD window alone,
// then a pass over windows of several sizes. "Now" runs twice: giving the
// shared bitmap and buffer back at the end of each pass, and keeping them.
// Prints the time per capture, the ratios and whether the pictures are byte
// for byte the same.
#include <windows.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "desktop/window_capture.h"
#include "platform/win32/desktop_win32.h"

namespace tessaron {
namespace {

using Clock = std::chrono::steady_clock;

WindowHandle handle_of(HWND window) { return static_cast<WindowHandle>(reinterpret_cast<INT_PTR>(window)); }

// Stripes of colour and a line of text, so the pictures have something to compare.
LRESULT CALLBACK striped_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_PAINT || message == WM_PRINTCLIENT) {
    PAINTSTRUCT paint{};
    HDC dc = message == WM_PAINT ? BeginPaint(window, &paint) : reinterpret_cast<HDC>(wparam);
    RECT client{};
    GetClientRect(window, &client);
    for (LONG x = 0; x < client.right; x += 40) {
      const RECT stripe{x, 0, x + 40, client.bottom};
      HBRUSH brush = CreateSolidBrush(RGB((x * 7) % 256, (x * 3) % 256, 255 - (x % 256)));
      FillRect(dc, &stripe, brush);
      DeleteObject(brush);
    }
    TextOutW(dc, 20, 20, L"Tessaron capture benchmark", 26);
    if (message == WM_PAINT) EndPaint(window, &paint);
    return 0;
  }
  return DefWindowProcW(window, message, wparam, lparam);
}

HWND open_window(int width, int height) {
  static const ATOM registered = [] {
    WNDCLASSW c{};
    c.lpfnWndProc = striped_procedure;
    c.hInstance = GetModuleHandleW(nullptr);
    c.lpszClassName = L"TessaronCaptureBench";
    return RegisterClassW(&c);
  }();
  (void)registered;
  return CreateWindowExW(0, L"TessaronCaptureBench", L"capture", WS_POPUP | WS_VISIBLE, 0, 0, width, height, nullptr,
                         nullptr, GetModuleHandleW(nullptr), nullptr);
}

// The capture as it was made before: a new screen-compatible bitmap for every
// window, a zeroed buffer of our own and GetDIBits to fill it.
class NewBitmapPerWindow final : public CaptureSource {
 public:
  std::optional<BgraPixels> paint_window(WindowHandle window, std::int32_t width, std::int32_t height,
                                         StepTimes* profile) override {
    std::optional<TimedStep> step(std::in_place, profile, "before: DCs and bitmap");
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
    const HGDIOBJ previous = SelectObject(memory, bitmap);
    step.emplace(profile, "before: PrintWindow");
    const HWND hwnd = reinterpret_cast<HWND>(static_cast<INT_PTR>(window));
    if (!PrintWindow(hwnd, memory, 2)) PrintWindow(hwnd, memory, 0);
    step.emplace(profile, "before: zeroed buffer");
    BITMAPINFO info{};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    // A new buffer for every window, as each capture returned its own.
    bytes_ = std::vector<std::uint8_t>(std::size_t(width) * height * 4, 0);
    step.emplace(profile, "before: GetDIBits");
    const int rows = GetDIBits(memory, bitmap, 0, static_cast<UINT>(height), bytes_.data(), &info, DIB_RGB_COLORS);
    step.emplace(profile, "before: release");
    SelectObject(memory, previous);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    step.reset();
    if (rows == 0) return std::nullopt;
    return BgraPixels{bytes_.data(), std::uint32_t(width), std::uint32_t(height), std::ptrdiff_t{width} * 4};
  }
  // The old way had no screen copy; the benchmark's own windows paint themselves.
  std::optional<BgraPixels> copy_screen(Rect, StepTimes*) override { return std::nullopt; }

 private:
  std::vector<std::uint8_t> bytes_;
};

struct Timing {
  double micros_per_capture = 0;
  std::vector<RgbaImage> pictures;  // of the last round
};

Timing time_passes(WindowSystem& windows, CaptureSource& capture, const std::vector<HWND>& pass, int rounds,
                   StepTimes* steps = nullptr) {
  std::vector<WindowHandle> handles;
  for (const HWND window : pass) handles.push_back(handle_of(window));
  Timing timing;
  const auto start = Clock::now();
  for (int round = 0; round < rounds; ++round) {
    timing.pictures.clear();
    for (auto& [window, picture] : capture_windows(windows, capture, handles, 240, steps).pictures) {
      timing.pictures.push_back(std::move(picture));
    }
  }
  const double total = std::chrono::duration<double, std::micro>(Clock::now() - start).count();
  timing.micros_per_capture = total / (double(rounds) * double(pass.size()));
  return timing;
}

void report(const char* name, WindowSystem& windows, const std::vector<HWND>& pass, int rounds) {
  NewBitmapPerWindow before;
  Win32CaptureSource released(Win32CaptureSource::BetweenPasses::Release);
  Win32CaptureSource kept(Win32CaptureSource::BetweenPasses::Keep);
  // One untimed round each, so neither pays for first use.
  time_passes(windows, before, pass, 1);
  time_passes(windows, released, pass, 1);
  time_passes(windows, kept, pass, 1);
  const Timing old_way = time_passes(windows, before, pass, rounds);
  const Timing released_way = time_passes(windows, released, pass, rounds);
  const Timing kept_way = time_passes(windows, kept, pass, rounds);
  // Where each way's time goes, in a round of its own.
  StepTimes old_steps;
  StepTimes new_steps;
  time_passes(windows, before, pass, 1, &old_steps);
  time_passes(windows, kept, pass, 1, &new_steps);
  const bool identical = old_way.pictures == released_way.pictures && old_way.pictures == kept_way.pictures &&
                         old_way.pictures.size() == pass.size();
  const auto ratio = [&](const Timing& now) {
    return now.micros_per_capture > 0 ? old_way.micros_per_capture / now.micros_per_capture : 0.0;
  };
  std::printf("%-28s %8.1f us %8.1f us %8.1f us %6.2fx %6.2fx  %s\n", name, old_way.micros_per_capture,
              released_way.micros_per_capture, kept_way.micros_per_capture, ratio(released_way), ratio(kept_way),
              identical ? "identical" : "DIFFERENT");
  for (const StepTimes* steps : {&old_steps, &new_steps}) {
    for (const auto& step : steps->steps()) {
      std::printf("    %-26s %8.1f us per call\n", step.step.c_str(),
                  std::chrono::duration<double, std::micro>(step.total).count() / double(step.calls));
    }
  }
}

int run(int rounds) {
  const HWND full_hd = open_window(1920, 1080);
  const HWND medium = open_window(1280, 720);
  const HWND small = open_window(800, 600);
  const HWND tall = open_window(600, 1000);
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
  Win32WindowSystem windows;
  std::printf("rounds %d\n%-28s %11s %11s %11s %7s %7s  %s\n", rounds, "capture", "before", "released", "kept", "ratio",
              "ratio", "pictures");
  report("one Full HD window", windows, {full_hd}, rounds);
  report("a pass of four windows", windows, {full_hd, medium, small, tall}, rounds);
  report("a pass, small ones first", windows, {small, tall, medium, full_hd}, rounds);
  for (const HWND window : {full_hd, medium, small, tall}) DestroyWindow(window);
  return 0;
}

}  // namespace
}  // namespace tessaron

int main(int argc, char** argv) {
  const int rounds = argc > 1 ? std::atoi(argv[1]) : 50;
  return tessaron::run(rounds > 0 ? rounds : 50);
}
