// The worker's steady-state costs: a whole idle poll on a busy desktop, and
// the part of it the thumbnails take.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "core/log.h"
#include "platform/fake/compositor_fake.h"
#include "platform/fake/cursor_fake.h"
#include "platform/fake/desktop_fake.h"
#include "platform/fake/hotkey_fake.h"
#include "worker/thumbnail_manager.h"
#include "worker/worker.h"

namespace tessaron {
namespace {

// 500 windows in 50 groups of 10, every source composed, nothing moving.
void BM_ThumbnailUpdateIdle500Windows(benchmark::State& state) {
  FakeCompositor compositor;
  // The sources are not windows of this desktop: none is minimised.
  FakeDesktop desktop;
  ThumbnailManager manager(compositor, desktop);
  std::vector<ThumbnailSlot> slots;
  std::vector<SlotRect> bounds;
  WindowHandle next = 1;
  for (int group = 0; group < 50; ++group) {
    const auto key = "0000" + std::to_string(group) + "-2fa1-41d2-883f-0016d3cca427";
    ThumbnailSlot slot{key, {}};
    for (int w = 0; w < 10; ++w) {
      compositor.set_source_size(next, {1280, 720});
      slot.windows.push_back(next++);
    }
    slots.push_back(slot);
    bounds.push_back({key, {8, 40 + group * 130, 184, 120}});
  }
  manager.update(0x5000, slots, bounds);
  compositor.clear_records();
  for (auto _ : state) manager.update(0x5000, slots, bounds);
  state.counters["placements"] = static_cast<double>(compositor.placement_calls());
}
BENCHMARK(BM_ThumbnailUpdateIdle500Windows)->Unit(benchmark::kMicrosecond);

// 500 windows of 60 processes, every group tile measured and its sources
// composed, nothing changing: the poll lists the desktop, pumps, and keeps the
// thumbnails; one poll in eight sends a snapshot.
void BM_WorkerIdlePoll500Windows(benchmark::State& state) {
  FakeDesktop desktop;
  desktop.set_monitors({Rect{0, 0, 1920, 1080}});
  desktop.add_process(4242, "C:\\Tessaron\\tessaron.exe");
  FakeWindow shelf;
  shelf.pid = 4242;
  shelf.title = u"Tessaron Shelf";
  shelf.extended_style = kExStyleToolWindow;
  desktop.add_window(shelf);
  for (int p = 0; p < 60; ++p) {
    desktop.add_process(1000 + p, "C:\\Apps\\app" + std::to_string(p) + ".exe");
  }
  for (int w = 0; w < 500; ++w) {
    FakeWindow window;
    window.pid = static_cast<ProcessId>(1000 + w % 60);
    window.title = u"Document " + std::u16string(1, static_cast<char16_t>(u'A' + w % 26));
    window.rect = {100, 100, 64, 48};  // small, so the one capture pass stays cheap
    desktop.add_window(window);
  }
  FakeHotkeyHost hotkeys;
  FakeCompositor compositor;
  FakeCursorSource cursor;
  ManualWorkerClock clock;
  auto shared = std::make_shared<SharedState>();
  auto [inbox_sender, inbox] = make_channel<InboxMessage>();
  auto [commands, worker_commands] = make_channel<WorkerCommand>();
  AppConfig config;
  config.thumbnail_refresh_ms = 1'000'000'000;  // captures only at the first poll
  WorkerServices services{desktop.platform(), hotkeys, compositor, cursor, clock};
  log::Capture quiet;  // keep the lines in memory, as a file would
  Worker worker(WorkerLaunch{config, {}, inbox_sender, std::move(worker_commands), shared}, services);
  worker.start();
  worker.poll();
  SlotBounds bounds;
  int row = 0;
  for (const auto& group : worker.tracker().groups) {
    bounds[group_slot_key(group.id)] = Rect{8, 40 + 130 * row++, 184, 120};
    for (const auto& window : group.windows) compositor.set_source_size(window.hwnd, {1280, 720});
  }
  shared->bounds.store(bounds);
  worker.poll();
  worker.poll();
  compositor.clear_records();
  std::size_t snapshots = 0;
  const auto paints = desktop.paints();
  for (auto _ : state) {
    worker.poll();
    for (auto r = inbox.try_receive(); r.status == ReceiveStatus::Item; r = inbox.try_receive()) ++snapshots;
  }
  state.counters["placements"] = static_cast<double>(compositor.placement_calls());
  state.counters["captures"] = static_cast<double>(desktop.paints() - paints);
  state.counters["snapshots/poll"] =
      benchmark::Counter(static_cast<double>(snapshots), benchmark::Counter::kAvgIterations);
  state.counters["thumbnails"] = static_cast<double>(compositor.thumbnails().size());
}
BENCHMARK(BM_WorkerIdlePoll500Windows)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tessaron
