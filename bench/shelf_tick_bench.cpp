// What an idle shelf's tick costs: the real shelf program on the headless host
// with ten groups, nothing changing, one 250 ms tick per iteration. It
// measures the slots and builds the view; it must present no frame. This
// program counts every allocation (operator new is replaced below), so the
// idle path's allocations are a figure beside its time.
#include <benchmark/benchmark.h>

#include <any>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <new>

#include "core/log.h"
#include "shelf/program.h"
#include "shelf/slot_bounds.h"
#include "shelf/update.h"
#include "shelf_groups.h"
#include "ui/fake/headless_host.h"

namespace {

std::atomic<std::uint64_t> allocations{0};

}  // namespace

void* operator new(std::size_t size) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

namespace shelf = tessaron::shelf;
namespace ui = tessaron::ui;
using namespace std::chrono_literals;

void BM_IdleShelfTick(benchmark::State& state) {
  // The tick's lines go to a file, as the program's do, not to the terminal.
  tessaron::log::init(std::filesystem::temp_directory_path() / "shelf_tick_bench.log");
  ui::HeadlessHost host;
  auto [sender, inbox] = tessaron::make_channel<tessaron::InboxMessage>();
  tessaron::AppConfig config;
  config.first_run_complete = true;
  shelf::ShelfServices services;
  shelf::Boot booted = shelf::boot({tessaron::MonitorInfo{0, 0, 0, 1920, 1080}, std::move(inbox), std::nullopt, config,
                                    std::make_shared<tessaron::SharedState>(), 1},
                                   std::move(services));
  ui::Runtime<shelf::ShelfState, shelf::ShelfMessage> runtime(host, shelf::program(), std::move(booted.state),
                                                              std::move(booted.task));
  sender.send(tessaron::UpdateGroups{tessaron::bench::ten_groups()});
  host.advance(2s);  // the snapshot lands, the slots are measured and logged once
  const auto presents = host.presents();
  const auto allocations_before = allocations.load();
  for (auto _ : state) host.advance(250ms);
  const auto allocated = allocations.load() - allocations_before;
  state.counters["allocations_per_tick"] =
      benchmark::Counter(static_cast<double>(allocated) / static_cast<double>(state.iterations()));
  if (host.presents() != presents) state.SkipWithError("an idle tick presented a frame");
}
BENCHMARK(BM_IdleShelfTick)->Unit(benchmark::kMicrosecond);

// The shelf's own part of the same tick, without the toolkit's view and
// layout: the tick's update, then one measured answer per slot.
void BM_IdleShelfTickUpdateOnly(benchmark::State& state) {
  tessaron::log::init(std::filesystem::temp_directory_path() / "shelf_tick_bench.log");
  auto [sender, inbox] = tessaron::make_channel<tessaron::InboxMessage>();
  tessaron::AppConfig config;
  config.first_run_complete = true;
  shelf::ShelfState shelf_state =
      shelf::make_shelf_state({tessaron::MonitorInfo{0, 0, 0, 1920, 1080}, std::move(inbox), std::nullopt, config,
                               std::make_shared<tessaron::SharedState>(), 1},
                              ui::WindowId::unique());
  shelf_state.groups = tessaron::bench::ten_groups();
  const auto keys = shelf::slot_keys(shelf_state);
  // The ticks' instants, a period apart as the timer sends them.
  ui::Instant at{};
  const auto measure = [&] {
    at += shelf::kTickPeriod;
    // The tick asks for its read; the runtime would run it and hand back the answer.
    // The task is named: actions() refers into it, and a range-for does not keep
    // a temporary alive through a member function's result.
    const shelf::ShelfTask read_task = shelf::update(shelf_state, shelf::Tick{at});
    for (const auto& action : read_task.actions()) {
      const auto* read = std::get_if<ui::Perform>(&action);
      if (read == nullptr) continue;
      if (auto answer = read->run()) {
        benchmark::DoNotOptimize(shelf::update(shelf_state, std::any_cast<shelf::ShelfMessage>(std::move(*answer))));
      }
    }
    float y = 34;
    for (const auto& key : keys) {
      shelf::update(shelf_state, shelf::SlotBoundsMeasured{key, ui::Rectangle{10, y, 180, 100}});
      y += 110;
    }
  };
  measure();  // the first answers are logged once
  const auto allocations_before = allocations.load();
  for (auto _ : state) measure();
  state.counters["allocations_per_tick"] = benchmark::Counter(
      static_cast<double>(allocations.load() - allocations_before) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_IdleShelfTickUpdateOnly)->Unit(benchmark::kMicrosecond);

}  // namespace
