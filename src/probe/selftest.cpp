/*
 * Checks on the running machine that the desktop calls the program relies on have the effect it
 * expects. The checks run one after another on a shared bench; those that need windows open their
 * own, act on them, pump messages so the system can catch up, and then read the result back. A
 * check that cannot set up its scene answers Unknown, which is kept apart from Fail, where the
 * effect was looked for and did not show. The results are gathered first, then printed with the
 * facts for a bug report, and a Fail alone decides the exit code.
 */
#include "probe/selftest.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <optional>
#include <ostream>
#include <sstream>
#include <utility>

#include "config/hotkeys.h"
#include "desktop/edge_reservation.h"
#include "desktop/group_switching.h"
#include "desktop/hotkey_refusal.h"
#include "desktop/monitors.h"
#include "worker/thumbnail_manager.h"

namespace tessaron {
namespace {

using namespace std::chrono_literals;

constexpr std::int32_t kTestWidth = 320;
constexpr std::int32_t kTestHeight = 240;
// Long enough for the compositor to compose a frame and the shell to move the work area.
constexpr auto kSettle = 400ms;
// Unlikely to be anyone's hotkey: Ctrl+Alt+Shift+F9.
constexpr std::uint32_t kTestModifiers = kModControl | kModAlt | kModShift;
constexpr std::uint32_t kTestKey = 0x78;
constexpr std::int32_t kTestHotkeyId = 0x5E1F;
// The hotkey is looked for at 0, 20, 40 and so on up to 1000 ms, so at most 51 times before it
// counts as lost.
constexpr auto kHotkeyPatience = 1000ms;
constexpr auto kHotkeyLook = 20ms;
// The strip the bar check reserves, in pixels.
constexpr std::int32_t kBarThickness = 100;

// The primary monitor, where the test windows open.
MonitorInfo test_monitor(SelfTestServices& s) { return primary_monitor(enumerate_monitors(s.desktop.monitors)); }

// A window of the test's own, closed whatever path the check leaves by.
class TestWindow {
 public:
  TestWindow(SelfTestBench& bench, Rect rect, Colour colour, std::u16string_view title)
      : bench_(bench), rect_(rect), handle_(bench.open_window(rect, colour, title)) {}
  // A copy would close the same window a second time, so copying is ruled out.
  TestWindow(const TestWindow&) = delete;
  TestWindow& operator=(const TestWindow&) = delete;
  ~TestWindow() {
    if (handle_) bench_.close_window(*handle_);
  }
  explicit operator bool() const { return handle_.has_value(); }
  // Valid only after the bool test has succeeded: with no window open this would read an empty
  // optional.
  WindowHandle handle() const { return *handle_; }
  // In screen pixels, taken from the rectangle asked for when the window was opened. It does not
  // follow a window that is later moved or resized.
  Point centre() const { return {rect_.x + rect_.width / 2, rect_.y + rect_.height / 2}; }

 private:
  // Held by reference for the destructor's sake, so the bench has to outlive the window.
  SelfTestBench& bench_;
  Rect rect_;
  std::optional<WindowHandle> handle_;
};

// A source window of the known colour beside a destination of ours.
struct PictureScene {
  // With the monitor's origin at 0,0 the source covers x from 40 to 360 and the destination starts
  // at 400. The gap of 40 keeps the source from covering the point that is read back in the
  // destination, whose centre is at 560,160.
  explicit PictureScene(SelfTestServices& s)
      : origin(test_monitor(s).rect()),
        source(s.bench, {origin.x + 40, origin.y + 40, kTestWidth, kTestHeight}, kSourceColour,
               u"Tessaron self-test source"),
        destination(s.bench, {origin.x + 80 + kTestWidth, origin.y + 40, kTestWidth, kTestHeight}, kDestinationColour,
                    u"Tessaron self-test shelf") {}
  explicit operator bool() const { return source && destination; }

  // Has to stay the first member: members are initialised in the order they are declared, and both
  // windows take their position from it.
  Rect origin;
  TestWindow source;
  TestWindow destination;
};

// A channel may be off by up to 24, so a red of 206 still counts as the source's 230 and 205 does
// not. The two test colours are 200, 60 and 130 apart in their channels, more than twice the
// tolerance, so no pixel can be near both.
bool near(Colour a, Colour b) {
  const auto close = [](std::uint8_t x, std::uint8_t y) { return std::abs(int{x} - int{y}) <= 24; };
  return close(a.r, b.r) && close(a.g, b.g) && close(a.b, b.b);
}

// The source colour 230, 120, 20 reads as #E67814.
std::string colour_text(Colour c) { return fmt::format("#{:02X}{:02X}{:02X}", c.r, c.g, c.b); }

// What the screen shows where the picture should be, as a person would say it.
std::string seen_text(Colour seen) {
  if (near(seen, kSourceColour)) return "the test window's colour " + colour_text(seen);
  if (near(seen, kDestinationColour)) return "the colour beneath it " + colour_text(seen) + ": nothing drawn";
  return "another colour " + colour_text(seen);
}

std::string rect_text(Rect r) { return fmt::format("({},{},{}x{})", r.x, r.y, r.width, r.height); }

// Adding half the base before dividing rounds to the nearest whole percent. With a base of 96, 110
// dpi gives 11048 / 96 = 115, where plain division would give 114.
std::string percent(std::uint32_t dpi) { return fmt::format("{} %", (dpi * 100 + kBaseDpi / 2) / kBaseDpi); }

// Shows the source's live picture in the destination through the program's
// thumbnail manager and reads the screen back; `before` runs first.
CheckResult picture_check(SelfTestServices& s, const char* name, bool minimised) {
  PictureScene scene(s);
  if (!scene) return {name, Verdict::Unknown, "the test windows could not be opened"};
  const auto source = scene.source.handle();
  const auto destination = scene.destination.handle();
  // The source is minimised before any thumbnail is registered, so the size query and the picture
  // both meet a window that is already down.
  if (minimised) {
    s.desktop.activation.show_window(source, ShowCommand::MinimizeNoActivate);
    s.bench.pump(kSettle);
  }
  // What the compositor says of the source's size, for the figure.
  std::string reported = "unknown";
  // This thumbnail serves the size query alone and is given up before the manager makes its own.
  // If either call fails the size stays `unknown`, which does not affect the verdict.
  if (const auto probe = s.compositor.register_thumbnail(destination, source)) {
    if (const auto size = s.compositor.query_source_size(*probe)) {
      reported = fmt::format("{}x{}", size->width, size->height);
    }
    s.compositor.unregister_thumbnail(*probe);
  }
  // Declared after the scene, so the manager is destroyed first, while both windows are still
  // open.
  ThumbnailManager manager(s.compositor, s.desktop.windows);
  const std::vector<ThumbnailSlot> slots{{"selftest", {source}}};
  // The rectangle starts at 0,0 because it is relative to the destination, not to the screen. It
  // has the size the destination was opened with, so the centre read below falls inside the
  // picture.
  const std::vector<SlotRect> bounds{{"selftest", Rect{0, 0, kTestWidth, kTestHeight}}};
  manager.update(destination, slots, bounds);
  if (manager.live_sources().empty()) return {name, Verdict::Unknown, "the compositor refused the thumbnail"};
  s.bench.pump(kSettle);
  const auto seen = s.bench.screen_pixel(scene.destination.centre());
  if (!seen) return {name, Verdict::Unknown, "the screen could not be read"};
  std::string figure = "showed " + seen_text(*seen);
  if (minimised) figure += "; its size reported as " + reported;
  // A colour that is neither the source's nor the destination's fails as well; the figure then
  // says which colour was seen.
  return {name, near(*seen, kSourceColour) ? Verdict::Pass : Verdict::Fail, figure};
}

// A tracker of one group per window, for the switch's own code.
WindowTracker tracker_of(const std::vector<WindowHandle>& windows) {
  WindowTracker tracker;
  std::uint8_t n = 0;
  for (const auto window : windows) {
    std::array<std::uint8_t, 16> bytes{};
    // The first byte counts up from 1, which gives the groups different ids: two windows get 1 and
    // 2. The callers look the ids up by position, so groups keep the order of the windows.
    bytes[0] = ++n;
    auto group = TrackedGroup::named("selftest" + std::to_string(n), GroupId::from_random_bytes(bytes));
    group.windows.push_back(WindowInfo{"Tessaron self-test", "tessaron-probe.exe", window, 0, false});
    tracker.groups.push_back(std::move(group));
  }
  return tracker;
}

}  // namespace

CheckResult check_compositor(SelfTestServices& s) {
  if (s.bench.composition_enabled()) return {"compositor", Verdict::Pass, "on"};
  return {"compositor", Verdict::Fail, "off: no live pictures"};
}

CheckResult check_live_picture(SelfTestServices& s) { return picture_check(s, "live picture", false); }

CheckResult check_minimised_picture(SelfTestServices& s) { return picture_check(s, "minimised picture", true); }

// Works in two halves: the key press has to come back as a hotkey message, and only then is the
// switch tried on the test window. A missing message therefore fails the check before the
// foreground is looked at.
CheckResult check_hotkey_and_foreground(SelfTestServices& s) {
  const char* name = "hotkey and foreground";
  const auto combo = combo_text(kTestModifiers, kTestKey);
  // Registered before the window is opened, so a combination that is already taken ends the check
  // with nothing to undo.
  if (!s.hotkeys.register_hotkey(kTestHotkeyId, kTestModifiers, kTestKey)) {
    return {name, Verdict::Unknown, combo + " is held by another program"};
  }
  const Rect monitor = test_monitor(s).rect();
  TestWindow window(s.bench, {monitor.x + 40, monitor.y + 40, kTestWidth, kTestHeight}, kSourceColour,
                    u"Tessaron self-test window");
  std::optional<std::chrono::milliseconds> arrived;
  if (window && s.bench.press(kTestModifiers, kTestKey)) {
    // The time is the sum of the pauses asked for, not a clock reading, so the reported delay
    // moves in steps of 20 ms. The first look comes before any pause and can report 0 ms.
    for (auto waited = 0ms; waited <= kHotkeyPatience && !arrived; waited += kHotkeyLook) {
      // Empties the queue at each look; messages with another id are taken off and dropped.
      while (const auto id = s.hotkeys.take_hotkey_message()) {
        if (*id == kTestHotkeyId) arrived = waited;
      }
      if (!arrived) s.bench.pump(kHotkeyLook);
    }
  }
  // Comes ahead of the verdicts below, so the returns for a missing window or a lost key press
  // also leave the combination free.
  s.hotkeys.unregister_hotkey(kTestHotkeyId);
  if (!window) return {name, Verdict::Unknown, "the test window could not be opened"};
  if (!arrived) return {name, Verdict::Fail, combo + " was pressed and never arrived"};

  // The hotkey's receiver may take the foreground, as the worker does after one.
  auto tracker = tracker_of({window.handle()});
  switch_to_group(tracker, s.desktop.activation, tracker.groups[0].id);
  s.bench.pump(kSettle);
  const auto in_front = s.desktop.windows.foreground_window();
  const auto heard = fmt::format("{} arrived after {} ms", combo, arrived->count());
  if (in_front == window.handle()) return {name, Verdict::Pass, heard + "; the switch brought the window to the front"};
  return {name, Verdict::Fail, heard + "; the switch left another window in front"};
}

CheckResult check_maximised_kept(SelfTestServices& s) {
  const char* name = "maximised kept";
  const Rect monitor = test_monitor(s).rect();
  TestWindow maximised(s.bench, {monitor.x + 40, monitor.y + 40, kTestWidth, kTestHeight}, kSourceColour,
                       u"Tessaron self-test maximised");
  // The second window gives the switch another group to go to, which is what sends the first one
  // away and back.
  TestWindow other(s.bench, {monitor.x + 80, monitor.y + 80, kTestWidth, kTestHeight}, kDestinationColour,
                   u"Tessaron self-test other");
  if (!maximised || !other) return {name, Verdict::Unknown, "the test windows could not be opened"};
  s.bench.maximise(maximised.handle());
  s.bench.pump(kSettle);
  // Without a maximised window to start from, the later readings would say nothing about the
  // switch, so this is Unknown and not Fail.
  if (!s.bench.is_maximised(maximised.handle())) {
    return {name, Verdict::Unknown, "the test window could not be maximised"};
  }
  auto tracker = tracker_of({maximised.handle(), other.handle()});
  const auto mine = tracker.groups[0].id;
  const auto theirs = tracker.groups[1].id;
  // Another group is active and the window is not minimised: the switch only raises it.
  tracker.active_group = theirs;
  switch_to_group(tracker, s.desktop.activation, mine);
  s.bench.pump(kSettle);
  // Read now, because the two switches that follow change the window's state again.
  const bool after_raise = s.bench.is_maximised(maximised.handle());
  // Away and back: minimised, then restored.
  switch_to_group(tracker, s.desktop.activation, theirs);
  s.bench.pump(kSettle);
  switch_to_group(tracker, s.desktop.activation, mine);
  s.bench.pump(kSettle);
  // The second condition fails a window that the switch back left minimised.
  const bool after_restore =
      s.bench.is_maximised(maximised.handle()) && !s.desktop.windows.is_minimized(maximised.handle());
  const auto state = [](bool kept) { return kept ? "maximised" : "not maximised"; };
  return {name, after_raise && after_restore ? Verdict::Pass : Verdict::Fail,
          fmt::format("after a raise {}, after a restore {}", state(after_raise), state(after_restore))};
}

CheckResult check_edge_reserved(SelfTestServices& s) {
  const char* name = "edge reserved";
  const Rect monitor = test_monitor(s).rect();
  // The baseline is read before the bar is registered; both the reservation and its return are
  // judged against it.
  const auto before = s.bench.work_area(monitor);
  if (!before) return {name, Verdict::Unknown, "the work area could not be read"};
  TestWindow bar(s.bench, {monitor.x, monitor.y, kBarThickness, monitor.height}, kDestinationColour,
                 u"Tessaron self-test bar");
  if (!bar) return {name, Verdict::Unknown, "the test bar could not be opened"};
  std::optional<Rect> during;
  // Kept outside the block because the reservation no longer exists when the verdict is made.
  bool registered = false;
  {
    EdgeReservation reservation(s.app_bars);
    (void)reservation.take({bar.handle(), DockPosition::Left, monitor, kBarThickness, false});
    registered = reservation.registered();
    if (registered) {
      s.bench.pump(kSettle);
      during = s.bench.work_area(monitor);
    }
    // Given back on every path: the test leaves the person's work area as it found it.
    reservation.release();
  }
  if (!registered) return {name, Verdict::Unknown, "the shell refused the bar"};
  // The shell needs time to give the strip back too; reading at once could still show the reduced
  // area.
  s.bench.pump(kSettle);
  const auto after = s.bench.work_area(monitor);
  if (!during || !after) return {name, Verdict::Unknown, "the work area could not be read"};
  const auto figure = fmt::format("work area {}, with the bar {}, after it {}", rect_text(*before), rect_text(*during),
                                  rect_text(*after));
  // The left edge has to move right and the width has to shrink. A work area 1920 wide at x 0 that
  // becomes 1820 wide at x 100 meets both. The amount is not compared with the bar's thickness,
  // but the area afterwards has to equal the baseline exactly.
  const bool reserved = during->x > before->x && during->width < before->width;
  return {name, reserved && *after == *before ? Verdict::Pass : Verdict::Fail, figure};
}

CheckResult check_monitors(SelfTestServices& s) {
  const char* name = "monitors";
  const auto monitors = enumerate_monitors(s.desktop.monitors);
  if (monitors.empty()) return {name, Verdict::Fail, "no monitor could be read"};
  std::string figure = fmt::format("{}: ", monitors.size());
  for (const auto& m : monitors) {
    figure += fmt::format("{}{}x{} at ({},{}) {}{}", m.index == 0 ? "" : "; ", m.width, m.height, m.x, m.y,
                          percent(m.dpi), m.primary ? " primary" : "");
  }
  const auto primaries =
      std::count_if(monitors.begin(), monitors.end(), [](const MonitorInfo& m) { return m.primary; });
  // No primary and two primaries both fail, and the figure lists the monitors either way.
  if (primaries != 1) return {name, Verdict::Fail, figure + fmt::format("; {} marked primary", primaries)};
  return {name, Verdict::Pass, figure};
}

CheckResult check_keyboard_layout(SelfTestServices& s, const HotkeyTable& hotkeys) {
  const char* name = "keyboard layout";
  // Collects whatever parse_bindings writes while reading the table; it is not shown in the
  // result.
  std::ostringstream ignored;
  const auto bindings = parse_bindings(hotkeys, ignored);
  if (bindings.empty()) return {name, Verdict::Unknown, "config.toml binds no hotkey"};
  const auto layouts = s.keyboard.installed();
  if (layouts.empty()) return {name, Verdict::Unknown, "no keyboard layout could be read"};
  std::vector<std::string> refused;
  for (const auto& binding : bindings) {
    // A returned text is the reason for refusing that binding, so one bad hotkey does not stop the
    // rest from being checked.
    if (auto why = hotkey_refusal(binding.modifiers, binding.key, &s.keyboard)) refused.push_back(std::move(*why));
  }
  const auto checked = fmt::format("{} hotkey{} on {} layout{}", bindings.size(), bindings.size() == 1 ? "" : "s",
                                   layouts.size(), layouts.size() == 1 ? "" : "s");
  if (refused.empty()) return {name, Verdict::Pass, checked + ": none types a character"};
  std::string figure = checked + ": ";
  for (std::size_t i = 0; i < refused.size(); ++i) figure += (i == 0 ? "" : "; ") + refused[i];
  return {name, Verdict::Fail, figure};
}

std::vector<CheckResult> run_selftest(SelfTestServices& s, const HotkeyTable& hotkeys) {
  // A braced list is evaluated from left to right, so the checks run in the order written and one
  // closes its windows before the next begins.
  return {
      check_compositor(s),     check_live_picture(s),  check_minimised_picture(s), check_hotkey_and_foreground(s),
      check_maximised_kept(s), check_edge_reserved(s), check_monitors(s),          check_keyboard_layout(s, hotkeys)};
}

std::string verdict_text(Verdict verdict) {
  switch (verdict) {
    case Verdict::Pass: return "PASS";
    case Verdict::Fail: return "FAIL";
    case Verdict::Unknown: return "UNKNOWN";
  }
  // Reached only by a value outside the enumeration; it also gives the function a return on each
  // path.
  return "UNKNOWN";
}

int run_selftest_command(SelfTestServices& s, const HotkeyTable& hotkeys, std::ostream& out) {
  const auto results = run_selftest(s, hotkeys);
  print_selftest(results, s, out);
  // Unknown does not count as failure: seven passes and one Unknown still return 0.
  const bool failed =
      std::any_of(results.begin(), results.end(), [](const CheckResult& r) { return r.verdict == Verdict::Fail; });
  return failed ? 1 : 0;
}

void print_selftest(const std::vector<CheckResult>& results, SelfTestServices& s, std::ostream& out) {
  for (const auto& r : results) out << r.name << '\t' << verdict_text(r.verdict) << '\t' << r.figure << '\n';
  out << "\nPaste this into a bug report:\n";
  out << "  Windows " << s.bench.windows_version() << '\n';
  // The monitors are read again here, so this block is filled even when the monitor check did not
  // pass.
  for (const auto& m : enumerate_monitors(s.desktop.monitors)) {
    out << "  Monitor " << m.index << ": " << m.width << 'x' << m.height << " at " << percent(m.dpi)
        << (m.primary ? ", primary" : "") << '\n';
  }
  // Three answers are possible: an empty optional prints `unknown`, which is not the same as `no`.
  const auto elevated = s.bench.elevated();
  out << "  Elevated: " << (elevated ? (*elevated ? "yes" : "no") : "unknown") << '\n';
}

}  // namespace tessaron
