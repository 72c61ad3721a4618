// The worker's steady-state costs: what an idle poll spends on thumbnails.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/fake/compositor_fake.h"
#include "worker/thumbnail_manager.h"

namespace tessaron {
namespace {

// 500 windows in 50 groups of 10, every source composed, nothing moving.
void BM_ThumbnailUpdateIdle500Windows(benchmark::State& state) {
  FakeCompositor compositor;
  ThumbnailManager manager(compositor);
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
BENCHMARK(BM_ThumbnailUpdateIdle500Windows);

}  // namespace
}  // namespace tessaron
