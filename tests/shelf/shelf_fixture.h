#pragma once
// A shelf state wired to in-memory ends: the worker's end of both channels, a
// private drag state and a scratch program directory; and the test's time,
// which the messages that need one carry.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "desktop/drag_state.h"
#include "shelf/state.h"
#include "ui/task.h"

namespace tessaron::shelf::testing {

inline constexpr Rect kFullHd{0, 0, 1920, 1080};

// A configuration whose welcome card was dismissed: the shelf shows the groups.
inline AppConfig welcomed() {
  AppConfig config;
  config.first_run_complete = true;
  return config;
}

// Ids whose short texts tell them apart: "01000000", "02000000", ...
GroupId test_id(std::uint8_t n);
WindowGroup test_group(std::uint8_t n, std::size_t windows = 1);
std::vector<WindowGroup> test_groups(std::size_t count, std::size_t windows = 1);

class ShelfFixture : public ::testing::Test {
 protected:
  ShelfFixture();
  ~ShelfFixture() override;

  // A fresh state docked per `config.dock_position`.
  ShelfState make_state(AppConfig config = {}, Rect monitor = kFullHd, bool with_commands = true);

  // The instant the test's messages carry; it stands still until the test moves it.
  void advance(std::chrono::milliseconds d) { now_ += d; }
  MonotonicInstant now() const { return now_; }
  // The heartbeat at now().
  Tick tick() const { return Tick{now_}; }
  // The commands sent to the worker since the last call, but for the
  // PlaceThumbnails every layout that moves a slot sends, which placings() counts.
  std::vector<WorkerCommand> sent();
  std::size_t placings();
  // Posts as the worker does.
  void post(InboxMessage message) { worker_->send(std::move(message)); }
  // The update of the inbox ringing at now() with `message`.
  ShelfTask deliver(ShelfState& state, InboxMessage message) const;

  MonotonicInstant now_ = MonotonicInstant{} + std::chrono::hours(1);
  std::shared_ptr<DragState> drag_ = std::make_shared<DragState>(drag_settings({}, {kFullHd}));
  std::shared_ptr<SharedState> shared_ = std::make_shared<SharedState>();
  std::optional<Sender<InboxMessage>> worker_;
  std::optional<Receiver<WorkerCommand>> commands_;
  std::vector<WorkerCommand> received_;
  std::filesystem::path dir_;
  ui::WindowId shelf_window_ = ui::WindowId::unique();
};

// --- Reading a task as data ------------------------------------------------
std::vector<ui::Size> resizes(const ShelfTask& task);
std::vector<ui::Point> moves(const ShelfTask& task);
std::vector<std::string> queried_ids(const ShelfTask& task);
// The messages the task hands back to update.
std::vector<ShelfMessage> emitted(const ShelfTask& task);
template <class A>
std::size_t count_of(const ShelfTask& task) {
  std::size_t n = 0;
  for (const auto& a : task.actions()) n += std::holds_alternative<A>(a) ? 1 : 0;
  return n;
}
// The answers of the task's Perform actions, carried out in order as the runtime does.
std::vector<ShelfMessage> carry_out(const ShelfTask& task);
// Update as the runtime drives it: every effect is carried out at once and
// each answer goes through update in turn. The actions of all those updates, in order.
ShelfTask settle(ShelfState& state, ShelfMessage message);
// The message a bounds query of `task` for `id` answers with, given `rect`.
std::optional<ShelfMessage> answer(const ShelfTask& task, const std::string& id,
                                   std::optional<ui::WidgetBounds> bounds);

// Captured log lines that start with `prefix` (after the target).
std::vector<std::string> shelf_lines(const std::vector<std::string>& messages, std::string_view prefix);

}  // namespace tessaron::shelf::testing
