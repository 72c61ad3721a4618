#include "core/channel.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace tessaron {
namespace {

TEST(Channel, DeliversInOrderAndTellsEmptyFromDisconnected) {
  auto [tx, rx] = make_channel<int>();
  EXPECT_EQ(rx.try_receive().status, ReceiveStatus::Empty);
  EXPECT_TRUE(tx.send(1));
  EXPECT_TRUE(tx.send(2));
  auto first = rx.try_receive();
  ASSERT_EQ(first.status, ReceiveStatus::Item);
  EXPECT_EQ(*first.item, 1);
  { auto gone = std::move(tx); }
  // Items sent before the last sender left are still delivered.
  auto second = rx.try_receive();
  ASSERT_EQ(second.status, ReceiveStatus::Item);
  EXPECT_EQ(*second.item, 2);
  EXPECT_EQ(rx.try_receive().status, ReceiveStatus::Disconnected);
}

TEST(Channel, StaysConnectedWhileAnyCopyOfTheSenderLives) {
  auto [tx, rx] = make_channel<std::string>();
  std::optional<Sender<std::string>> copy(tx);
  { auto consumed = std::move(tx); }
  EXPECT_EQ(rx.try_receive().status, ReceiveStatus::Empty);
  copy.reset();
  EXPECT_EQ(rx.try_receive().status, ReceiveStatus::Disconnected);
}

TEST(Channel, SendFailsQuietlyOnceTheReceiverIsGone) {
  auto [tx, rx] = make_channel<int>();
  { auto dropped = std::move(rx); }
  EXPECT_FALSE(tx.send(7));
}

TEST(Channel, ManyProducersLoseNothing) {
  auto [tx, rx] = make_channel<int>();
  std::vector<std::thread> producers;
  for (int p = 0; p < 4; ++p) {
    producers.emplace_back([sender = tx, p] {
      for (int i = 0; i < 1000; ++i) sender.send(p * 1000 + i);
    });
  }
  { auto last = std::move(tx); }
  for (auto& t : producers) t.join();
  std::vector<bool> seen(4000, false);
  int count = 0;
  for (;;) {
    auto got = rx.try_receive();
    if (got.status != ReceiveStatus::Item) {
      EXPECT_EQ(got.status, ReceiveStatus::Disconnected);
      break;
    }
    EXPECT_FALSE(seen[*got.item]);
    seen[*got.item] = true;
    ++count;
  }
  EXPECT_EQ(count, 4000);
}

// The limit is far beyond the test program's own time-out, so a send that
// does not wake the receiver fails by that time-out instead of passing late.
TEST(Channel, TimedReceiveWakesOnSend) {
  auto [tx, rx] = make_channel<int>();
  std::thread producer([sender = tx] {
    // Most often the receiver is waiting by then, so the wake-up is what ends its wait.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    sender.send(42);
  });
  auto got = rx.receive_for(std::chrono::hours(24));
  producer.join();
  ASSERT_EQ(got.status, ReceiveStatus::Item);
  EXPECT_EQ(*got.item, 42);
}

// The wake-up comes after its item is queued: a receiver woken by it always
// finds the item, whichever thread sent it.
TEST(Channel, AWakeOnSendComesAfterTheItemIsQueued) {
  auto [tx, rx] = make_channel<int>();
  std::vector<int> seen_at_wake;
  rx.wake_on_send([&, receiver = &rx] {
    auto got = receiver->try_receive();
    seen_at_wake.push_back(got.status == ReceiveStatus::Item ? *got.item : -1);
  });
  tx.send(1);
  tx.send(2);
  EXPECT_EQ(seen_at_wake, (std::vector<int>{1, 2}));
}

TEST(Channel, AWakeRunsOncePerSendFromEveryThreadUntilItIsRemoved) {
  auto [tx, rx] = make_channel<int>();
  std::atomic<int> wakes{0};
  rx.wake_on_send([&wakes] { wakes.fetch_add(1); });
  std::vector<std::thread> producers;
  for (int p = 0; p < 3; ++p) {
    producers.emplace_back([sender = tx] {
      for (int i = 0; i < 100; ++i) sender.send(i);
    });
  }
  for (auto& t : producers) t.join();
  EXPECT_EQ(wakes.load(), 300);
  rx.wake_on_send({});
  tx.send(5);
  EXPECT_EQ(wakes.load(), 300);
}

TEST(Channel, ASendToAGoneReceiverWakesNobody) {
  auto [tx, rx] = make_channel<int>();
  int wakes = 0;
  rx.wake_on_send([&wakes] { ++wakes; });
  { auto dropped = std::move(rx); }
  EXPECT_FALSE(tx.send(7));
  EXPECT_EQ(wakes, 0);
}

}  // namespace
}  // namespace tessaron
