// The runtime: tasks, subscriptions, windows, and repainting only on change.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <thread>

#include "ui_fixture.h"

namespace tessaron::ui {
namespace {

using namespace std::chrono_literals;
using testing::App;
using testing::AppState;
using testing::Closed;
using testing::Handle;
using testing::Measured;
using testing::Msg;
using testing::Pressed;
using testing::Tick;

// Four ticks fall due in each second the host's clock advances. The message carries the tick's own
// instant, so a test can check when it was due and not only that it came.
Subscription<Msg> ticking(const AppState&) {
  return every(250ms, [](Instant t) { return Msg{Tick{t}}; });
}

// The counter is the only state read here, so a message that leaves it alone yields the same
// picture. The id is what the measuring tests ask for.
Element<Msg> counter_view(const AppState& s) {
  return container<Msg>(text("Count " + std::to_string(s.counter)).size(14)).padding(8).id("label");
}

// Looks for one exact line in the host's record of calls. Neither the order of calls nor repeated
// ones are checked.
bool called(const HeadlessHost& host, const std::string& call) {
  const auto& calls = host.calls();
  return std::find(calls.begin(), calls.end(), call) != calls.end();
}

// The view is the same after each of the first four ticks, so the counts of repaints and presents
// stay where the start left them.
TEST(Runtime, AnIdleTimerTickCostsNoRepaint) {
  App app(counter_view, {200, 100}, [](AppState& s) { s.subscription = ticking; });
  const auto repaints = app.core().repaints(app.window());
  const auto presents = app.host().presents();
  EXPECT_EQ(repaints, 1u);
  app.host().advance(1s);
  EXPECT_EQ(app.state().received<Tick>().size(), 4u);
  EXPECT_EQ(app.core().repaints(app.window()), repaints);
  EXPECT_EQ(app.host().presents(), presents);
  // A tick that changes what is shown repaints once.
  app.state().react = [](AppState& s, const Msg& m) -> Task<Msg> {
    // Four more ticks follow, but the counter moves only on the first, from 0 to 1. The other
    // three find it at 1, which is why exactly one repaint is added.
    if (std::holds_alternative<Tick>(m) && s.counter == 0) s.counter = 1;
    return {};
  };
  app.host().advance(1s);
  EXPECT_EQ(app.core().repaints(app.window()), repaints + 1);
  EXPECT_EQ(app.host().presents(), presents + 1);
}

// Each tick measures the label; the answer either says it changed nothing the
// view reads or not. Only the tick should then build the view again.
TEST(Runtime, AnswersThatLeaveTheViewUnchangedBuildNoView) {
  // The tick's update builds the view once in both cases. The answer's update adds a second build
  // unless it returns view_unchanged, so four ticks cost 4 builds in the first case and 8 in the
  // second.
  struct Case {
    bool answer_keeps_view;
    std::size_t views_per_tick;
  };
  for (const Case c : {Case{true, 1}, Case{false, 2}}) {
    // The count is shared because the view is a stored function that sees the state as const,
    // while the test reads the number from outside.
    auto views = std::make_shared<std::size_t>(0);
    App app(
        [views](const AppState& s) {
          ++*views;
          return counter_view(s);
        },
        {200, 100},
        [c](AppState& s) {
          s.subscription = ticking;
          s.react = [c](AppState&, const Msg& m) -> Task<Msg> {
            if (std::holds_alternative<Tick>(m)) {
              return visible_bounds("label", [](std::optional<Rectangle> r) { return Msg{Measured{"label", r}}; });
            }
            if (std::holds_alternative<Measured>(m) && c.answer_keeps_view) return view_unchanged();
            return {};
          };
        });
    // Taken after the app has started, so the builds of the start are not counted.
    const auto views_before = *views;
    const auto presents = app.host().presents();
    app.host().advance(1s);
    ASSERT_EQ(app.state().received<Measured>().size(), 4u);
    EXPECT_EQ(app.state().received<Measured>().back().bounds, app.core().visible_bounds("label"));
    EXPECT_EQ(*views - views_before, 4 * c.views_per_tick) << c.answer_keeps_view;
    // Holds in both cases: building a view again that comes out the same presents nothing.
    EXPECT_EQ(app.host().presents(), presents);
  }
}

TEST(Runtime, TimersFireAtTheirTimesAndKeepTheirPhase) {
  App app(counter_view, {200, 100}, [](AppState& s) { s.subscription = ticking; });
  const Instant start = app.host().now();
  app.host().advance(100ms);
  // Every update recomputes the subscription; the timer must not restart.
  app.host().click(app.window(), {10, 10});
  // 100 ms and 150 ms add up to one period. A timer restarted at the click would first be due at
  // 350 ms, and no tick would have arrived yet.
  app.host().advance(150ms);
  const auto ticks = app.state().received<Tick>();
  ASSERT_EQ(ticks.size(), 1u);
  EXPECT_EQ(ticks[0].at, start + 250ms);
  // A subscription without the timer stops it after the next update, which
  // here is the tick already due.
  app.state().subscription = nullptr;
  app.host().advance(1s);
  // Ticks were due at 250, 500, 750, 1000 and 1250 ms. The one at 500 ms is still delivered, and
  // the update it causes drops the timer, so the count stops at 2 instead of 5.
  EXPECT_EQ(app.state().received<Tick>().size(), 2u);
  // With the only timer gone there is no time left for the host to wait for.
  EXPECT_EQ(app.core().next_deadline(), std::nullopt);
}

Element<Msg> go_button(const AppState&) { return button<Msg>(space(20, 20)).on_press(Pressed{"go"}).id("go"); }

// One click returns four operations in a batch, and the host records each as a line of text. The
// negative x has to pass through as it is, and the level is recorded by its number.
TEST(Runtime, WindowOperationsReachThePlatform) {
  App app(go_button, {200, 100}, [](AppState& s) {
    s.react = [](AppState& st, const Msg& m) -> Task<Msg> {
      if (!std::holds_alternative<Pressed>(m)) return {};
      return Task<Msg>::batch({window::resize(st.window, {300, 1080}), window::move_to(st.window, {-300, 0}),
                               window::change_level(st.window, WindowLevel::AlwaysOnTop), window::focus(st.window)});
    };
  });
  app.host().click(app.window(), app.center("go"));
  const std::string id = std::to_string(app.window().value());
  EXPECT_TRUE(called(app.host(), "resize " + id + " 300x1080"));
  EXPECT_TRUE(called(app.host(), "move " + id + " -300,0"));
  EXPECT_TRUE(called(app.host(), "level " + id + " 1"));
  EXPECT_TRUE(called(app.host(), "focus " + id));
  // The runtime's own size and the painted frame follow the resize within the same click, without
  // a further event from the test.
  EXPECT_EQ(app.core().window_size(app.window()), (Size{300, 1080}));
  EXPECT_EQ(app.frame().width(), 300);
  EXPECT_EQ(app.frame().height(), 1080);
}

// The slot is asked for before the resize in the batch, yet the answer has the new width of 60 and
// not the old 100. Its y of 50 is the height of the spacer above it.
TEST(Runtime, BoundsQueriesAreAnsweredFromTheLayoutAfterTheResize) {
  App app(
      [](const AppState&) -> Element<Msg> {
        return column<Msg>({space(Length::fill(), 50),
                            container<Msg>(space()).width(Length::fill()).height(40).id("slot"),
                            button<Msg>(space(10, 10)).on_press(Pressed{"go"}).id("go")});
      },
      {100, 200},
      [](AppState& s) {
        s.react = [](AppState& st, const Msg& m) -> Task<Msg> {
          if (!std::holds_alternative<Pressed>(m)) return {};
          const auto reply = [](std::string id) {
            // The id is copied into the callback because the runtime calls it after the reaction
            // has returned and its locals are gone.
            return [id](std::optional<Rectangle> r) { return Msg{Measured{id, r}}; };
          };
          return Task<Msg>::batch({visible_bounds("slot", reply("slot")), window::resize(st.window, {60, 200}),
                                   visible_bounds("nothing", reply("nothing"))});
        };
      });
  app.host().click(app.window(), app.center("go"));
  const auto answers = app.state().received<Measured>();
  ASSERT_EQ(answers.size(), 2u);
  EXPECT_EQ(answers[0].id, "slot");
  EXPECT_EQ(answers[0].bounds, (Rectangle{0, 50, 60, 40}));  // the new width
  // An id that no widget has is still answered, with an empty value, so a program waiting for the
  // reply is not left without one.
  EXPECT_EQ(answers[1].id, "nothing");
  EXPECT_EQ(answers[1].bounds, std::nullopt);
}

// A program that follows its widgets hears of every layout of its window, a
// scroll's too, in the same round, and measures them there.
TEST(Runtime, LayoutsAreHeardInTheRoundThatMadeThem) {
  App app(
      [](const AppState&) -> Element<Msg> {
        auto rows = column<Msg>();
        // Five rows of 40 make 200 pixels in a window of 100, which leaves the wheel something to
        // scroll.
        for (int i = 0; i < 5; ++i)
          rows.push(container<Msg>(space()).width(Length::fill()).height(40).id(std::to_string(i)));
        return scrollable<Msg>(rows).height(Length::fill()).id("strip");
      },
      {100, 100},
      [](AppState& s) {
        // The layout listener turns each layout into a Noted message, and the reaction answers
        // that with a measurement. The first layout, made while the app starts, is already heard
        // this way.
        s.subscription = [](const AppState&) {
          return laid_out([](WindowId) { return std::optional<Msg>(Noted{"laid out"}); });
        };
        s.react = [](AppState&, const Msg& m) -> Task<Msg> {
          // Measuring and its answer change nothing the view reads; without
          // saying so every layout would bring another.
          if (std::holds_alternative<Measured>(m)) return view_unchanged();
          // The whole rectangle is used and not a clipped one, so a row scrolled partly out of
          // view keeps its true position. A missing widget becomes an empty value.
          auto task = widget_bounds("0", [](std::optional<WidgetBounds> b) {
            return Msg{Measured{"0", b ? std::optional<Rectangle>(b->whole) : std::nullopt}};
          });
          task.append(view_unchanged());
          return task;
        };
      });
  ASSERT_EQ(app.state().notes(), std::vector<std::string>{"laid out"});
  const auto before = app.host().now();
  app.host().wheel(app.window(), {50, 50}, -1);
  // The clock has not moved, so the layout's message and its measurement came with the wheel event
  // and not with a later timer.
  EXPECT_EQ(app.host().now(), before);
  EXPECT_EQ(app.state().notes().size(), 2u) << "one layout, one word";
  const auto measured = app.state().received<Measured>();
  // One measurement from the first layout and one from the scroll.
  ASSERT_EQ(measured.size(), 2u);
  EXPECT_EQ(measured[0].bounds, (Rectangle{0, 0, 100, 40}));
  ASSERT_TRUE(measured[1].bounds.has_value());
  EXPECT_LT(measured[1].bounds->y, 0) << "scrolled up, measured whole";
}

TEST(Runtime, FollowUpMessagesRunAfterTheirUpdate) {
  App app(counter_view, {200, 100}, [](AppState& s) {
    s.subscription = ticking;
    s.react = [](AppState& st, const Msg& m) -> Task<Msg> {
      // The type is tested first, so only ticks move the counter. The follow-up Pressed neither
      // counts nor asks for another, and the log ends at two messages.
      if (std::holds_alternative<Tick>(m) && st.counter++ == 0) return Task<Msg>::done(Pressed{"follow-up"});
      return {};
    };
  });
  app.host().advance(250ms);
  ASSERT_EQ(app.state().log.size(), 2u);
  EXPECT_TRUE(std::holds_alternative<Tick>(app.state().log[0]));
  EXPECT_EQ(std::get<Pressed>(app.state().log[1]).name, "follow-up");
}

TEST(Runtime, WindowsOpenWithTheirTitlesAndCloseWithAnEvent) {
  // Shared by the title and the reaction, which are both set up before the second window exists.
  // While it is empty, every window gets the shelf's title.
  auto second = std::make_shared<std::optional<WindowId>>();
  App app(
      [](const AppState&) -> Element<Msg> {
        return row<Msg>({button<Msg>(space(20, 20)).on_press(Pressed{"open"}).id("open"),
                         button<Msg>(space(20, 20)).on_press(Pressed{"close"}).id("close")});
      },
      {200, 100},
      [second](AppState& s) {
        s.subscription = [](const AppState&) { return window_closed([](WindowId id) { return Msg{Closed{id}}; }); };
        s.title = [second](const AppState&, WindowId id) {
          return *second && id == **second ? std::string("Tessaron Settings") : std::string("Tessaron Shelf");
        };
        s.react = [second](AppState&, const Msg& m) -> Task<Msg> {
          const auto* p = std::get_if<Pressed>(&m);
          if (!p) return {};
          if (p->name == "open") {
            WindowSettings settings;
            settings.size = {480, 620};
            settings.position = WindowPosition::centered();
            auto [id, open] = window::open(settings);
            *second = id;
            return open;
          }
          // Reached by any name but "open", here "close". The id is read without a check, so
          // "open" has to be pressed first.
          return window::close(**second);
        };
      });
  EXPECT_EQ(app.host().window(app.window())->title, "Tessaron Shelf");
  app.host().click(app.window(), app.center("open"));
  ASSERT_TRUE(second->has_value());
  const WindowId settings = **second;
  EXPECT_EQ(app.host().open_windows().size(), 2u);
  EXPECT_EQ(app.host().window(settings)->title, "Tessaron Settings");
  EXPECT_EQ(app.host().window(settings)->settings.size, (Size{480, 620}));
  // The new window is painted once when it opens, without an event of its own.
  EXPECT_EQ(app.host().window(settings)->presents, 1u);
  app.host().click(app.window(), app.center("close"));
  ASSERT_EQ(app.state().received<Closed>().size(), 1u);
  EXPECT_EQ(app.state().received<Closed>()[0].id, settings);
  // The host keeps its record of a closed window, so the test can still look it up and find it
  // marked as not open.
  EXPECT_FALSE(app.host().window(settings)->open);
  EXPECT_EQ(app.host().window(app.window())->title, "Tessaron Shelf");
  EXPECT_TRUE(app.core().has_window(app.window()));
}

// With close_on_request off, a request neither closes the window nor sends Closed. With the
// default settings the same request closes it, and the program still hears of it although that was
// its only window.
TEST(Runtime, CloseRequestsFollowTheWindowsAttribute) {
  WindowSettings keep;
  keep.close_on_request = false;
  App app(
      counter_view, {200, 100},
      [](AppState& s) {
        s.subscription = [](const AppState&) { return window_closed([](WindowId id) { return Msg{Closed{id}}; }); };
      },
      keep);
  app.host().request_close(app.window());
  EXPECT_TRUE(app.core().has_window(app.window()));
  EXPECT_TRUE(app.state().received<Closed>().empty());

  App closable(counter_view, {200, 100}, [](AppState& s) {
    s.subscription = [](const AppState&) { return window_closed([](WindowId id) { return Msg{Closed{id}}; }); };
  });
  closable.host().request_close(closable.window());
  EXPECT_FALSE(closable.core().has_window(closable.window()));
  ASSERT_EQ(closable.state().received<Closed>().size(), 1u);
  EXPECT_EQ(closable.state().received<Closed>()[0].id, closable.window());
  EXPECT_FALSE(closable.host().window(closable.window())->open);
}

// No window has the id 999999. The query for it is answered with an empty value instead of being
// dropped, and the answers arrive in the order of the batch.
TEST(Runtime, NativeHandlesAnswerAsMessages) {
  App app(
      [](const AppState&) -> Element<Msg> { return button<Msg>(space(20, 20)).on_press(Pressed{"go"}); }, {100, 100},
      [](AppState& s) {
        s.react = [](AppState& st, const Msg& m) -> Task<Msg> {
          if (!std::holds_alternative<Pressed>(m)) return {};
          return Task<Msg>::batch(
              {window::native_handle(st.window, [](std::optional<std::int64_t> h) { return Msg{Handle{h}}; }),
               window::native_handle(WindowId(999999), [](std::optional<std::int64_t> h) { return Msg{Handle{h}}; })});
        };
      });
  app.host().click(app.window(), {5, 5});
  const auto handles = app.state().received<Handle>();
  ASSERT_EQ(handles.size(), 2u);
  EXPECT_TRUE(handles[0].value.has_value());
  EXPECT_EQ(handles[1].value, std::nullopt);
}

// The resize comes from the host's side, with no task from the program. The widget fills the
// window, so its bounds show the size the new layout was made for.
TEST(Runtime, TheUserResizingAWindowLaysItOutAgain) {
  App app([](const AppState&) -> Element<Msg> { return space(Length::fill(), Length::fill()).id("all"); }, {100, 100});
  app.host().user_resize(app.window(), {150, 80});
  EXPECT_EQ(app.bounds("all"), (Rectangle{0, 0, 150, 80}));
  EXPECT_EQ(app.frame().width(), 150);
}

// The exception travels out through the host's click to the caller. What is checked is that the
// runtime then takes the next event as usual.
TEST(Runtime, AnUpdateThatThrowsLeavesTheRuntimeUsable) {
  App app(go_button, {100, 100}, [](AppState& s) {
    s.react = [](AppState& st, const Msg&) -> Task<Msg> {
      // The counter moves before the throw, so only the first click fails.
      if (st.counter++ == 0) throw std::runtime_error("first click fails");
      return {};
    };
  });
  EXPECT_THROW(app.host().click(app.window(), app.center("go")), std::runtime_error);
  app.host().click(app.window(), app.center("go"));
  // Both clicks are counted, since the state records a message before its reaction runs and the
  // failed one stays in the record.
  EXPECT_EQ(app.state().received<Pressed>().size(), 2u);
}

// The exit called here is the ui's task and not the C function, which takes a status. Returning it
// ends nothing by itself: the runtime acts on it, and the host and the core both report it.
TEST(Runtime, ExitEndsTheLoop) {
  App app([](const AppState&) -> Element<Msg> { return button<Msg>(space(20, 20)).on_press(Pressed{"quit"}); },
          {100, 100}, [](AppState& s) { s.react = [](AppState&, const Msg&) -> Task<Msg> { return exit(); }; });
  app.host().click(app.window(), {5, 5});
  EXPECT_TRUE(app.host().exited());
  EXPECT_TRUE(app.core().exit_requested());
}

// Typed plumbing: a sub-program's tasks and subscriptions embedded in a parent's.
struct ChildMsg {
  // Each source in the mapping tests uses its own number, so the value found after mapping tells
  // which task or listener it came from.
  int n = 0;
};
// Wraps the child's message without changing it. The tests unwrap it to see that the mapping was
// applied.
struct ParentMsg {
  ChildMsg child;
};

// No runtime takes part: the test takes the mapped actions and listeners apart and calls their
// functions by hand. A mapping has to reach messages already made as well as callbacks that make
// them later.
TEST(Runtime, TasksAndSubscriptionsMapIntoTheParentsMessages) {
  Task<ChildMsg> child = Task<ChildMsg>::batch(
      {Task<ChildMsg>::done(ChildMsg{1}), visible_bounds("x", [](std::optional<Rectangle>) { return ChildMsg{2}; }),
       window::focus(WindowId(3))});
  Task<ParentMsg> parent = std::move(child).map([](ChildMsg c) { return ParentMsg{c}; });
  ASSERT_EQ(parent.actions().size(), 3u);
  const auto& emitted = std::get<EmitMessage>(parent.actions()[0]).message;
  // The messages are stored as std::any, so the cast itself is part of the check: it throws if a
  // ChildMsg was left unmapped.
  EXPECT_EQ(std::any_cast<ParentMsg>(emitted).child.n, 1);
  const auto& query = std::get<QueryVisibleBounds>(parent.actions()[1]);
  EXPECT_EQ(std::any_cast<ParentMsg>(query.reply(std::nullopt)).child.n, 2);
  // Focusing a window carries no message, so the mapping has nothing to change and keeps the
  // action in its place.
  EXPECT_TRUE(std::holds_alternative<FocusWindow>(parent.actions()[2]));

  auto sub =
      Subscription<ChildMsg>::batch({every(1s, [](Instant) { return ChildMsg{4}; }),
                                     key_presses([](const KeyPress&) { return std::optional<ChildMsg>(ChildMsg{5}); })})
          .map([](ChildMsg c) { return ParentMsg{c}; });
  ASSERT_EQ(sub.listeners().size(), 2u);
  const auto& timer = std::get<TimerListener>(sub.listeners()[0]);
  EXPECT_EQ(timer.every, 1s);
  EXPECT_EQ(std::any_cast<ParentMsg>(timer.make(Instant{})).child.n, 4);
  const auto& keys = std::get<KeyPressListener>(sub.listeners()[1]);
  // A key listener may decline a key by returning nothing, so the mapping applies inside the
  // optional. The star takes the value out before the cast.
  EXPECT_EQ(std::any_cast<ParentMsg>(*keys.make(KeyPress{})).child.n, 5);
}

// An effect as the program describes it: what tests compare.
struct Write {
  std::string name;
  // Lets a test compare the effects a task describes with the ones it expects, without running
  // them.
  friend bool operator==(const Write&, const Write&) = default;
};

TEST(Runtime, EffectsRunAfterTheirUpdateAndAnswerAsMessages) {
  // Declared before the app because the effects hold a reference to it and push into it when they
  // run.
  std::vector<std::string> done;
  App app(counter_view, {200, 100}, [&done](AppState& s) {
    s.subscription = ticking;
    s.react = [&done](AppState& st, const Msg& m) -> Task<Msg> {
      // A message that is no tick leaves before the counter is touched, and later ticks find it
      // above 0. The two effects are therefore asked for once.
      if (!std::holds_alternative<Tick>(m) || st.counter++ != 0) return {};
      // The first effect answers, the second does not.
      return Task<Msg>::batch({perform<Msg>(Write{"a"},
                                            [&done] {
                                              done.push_back("a");
                                              return std::optional<Msg>(Pressed{"written"});
                                            }),
                               perform<Msg>(Write{"b"}, [&done] {
                                 done.push_back("b");
                                 return std::optional<Msg>();
                               })});
    };
  });
  app.host().advance(250ms);
  EXPECT_EQ(done, (std::vector<std::string>{"a", "b"}));
  // The tick and the answer of "a". The effect "b" ran too, as the list shows, but returned
  // nothing and so brought no message.
  ASSERT_EQ(app.state().log.size(), 2u);
  EXPECT_EQ(std::get<Pressed>(app.state().log[1]).name, "written");
}

// Neither making the task nor listing its effects calls the function, so the count stays at 0.
// Effects are found by the type that describes them: asking for int finds none.
TEST(Runtime, AnEffectIsDataUntilTheRuntimeRunsIt) {
  int runs = 0;
  const auto task = perform<Msg>(Write{"config"}, [&runs] {
    ++runs;
    return std::optional<Msg>();
  });
  EXPECT_EQ(effects_of<Write>(task), (std::vector<Write>{{"config"}}));
  EXPECT_TRUE(effects_of<int>(task).empty());
  EXPECT_EQ(runs, 0);
}

// The mapping wraps the answer but leaves the description alone, so a parent's test can still
// compare the child's effects. An effect without an answer stays without one after mapping.
TEST(Runtime, MappedEffectsAnswerInTheParentsMessages) {
  Task<ChildMsg> child = perform<ChildMsg>(Write{"x"}, [] { return std::optional<ChildMsg>(ChildMsg{7}); });
  Task<ChildMsg> silent = perform<ChildMsg>(Write{"y"}, [] { return std::optional<ChildMsg>(); });
  Task<ParentMsg> parent =
      Task<ChildMsg>::batch({std::move(child), std::move(silent)}).map([](ChildMsg c) { return ParentMsg{c}; });
  ASSERT_EQ(parent.actions().size(), 2u);
  EXPECT_EQ(effects_of<Write>(parent), (std::vector<Write>{{"x"}, {"y"}}));
  const auto answer = std::get<Perform>(parent.actions()[0]).run();
  ASSERT_TRUE(answer);
  EXPECT_EQ(std::any_cast<ParentMsg>(*answer).child.n, 7);
  EXPECT_FALSE(std::get<Perform>(parent.actions()[1]).run());
}

// A channel's sends from another thread wake the host's thread: the runtime
// sends one message per burst, carrying what was sent, and no timer has to
// come first.
TEST(Runtime, AChannelSendFromAnotherThreadWakesWithoutTheClock) {
  auto [sender, receiver] = make_channel<int>();
  // Shared because the subscription needs the receiver each time it is computed, and the test
  // reads from it directly as well.
  auto inbox = std::make_shared<Receiver<int>>(std::move(receiver));
  // Held by reference in the subscription. Changing it has no effect until an update makes the
  // runtime compute the subscription again.
  bool listening = true;
  App app(counter_view, {200, 100}, [&](AppState& s) {
    s.subscription = [&listening, inbox](const AppState& current) {
      if (!listening) return Subscription<Msg>::none();
      // Everything waiting in the channel arrives as one vector. Joining the numbers into one name
      // shows both what was in the burst and its order: 0, 1 and 2 become "012".
      return Subscription<Msg>::batch({ticking(current), receive(inbox, [](std::vector<int> sent) {
                                         std::string names;
                                         for (const int n : sent) names += std::to_string(n);
                                         return Msg{Pressed{names}};
                                       })});
    };
  });
  const auto woken = [&] { return app.state().received<Pressed>().size(); };
  const auto start = app.host().now();
  EXPECT_FALSE(app.host().deliver_wakes());

  // The thread sends through its own copy, which leaves the test's sender usable below. Joining it
  // at once means that all three sends are done before the next check, so the result does not
  // depend on timing.
  std::thread([sender = sender] {
    for (int i = 0; i < 3; ++i) sender.send(i);
  }).join();
  EXPECT_EQ(woken(), 0u);  // nothing runs until the host's thread takes the wake
  EXPECT_TRUE(app.host().deliver_wakes());
  EXPECT_EQ(woken(), 1u);  // three sends, one message
  EXPECT_EQ(app.state().received<Pressed>().back().name, "012");
  // The clock stands still and no tick was received, so the wake alone brought the message.
  EXPECT_EQ(app.host().now(), start);
  EXPECT_TRUE(app.state().received<Tick>().empty());
  EXPECT_EQ(inbox->try_receive().status, ReceiveStatus::Empty);  // the message took them

  // A send after the message was taken wakes again.
  sender.send(3);
  EXPECT_TRUE(app.host().deliver_wakes());
  EXPECT_EQ(woken(), 2u);
  EXPECT_EQ(app.state().received<Pressed>().back().name, "3");

  // A wake whose sends were taken already (here by the program itself) brings no message.
  sender.send(5);
  (void)inbox->try_receive();
  // The result says that a wake was pending, not that a message came of it. The receiver was found
  // empty, so the count stays at 2.
  EXPECT_TRUE(app.host().deliver_wakes());
  EXPECT_EQ(woken(), 2u);

  // No longer subscribed: the channel's sends wake nothing.
  listening = false;
  app.host().advance(250ms);  // an update, after which the subscription is recomputed
  sender.send(4);
  // The value 4 was sent, but the tick's update had already dropped the listener, so there is no
  // wake to deliver.
  EXPECT_FALSE(app.host().deliver_wakes());
  EXPECT_EQ(woken(), 2u);
}

// What a sender sent before it went (a worker that ended) is still received.
TEST(Runtime, WhatWasSentBeforeTheSenderWentIsStillReceived) {
  auto [sender, receiver] = make_channel<int>();
  auto inbox = std::make_shared<Receiver<int>>(std::move(receiver));
  App app(counter_view, {200, 100}, [inbox](AppState& s) {
    s.subscription = [inbox](const AppState&) {
      return receive(inbox, [](std::vector<int> sent) { return Msg{Pressed{std::to_string(sent.size())}}; });
    };
  });
  sender.send(7);
  sender.send(8);
  { const auto gone = std::move(sender); }
  // The sender was moved into a local and destroyed at the end of its block, before the host took
  // the wake. Both values still come in a single message, whose name is their count, "2".
  EXPECT_TRUE(app.host().deliver_wakes());
  ASSERT_EQ(app.state().received<Pressed>().size(), 1u);
  EXPECT_EQ(app.state().received<Pressed>()[0].name, "2");
}

}  // namespace
}  // namespace tessaron::ui
