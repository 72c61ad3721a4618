/*
 * Builds the shelf tests' groups, state and channels, and reads back what an update asked for.
 * make_state wires a ShelfState to channels whose far ends the fixture keeps, so a test can play
 * the worker: deliver hands a message straight to update, and sent and placings drain the
 * commands. The free functions pick one kind of action out of a returned task. Nothing in a task
 * takes effect here until carry_out or settle runs its Perform actions.
 */
#include "shelf_fixture.h"

#include <any>
#include <deque>
#include <random>

#include "shelf/update.h"

namespace tessaron::shelf::testing {

GroupId test_id(std::uint8_t n) {
  std::array<std::uint8_t, 16> bytes{};
  bytes[0] = n;
  bytes[15] = n;
  return GroupId::from_random_bytes(bytes);
}

WindowGroup test_group(std::uint8_t n, std::size_t windows) {
  WindowGroup g;
  g.label = "app" + std::to_string(n) + ".exe";
  g.name = g.label;
  g.process_names = {g.label};
  g.id = test_id(n);
  for (std::size_t i = 0; i < windows; ++i) {
    // Handles stay distinct across groups while a group has at most 1000 windows: window 2 of
    // group 3 gets 3002.
    g.windows.push_back(
        {"Window " + std::to_string(i), std::nullopt, static_cast<WindowHandle>(1000 * n + i), false, g.label});
  }
  g.window_count = windows;
  return g;
}

std::vector<WindowGroup> test_groups(std::size_t count, std::size_t windows) {
  std::vector<WindowGroup> groups;
  // Numbering starts at 1, so groups[0] is app1.exe. The cast wraps past 255: a 257th group would
  // repeat the first one's id.
  for (std::size_t i = 0; i < count; ++i) groups.push_back(test_group(static_cast<std::uint8_t>(i + 1), windows));
  return groups;
}

ShelfFixture::ShelfFixture() {
  // The random suffix keeps test processes running at the same time out of each other's
  // directories.
  std::random_device random;
  dir_ = std::filesystem::temp_directory_path() / ("tessaron-shelf-" + std::to_string(random()));
  std::filesystem::create_directories(dir_);
}

ShelfFixture::~ShelfFixture() {
  std::error_code ignored;
  // The error_code overload reports failure without throwing a filesystem error, which would end
  // the process if it left a destructor.
  std::filesystem::remove_all(dir_, ignored);
}

// Each call replaces the fixture's inbox sender, so worker_ reaches only the state made last.
// Without with_commands the state gets no command sender, and commands_ keeps whatever an earlier
// call put there.
ShelfState ShelfFixture::make_state(AppConfig config, Rect monitor, bool with_commands) {
  auto [inbox_sender, inbox] = make_channel<InboxMessage>();
  worker_.emplace(std::move(inbox_sender));
  std::optional<Sender<WorkerCommand>> command_sender;
  if (with_commands) {
    auto [sender, receiver] = make_channel<WorkerCommand>();
    command_sender.emplace(std::move(sender));
    commands_.emplace(std::move(receiver));
  }
  ShelfServices services;
  services.drag = drag_;
  services.program_directory = dir_;
  MonitorInfo info{0, monitor.x, monitor.y, monitor.width, monitor.height};
  return make_shelf_state({info, std::move(inbox), std::move(command_sender), std::move(config), shared_, 1},
                          shelf_window_, std::move(services));
}

ShelfTask ShelfFixture::deliver(ShelfState& state, InboxMessage message) const {
  return update(state, InboxArrived{{std::move(message)}, now_});
}

std::vector<WorkerCommand> ShelfFixture::sent() {
  if (commands_) {
    for (auto r = commands_->try_receive(); r.status == ReceiveStatus::Item; r = commands_->try_receive()) {
      received_.push_back(std::move(*r.item));
    }
  }
  std::vector<WorkerCommand> out;
  // Placings stay behind in received_ for placings() to count; everything else leaves in the order
  // it arrived.
  std::erase_if(received_, [&](WorkerCommand& command) {
    if (std::holds_alternative<PlaceThumbnails>(command)) return false;
    out.push_back(std::move(command));
    return true;
  });
  return out;
}

// Drops any other waiting commands, so a test that needs both must call sent() first. Clearing
// makes the next call count only newer placings.
std::size_t ShelfFixture::placings() {
  (void)sent();
  const auto count = received_.size();
  received_.clear();
  return count;
}

std::vector<ui::Size> resizes(const ShelfTask& task) {
  std::vector<ui::Size> out;
  for (const auto& a : task.actions()) {
    if (const auto* r = std::get_if<ui::ResizeWindow>(&a)) out.push_back(r->size);
  }
  return out;
}

std::vector<ui::Point> moves(const ShelfTask& task) {
  std::vector<ui::Point> out;
  for (const auto& a : task.actions()) {
    if (const auto* m = std::get_if<ui::MoveWindow>(&a)) out.push_back(m->position);
  }
  return out;
}

std::vector<ShelfMessage> emitted(const ShelfTask& task) {
  std::vector<ShelfMessage> out;
  for (const auto& a : task.actions()) {
    if (const auto* e = std::get_if<ui::EmitMessage>(&a)) out.push_back(std::any_cast<ShelfMessage>(e->message));
  }
  return out;
}

std::vector<std::string> queried_ids(const ShelfTask& task) {
  std::vector<std::string> out;
  for (const auto& a : task.actions()) {
    if (const auto* q = std::get_if<ui::QueryWidgetBounds>(&a)) out.push_back(q->widget_id);
  }
  return out;
}

std::vector<ShelfMessage> carry_out(const ShelfTask& task) {
  std::vector<ShelfMessage> answers;
  for (const auto& a : task.actions()) {
    const auto* p = std::get_if<ui::Perform>(&a);
    if (p == nullptr || !p->run) continue;
    if (auto answer = p->run()) answers.push_back(std::any_cast<ShelfMessage>(std::move(*answer)));
  }
  return answers;
}

// Answers are handled first in, first out, until no update yields another. Only Perform answers
// are fed back; emitted messages and bounds queries just stay in the returned task. Its effects
// have already run, so carrying it out again would repeat them.
ShelfTask settle(ShelfState& state, ShelfMessage message) {
  ShelfTask all;
  std::deque<ShelfMessage> waiting{std::move(message)};
  while (!waiting.empty()) {
    ShelfTask task = update(state, std::move(waiting.front()));
    waiting.pop_front();
    for (auto& answer : carry_out(task)) waiting.push_back(std::move(answer));
    // Must follow carry_out, which still reads the task that this moves from.
    all.append(std::move(task));
  }
  return all;
}

// Uses the first query for that id; nullopt means none was made, while empty bounds are still
// passed to the reply.
std::optional<ShelfMessage> answer(const ShelfTask& task, const std::string& id,
                                   std::optional<ui::WidgetBounds> bounds) {
  for (const auto& a : task.actions()) {
    const auto* q = std::get_if<ui::QueryWidgetBounds>(&a);
    if (q != nullptr && q->widget_id == id) return std::any_cast<ShelfMessage>(q->reply(bounds));
  }
  return std::nullopt;
}

std::vector<std::string> shelf_lines(const std::vector<std::string>& messages, std::string_view prefix) {
  std::vector<std::string> out;
  const std::string head = "tessaron::shelf: ";
  for (const auto& m : messages) {
    // rfind from position 0 matches only at the start. With prefix "dock", "tessaron::shelf:
    // docked" gives "docked"; an empty prefix keeps every shelf line.
    if (m.rfind(head, 0) != 0) continue;
    const std::string rest = m.substr(head.size());
    if (rest.rfind(prefix, 0) == 0) out.push_back(rest);
  }
  return out;
}

}  // namespace tessaron::shelf::testing
