// The self-test's checks on the fake desktop, compositor, hotkeys, shell and
// keyboards: each verdict from the case that gives it, and nothing left behind.
#include "probe/selftest.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <sstream>

#include "platform/fake/app_bar_fake.h"
#include "platform/fake/compositor_fake.h"
#include "platform/fake/desktop_fake.h"
#include "platform/fake/hotkey_fake.h"
#include "platform/fake/keyboard_fake.h"

namespace tessaron {
namespace {

// The fake desktop treats this as the current process, and the windows the bench opens belong to
// it. Foreground and input decisions therefore see them as the probe's own.
constexpr ProcessId kProbePid = 777;
constexpr Rect kBenchScreen{0, 0, 1920, 1080};

// The machine as the fakes model it: the screen shows each window's colour,
// and over a destination the live pictures the fake compositor draws there.
class FakeBench final : public SelfTestBench {
 public:
  // Keeps references only, so the four fakes must outlive the bench.
  FakeBench(FakeDesktop& desktop, FakeCompositor& compositor, FakeHotkeyHost& hotkeys, FakeAppBarHost& bars)
      : desktop_(desktop), compositor_(compositor), hotkeys_(hotkeys), bars_(bars) {}

  // The switches start in the working state, and a case turns off just what it is about.
  bool composition = true;
  bool windows_open = true;
  bool maximising = true;
  bool presses_arrive = true;
  // The system hands a press's input to the probe, which may then take the foreground.
  bool input_to_probe = true;
  // The compositor takes the thumbnail but nothing of it reaches the screen.
  bool pictures_reach_screen = true;
  bool screen_readable = true;
  bool work_area_follows_bars = true;
  // What the compositor draws for a minimised source; nothing: nothing at all.
  std::optional<Colour> minimised_draws;

  bool composition_enabled() override { return composition; }
  // A refused window is reported before anything is added. An opened one is entered in colours_,
  // which serves both as the colour of its pixels and as the record of windows still open.
  std::optional<WindowHandle> open_window(Rect rect, Colour colour, std::u16string_view title) override {
    if (!windows_open) return std::nullopt;
    FakeWindow window;
    window.pid = kProbePid;
    window.title = std::u16string(title);
    window.rect = rect;
    const auto handle = desktop_.add_window(window);
    colours_[handle] = colour;
    return handle;
  }
  void close_window(WindowHandle window) override {
    desktop_.close_window(window);
    colours_.erase(window);
  }
  // When switched off this does nothing and reports nothing, so a check learns of it only by
  // asking is_maximised afterwards.
  void maximise(WindowHandle window) override {
    if (maximising) desktop_.window(window).shape = FakeShape::Maximized;
  }
  // The shape and the minimised flag are separate in the fake: a window can keep the Maximized
  // shape while minimised, and that must not count as maximised.
  bool is_maximised(WindowHandle window) override {
    const auto& w = desktop_.window(window);
    return w.shape == FakeShape::Maximized && !w.minimized;
  }
  // Input is handed over before the hotkey is delivered, so the probe already has it when it
  // reacts to the press. The result is true even if presses_arrive is off: the key was sent but
  // not heard, which is a different outcome from being unable to press.
  bool press(std::uint32_t modifiers, std::uint32_t key) override {
    if (input_to_probe) desktop_.give_input_to(kProbePid);
    for (const auto& [id, combination] : hotkeys_.registered()) {
      if (presses_arrive && combination == FakeHotkeyHost::Combination{modifiers, key}) hotkeys_.press(id);
    }
    return true;
  }
  // Nothing has to be waited for, because press() delivers the hotkey to the fake host directly.
  void pump(std::chrono::milliseconds) override {}
  // Looks at live pictures first, since they lie over their destination window, and then at the
  // windows themselves. An empty result means the screen could not be read, which differs from
  // reading a colour.
  std::optional<Colour> screen_pixel(Point at) override {
    if (!screen_readable) return std::nullopt;
    const auto inside = [&](Rect r) {
      // The right and bottom edges are outside: a rectangle at x 100 with width 50 covers 100 to
      // 149.
      return at.x >= r.x && at.x < r.x + r.width && at.y >= r.y && at.y < r.y + r.height;
    };
    for (const auto& [handle, thumbnail] : compositor_.thumbnails()) {
      if (!pictures_reach_screen) break;
      const auto drawn = compositor_.drawn_area(thumbnail.source);
      if (!drawn || !colours_.contains(thumbnail.destination)) continue;
      const Rect origin = desktop_.window(thumbnail.destination).rect;
      // The drawn area is relative to the destination window, so the window's origin is added to
      // get screen coordinates.
      if (!inside({origin.x + drawn->x, origin.y + drawn->y, drawn->width, drawn->height})) continue;
      if (!desktop_.is_minimized(thumbnail.source)) return colours_.at(thumbnail.source);
      // With no colour set for a minimised source the loop goes on, and the pixel ends up as the
      // window beneath: nothing was drawn.
      if (minimised_draws) return minimised_draws;
    }
    // The first window containing the point wins, so the answer follows the order in which the
    // fake desktop lists them. Windows the bench did not open have no colour and are passed over.
    for (const auto window : desktop_.top_level_windows()) {
      if (colours_.contains(window) && inside(desktop_.window(window).rect)) return colours_.at(window);
    }
    return Colour{};
  }
  // When switched off, the whole monitor is returned, so neither the taskbar nor a new bar ever
  // shows in the work area.
  std::optional<Rect> work_area(Rect monitor) override { return work_area_follows_bars ? bars_.work_area() : monitor; }
  std::string windows_version() override { return "10.0.22631"; }
  std::optional<bool> elevated() override { return false; }

  // The test's windows still open.
  std::size_t open_windows() const { return colours_.size(); }

 private:
  FakeDesktop& desktop_;
  FakeCompositor& compositor_;
  FakeHotkeyHost& hotkeys_;
  FakeAppBarHost& bars_;
  std::map<WindowHandle, Colour> colours_;
};

// Without a window manager (Wine), a change of z-order gives a maximised window its normal size.
class UnmaximisingActivation final : public WindowActivation {
 public:
  explicit UnmaximisingActivation(FakeDesktop& desktop) : desktop_(desktop) {}
  bool is_minimized(WindowHandle window) override { return desktop_.is_minimized(window); }
  bool show_window(WindowHandle window, ShowCommand command) override { return desktop_.show_window(window, command); }
  // Raises the window first and then resets its shape, so the raise itself succeeds and only the
  // maximised state is lost. The other calls pass straight to the desktop.
  void raise_window(WindowHandle window) override {
    desktop_.raise_window(window);
    desktop_.window(window).shape = FakeShape::Normal;
  }
  bool set_foreground_window(WindowHandle window) override { return desktop_.set_foreground_window(window); }

 private:
  FakeDesktop& desktop_;
};

// A shell that turns every bar away. The position calls hand back the rectangle they were given,
// so refusal shows only in the result of add and set_auto_hide.
class RefusingBars final : public AppBarHost {
 public:
  bool add(WindowHandle) override { return false; }
  Rect query_position(WindowHandle, DockPosition, Rect proposed) override { return proposed; }
  Rect set_position(WindowHandle, DockPosition, Rect rect) override { return rect; }
  bool set_auto_hide(WindowHandle, DockPosition, Rect, bool) override { return false; }
  void remove(WindowHandle) override {}
};

// One machine per case: its fakes, and what the case changes in them.
struct Machine {
  // The loop gives 32 consecutive handles a size of 320x240. Cases that name 0x10010 rely on it
  // being the handle of the check's source window.
  Machine() {
    desktop.set_current_process(kProbePid);
    desktop.add_process(kProbePid, "C:\\Tessaron\\tessaron-probe.exe");
    desktop.set_monitors({kBenchScreen});
    // The compositor reports each test window's size.
    for (WindowHandle w = 0x10010; w < 0x10030; ++w) compositor.set_source_size(w, {320, 240});
  }
  // Reads the two replacement switches when called, so a case must make its changes first. The
  // result refers to members of this Machine and must not outlive it. The casts give both branches
  // of each conditional the same base type.
  SelfTestServices services() {
    const auto fake = desktop.platform();
    WindowActivation& activation = unmaximise_on_raise ? static_cast<WindowActivation&>(unmaximising) : desktop;
    AppBarHost& app_bars = refuse_bars ? static_cast<AppBarHost&>(refusing) : bars;
    return {bench,      {fake.windows, fake.processes, fake.icons, fake.capture, activation, fake.monitors},
            compositor, hotkeys,
            app_bars,   *keyboard};
  }

  // The fakes come before bench and unmaximising, which hold references to them, so they are
  // destroyed after their users.
  FakeDesktop desktop;
  FakeCompositor compositor;
  FakeHotkeyHost hotkeys;
  // A taskbar 40 high sits at the bottom, which leaves a work area of 1920x1040 before any check
  // runs.
  FakeAppBarHost bars{kBenchScreen, std::pair{FakeAppBarHost::Edge::Bottom, Rect{0, 1040, 1920, 40}}};
  // Replaced by a case with emplace.
  std::optional<FakeKeyboardLayouts> keyboard{std::in_place, std::vector<FakeLayout>{us_layout()}};
  FakeBench bench{desktop, compositor, hotkeys, bars};
  UnmaximisingActivation unmaximising{desktop};
  bool unmaximise_on_raise = false;
  RefusingBars refusing;
  bool refuse_bars = false;
};

struct Case {
  const char* name;
  std::function<void(Machine&)> arrange;
  Verdict verdict;
  // A piece of the figure that tells this case from the others.
  std::string figure_part;
};

// Each case gets a new Machine, so nothing carries over. The change is made before services() is
// called, because that call picks the activation and bar objects. Clean-up is verified after every
// case, including those that end in Fail or Unknown.
void expect_verdicts(const char* check, const std::function<CheckResult(SelfTestServices&)>& run,
                     const std::vector<Case>& cases) {
  for (const auto& c : cases) {
    Machine m;
    c.arrange(m);
    auto s = m.services();
    const auto result = run(s);
    EXPECT_EQ(result.name, check) << c.name;
    EXPECT_EQ(result.verdict, c.verdict) << c.name << ": " << result.figure;
    EXPECT_NE(result.figure.find(c.figure_part), std::string::npos) << c.name << ": " << result.figure;
    // Nothing left behind: the windows closed, the hotkey, the thumbnails and the strip given back.
    EXPECT_EQ(m.bench.open_windows(), 0u) << c.name;
    EXPECT_TRUE(m.hotkeys.registered().empty()) << c.name;
    EXPECT_TRUE(m.compositor.thumbnails().empty()) << c.name;
    // This is the starting work area, 1080 less the taskbar's 40, so a strip that was not given
    // back would show here.
    EXPECT_EQ(m.bars.work_area(), (Rect{0, 0, 1920, 1040})) << c.name;
  }
}

// The arrange step for cases that run on the unchanged machine.
void nothing(Machine&) {}

TEST(SelfTestChecks, Compositor) {
  expect_verdicts("compositor", check_compositor,
                  {{"on", nothing, Verdict::Pass, "on"},
                   {"off", [](Machine& m) { m.bench.composition = false; }, Verdict::Fail, "off"}});
}

TEST(SelfTestChecks, LivePicture) {
  // Fail needs evidence: the pixel was read and showed the colour of the window beneath. When the
  // thumbnail, the screen or the windows are refused, nothing was observed, and the verdict is
  // Unknown.
  expect_verdicts(
      "live picture", check_live_picture,
      {{"drawn", nothing, Verdict::Pass, "showed the test window's colour #E67814"},
       {"registered but never drawn", [](Machine& m) { m.bench.pictures_reach_screen = false; }, Verdict::Fail,
        "the colour beneath it #1E3C96: nothing drawn"},
       {"no compositor", [](Machine& m) { m.compositor.refuse_source(0x10010); }, Verdict::Unknown,
        "the compositor refused the thumbnail"},
       {"an unreadable screen", [](Machine& m) { m.bench.screen_readable = false; }, Verdict::Unknown,
        "the screen could not be read"},
       {"no test windows", [](Machine& m) { m.bench.windows_open = false; }, Verdict::Unknown, "could not be opened"}});
}

TEST(SelfTestChecks, MinimisedPicture) {
  expect_verdicts(
      "minimised picture", check_minimised_picture,
      {{"the window's last picture", [](Machine& m) { m.bench.minimised_draws = kSourceColour; }, Verdict::Pass,
        "the test window's colour"},
       {"nothing drawn, its size reported as the caption's",
        [](Machine& m) {
          // Replaces the 320x240 that Machine reported for this handle. No colour is set for the
          // minimised source, so the figure has to mention both the missing picture and the odd
          // size.
          m.compositor.set_source_size(0x10010, {160, 28});
        },
        Verdict::Fail, "nothing drawn; its size reported as 160x28"},
       {"black",
        [](Machine& m) {
          // Black counts as a picture that was drawn, only the wrong one. It must be told apart
          // from nothing drawn, where the colour beneath shows.
          m.bench.minimised_draws = Colour{0, 0, 0};
        },
        Verdict::Fail, "another colour #000000"},
       {"no compositor", [](Machine& m) { m.compositor.refuse_source(0x10010); }, Verdict::Unknown, "refused"}});
}

TEST(SelfTestChecks, HotkeyAndForeground) {
  expect_verdicts("hotkey and foreground", check_hotkey_and_foreground,
                  {{"heard and in front", nothing, Verdict::Pass,
                    "Ctrl+Alt+Shift+F9 arrived after 0 ms; the switch brought the window to the front"},
                   {"never heard", [](Machine& m) { m.bench.presses_arrive = false; }, Verdict::Fail,
                    "Ctrl+Alt+Shift+F9 was pressed and never arrived"},
                   {"heard, but another process has the input and the foreground",
                    [](Machine& m) {
                      m.desktop.add_process(900, "C:\\Apps\\other.exe");
                      const auto other = m.desktop.add_app_window(900, "Other");
                      m.desktop.set_foreground(other);
                      // Without this, press() would give the input back to the probe and undo the
                      // call below. The hotkey is still delivered, so the case fails on the
                      // foreground alone.
                      m.bench.input_to_probe = false;
                      // The press went to the other program, not to the probe.
                      m.desktop.give_input_to(900);
                    },
                    Verdict::Fail, "left another window in front"},
                   {"the combination taken",
                    [](Machine& m) {
                      // 0x78 is the virtual-key code of F9. With the combination already held, it
                      // cannot be registered and no press can be judged, hence Unknown instead of
                      // Fail.
                      m.hotkeys.take_elsewhere({kModControl | kModAlt | kModShift, 0x78});
                    },
                    Verdict::Unknown, "Ctrl+Alt+Shift+F9 is held by another program"}});
}

TEST(SelfTestChecks, MaximisedKept) {
  // A window that never became maximised cannot show whether that state is kept, so the last case
  // is Unknown. The middle one starts maximised and loses it only through the raise.
  expect_verdicts("maximised kept", check_maximised_kept,
                  {{"kept both ways", nothing, Verdict::Pass, "after a raise maximised, after a restore maximised"},
                   {"a raise un-maximises", [](Machine& m) { m.unmaximise_on_raise = true; }, Verdict::Fail,
                    "after a raise not maximised"},
                   {"cannot be maximised", [](Machine& m) { m.bench.maximising = false; }, Verdict::Unknown,
                    "could not be maximised"}});
}

TEST(SelfTestChecks, EdgeReserved) {
  // The bar takes 100 from the left: x moves to 100 and the width drops from 1920 to 1820. The
  // height stays 1040 because the taskbar keeps its 40.
  expect_verdicts(
      "edge reserved", check_edge_reserved,
      {{"reserved and given back", nothing, Verdict::Pass,
        "work area (0,0,1920x1040), with the bar (100,0,1820x1040), after it (0,0,1920x1040)"},
       {"the work area never moves", [](Machine& m) { m.bench.work_area_follows_bars = false; }, Verdict::Fail,
        "with the bar (0,0,1920x1080)"},
       {"the shell refuses the bar", [](Machine& m) { m.refuse_bars = true; }, Verdict::Unknown, "refused"}});
}

TEST(SelfTestChecks, Monitors) {
  expect_verdicts("monitors", check_monitors,
                  {{"one primary",
                    [](Machine& m) {
                      m.desktop.set_monitors({kBenchScreen, Rect{1920, 0, 2560, 1440}});
                      // Scale is the DPI over 96, so 96 reads as 100 % and 144 as 150 %.
                      m.desktop.set_monitor_dpis({96, 144});
                    },
                    Verdict::Pass, "2: 1920x1080 at (0,0) 100 % primary; 2560x1440 at (1920,0) 150 %"},
                   {"none primary",
                    [](Machine& m) {
                      // The primary monitor is the one at the origin. Moving the only monitor to x
                      // 10 therefore leaves none marked primary.
                      m.desktop.set_monitors({Rect{10, 0, 800, 600}});
                    },
                    Verdict::Fail, "0 marked primary"},
                   {"none readable", [](Machine& m) { m.desktop.set_monitors({std::nullopt}); }, Verdict::Fail,
                    "no monitor could be read"}});
}

TEST(SelfTestChecks, KeyboardLayout) {
  const HotkeyTable starter{{"next_group", "Alt+Shift+PgDn"}, {"switch_group_0", "Alt+Shift+1"}};
  const HotkeyTable altgr{{"switch_group_6", "Ctrl+Alt+7"}};
  // Turns the two-argument check into the one-argument form that expect_verdicts takes. The table
  // is captured by copy, so a temporary one, such as the empty table at the end, stays valid.
  const auto with = [](const HotkeyTable& table) {
    return [table](SelfTestServices& s) { return check_keyboard_layout(s, table); };
  };
  expect_verdicts("keyboard layout", with(starter),
                  {{"Alt+Shift on a German layout",
                    [](Machine& m) { m.keyboard.emplace(std::vector<FakeLayout>{german_layout()}); }, Verdict::Pass,
                    "2 hotkeys on 1 layout: none types a character"},
                   {"no layout read", [](Machine& m) { m.keyboard.emplace(std::vector<FakeLayout>{}); },
                    Verdict::Unknown, "no keyboard layout"}});
  // Windows treats Ctrl+Alt as AltGr, and AltGr+7 types { on a German keyboard. The US layout
  // comes first in the list, so the check has to look beyond it, and one clashing layout is enough
  // to fail.
  expect_verdicts("keyboard layout", with(altgr),
                  {{"Ctrl+Alt+7 on a German layout",
                    [](Machine& m) {
                      m.keyboard.emplace(std::vector<FakeLayout>{us_layout(), german_layout()});
                    },
                    Verdict::Fail, "Ctrl+Alt+7 types '{' on this keyboard"}});
  expect_verdicts("keyboard layout", with({}), {{"no hotkeys", nothing, Verdict::Unknown, "binds no hotkey"}});
}

// The lines a person pastes: one per check, then the machine's facts.
TEST(SelfTestChecks, PrintsEveryCheckThenTheBlockForABugReport) {
  Machine m;
  m.desktop.set_monitors({kBenchScreen, Rect{1920, 0, 2560, 1440}});
  m.desktop.set_monitor_dpis({120, 144});
  auto s = m.services();
  std::ostringstream out;
  const int code = run_selftest_command(s, {{"next_group", "Alt+Shift+PgDn"}}, out);
  const auto text = out.str();
  // The minimised source draws nothing on the fake machine: one FAIL.
  EXPECT_EQ(code, 1);
  std::vector<std::string> names;
  std::istringstream lines(text);
  // A blank line separates the checks from the bug-report block, so reading stops there. Each name
  // is the text before the first tab.
  for (std::string line; std::getline(lines, line) && !line.empty();) names.push_back(line.substr(0, line.find('\t')));
  EXPECT_EQ(names, (std::vector<std::string>{"compositor", "live picture", "minimised picture", "hotkey and foreground",
                                             "maximised kept", "edge reserved", "monitors", "keyboard layout"}));
  EXPECT_NE(text.find("compositor\tPASS\ton\n"), std::string::npos) << text;
  // The percentages come from the DPI set above: 120 / 96 is 125 % and 144 / 96 is 150 %. The
  // version and "Elevated: no" are the bench's fixed answers.
  EXPECT_NE(text.find("\nPaste this into a bug report:\n  Windows 10.0.22631\n  Monitor 0: 1920x1080 at 125 %, "
                      "primary\n  Monitor 1: 2560x1440 at 150 %\n  Elevated: no\n"),
            std::string::npos)
      << text;
  EXPECT_EQ(m.bench.open_windows(), 0u);
}

}  // namespace
}  // namespace tessaron
