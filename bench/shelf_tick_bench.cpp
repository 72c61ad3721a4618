// What an idle shelf's tick costs: the real shelf program on the headless host
// with ten groups, nothing changing, one 250 ms tick per iteration. It
// measures the slots and builds the view; it must present no frame. This
// program counts every allocation (operator new is replaced below), so the
// idle path's allocations are a figure beside its time.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>

#include "shelf/program.h"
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
  ui::HeadlessHost host;
  auto [sender, inbox] = tessaron::make_channel<tessaron::InboxMessage>();
  tessaron::AppConfig config;
  config.first_run_complete = true;
  shelf::ShelfServices services;
  services.now = [&host] { return host.now(); };
  shelf::Boot booted = shelf::boot({tessaron::MonitorInfo{0, 0, 0, 1920, 1080}, std::move(inbox), std::nullopt,
                                    config, std::make_shared<tessaron::SharedState>(), 1},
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

}  // namespace
