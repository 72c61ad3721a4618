// The usage example at the top of ui/ui.h, run on the headless host, so the
// documented way to write a program keeps working.
#include <gtest/gtest.h>

#include "ui/fake/headless_host.h"
#include "ui/ui.h"

namespace {

namespace ui = tessaron::ui;

// A click counter runs end to end on the headless host. The view puts the count in a text above a
// button, a press on the button sends Increment, and update adds one to the state that the next
// view reads. A timer subscription sends Tick through the same update, which leaves the count as
// it is.
struct Counter {
  int count = 0;
};
struct Increment {};
struct Tick {};
using Message = std::variant<Increment, Tick>;

ui::Task<Message> update(Counter& s, Message m) {
  if (std::holds_alternative<Increment>(m)) ++s.count;
  return {};
}

ui::Element<Message> view(const Counter& s, ui::WindowId) {
  return ui::container(ui::column<Message>({
                                               ui::text("Clicked " + std::to_string(s.count) + " times").size(14),
                                               ui::button<Message>(ui::text("Click")).on_press(Increment{}).id("click"),
                                           })
                           .spacing(8))
      .padding(12)
      .background(ui::Color::rgba(0.05f, 0.05f, 0.08f, 0.6f))
      .border({ui::Color::white(), 1, 6});
}

TEST(Example, TheHeadersCounterRuns) {
  ui::WindowSettings settings;
  settings.size = {240, 120};
  auto [window, open] = ui::window::open(settings);
  ui::Program<Counter, Message> program;
  program.update = update;
  program.view = view;
  program.title = [](const Counter&, ui::WindowId) { return std::string("Counter"); };
  program.subscription = [](const Counter&) {
    return ui::every(std::chrono::milliseconds(250), [](ui::Instant) { return Message{Tick{}}; });
  };
  ui::HeadlessHost host;
  // The window's id is known before the runtime exists, but the open task has to be handed over
  // here for the click below to find a laid-out window.
  ui::Runtime<Counter, Message> app(host, program, Counter{}, open);
  host.click(window, app.core().layout(window)->find_id("click")->bounds.center());
  // One second covers several periods of the 250 ms timer, so this checks that ticks do not change
  // the count.
  host.advance(std::chrono::seconds(1));
  EXPECT_EQ(app.state().count, 1);
  EXPECT_EQ(host.window(window)->title, "Counter");
}

}  // namespace
