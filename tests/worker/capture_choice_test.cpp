// Which windows a poll captures, and what the snapshot tells the shelf to
// draw in each slot, on the fake desktop and the fake compositor.
#include <gtest/gtest.h>

#include <functional>

#include "worker_fixture.h"

namespace tessaron::worker_test {
namespace {

constexpr ProcessId kViewer = 300;
constexpr ProcessId kSheets = 400;

// Ten windows that paint: five viewers, whose group the compositor paints
// live, and five sheets, whose registrations it refuses. Each window paints
// its own colour, and none lies over another.
class CaptureChoice : public WorkerTest {
 public:
  // What the table's cases reach.
  using WorkerTest::clock;
  using WorkerTest::compositor;
  using WorkerTest::config;
  using WorkerTest::desktop;

  CaptureChoice() {
    desktop.close_window(notepad);
    desktop.close_window(editor);
    desktop.add_process(kViewer, "C:\\Tools\\viewer.exe");
    desktop.add_process(kSheets, "C:\\Tools\\sheets.exe");
    for (std::uint8_t i = 0; i < 10; ++i) {
      const bool viewer = i < 5;
      FakeWindow window;
      window.pid = viewer ? kViewer : kSheets;
      window.title = std::u16string(viewer ? u"View " : u"Sheet ") + static_cast<char16_t>(u'0' + i);
      window.rect = {300 + 100 * i, 100, 90, 60};
      paint(window, static_cast<std::uint8_t>(20 + 20 * i));
      (viewer ? viewers : sheets).push_back(desktop.add_window(window));
    }
    for (const auto sheet : sheets) compositor.refuse_source(sheet);
  }

  static void paint(FakeWindow& window, std::uint8_t shade) {
    window.pixels.assign(std::size_t(window.rect.width) * window.rect.height * 4, shade);
    window.pixels[0] = static_cast<std::uint8_t>(shade + 1);  // two colours: a picture, not an empty capture
  }

  // Started, with every group's card measured, and one poll later (t = 0): the
  // viewers are live and the sheets captured.
  void start_measured() {
    open_shelf();
    start();
    SlotBounds bounds;
    for (const auto& group : worker->tracker().groups) bounds[group_slot_key(group.id)] = {8, 40, 184, 120};
    shared->bounds.store(bounds);
    poll();
  }

  // The windows painted during one poll.
  std::size_t captured_by_poll() {
    const auto before = desktop.paints();
    poll();
    return desktop.paints() - before;
  }

  std::vector<WindowHandle> viewers;
  std::vector<WindowHandle> sheets;
};

// One desktop per case of a table.
struct FreshDesktop final : CaptureChoice {
  void TestBody() override {}
};
struct FreshWorker final : WorkerTest {
  void TestBody() override {}
  using WorkerTest::compositor;
  using WorkerTest::desktop;
  using WorkerTest::group_of;
  using WorkerTest::notepad;
  using WorkerTest::open_shelf;
  using WorkerTest::poll;
  using WorkerTest::shared;
  using WorkerTest::start;
};

TEST_F(CaptureChoice, OnlyWindowsWithoutALiveThumbnailThatChangedOrAgedAreCaptured) {
  config.thumbnail_refresh_ms = 5000;
  config.poll_interval_ms = 500;
  struct Case {
    const char* what;
    std::function<void(FreshDesktop&)> change;
    std::chrono::milliseconds wait;  // beyond the poll interval
    std::size_t captured;
  };
  const Case cases[] = {
      {"one retitled among ten", [](FreshDesktop& t) { t.desktop.set_title(t.sheets[2], "Sheet two, edited"); }, 0ms,
       1},
      {"one resized",
       [](FreshDesktop& t) {
         auto& window = t.desktop.window(t.sheets[3]);
         window.rect.width = 120;
         paint(window, 99);
       },
       0ms, 1},
      {"a live window retitled", [](FreshDesktop& t) { t.desktop.set_title(t.viewers[1], "View one, edited"); }, 0ms,
       0},
      {"none changed before the refresh", [](FreshDesktop&) {}, 4000ms, 0},
      {"after the refresh: all without a live thumbnail", [](FreshDesktop&) {}, 4500ms, 5},
      {"a minimised window, retitled and after the refresh",
       [](FreshDesktop& t) {
         t.desktop.window(t.sheets[0]).minimized = true;
         t.desktop.set_title(t.sheets[0], "Sheet zero, away");
       },
       4500ms, 4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    FreshDesktop fresh;
    fresh.config = config;
    fresh.start_measured();
    ASSERT_EQ(fresh.compositor.thumbnails().size(), 5u);
    c.change(fresh);
    fresh.clock.advance(c.wait);
    EXPECT_EQ(fresh.captured_by_poll(), c.captured);
  }
}

TEST_F(CaptureChoice, AWindowThatCouldNotBeCapturedWaitsForTheRefreshLikeTheRest) {
  config.thumbnail_refresh_ms = 2000;
  desktop.window(sheets[4]).pixels_unreadable = true;
  start_measured();
  EXPECT_TRUE(capture.contains("tessaron: [capture] captured=4, failed=1, cache=4, with_pixels=4"));
  EXPECT_EQ(captured_by_poll(), 0u);  // t = 500: not asked again
  clock.advance(1000ms);
  EXPECT_EQ(captured_by_poll(), 5u);  // t = 2000: all five again
}

TEST_F(CaptureChoice, APassWithNothingToCaptureStillRunsWhenTheGroupsChange) {
  start_measured();
  const auto passes = desktop.capture_passes_ended();
  desktop.set_title(viewers[0], "View zero, edited");
  poll();
  EXPECT_TRUE(capture.contains("tessaron: [capture] captured=0, failed=0, cache=5, with_pixels=5"));
  // Nothing was painted, so no bitmap was made for the pass.
  EXPECT_EQ(desktop.capture_passes_ended(), passes + 1);
  EXPECT_EQ(desktop.capture_passes_begun().size(), 1u);
}

// What the shelf is told to draw in a window's place: nothing where the
// compositor paints it live, else its picture, else its application's icon.
enum class Shown { Nothing, Picture, Icon };

Shown shown(const WindowEntry& entry) {
  if (entry.live_thumbnail) return Shown::Nothing;
  return entry.thumbnail ? Shown::Picture : Shown::Icon;
}

TEST_F(WorkerTest, TheSnapshotSaysWhichSlotsShowAPictureAnIconOrNothing) {
  struct Case {
    const char* what;
    std::function<void(FreshWorker&)> before_start;
    std::function<void(FreshWorker&)> later;  // then one more poll
    Shown shown;
  };
  const auto measure_notepad = [](FreshWorker& t) {
    t.shared->bounds.store({{group_slot_key(t.group_of(t.notepad).id), {8, 40, 184, 120}}});
  };
  const Case cases[] = {
      {"registration fails", [](FreshWorker& t) { t.compositor.refuse_source(t.notepad); }, measure_notepad,
       Shown::Picture},
      {"registration succeeds", [](FreshWorker&) {}, measure_notepad, Shown::Nothing},
      {"no capture", [](FreshWorker& t) { t.desktop.window(t.notepad).pixels_unreadable = true; }, [](FreshWorker&) {},
       Shown::Icon},
      {"a thumbnail dropped when its slot disappears", [](FreshWorker&) {},
       [&](FreshWorker& t) {
         measure_notepad(t);
         t.poll();
         t.shared->bounds.store({});
       },
       Shown::Picture},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    FreshWorker t;
    t.open_shelf();
    c.before_start(t);
    t.start();
    auto messages = t.poll();
    c.later(t);
    for (auto& message : t.poll()) messages.push_back(std::move(message));
    // The window as the latest snapshot shows it.
    std::optional<WindowEntry> entry;
    for (const auto& message : messages) {
      if (const auto* update = std::get_if<UpdateGroups>(&message)) {
        for (const auto& group : update->groups) {
          for (const auto& window : group.windows) {
            if (window.hwnd == t.notepad) entry = window;
          }
        }
      }
    }
    ASSERT_TRUE(entry.has_value());
    EXPECT_EQ(shown(*entry), c.shown);
  }
}

}  // namespace
}  // namespace tessaron::worker_test
