// The toolkit's cost per frame: view, layout and full software repaint of a
// 200 x 1080 shelf-like strip of ten cards and of a 480 x 620 settings-like
// form, what an idle timer tick costs (no repaint at all), and one pointer
// move of a card dragged along the strip.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <variant>

#include "bench_fonts.h"
#include "ui/display_list.h"
#include "ui/fake/headless_host.h"
#include "ui/ui.h"

namespace ui = tessaron::ui;

namespace {

struct Clicked {
  int index = 0;
};
// Doubles as the answer of the settings form's toggles, pick list and text input, whose values are
// dropped.
struct Tick {};
struct Changed {
  double value = 0;
};
// Both numbers are card indices: the card picked up and the card it was dropped on.
struct Moved {
  int from = 0;
  int to = 0;
};
using Msg = std::variant<Clicked, Tick, Changed, Moved>;
using El = ui::Element<Msg>;

using tessaron::bench::fonts;

tessaron::RgbaImage icon() {
  std::vector<std::uint8_t> px(32 * 32 * 4);
  for (std::size_t i = 0; i < px.size(); i += 4) {
    // The offset goes up by 4 a pixel and wraps at 251, so pixel 62 gets 248 and pixel 63 gets 1:
    // a gradient rather than one flat colour.
    px[i] = static_cast<std::uint8_t>(i % 251);
    px[i + 1] = 120;
    px[i + 2] = 220;
    px[i + 3] = 255;
  }
  return tessaron::RgbaImage(32, 32, std::move(px));
}

// The text colour is fixed to white, so callers vary only the background and the border.
ui::Appearance look(std::optional<ui::Color> bg, ui::Border border = {}) { return {bg, border, ui::Color::white()}; }

// A corner radius of half the side turns the square into a disc: size 6 gets radius 3.
El dot(float size, ui::Color c) { return ui::container<Msg>(ui::space(size, size)).style(look(c, {{}, 0, size / 2})); }

// Movable cards can be dragged before or after each other.
El card(int i, const tessaron::RgbaImage& picture, bool movable) {
  const auto header = ui::row<Msg>({ui::image(picture).width(20).height(20),
                                    ui::text("Application " + std::to_string(i)).size(13).color(ui::Color::white()),
                                    dot(6, {0.2f, 0.85f, 0.35f, 1}), dot(7, {1.0f, 0.42f, 0.21f, 1})})
                          .spacing(4)
                          .align_y(ui::Alignment::Center);
  // An empty box of fixed height stands where a window's picture would be; its id is unique within
  // the strip because it carries the card's index.
  const auto slot =
      ui::container<Msg>(ui::space()).width(ui::Length::fill()).height(120).id("slot-" + std::to_string(i));
  // The count is made up from the index and runs 1 to 4, so card 5 reads "2 windows".
  const auto badge = ui::container<Msg>(ui::text(std::to_string(i % 4 + 1) + " windows").size(10))
                         .padding({2, 6})
                         .style(look(ui::Color{0.22f, 0.22f, 0.28f, 0.85f}, {{}, 0, 8}));
  // The radius of 6 is the same in these looks and in the card's own border below, so the corners
  // line up whichever look is drawn.
  ui::ButtonStyle style{look(std::nullopt, {{}, 0, 6}),
                        look(ui::Color{0.25f, 0.28f, 0.35f, 0.25f}, {ui::Color{0.35f, 0.55f, 0.95f, 0.35f}, 1, 6}),
                        look(ui::Color{0.2f, 0.22f, 0.3f, 0.35f}, {ui::Color{0.29f, 0.62f, 1.0f, 0.5f}, 1.5f, 6}),
                        std::nullopt};
  // With no padding on the button, the inner container reaches its edges. Card 0 gets the thicker
  // blue border, so one card of the strip looks active.
  auto b = ui::button<Msg>(ui::container<Msg>(ui::column<Msg>({header, slot, badge}).spacing(4).padding(6))
                               .width(ui::Length::fill())
                               .style(look(ui::Color{0.05f, 0.05f, 0.08f, 0.35f},
                                           i == 0 ? ui::Border{ui::Color{0.36f, 0.54f, 1, 1}, 2, 6}
                                                  : ui::Border{ui::Color{0.2f, 0.2f, 0.2f, 0.3f}, 1, 6})))
               .padding(0)
               .style(style)
               .on_press(Clicked{i});
  if (movable) {
    // The results of these calls are discarded, so they have to change `b` in place. The handler
    // copies `i`, since it runs after this function has returned.
    b.draggable(i).drop_edges(ui::Axis::Vertical).on_drop([i](int from, ui::DropPlace) -> std::optional<Msg> {
      // A card dropped on itself yields no message. Card 2 dropped on card 5 yields Moved{2, 5},
      // and the same one before or after it, because the drop place is ignored.
      if (from == i) return std::nullopt;
      return Msg{Moved{from, i}};
    });
  }
  return b;
}

El shelf_view(const tessaron::RgbaImage& picture, bool movable = false) {
  auto dots = ui::column<Msg>().spacing(3);
  for (int i = 0; i < 5; ++i)
    dots.push(ui::container<Msg>(ui::space(3, 3)).style(look(ui::Color{0.55f, 0.55f, 0.6f, 0.7f}, {{}, 0, 1.5f})));
  auto cards = ui::column<Msg>().spacing(4).padding(4);
  // The ten slots alone add up to 1200 in height, more than the 1080 of the window, so the
  // scrollable has content beyond its view.
  for (int i = 0; i < 10; ++i) cards.push(card(i, picture, movable));
  ui::ScrollbarProperties bar;
  return ui::column<Msg>({ui::container<Msg>(dots).center().width(ui::Length::fill()).height(30),
                          ui::scrollable(cards).scrollbar(bar).style(ui::ScrollbarStyle{})});
}

// One value feeds all six sliders and their labels, so 140 shows as "140px" six times; the cast
// cuts off any fraction.
El settings_view(double value) {
  const auto label = [](const std::string& t) {
    return ui::text(t).size(13).color(ui::Color::white()).width(ui::Length::fill_portion(2));
  };
  auto rows = ui::column<Msg>().spacing(8);
  const char* names[] = {"Shelf width", "Card opacity", "Border radius", "Slot height", "Icon size", "Title length"};
  for (const char* name : names) {
    // The number at the end keeps a fixed width of 60; the label and the slider share the rest of
    // the row 2 to 3.
    rows.push(ui::row<Msg>({label(name),
                            ui::slider(40, 400, value, [](double v) { return Msg{Changed{v}}; })
                                .step(10)
                                .width(ui::Length::fill_portion(3)),
                            ui::text(std::to_string(static_cast<int>(value)) + "px").size(12).width(60)})
                  .spacing(8)
                  .align_y(ui::Alignment::Center));
  }
  for (const char* name : {"Icon-only mode", "Activity dots", "Window count"}) {
    rows.push(ui::row<Msg>({ui::column<Msg>({ui::text(name).size(13), ui::text("A description of it").size(10)})
                                .spacing(2)
                                .width(ui::Length::fill()),
                            ui::toggle(true, [](bool) { return Msg{Tick{}}; }).size(18)})
                  .spacing(8));
  }
  rows.push(ui::row<Msg>(
      {label("Accent color"), ui::pick_list(std::vector<std::string>{"Blue", "Purple", "Green"}, std::string("Blue"),
                                            [](std::string) { return Msg{Tick{}}; })}));
  rows.push(ui::text_input<Msg>("e.g. Spotify.exe, Discord.exe", "").on_input([](std::string) { return Msg{Tick{}}; }));
  auto form =
      ui::column<Msg>({ui::text("Tessaron Settings").size(22),
                       ui::text("Toggles apply instantly. Other changes need save + restart.").size(11),
                       ui::container<Msg>(rows).padding(12).style(
                           look(ui::Color{0.06f, 0.06f, 0.06f, 0.75f}, {ui::Color{0.16f, 0.16f, 0.16f, 0.8f}, 1, 8}))})
          .spacing(8)
          .padding(24);
  return ui::container<Msg>(ui::scrollable(form).width(ui::Length::fill()).height(ui::Length::fill()))
      .width(ui::Length::fill())
      .height(ui::Length::fill())
      .background(ui::Color{0, 0, 0, 0.7f});
}

// Each iteration builds the view from nothing and lays it out, then paints it if asked. The
// renderer, canvas and theme are made before the loop, so their setup is not timed, and whatever
// the renderer keeps between frames carries over to the next iteration.
void frame(benchmark::State& state, const std::function<El()>& view, ui::Size size, bool paint) {
  ui::Renderer renderer(fonts());
  ui::Canvas canvas(static_cast<int>(size.width), static_cast<int>(size.height));
  const ui::Theme theme = ui::Theme::dark();
  for (auto _ : state) {
    // Held in a local so that the nodes outlive the layout and the painting made from them.
    const El root = view();
    const ui::LayoutTree tree = ui::layout(root.node(), size, fonts(), {}, {});
    if (paint) {
      renderer.paint(ui::build_display_list(tree, {}, theme, fonts(), ui::Color::transparent()), canvas);
      benchmark::DoNotOptimize(canvas.pixels().data());
    }
    // Gives the layout a visible use when `paint` is false, so the compiler cannot drop the work.
    benchmark::DoNotOptimize(tree.root.bounds);
  }
}

// The icon is made once outside the timed loop. The view may capture it by reference because
// `frame` returns before it goes out of scope.
void BM_ShelfLayout(benchmark::State& state) {
  const auto picture = icon();
  frame(
      state, [&] { return shelf_view(picture); }, {200, 1080}, false);
}
// Five repetitions are run and only their summary, such as mean, median and deviation, is
// reported.
BENCHMARK(BM_ShelfLayout)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

// Uses the same view and size as BM_ShelfLayout, so the difference between the two is the cost of
// the display list and the painting.
void BM_ShelfFullRepaint(benchmark::State& state) {
  const auto picture = icon();
  frame(
      state, [&] { return shelf_view(picture); }, {200, 1080}, true);
}
BENCHMARK(BM_ShelfFullRepaint)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_SettingsFullRepaint(benchmark::State& state) {
  frame(
      state, [] { return settings_view(140); }, {480, 620}, true);
}
BENCHMARK(BM_SettingsFullRepaint)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The strip on the headless host through the whole runtime, as the shelf
// runs it: a transparent 200 x 1080 window whose update changes nothing.
class StripRun {
 public:
  // Opening yields an id and a task: the id is kept for the host calls and counters, and the task
  // goes to the runtime as its first work. Without `ticking` no timer is subscribed, so no Tick
  // messages mix into a drag's figures.
  StripRun(bool movable, bool ticking) {
    ui::WindowSettings settings;
    settings.size = {200, 1080};
    settings.transparent = true;
    auto [window, open] = ui::window::open(settings);
    id = window;
    ui::Program<Strip, Msg> program;
    program.update = [](Strip&, Msg) { return ui::Task<Msg>{}; };
    program.view = [movable](const Strip& s, ui::WindowId) { return shelf_view(s.picture, movable); };
    if (ticking) {
      program.subscription = [](const Strip&) {
        return ui::every(std::chrono::milliseconds(250), [](ui::Instant) { return Msg{Tick{}}; });
      };
    }
    app = std::make_unique<ui::Runtime<Strip, Msg>>(host, program, Strip{}, ui::Task<Msg>(open));
  }

  ui::RuntimeCore& core() { return app->core(); }

  ui::HeadlessHost host;  // declared before the runtime, so it outlives it
  ui::WindowId id;

 private:
  // The icon is made once with the state, so rebuilding the view does not generate its pixels
  // again.
  struct Strip {
    tessaron::RgbaImage picture = icon();
  };
  std::unique_ptr<ui::Runtime<Strip, Msg>> app;
};

// A 250 ms timer tick through the whole runtime with nothing changing: the
// view is built and laid out again, compared, and not painted.
void BM_IdleTimerTick(benchmark::State& state) {
  StripRun run(false, true);
  // Taken after setup, so earlier repaints are left out of the counter.
  const auto repaints_before = run.core().repaints(run.id);
  std::int64_t ticks = 0;
  for (auto _ : state) {
    // Advances by exactly the subscription's period, so one iteration stands for one tick.
    run.host.advance(std::chrono::milliseconds(250));
    ++ticks;
  }
  // The lower bound of 1 keeps the division defined if the loop never ran.
  state.counters["repaints_per_tick"] = static_cast<double>(run.core().repaints(run.id) - repaints_before) /
                                        static_cast<double>(std::max<std::int64_t>(ticks, 1));
}
BENCHMARK(BM_IdleTimerTick)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

// A card dragged along the strip: each pointer move through the whole runtime
// moves its translucent copy and the drop line, and repaints the window once
// (the `repaints_per_move` counter); the program's view is not asked again.
void BM_ShelfDragMove(benchmark::State& state) {
  StripRun run(true, false);
  ui::HeadlessHost& host = run.host;
  const ui::WindowId id = run.id;
  // Picks up the third card and carries it past the threshold.
  const ui::Point grab{100, 400};
  // The order matters: the pointer must be over the card before the press, and only a move with
  // the button held can start a drag.
  host.move_to(id, grab);
  host.press(id);
  host.move_to(id, {grab.x, grab.y + 20});
  // A source of 0 means no drag is under way. Stopping here keeps plain pointer moves from being
  // reported as drag moves.
  if (!run.core().widget_states(id) || run.core().widget_states(id)->drag.source == 0) {
    state.SkipWithError("the card did not start dragging");
    return;
  }
  // Both baselines are read once the drag is running, so picking up the card is not counted.
  const auto repaints_before = run.core().repaints(id);
  const auto updates_before = run.core().updates();
  std::int64_t moves = 0;
  for (auto _ : state) {
    // Up and down across a card's edge, so the drop line moves too.
    host.move_to(id, {grab.x + static_cast<float>(moves % 7), grab.y + (moves % 2 == 0 ? -60.0f : 60.0f)});
    // The parity of this count picks the side: move 0 goes to (100, 340), move 1 to (101, 460).
    // Successive positions therefore differ, and the path repeats after 14 moves.
    ++moves;
  }
  const double n = static_cast<double>(std::max<std::int64_t>(moves, 1));
  state.counters["repaints_per_move"] = static_cast<double>(run.core().repaints(id) - repaints_before) / n;
  state.counters["updates_per_move"] = static_cast<double>(run.core().updates() - updates_before) / n;
  // Released only after the counters are worked out, so an update caused by the drop does not show
  // in `updates_per_move`.
  host.release(id);
}
BENCHMARK(BM_ShelfDragMove)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
