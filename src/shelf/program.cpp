#include "shelf/program.h"

#include <utility>

#include "shelf/update.h"
#include "shelf/windows.h"

namespace tessaron::shelf {

Boot boot(ShelfParams params, ShelfServices services) {
  const DockPosition dock = parse_dock_position(params.config.dock_position);
  auto [window, open] = ui::window::open(shelf_window_settings(params.config, params.monitor.rect(), dock));
  ShelfState state = make_shelf_state(std::move(params), window, std::move(services));
  // The worker needs the window's native handle to paint thumbnails into it.
  ShelfTask ready = ui::window::native_handle(
      window, [](std::optional<std::int64_t> handle) { return ShelfMessage(ShelfWindowReady{handle}); });
  return {std::move(state), ShelfTask::batch({std::move(open), std::move(ready)})};
}

ShelfSubscription subscription(const ShelfState& state) {
  std::vector<ShelfSubscription> sources{
      ui::every(kTickPeriod, [](ui::Instant) { return ShelfMessage(Tick{}); }),
      ui::window_closed([](ui::WindowId id) { return ShelfMessage(WindowClosed{id}); }),
  };
  // What the worker sends is drawn at once: the tick's read drains the inbox.
  if (state.inbox) sources.push_back(ui::wake_on(state.inbox, [] { return ShelfMessage(Tick{}); }));
  if (state.settings && state.settings->recording) {
    sources.push_back(ui::key_presses(
        [](const ui::KeyPress& press) {
          return std::optional<ShelfMessage>(KeyPressed{press.key, press.modifiers});
        },
        ui::KeyFilter::IgnoreLoneModifiers));
  }
  return ShelfSubscription::batch(std::move(sources));
}

ShelfProgram program(SettingsView settings_view) {
  ShelfProgram p;
  p.update = update;
  p.view = [settings_view = std::move(settings_view)](const ShelfState& state, ui::WindowId window) {
    return settings_view ? view(state, window, settings_view) : view(state, window);
  };
  p.title = window_title;
  p.subscription = subscription;
  return p;
}

}  // namespace tessaron::shelf
