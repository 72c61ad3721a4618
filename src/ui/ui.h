#pragma once
// Tessaron's update/view toolkit. A program is one state, one message type,
// an `update` that changes the state and returns a task, and a pure `view`
// per window. The runtime lays views out, draws them in software and repaints
// a window only when what it shows changed.
//
//   #include "ui/ui.h"
//   namespace ui = tessaron::ui;
//
//   struct Counter {
//     int count = 0;
//   };
//   struct Increment {};
//   struct Tick {};
//   using Message = std::variant<Increment, Tick>;
//
//   ui::Task<Message> update(Counter& s, Message m) {
//     if (std::holds_alternative<Increment>(m)) ++s.count;
//     return {};  // or window operations: ui::window::resize(id, {200, 1080}), ...
//   }
//
//   ui::Element<Message> view(const Counter& s, ui::WindowId) {
//     return ui::container(ui::column<Message>({
//                              ui::text("Clicked " + std::to_string(s.count) + " times").size(14),
//                              ui::button<Message>(ui::text("Click")).on_press(Increment{}).id("click"),
//                          }).spacing(8))
//         .padding(12)
//         .background(ui::Color::rgba(0.05f, 0.05f, 0.08f, 0.6f))
//         .border({ui::Color::white(), 1, 6});
//   }
//
//   int run() {
//     ui::WindowSettings settings;
//     settings.size = {240, 120};
//     auto [window, open] = ui::window::open(settings);
//     ui::Program<Counter, Message> program;
//     program.update = update;
//     program.view = view;
//     program.title = [](const Counter&, ui::WindowId) { return std::string("Counter"); };
//     program.subscription = [](const Counter&) {
//       return ui::every(std::chrono::milliseconds(250), [](ui::Instant) { return Message{Tick{}}; });
//     };
//     ui::Win32Host host;  // ui::HeadlessHost in tests; it must outlive the runtime
//     ui::Runtime<Counter, Message> app(host, program, Counter{}, open);
//     return host.run().ok() ? 0 : 1;
//   }
//
// Measuring a widget for another system service (a compositor thumbnail):
//
//   return ui::visible_bounds("slot-1", [](std::optional<ui::Rectangle> r) { return Message{Measured{r}}; });
//
// A sub-view with messages of its own is embedded with map:
//
//   settings_view(form).map([](SettingsMessage m) { return Message{Settings{m}}; });

#include "ui/color.h"
#include "ui/events.h"
#include "ui/geometry.h"
#include "ui/keys.h"
#include "ui/runtime.h"
#include "ui/style.h"
#include "ui/subscription.h"
#include "ui/task.h"
#include "ui/widgets.h"
#include "ui/window.h"
