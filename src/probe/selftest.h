#pragma once
// `tessaron-probe selftest`: what this machine does with the calls the
// program relies on and that only real Windows shows (the compositor's live
// pictures, the foreground after a switch, the shell's bars, the keyboard
// layouts), each checked with the program's own code where it has some, in a
// few seconds, leaving nothing behind. One line per check, then a block to
// paste into a bug report.

#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

#include "config/app_config.h"
#include "platform/app_bar.h"
#include "platform/compositor.h"
#include "platform/desktop_platform.h"
#include "platform/hotkey_host.h"
#include "platform/keyboard_layout.h"
#include "probe/selftest_bench.h"

namespace tessaron {

enum class Verdict : std::uint8_t {
  Pass,
  Fail,
  // The check could not be made here (no compositor, a combination taken by another program).
  Unknown,
};

struct CheckResult {
  std::string name;
  Verdict verdict = Verdict::Unknown;
  // The figure behind the verdict, as a person reads it.
  std::string figure;
  friend bool operator==(const CheckResult&, const CheckResult&) = default;
};

struct SelfTestServices {
  SelfTestBench& bench;
  DesktopPlatform desktop;
  Compositor& compositor;
  HotkeyHost& hotkeys;
  AppBarHost& app_bars;
  KeyboardLayouts& keyboard;
};

// The colours of the test windows: a source of a known colour, a destination
// that shows another where the source's picture is missing.
inline constexpr Colour kSourceColour{230, 120, 20};
inline constexpr Colour kDestinationColour{30, 60, 150};

CheckResult check_compositor(SelfTestServices& s);
// A live picture of a window of known colour, in a window of ours, read back from the screen.
CheckResult check_live_picture(SelfTestServices& s);
// The same with the source minimised, as most cards' sources are.
CheckResult check_minimised_picture(SelfTestServices& s);
// A hotkey pressed as a person would arrives, and the switch's own code then
// brings a window of the group to the foreground.
CheckResult check_hotkey_and_foreground(SelfTestServices& s);
// A maximised window a switch brings back, by a raise and by a restore, is still maximised.
CheckResult check_maximised_kept(SelfTestServices& s);
// The shelf's bar reserves its strip of the work area and gives it back.
CheckResult check_edge_reserved(SelfTestServices& s);
CheckResult check_monitors(SelfTestServices& s);
// The configured hotkeys against the installed keyboard layouts.
CheckResult check_keyboard_layout(SelfTestServices& s, const HotkeyTable& hotkeys);

// Every check, in the order printed.
std::vector<CheckResult> run_selftest(SelfTestServices& s, const HotkeyTable& hotkeys);

std::string verdict_text(Verdict verdict);
// The check lines ("name<TAB>PASS<TAB>figure"), then the block for a bug
// report: the Windows version, each monitor's scale, whether elevated.
void print_selftest(const std::vector<CheckResult>& results, SelfTestServices& s, std::ostream& out);
// Runs and prints every check; 1 when one failed, 0 otherwise.
int run_selftest_command(SelfTestServices& s, const HotkeyTable& hotkeys, std::ostream& out);

}  // namespace tessaron
