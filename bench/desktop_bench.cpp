// The worker's per-poll desktop work on a busy fake desktop: 500 windows in 60 processes.
#include <benchmark/benchmark.h>

#include <string>
#include <utility>

#include "desktop/grouping.h"
#include "desktop/icon_cache.h"
#include "desktop/window_capture.h"
#include "desktop/window_listing.h"
#include "platform/fake/desktop_fake.h"

namespace tessaron {
namespace {

constexpr int kWindows = 500;
constexpr int kProcesses = 60;

struct BusyDesktop {
  BusyDesktop() {
    for (int p = 0; p < kProcesses; ++p) {
      const auto path = "C:\\Program Files\\Vendor " + std::to_string(p) + "\\app" + std::to_string(p) + ".exe";
      desktop.add_process(1000 + p * 4, path);
      desktop.add_file(path, solid_bgra(32, 32, 10, 20, 30));
    }
    for (int w = 0; w < kWindows; ++w) {
      const auto pid = static_cast<ProcessId>(1000 + (w % kProcesses) * 4);
      desktop.add_app_window(pid, "Document " + std::to_string(w) + " - Application " + std::to_string(w % kProcesses));
    }
    tracker = create_tracker(desktop, desktop);
    assign_initial_windows(tracker);
    // The first poll fills the tracker's process-name cache; later polls find only known processes.
    apply_changes(tracker, diff_windows(tracker, desktop, desktop, now));
    look_up_icons(tracker, icons, desktop);
  }

  void capture_every_window() {
    for (const auto& group : tracker.groups) {
      for (const auto& window : group.windows) {
        captures[window.hwnd] = RgbaImage(240, 135, std::vector<std::uint8_t>(240 * 135 * 4, 0x7F));
      }
    }
  }

  FakeDesktop desktop;
  WindowTracker tracker;
  IconCache icons{desktop, desktop};
  CaptureCache captures;
  MonotonicInstant now = MonotonicInstant{} + std::chrono::hours(1);
};

void BM_IdlePoll(benchmark::State& state) {
  BusyDesktop busy;
  const auto opens = busy.desktop.process_opens();
  for (auto _ : state) {
    const auto changes = diff_windows(busy.tracker, busy.desktop, busy.desktop, busy.now);
    benchmark::DoNotOptimize(apply_changes(busy.tracker, changes));
  }
  if (busy.desktop.process_opens() != opens) state.SkipWithError("an idle poll opened a process");
}
BENCHMARK(BM_IdlePoll)->Unit(benchmark::kMicrosecond);

void BM_SnapshotWithoutCaptures(benchmark::State& state) {
  BusyDesktop busy;
  for (auto _ : state) {
    auto snapshot = build_snapshot(busy.tracker, busy.icons, busy.captures, busy.now);
    benchmark::DoNotOptimize(snapshot);
  }
}
BENCHMARK(BM_SnapshotWithoutCaptures)->Unit(benchmark::kMicrosecond);

void BM_SnapshotWithCaptures(benchmark::State& state) {
  BusyDesktop busy;
  busy.capture_every_window();
  for (auto _ : state) {
    auto snapshot = build_snapshot(busy.tracker, busy.icons, busy.captures, busy.now);
    benchmark::DoNotOptimize(snapshot);
  }
}
BENCHMARK(BM_SnapshotWithCaptures)->Unit(benchmark::kMicrosecond);

// One capture's scaling work: a 1920 x 1080 window down to the 240-pixel thumbnail.
// A desktop with one painted 1920 x 1080 window.
WindowHandle add_full_hd_window(FakeDesktop& desktop) {
  FakeWindow window;
  window.rect = {0, 0, 1920, 1080};
  window.pixels.assign(std::size_t{1920} * 1080 * 4, 0x40);
  return desktop.add_window(std::move(window));
}

void BM_CaptureFullHdWindow(benchmark::State& state) {
  FakeDesktop desktop;
  const auto handle = add_full_hd_window(desktop);
  for (auto _ : state) {
    auto picture = capture_window(desktop, desktop, handle, 240);
    benchmark::DoNotOptimize(picture);
  }
}
BENCHMARK(BM_CaptureFullHdWindow)->Unit(benchmark::kMicrosecond);

// The same capture the way it was made before: the whole full-size buffer
// swapped from BGRA to RGBA, then scaled. The unit tests hold the two to the
// same bytes.
void BM_CaptureFullHdWindowSwappingEveryPixel(benchmark::State& state) {
  FakeDesktop desktop;
  const auto handle = add_full_hd_window(desktop);
  for (auto _ : state) {
    // The old source handed back a full-size copy of the bitmap.
    const auto bitmap = desktop.paint_window(handle, 1920, 1080, nullptr);
    std::vector<std::uint8_t> pixels(std::size_t{1920} * 1080 * 4);
    for (std::size_t row = 0; row < 1080; ++row) {
      std::copy_n(bitmap->data + row * bitmap->stride, std::size_t{1920} * 4, pixels.data() + row * 1920 * 4);
    }
    for (std::size_t i = 0; i + 3 < pixels.size(); i += 4) std::swap(pixels[i], pixels[i + 2]);
    const auto height = scaled_height(240, 1920, 1080);
    auto picture = RgbaImage(240, height, scale_nearest(pixels, 1920, 1080, 240, height));
    benchmark::DoNotOptimize(picture);
  }
}
BENCHMARK(BM_CaptureFullHdWindowSwappingEveryPixel)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tessaron
