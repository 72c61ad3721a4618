// What one frame of the real shelf costs: its view with ten groups at
// 200 x 1080, laid out and painted in full, against a memset of the same frame
// (the floor any software repaint of that many pixels has to pay).
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "bench_fonts.h"
#include "shelf/state.h"
#include "shelf/view.h"
#include "shelf_groups.h"
#include "ui/display_list.h"
#include "ui/fake/headless_host.h"

namespace shelf = tessaron::shelf;
namespace ui = tessaron::ui;

namespace {

using tessaron::bench::fonts;

shelf::ShelfState ten_groups() {
  auto [inbox_sender, inbox] = tessaron::make_channel<tessaron::InboxMessage>();
  tessaron::AppConfig config;
  config.first_run_complete = true;
  shelf::ShelfState state =
      shelf::make_shelf_state({tessaron::MonitorInfo{0, 0, 0, 1920, 1080}, std::move(inbox), std::nullopt, config,
                               std::make_shared<tessaron::SharedState>(), 1},
                              ui::WindowId::unique());
  state.groups = tessaron::bench::ten_groups();
  return state;
}

void BM_ShelfViewFullRepaint(benchmark::State& state) {
  const shelf::ShelfState shelf_state = ten_groups();
  ui::Renderer renderer(fonts());
  ui::Canvas canvas(200, 1080);
  const ui::Theme theme = ui::Theme::dark();
  for (auto _ : state) {
    const auto root = shelf::view(shelf_state, shelf_state.shelf_window);
    const ui::LayoutTree tree = ui::layout(root.node(), {200, 1080}, fonts(), {}, {});
    renderer.paint(ui::build_display_list(tree, {}, theme, fonts(), ui::Color::transparent()), canvas);
    benchmark::DoNotOptimize(canvas.pixels().data());
  }
}
BENCHMARK(BM_ShelfViewFullRepaint)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_MemsetOfTheSameFrame(benchmark::State& state) {
  ui::Canvas canvas(200, 1080);
  for (auto _ : state) {
    std::memset(static_cast<void*>(canvas.row(0)), 0, canvas.pixels().size() * sizeof(ui::Pixel));
    benchmark::DoNotOptimize(canvas.row(0));
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_MemsetOfTheSameFrame)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
