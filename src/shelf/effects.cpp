/*
 * Wraps each thing the shelf wants done outside its state in a task: a value that describes it and
 * a closure that does it later. The functions only build tasks; the stores, sends and reads happen
 * when the closure runs. Stores and sends answer with no message, while the edge request and the
 * reads bring their result back as one. A service or shared state that is absent makes its closure
 * skip the work.
 */
#include "shelf/effects.h"

#include <cmath>
#include <utility>
#include <vector>

#include "config/config_writer.h"
#include "desktop/monitors.h"

namespace tessaron::shelf {
namespace {

// One effect for the runtime: `run` carries it out once the update has returned.
template <class E, class F>
ShelfTask effect(E what, F run) {
  return ui::perform<ShelfMessage>(std::move(what), std::move(run));
}
std::optional<ShelfMessage> no_answer() { return std::nullopt; }

}  // namespace

ShelfTask send_to_worker(const ShelfState& state, const WorkerCommand& command) {
  // The closure takes copies of the sender and the command, not a reference to `state`, which may
  // have changed by the time it runs. The same holds for the closures below.
  return effect(SendToWorker{command}, [sender = state.worker_commands, command] {
    // Without a worker (tests, a worker that never started) clicks only change the shelf.
    if (sender) sender->send(command);
    return no_answer();
  });
}

ShelfTask store_expanded(const ShelfState& state) {
  return effect(StoreExpanded{state.expanded_id()}, [shared = state.shared, group = state.expanded_id()] {
    // A poisoned cell skips the store, as every writer of the shared state does.
    if (shared) shared->expanded.store(group);
    return no_answer();
  });
}

ShelfTask store_dock(const ShelfState& state) {
  return effect(StoreDock{state.dock}, [shared = state.shared, dock = state.dock] {
    if (shared) shared->dock.store(dock);
    return no_answer();
  });
}

ShelfTask store_monitor(const ShelfState& state) {
  // Rounds to the nearest whole number, since a plain cast would cut a product such as 119.99 down
  // to 119.
  const std::uint32_t dpi = static_cast<std::uint32_t>(std::lround(state.scale * kBaseDpi));
  return effect(StoreMonitor{state.monitor, dpi}, [shared = state.shared, rect = state.monitor, dpi] {
    if (!shared) return no_answer();
    shared->monitor.store(rect);
    shared->monitor_dpi.store(dpi);
    return no_answer();
  });
}

ShelfTask store_auto_hide(const ShelfState& state) {
  const bool on = state.config.auto_hide;
  return effect(StoreAutoHide{on}, [shared = state.shared, on] {
    if (shared) shared->auto_hide.store(on);
    return no_answer();
  });
}

ShelfTask store_icon_only(const ShelfState& state) {
  const bool on = state.config.icon_only_mode;
  // The flag has two holders, each with its own effect and its own null check, so a missing one
  // does not keep the other from being set.
  return ShelfTask::batch({effect(StoreIconOnly{on},
                                  [shared = state.shared, on] {
                                    if (shared) shared->icon_only.store(on);
                                    return no_answer();
                                  }),
                           effect(SetDragIconOnly{on}, [drag = state.services.drag, on] {
                             if (drag) drag->set_icon_only(on);
                             return no_answer();
                           })});
}

ShelfTask store_shelf_shown(const ShelfState& state) {
  return effect(StoreShelfShown{state.visible}, [shared = state.shared, shown = state.visible] {
    if (shared) shared->shelf_shown.store(shown);
    return no_answer();
  });
}

ShelfTask store_shelf_window(const ShelfState& state, WindowHandle handle) {
  return effect(StoreShelfWindow{handle}, [shared = state.shared, handle] {
    if (shared) shared->shelf_window.store(handle);
    return no_answer();
  });
}

ShelfTask store_slot_bounds(const ShelfState& state, std::string key, SlotArea area) {
  StoreSlotBounds store{std::move(key), area};
  // `store` is both the described value and the closure's capture, so it is copied and must not be
  // moved into either.
  return effect(store, [shared = state.shared, store] {
    // Adds the slot on its first report and overwrites its area after that; the other keys stay as
    // they are.
    if (shared) shared->bounds.modify([&](SlotBounds& bounds) { bounds[store.key] = store.area; });
    return no_answer();
  });
}

ShelfTask mark_first_run_complete(const ShelfState& state) {
  MarkFirstRunComplete mark{state.services.program_directory, state.services.config_record};
  return effect(mark, [mark] {
    // Logs its own failure; the running shelf keeps the flag set either way.
    (void)persist_first_run_complete_in(mark.directory, real_file_system(), mark.record.get());
    return no_answer();
  });
}

ShelfTask reserve_edge(const ShelfState& state, const EdgeRequest& request) {
  // The return type is spelled out because the two returns differ in type. Without an edge service
  // no EdgeGranted follows.
  return effect(ReserveEdge{request}, [edge = state.services.edge, request]() -> std::optional<ShelfMessage> {
    if (!edge) return std::nullopt;
    return ShelfMessage(EdgeGranted{edge->take(request)});
  });
}

ShelfTask release_edge(const ShelfState& state) {
  return effect(ReleaseEdge{}, [edge = state.services.edge] {
    if (edge) edge->release();
    return no_answer();
  });
}

ShelfTask read_tick_inputs(const ShelfState& state, MonotonicInstant at) {
  return effect(ReadTickInputs{}, [drag = state.services.drag, at] {
    // `at` is the instant handed in with the tick, not the time this runs. The answer is sent even
    // without a drag service or a snap, so a tick that asks gets its TickInputs.
    TickInputs found{.snap = std::nullopt, .at = at};
    if (drag) found.snap = drag->take_pending_snap();
    return std::optional<ShelfMessage>(found);
  });
}

ShelfTask read_monitors(const ShelfState& state) {
  // The displays are listed when the task runs, not when it is built; without the service no
  // MonitorsRead follows.
  return effect(ReadMonitors{}, [monitors = state.services.monitors]() -> std::optional<ShelfMessage> {
    if (!monitors) return std::nullopt;
    return ShelfMessage(MonitorsRead{enumerate_monitors(*monitors)});
  });
}

}  // namespace tessaron::shelf
