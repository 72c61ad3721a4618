// `tessaron-probe profile` against the fake desktop: the real worker's steps,
// counted on a manual clock, and the table people read.
#include "probe/profile.h"

#include <gtest/gtest.h>

#include <sstream>

#include "platform/fake/compositor_fake.h"
#include "platform/fake/cursor_fake.h"
#include "platform/fake/desktop_fake.h"
#include "platform/fake/hotkey_fake.h"

namespace tessaron {
namespace {

using namespace std::chrono_literals;

TEST(ProfileArguments, PollsAreAPositiveNumberAndCallsAFlag) {
  struct Case {
    std::vector<std::string> arguments;
    std::optional<std::uint32_t> polls;
    bool calls = false;
  };
  const Case cases[] = {
      {{"profile"}, 120},
      {{"profile", "--polls", "7"}, 7},
      {{"profile", "--calls"}, 120, true},
      {{"profile", "--polls", "7", "--calls"}, 7, true},
      {{"profile", "--calls", "--polls", "7"}, 7, true},
      {{"profile", "--calls", "--calls"}, std::nullopt},
      {{"profile", "--polls", "7", "--polls", "8"}, std::nullopt},
      {{"profile", "--polls", "--calls"}, std::nullopt},
      {{"profile", "--polls", "0"}, std::nullopt},
      {{"profile", "--polls", "7x"}, std::nullopt},
      {{"profile", "--polls"}, std::nullopt},
      {{"profile", "--seconds", "7"}, std::nullopt},
      {{"worker"}, std::nullopt},
  };
  for (const auto& c : cases) {
    const auto parsed = parse_profile_arguments(c.arguments);
    ASSERT_EQ(parsed.has_value(), c.polls.has_value()) << c.arguments.size();
    if (parsed) {
      EXPECT_EQ(parsed->polls, *c.polls);
      EXPECT_EQ(parsed->calls, c.calls);
    }
  }
}

TEST(Profile, TimesEveryStepOfTheRealWorkersPolls) {
  FakeDesktop desktop;
  desktop.set_monitors({Rect{0, 0, 1920, 1080}});
  desktop.add_process(8, "C:\\Windows\\System32\\notepad.exe");
  desktop.add_process(9, "C:\\Windows\\regedit.exe");
  FakeHotkeyHost hotkeys;
  FakeCompositor compositor;
  for (const auto& [pid, title] : {std::pair<ProcessId, const char*>{8, "Untitled - Notepad"},
                                   {8, "notes.txt - Notepad"},
                                   {9, "Registry Editor"}}) {
    compositor.set_source_size(desktop.add_app_window(pid, title), SourceSize{640, 480});
  }
  FakeCursorSource cursor;
  ManualWorkerClock clock;
  ProbeSettings settings;
  settings.config.poll_interval_ms = 500;
  settings.config.thumbnail_refresh_ms = 5000;
  settings.config.auto_hide = false;
  const WindowHandle shelf = 4242;

  StepTimes times;
  const auto run = run_profile(WorkerServices{desktop.platform(), hotkeys, compositor, cursor, clock}, settings, shelf,
                               ProfileOptions{20, /*calls=*/true}, times);

  EXPECT_EQ(run.polls, 20u);
  EXPECT_EQ(run.wall, 10s);
  EXPECT_EQ(run.windows, 3u);
  // Snapshots at the first poll's pass, the eighth poll, the refresh pass at
  // 5 s (poll 11) and the sixteenth poll.
  EXPECT_EQ(run.snapshots, 4u);
  const auto calls = [&](std::string_view step) -> std::uint64_t {
    const auto* found = times.find(step);
    return found ? found->calls : 0;
  };
  EXPECT_EQ(calls("poll"), 20u);
  EXPECT_EQ(calls("listing"), 20u);
  EXPECT_EQ(calls("hotkey pump"), 20u);
  EXPECT_EQ(calls("full-screen test"), 20u);
  EXPECT_EQ(calls("cursor test"), 0u);  // only with auto-hide
  EXPECT_EQ(calls("thumbnail upkeep"), 20u);
  // The passes run, but the compositor paints every window live, so they
  // capture none of them.
  EXPECT_EQ(calls("capture pass"), 2u);
  EXPECT_EQ(calls("capture choice"), 20u);
  EXPECT_EQ(calls("capture: GetWindowRect"), 0u);
  EXPECT_EQ(calls("capture: swap and scale"), 0u);
  EXPECT_EQ(calls("snapshot"), 4u);
  // Each window query is timed under its own name too: the start's listing
  // and each poll's read every window's title.
  EXPECT_EQ(calls("window: EnumWindows"), 21u);
  EXPECT_EQ(calls("window: InternalGetWindowText"), 21u * 3);
  EXPECT_GE(calls("window: GetWindowRect"), calls("capture: GetWindowRect"));
  // The worker put its thumbnails on a stand-in tile per group, and gave them
  // back when the run ended.
  EXPECT_EQ(compositor.unregistered().size(), 3u);
  EXPECT_TRUE(compositor.thumbnails().empty());
}

TEST(Profile, TheTableGivesEachStepsShareOfACore) {
  StepTimes times;
  times.add("poll", 3ms, 2ms);
  times.add("poll", 1ms, 0ms);
  times.add("capture: PrintWindow", 250us, 250us);
  ProfileRun run{2, 2s, 1, 5};
  std::ostringstream out;
  print_profile(run, times, out);
  EXPECT_EQ(out.str(),
            "polls\t2\nseconds\t2.0\nwindows\t5\nsnapshots\t1\n"
            "step\tcalls\twall_ms\twall_per_call_us\tcpu_ms\tcpu_per_call_us\tcore_percent\n"
            "poll\t2\t4.000\t2000.0\t2.000\t1000.0\t0.1000\n"
            "capture: PrintWindow\t1\t0.250\t250.0\t0.250\t250.0\t0.0125\n");
}

}  // namespace
}  // namespace tessaron
