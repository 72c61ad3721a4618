#include "shelf/program.h"

#include <utility>

#include "shelf/shelf_window.h"
#include "shelf/update.h"

namespace tessaron::shelf {

Boot boot(ShelfParams params, ShelfServices services) {
  const DockPosition dock = parse_dock_position(params.config.dock_position);
  auto [window, open] = ui::window::open(shelf_window_settings(params.config, params.monitor, dock));
  ShelfState state = make_shelf_state(std::move(params), window, std::move(services));
  // The worker needs the window's native handle to paint thumbnails into it.
  ShelfTask ready = ui::window::native_handle(
      window, [](std::optional<std::int64_t> handle) { return ShelfMessage(ShelfWindowReady{handle}); });
  return {std::move(state), ShelfTask::batch({std::move(open), std::move(ready)})};
}

ShelfSubscription subscription(const ShelfState& state) {
  std::vector<ShelfSubscription> sources{ui::every(kTickPeriod, [](ui::Instant at) { return ShelfMessage(Tick{at}); })};
  // What the worker sends is drawn at once, not at the next tick.
  if (state.inbox) {
    sources.push_back(ui::receive(state.inbox, [](std::vector<InboxMessage> messages, ui::Instant at) {
      return ShelfMessage(InboxArrived{std::move(messages), at});
    }));
  }
  sources.push_back(
      ui::system_changes([](const ui::SystemChange& c) { return std::optional<ShelfMessage>(SystemChanged{c}); }));
  // The slots are measured after every layout that may have moved them (a
  // scroll, an expansion, a resize, new cards), so the live pictures follow
  // the cards in the same round rather than at the next tick.
  sources.push_back(ui::laid_out([shelf = state.shelf_window](ui::WindowId id) -> std::optional<ShelfMessage> {
    if (id != shelf) return std::nullopt;
    return ShelfLaidOut{};
  }));
  return ShelfSubscription::batch(std::move(sources));
}

ShelfProgram program() {
  ShelfProgram p;
  p.update = update;
  p.view = [](const ShelfState& state, ui::WindowId window) { return view(state, window); };
  p.title = window_title;
  p.subscription = subscription;
  return p;
}

}  // namespace tessaron::shelf
