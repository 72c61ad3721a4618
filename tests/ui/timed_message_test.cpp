// Messages that carry the time: a click, a follow-up and a channel's wake are
// made with the host's clock as the runtime hands them over, through maps, so
// a program's update needs no clock of its own.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ui_fixture.h"

namespace tessaron::ui {
namespace {

using namespace std::chrono_literals;
using testing::App;
using testing::AppState;
using testing::Msg;
using testing::Pressed;
using testing::Stamped;

// A sub-view's message, mapped into the program's.
struct Child {
  Instant at;
};

Msg from_child(Child c) { return Msg{Stamped{"child", c.at}}; }

Element<Msg> stamping_buttons(const AppState&) {
  const Element<Child> child =
      button<Child>(space(60, 30)).on_press_at([](Instant at) { return Child{at}; }).id("child");
  return column<Msg>({
      button<Msg>(space(60, 30))
          .on_press_at([](Instant at) {
            return Msg{Stamped{"own", at}};
          })
          .id("own"),
      child.map(from_child),
      button<Msg>(space(60, 30)).on_press(Pressed{"plain"}).id("plain"),
  });
}

// The view is built once, before the clock moves: each click takes the time
// it happens at, not the time its button was drawn.
TEST(TimedMessages, AClickCarriesTheTimeItIsHandedOverAt) {
  App app(stamping_buttons, {200, 120});
  const Instant drawn = app.host().now();
  std::vector<Instant> clicked;
  for (const char* id : {"own", "child", "own"}) {
    app.host().advance(1500ms);
    clicked.push_back(app.host().now());
    app.host().click(app.window(), app.center(id));
  }
  app.host().click(app.window(), app.center("plain"));

  const auto stamped = app.state().received<Stamped>();
  ASSERT_EQ(stamped.size(), 3u);
  const std::vector<std::string> whats{"own", "child", "own"};
  for (std::size_t i = 0; i < stamped.size(); ++i) {
    EXPECT_EQ(stamped[i].what, whats[i]);
    EXPECT_EQ(stamped[i].at, clicked[i]);
  }
  EXPECT_EQ(stamped.back().at - drawn, 4500ms);
  ASSERT_EQ(app.state().received<Pressed>().size(), 1u) << "an untimed message goes through as it is";
}

// A timed follow-up is data until it is handed over: mapped, it stays timed,
// and makes the parent's message at whatever instant it is given.
TEST(TimedMessages, AFollowUpIsMadeAtTheInstantItIsHandedOver) {
  const Task<Msg> task =
      Task<Child>::done_at([](Instant at) { return Child{at}; }).map([](Child c) { return from_child(c); });
  ASSERT_EQ(task.actions().size(), 1u);
  const AnyMessage& emitted = std::get<EmitMessage>(task.actions()[0]).message;
  EXPECT_TRUE(is_timed(emitted));
  for (const Instant at : {Instant{}, Instant{} + 90min}) {
    const Msg made = std::any_cast<Msg>(made_at(emitted, at));
    ASSERT_TRUE(std::holds_alternative<Stamped>(made));
    EXPECT_EQ(std::get<Stamped>(made).at, at);
    EXPECT_EQ(std::get<Stamped>(made).what, "child");
  }
  // Any other message is handed over unchanged.
  const AnyMessage plain = Msg{Pressed{"p"}};
  EXPECT_FALSE(is_timed(plain));
  EXPECT_EQ(std::get<Pressed>(std::any_cast<Msg>(made_at(plain, Instant{} + 1s))).name, "p");

  // Run: the follow-up of a click is made as the runtime hands it over.
  App app(stamping_buttons, {200, 120}, [](AppState& s) {
    s.react = [](AppState&, const Msg& m) -> Task<Msg> {
      if (!std::holds_alternative<Pressed>(m)) return {};
      return Task<Child>::done_at([](Instant at) { return Child{at}; }).map(from_child);
    };
  });
  app.host().advance(2s);
  app.host().click(app.window(), app.center("plain"));
  ASSERT_EQ(app.state().log.size(), 2u);
  EXPECT_EQ(std::get<Stamped>(app.state().log[1]).at, app.host().now());
}

// A receive whose function takes the time gets the instant of the wake.
TEST(TimedMessages, AWakeCarriesItsInstantToReceive) {
  auto [sender, receiver] = make_channel<int>();
  auto inbox = std::make_shared<Receiver<int>>(std::move(receiver));
  App app(stamping_buttons, {200, 120}, [inbox](AppState& s) {
    s.subscription = [inbox](const AppState&) {
      return receive(inbox, [](std::vector<int> sent, Instant at) {
        return Msg{Stamped{std::to_string(sent.size()), at}};
      });
    };
  });
  std::vector<Instant> woken;
  for (const int sends : {2, 1}) {
    app.host().advance(700ms);
    for (int i = 0; i < sends; ++i) sender.send(i);
    woken.push_back(app.host().now());
    ASSERT_TRUE(app.host().deliver_wakes());
  }
  const auto stamped = app.state().received<Stamped>();
  ASSERT_EQ(stamped.size(), 2u);
  EXPECT_EQ(stamped[0].what, "2");
  EXPECT_EQ(stamped[0].at, woken[0]);
  EXPECT_EQ(stamped[1].what, "1");
  EXPECT_EQ(stamped[1].at, woken[1]);
}

}  // namespace
}  // namespace tessaron::ui
