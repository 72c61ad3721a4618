// The live thumbnails the worker keeps on the shelf's measured slots.
#include "worker/worker.h"

#include <gtest/gtest.h>

#include "worker_fixture.h"

namespace tessaron::worker_test {
namespace {

TEST_F(WorkerTest, EveryChangeOfTheExpandedGroupRecapturesAndFlushesTheFrame) {
  open_shelf();
  start();
  poll();
  const auto notes = group_of(notepad).id;
  const auto edits = group_of(editor).id;
  shared->bounds.store({{window_slot_key(notes, 0), {8, 40, 184, 60}}, {window_slot_key(edits, 0), {8, 40, 184, 60}}});
  const auto flushes_and_captures = [&](std::optional<GroupId> expanded) {
    shared->expanded.store(expanded);
    compositor.clear_records();
    const auto passes_before = desktop.capture_passes_ended();
    poll();
    return std::make_pair(compositor.frame_refreshes().size(), desktop.capture_passes_ended() - passes_before);
  };
  EXPECT_EQ(flushes_and_captures(notes), std::make_pair(std::size_t{1}, std::size_t{1}));
  EXPECT_EQ(flushes_and_captures(notes), std::make_pair(std::size_t{0}, std::size_t{0}));
  EXPECT_EQ(flushes_and_captures(edits), std::make_pair(std::size_t{1}, std::size_t{1}));
  EXPECT_EQ(flushes_and_captures(std::nullopt), std::make_pair(std::size_t{1}, std::size_t{1}));
  EXPECT_EQ(flushes_and_captures(std::nullopt), std::make_pair(std::size_t{0}, std::size_t{0}));
}

TEST_F(WorkerTest, EachWorkerRemembersTheExpansionItLastSaw) {
  open_shelf();
  start();
  poll();
  shared->expanded.store(group_of(notepad).id);
  compositor.clear_records();
  poll();
  EXPECT_EQ(compositor.frame_refreshes().size(), 1u);
  // A second worker on the same cells has not seen the expansion yet, so its
  // first poll flushes the frame too; the first worker still remembers its own.
  const auto first = std::move(worker);
  start();
  compositor.clear_records();
  poll();
  EXPECT_EQ(compositor.frame_refreshes().size(), 1u);
  compositor.clear_records();
  poll();
  first->poll();
  EXPECT_TRUE(compositor.frame_refreshes().empty());
}

TEST_F(WorkerTest, CollapsedGroupsGetFannedThumbnailsAndAnIdleShelfCostsNoPropertyCalls) {
  open_shelf();
  desktop.add_app_window(kNotepad, "b.txt - Notepad");
  start();
  poll();
  for (const auto& group : worker->tracker().groups) {
    for (const auto& w : group.windows) compositor.set_source_size(w.hwnd, {800, 600});
  }
  const auto& notes = group_of(notepad);
  shared->bounds.store({{group_slot_key(notes.id), {8, 40, 184, 120}}});
  poll();
  ASSERT_EQ(compositor.thumbnails().size(), 2u);  // the notepad group only: the other is not measured
  for (const auto& w : notes.windows) EXPECT_EQ(compositor.thumbnail_of(w.hwnd)->destination, shelf_window);

  compositor.clear_records();
  for (int p = 0; p < 16; ++p) poll();
  EXPECT_EQ(compositor.placement_calls(), 0u);
  EXPECT_TRUE(compositor.frame_refreshes().empty());
  // Every eighth poll says what it did.
  EXPECT_TRUE(capture.contains("tessaron: [bg-thumb] Updating 1 groups with 1 slot_bounds (expanded=None)"));

  // Icon-only mode shows no tile thumbnails: they are dropped.
  shared->icon_only.store(true);
  poll();
  EXPECT_TRUE(compositor.thumbnails().empty());
}

// A compositor that restarts forgets every thumbnail. From Windows 8 on no
// message says so: the next poll finds the registration dead and makes it
// again. Where the shelf hears of it, it tells the worker too.
TEST_F(WorkerTest, ACompositorRestartRegistersTheThumbnailsAgain) {
  open_shelf();
  start();
  poll();
  const auto& notes = group_of(notepad);
  const auto window = notes.windows.at(0).hwnd;
  shared->bounds.store({{group_slot_key(notes.id), {8, 40, 184, 120}}});
  poll();
  ASSERT_EQ(compositor.thumbnails().size(), 1u);
  const auto placed = compositor.drawn_area(window);
  ASSERT_TRUE(placed.has_value());

  compositor.restart();
  poll();
  EXPECT_EQ(compositor.drawn_area(window), placed) << "found dead at the poll and registered again";

  commands->send(RegisterThumbnailsAgain{});
  poll();
  ASSERT_EQ(compositor.thumbnails().size(), 1u);
  const auto again = compositor.thumbnail_of(window);
  ASSERT_TRUE(again.has_value());
  EXPECT_EQ(again->destination, shelf_window);
  EXPECT_EQ(compositor.drawn_area(window), placed) << "placed in its slot";
}

TEST_F(WorkerTest, ExpandedGroupGetsOnePicturePerMeasuredRow) {
  open_shelf();
  desktop.add_app_window(kNotepad, "b.txt - Notepad");
  desktop.add_app_window(kNotepad, "c.txt - Notepad");
  start();
  poll();
  const auto& notes = group_of(notepad);
  ASSERT_EQ(notes.windows.size(), 3u);
  const auto id = notes.id;
  const Rect first_row{8, 40, 184, 60};
  // The second row is measured with no width, the third not at all.
  shared->bounds.store({{group_slot_key(id), {8, 40, 184, 120}},
                        {window_slot_key(id, 0), first_row},
                        {window_slot_key(id, 1), {8, 110, 0, 60}}});
  shared->expanded.store(id);
  poll();

  ASSERT_EQ(compositor.thumbnails().size(), 1u) << "one picture, for the one row with an area";
  const auto first = compositor.thumbnail_of(notes.windows[0].hwnd);
  ASSERT_TRUE(first.has_value());
  EXPECT_EQ(first->destination, shelf_window);
  ASSERT_TRUE(first->destination_rect.has_value());
  const Rect placed = *first->destination_rect;
  EXPECT_TRUE(placed.x >= first_row.x && placed.y >= first_row.y &&
              placed.x + placed.width <= first_row.x + first_row.width &&
              placed.y + placed.height <= first_row.y + first_row.height)
      << "inside its own row, not the group's slot";
  EXPECT_FALSE(compositor.thumbnail_of(notes.windows[1].hwnd).has_value()) << "its row has no area";
  EXPECT_FALSE(compositor.thumbnail_of(notes.windows[2].hwnd).has_value()) << "its row is not measured";
  // The compositor shows a changed set only after the frame is redone.
  EXPECT_EQ(compositor.frame_refreshes(), std::vector<WindowHandle>{shelf_window});

  // The next poll: same expansion, no flush.
  compositor.clear_records();
  poll();
  EXPECT_TRUE(compositor.frame_refreshes().empty());
}

TEST_F(WorkerTest, UnmeasuredExpansionKeepsTheOldThumbnailsAlive) {
  open_shelf();
  start();
  poll();
  const auto id = group_of(notepad).id;
  shared->bounds.store({{group_slot_key(id), {8, 40, 184, 120}}});
  poll();
  ASSERT_EQ(compositor.thumbnails().size(), 1u);

  shared->expanded.store(id);  // the rows are not measured yet
  poll();
  EXPECT_TRUE(capture.contains(
      "tessaron: [bg-thumb] Skipping update \u2014 expanded but no bounds yet, keeping old thumbnails alive"));
  EXPECT_EQ(compositor.thumbnails().size(), 1u);
  EXPECT_TRUE(compositor.unregistered().empty());
  EXPECT_EQ(compositor.frame_refreshes().size(), 1u);  // the expansion changed all the same
}

TEST_F(WorkerTest, ExpandedGroupThatNoLongerExistsKeepsTheOldThumbnails) {
  open_shelf();
  start();
  poll();
  shared->bounds.store({{group_slot_key(group_of(notepad).id), {8, 40, 184, 120}}});
  poll();
  ASSERT_EQ(compositor.thumbnails().size(), 1u);
  shared->expanded.store(GroupId::from_random_bytes({9, 9, 9, 9}));
  poll();
  EXPECT_EQ(compositor.thumbnails().size(), 1u);
  EXPECT_TRUE(compositor.unregistered().empty());
}

TEST_F(WorkerTest, ThumbnailsWaitWhileTheShelfIsDragged) {
  open_shelf();
  start();
  poll();
  shared->bounds.store({{group_slot_key(group_of(notepad).id), {8, 40, 184, 120}}});
  drag->set_dragging(true);
  poll();
  EXPECT_TRUE(compositor.thumbnails().empty());
  drag->set_dragging(false);
  poll();
  EXPECT_EQ(compositor.thumbnails().size(), 1u);
}

TEST_F(WorkerTest, PoisonedCellsReadAsEmpty) {
  open_shelf();
  start();
  poll();
  const auto id = group_of(notepad).id;
  shared->expanded.store(id);
  shared->bounds.store({{window_slot_key(id, 0), {8, 40, 184, 60}}});
  try {
    shared->expanded.modify([](auto&) { throw std::runtime_error("writer failed"); });
  } catch (const std::runtime_error&) {
  }
  try {
    shared->bounds.modify([](auto&) { throw std::runtime_error("writer failed"); });
  } catch (const std::runtime_error&) {
  }
  compositor.clear_records();
  poll();
  // No expansion, no rectangles: nothing to show, and no change of expansion to flush.
  EXPECT_TRUE(compositor.frame_refreshes().empty());
  EXPECT_TRUE(compositor.thumbnails().empty());
}

// While a group stays expanded, its lines say something only when it changes.
TEST_F(WorkerTest, ExpandedLinesAreWrittenWhenTheyChange) {
  open_shelf();
  desktop.add_app_window(kNotepad, "b.txt - Notepad");
  start();
  poll();
  const auto id = group_of(notepad).id;
  shared->bounds.store({{group_slot_key(id), {8, 40, 184, 120}}, {window_slot_key(id, 0), {8, 40, 184, 60}}});
  shared->expanded.store(id);
  for (int p = 0; p < 5; ++p) poll();
  EXPECT_EQ(lines_with("[bg-thumb] EXPANDED"), 1u);
  EXPECT_EQ(lines_with("[bg-thumb] Updating"), 1u);

  // The second row is measured: both lines change.
  shared->bounds.modify([&](SlotBounds& bounds) { bounds[window_slot_key(id, 1)] = {8, 110, 184, 60}; });
  for (int p = 0; p < 3; ++p) poll();
  EXPECT_EQ(lines_with("[bg-thumb] EXPANDED"), 2u);
  EXPECT_EQ(lines_with("[bg-thumb] Updating"), 2u);
  EXPECT_TRUE(capture.contains("2 windows, 2 bounds found, 0 missing"));

  // Collapsed and expanded again, unchanged otherwise: the expansion is new, so it is said again.
  shared->expanded.store(std::nullopt);
  poll();
  shared->expanded.store(id);
  poll();
  EXPECT_EQ(lines_with("[bg-thumb] EXPANDED"), 3u);
}

// The shelf stores the slots a layout moved and says so: the worker places the
// pictures when that word arrives, in the same wait, not at its next poll.
TEST_F(WorkerTest, ThumbnailsFollowMovedSlotsBeforeTheNextPoll) {
  open_shelf();
  desktop.add_app_window(kNotepad, "b.txt - Notepad");
  start();
  poll();
  for (const auto& group : worker->tracker().groups) {
    for (const auto& w : group.windows) compositor.set_source_size(w.hwnd, {800, 600});
  }
  const auto notes = group_of(notepad).id;
  const auto edits = group_of(editor).id;
  const auto front_note = group_of(notepad).windows.back().hwnd;
  const Rect top{8, 40, 184, 120};
  const Rect next{8, 170, 184, 120};
  shared->bounds.store({{group_slot_key(notes), top}, {group_slot_key(edits), next}});
  poll();
  ASSERT_TRUE(compositor.drawn_area(editor).has_value());

  struct Case {
    const char* name;
    std::optional<GroupId> expanded;
    SlotBounds bounds;
    // Where each window's picture must lie now; nothing: it must not be drawn.
    std::vector<std::pair<WindowHandle, std::optional<Rect>>> drawn_within;
  };
  const Rect cut_top{8, 0, 184, 30};
  const std::vector<Case> cases{
      {"a scroll cuts the first card and lifts the second",
       std::nullopt,
       {{group_slot_key(notes), SlotArea::of(Rect{8, -90, 184, 120}, cut_top)}, {group_slot_key(edits), top}},
       {{front_note, cut_top}, {editor, top}}},
      {"a scroll takes the first card out of view",
       std::nullopt,
       {{group_slot_key(notes), SlotArea::of(Rect{8, -200, 184, 120}, std::nullopt)}, {group_slot_key(edits), top}},
       {{notepad, std::nullopt}, {front_note, std::nullopt}, {editor, top}}},
      {"an expansion gives each row its window",
       notes,
       {{window_slot_key(notes, 0), Rect{8, 40, 184, 60}},
        {window_slot_key(notes, 1), Rect{8, 110, 184, 60}},
        {group_slot_key(edits), Rect{8, 180, 184, 38}}},
       {{notepad, Rect{8, 40, 184, 60}}, {front_note, Rect{8, 110, 184, 60}}, {editor, std::nullopt}}},
      {"a collapse fans them in their card again",
       std::nullopt,
       {{group_slot_key(notes), top}, {group_slot_key(edits), next}},
       {{notepad, top}, {front_note, top}, {editor, next}}},
  };
  for (const auto& c : cases) {
    const auto polls = worker->poll_count();
    waker.arrive_after(20ms, [&] {
      // As the shelf's effects do: the cells first, then the word on the command channel.
      shared->expanded.store(c.expanded);
      shared->bounds.store(c.bounds);
      commands->send(PlaceThumbnails{});
    });
    worker->wait_for_next_poll();
    EXPECT_EQ(worker->poll_count(), polls) << c.name;
    for (const auto& [window, within] : c.drawn_within) {
      const auto drawn = compositor.drawn_area(window);
      if (!within) {
        EXPECT_FALSE(drawn.has_value()) << c.name << " " << window;
        continue;
      }
      ASSERT_TRUE(drawn.has_value()) << c.name << " " << window;
      EXPECT_TRUE(contains(*within, *drawn)) << c.name << " " << window;
    }
    clock.advance(config.poll_interval_ms * 1ms);
  }
}

// The shelf's word brings an expansion's pictures between polls: the frame is
// flushed then, once, and the next poll still captures for the expansion.
TEST_F(WorkerTest, AnExpansionPlacedBetweenPollsIsFlushedOnceAndStillRecaptured) {
  open_shelf();
  start();
  poll();
  const auto notes = group_of(notepad).id;
  compositor.clear_records();
  const auto passes_before = desktop.capture_passes_ended();
  waker.arrive_after(20ms, [&] {
    shared->expanded.store(notes);
    shared->bounds.store({{window_slot_key(notes, 0), {8, 40, 184, 60}}});
    commands->send(PlaceThumbnails{});
  });
  worker->wait_for_next_poll();
  EXPECT_EQ(compositor.frame_refreshes().size(), 1u);
  EXPECT_EQ(desktop.capture_passes_ended(), passes_before) << "no capture between polls";
  poll();
  EXPECT_EQ(compositor.frame_refreshes().size(), 1u) << "flushed once";
  EXPECT_EQ(desktop.capture_passes_ended() - passes_before, 1u) << "the poll's pass for the expansion";
}

}  // namespace
}  // namespace tessaron::worker_test
