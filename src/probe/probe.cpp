/*
 * Answers one command line about the desktop. run_probe picks a command by its name and argument
 * count, passes it the platform interfaces and settings it needs, and hands back its exit code.
 * Records go to `out` and complaints to `errors`, so a script can read the records alone; the
 * commands that make a picture write it to a file and then print its size. check_files,
 * parse_worker_arguments and describe_inbox_message stand beside run_probe and are not called by
 * it: run_probe answers `check` and `worker` with the usage text, so a caller has to deal with
 * those two first.
 */
#include "probe/probe.h"

#include <stb_image_write.h>

#include <charconv>
#include <chrono>
#include <cstdio>
#include <map>
#include <ostream>
#include <sstream>

#include "config/groups_file.h"
#include "config/hotkeys.h"
#include "config/problems.h"
#include "core/files.h"
#include "desktop/grouping.h"
#include "desktop/icon_cache.h"
#include "desktop/monitors.h"
#include "desktop/process_identity.h"
#include "desktop/window_capture.h"
#include "desktop/window_listing.h"
#include "platform/desktop_text.h"

namespace tessaron {
namespace {

// Fields are separated by tabs, so a title's control characters are escaped.
std::string printable(std::string_view text) {
  // The text is walked byte by byte, so the result can be longer than what reserve set aside; the
  // string then grows by itself.
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    switch (c) {
      case '\t': out += "\\t"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      default:
        // The cast matters where char is signed: the bytes of a UTF-8 sequence, such as C3 A9 for
        // an accented e, would compare as negative, fall below 0x20 and be escaped. As unsigned
        // values they are above 0x7F and are copied unchanged.
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
          // An escape takes four characters and a terminator, so eight bytes are enough: the byte
          // 0x1B becomes \x1B.
          char escaped[8];
          std::snprintf(escaped, sizeof(escaped), "\\x%02X", static_cast<unsigned>(static_cast<unsigned char>(c)));
          out += escaped;
        } else {
          out += c;
        }
    }
  }
  return out;
}

// Going through u8string tells the path that the bytes are UTF-8. On Windows a path built from a
// plain std::string is read in the system's narrow encoding, which would garble names outside
// ASCII.
std::filesystem::path path_from_utf8(const std::string& text) {
  return std::filesystem::path(std::u8string(text.begin(), text.end()));
}

// The prefix brings its own tab, so the same fields serve the plain list and the "target" line.
// "primary" is an extra last field, present or absent, which leaves the positions of the others
// fixed.
void print_monitor(std::ostream& out, std::string_view prefix, const MonitorInfo& m) {
  out << prefix << m.index << '\t' << m.x << '\t' << m.y << '\t' << m.width << '\t' << m.height
      << (m.primary ? "\tprimary\n" : "\n");
}

// Encodes the whole picture in memory first and hands it to the file writer only when that worked,
// so a failed encoding leaves a file already at `path` untouched. Both failures are reported here;
// callers only turn false into their exit code.
bool write_png(const std::filesystem::path& path, const RgbaImage& image, std::ostream& errors) {
  std::string encoded;
  // The lambda captures nothing, because the library wants a plain function pointer; the string
  // reaches it through the context argument instead. It appends, so output delivered in several
  // pieces would still come out whole.
  const auto append = [](void* context, void* data, int size) {
    static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<std::size_t>(size));
  };
  // Four channels a pixel and rows that follow each other without padding: a picture 320 pixels
  // wide has a stride of 1280 bytes. The library returns 0 when it fails.
  const int ok =
      stbi_write_png_to_func(append, &encoded, static_cast<int>(image.width()), static_cast<int>(image.height()), 4,
                             image.pixels().data(), static_cast<int>(image.width() * 4));
  if (!ok) {
    errors << "tessaron-probe: could not encode the picture as PNG\n";
    return false;
  }
  const auto written = write_file_atomically(path, encoded);
  if (!written) {
    errors << "tessaron-probe: " << written.error() << '\n';
    return false;
  }
  return true;
}

// An empty listing is not a failure: nothing is printed and the exit code is still 0. The cache
// lives for this one listing, so it starts empty at each run of the command.
int list_command(DesktopPlatform desktop, std::ostream& out) {
  ListingCache names;
  for (const auto& w : list_windows(desktop.windows, desktop.processes, names)) {
    out << printable(w.title) << '\t' << printable(w.process_name) << '\t' << w.hwnd << '\t' << w.pid << '\n';
  }
  return 0;
}

// Any window in front counts, listed or not (the shelf, a dialog).
int foreground_command(DesktopPlatform desktop, std::ostream& out, std::ostream& errors) {
  const auto window = desktop.windows.foreground_window();
  if (!window) {
    errors << "tessaron-probe: no window is in the foreground\n";
    return 1;
  }
  // The window can close between these calls. process_id then gives 0, and the line is printed all
  // the same with whatever could still be read.
  const ProcessId pid = desktop.windows.process_id(*window);
  const auto title = utf8_from_utf16(desktop.windows.title(*window, kTitleCapacity));
  out << printable(title) << '\t' << printable(process_name(desktop.processes, pid)) << '\t' << *window << '\t' << pid
      << '\n';
  return 0;
}

// Builds a tracker of its own from the saved groups and the windows open now. The saved groups go
// in before the windows are assigned, so that they are already there when the windows are shared
// out; the other way round the assignment would run without them.
int groups_command(DesktopPlatform desktop, const ProbeSettings& settings, std::ostream& out) {
  auto tracker = create_tracker(desktop.windows, desktop.processes);
  seed_groups(tracker, settings.groups);
  assign_initial_windows(tracker);
  for (const auto& group : tracker.groups) {
    out << printable(group_label(group)) << '\t' << group.windows.size() << '\n';
    // The leading tab sets a window's line apart from its group's line, and the count printed
    // before says how many such lines follow. A group without windows prints only its own line,
    // with 0.
    for (const auto& w : group.windows) out << '\t' << printable(w.title) << '\n';
  }
  return 0;
}

int monitors_command(DesktopPlatform desktop, const ProbeSettings& settings, std::ostream& out) {
  for (const auto& m : enumerate_monitors(desktop.monitors)) print_monitor(out, "", m);
  // The chosen monitor is printed again in full, so a reader needs no lookup by index in the lines
  // above.
  print_monitor(out, "target\t", choose_target_monitor(desktop.monitors, settings.config));
  return 0;
}

int icon_command(DesktopPlatform desktop, const std::string& name, const std::string& output, std::ostream& out,
                 std::ostream& errors) {
  IconCache cache(desktop.icons, desktop.processes);
  const auto icon = cache.lookup(name, std::nullopt);
  if (!icon) {
    errors << "tessaron-probe: no icon found for " << name << '\n';
    return 1;
  }
  // The record is printed only after the file was written, so a line on `out` means that the
  // picture is there. write_png has already reported its own failure.
  if (!write_png(path_from_utf8(output), *icon, errors)) return 1;
  out << icon->width() << '\t' << icon->height() << '\t' << output << '\n';
  return 0;
}

// Separates two kinds of failure by exit code: 2 for text that is not a handle, 1 for a
// well-formed handle whose window gives no picture or whose picture cannot be written.
int capture_command(DesktopPlatform desktop, const ProbeSettings& settings, const std::string& handle_text,
                    const std::string& output, std::ostream& out, std::ostream& errors) {
  WindowHandle handle = 0;
  const auto* end = handle_text.data() + handle_text.size();
  const auto parsed = std::from_chars(handle_text.data(), end, handle);
  // from_chars stops without an error at the first character that does not fit, so the end has to
  // be checked as well: "123abc" parses as 123 with "abc" left over, and "0x1A" as 0 with "x1A"
  // left over. A number too large for the handle type sets ec.
  if (handle_text.empty() || parsed.ec != std::errc() || parsed.ptr != end) {
    errors << "tessaron-probe: not a window handle: " << handle_text << '\n';
    return 2;
  }
  // The configured width passes through the clamp first, so the raw value from config.toml does
  // not reach the capture.
  const auto picture = capture_window(desktop.windows, desktop.capture, handle,
                                      clamped_thumbnail_width(settings.config.thumbnail_width));
  if (!picture) {
    errors << "tessaron-probe: window " << handle << " could not be captured\n";
    return 1;
  }
  if (!write_png(path_from_utf8(output), *picture, errors)) return 1;
  out << picture->width() << '\t' << picture->height() << '\t' << output << '\n';
  return 0;
}

// Titles are read up to 511 units, far beyond any title worth asking for.
constexpr std::size_t kTitleCapacity = 512;

// Looks for the title by exact comparison of UTF-16 units, so case and spaces count and part of a
// title is not enough. The search goes on after a match, and each window that shares the title
// gets a line.
int window_command(WindowSystem& windows, const std::string& title, std::ostream& out, std::ostream& errors) {
  const std::u16string wanted = utf16_from_utf8(title);
  bool found = false;
  for (const WindowHandle window : windows.top_level_windows()) {
    if (windows.title(window, kTitleCapacity) != wanted) continue;
    // A window that closed since the enumeration has no rectangle any more.
    const auto rect = windows.window_rect(window);
    // A match skipped here does not set `found`. When it was the only one, the command ends with
    // "no window titled" and exit code 1.
    if (!rect) continue;
    const auto style = windows.style(window);
    const auto extended = windows.extended_style(window);
    const auto flag = [](bool on) { return on ? '1' : '0'; };
    // WS_CAPTION is two bits, 0x00800000 (border) and 0x00400000 (dialog frame), so it is compared
    // with the whole mask: a window with only a border gives 0x00800000, not 0x00C00000, and
    // prints caption=0. A style that could not be read is 0 and gives 0 for the flags taken from
    // it.
    out << window << ' ' << rect->x << ' ' << rect->y << ' ' << rect->width << ' ' << rect->height
        << " topmost=" << flag((extended & kExStyleTopmost) != 0)
        << " tool=" << flag((extended & kExStyleToolWindow) != 0)
        << " caption=" << flag((style & kStyleCaption) == kStyleCaption)
        << " visible=" << flag(windows.is_visible(window)) << " iconic=" << flag(windows.is_minimized(window)) << '\n';
    found = true;
  }
  if (!found) errors << "tessaron-probe: no window titled " << printable(title) << '\n';
  return found ? 0 : 1;
}

// The per-poll listing against a bare enumeration of the same windows.
int timing_command(DesktopPlatform desktop, const std::string& rounds_text, std::ostream& out, std::ostream& errors) {
  // The default stands when no text is given; the usage text repeats the number 50 and has to
  // change with it.
  int rounds = 50;
  if (!rounds_text.empty()) {
    const auto* end = rounds_text.data() + rounds_text.size();
    const auto parsed = std::from_chars(rounds_text.data(), end, rounds);
    // Rounds below 1 are refused because the averages below divide by this number, and the loops
    // would measure nothing. As with the handle, leftover characters make the text invalid: "10x"
    // is an error, not 10.
    if (parsed.ec != std::errc() || parsed.ptr != end || rounds < 1) {
      errors << "tessaron-probe: not a number of rounds: " << rounds_text << '\n';
      return 2;
    }
  }
  using Clock = std::chrono::steady_clock;
  // Counted in double, so fractions of a microsecond survive the division by the number of rounds.
  const auto micros = [](Clock::duration d) { return std::chrono::duration<double, std::micro>(d).count(); };

  // One cache serves all the listings here. The first listing meets it empty and is timed apart,
  // so that the cost of the start does not blur the average of the rounds that follow.
  ListingCache names;
  auto start = Clock::now();
  const auto listed = list_windows(desktop.windows, desktop.processes, names).size();
  const double first = micros(Clock::now() - start);

  std::size_t enumerated = 0;
  start = Clock::now();
  // The count of the last round is the one printed. Windows may open or close during the run, so
  // it need not belong to the same moment as `listed`.
  for (int i = 0; i < rounds; ++i) enumerated = desktop.windows.top_level_windows().size();
  const double bare = micros(Clock::now() - start) / rounds;

  start = Clock::now();
  // Runs with the cache the first listing has used, as a poll after the first would; only the time
  // matters, so the result is dropped.
  for (int i = 0; i < rounds; ++i) list_windows(desktop.windows, desktop.processes, names);
  const double listing = micros(Clock::now() - start) / rounds;

  // Both blocks fit: the second, the longer one, has 53 characters of fixed text, which leaves 106
  // of the 159 usable ones for its four figures. snprintf would cut a longer text rather than
  // write past the end, so a new field needs this size checked again.
  char line[160];
  std::snprintf(line, sizeof(line), "windows\t%zu\nlisted\t%zu\nrounds\t%d\n", enumerated, listed, rounds);
  out << line;
  // The ratio says how many bare enumerations one listing costs: 300 us against 60 us prints 5.00.
  // If the clock did not move during the enumerations, it prints 0.00 instead of dividing by zero.
  std::snprintf(line, sizeof(line), "first_listing_us\t%.1f\nlisting_us\t%.1f\nenumeration_us\t%.1f\nratio\t%.2f\n",
                first, listing, bare, bare > 0 ? listing / bare : 0.0);
  out << line;
  return 0;
}

}  // namespace

int check_files(const std::filesystem::path& directory, std::ostream& out) {
  // The program's own readers, with their standard-error lines left out of the output.
  std::ostringstream quiet;
  // One report collects from the three readers below, so the problems of config.toml, groups.json
  // and the hotkeys end up in a single list. The string stream takes the lines the report would
  // write as it goes.
  ProblemReport problems(quiet);
  const auto config = load_config_from(directory, problems);
  (void)read_groups_from(directory, problems);
  (void)parse_bindings(config.hotkeys, problems);
  // The table keeps no places; the text does.
  const auto text = read_utf8_file(directory / "config.toml");
  // When the text cannot be read the map is empty, and the hotkey problems are printed without a
  // position.
  const auto places = text ? hotkey_places(*text) : std::map<std::string, TextPlace>{};
  // Taken by value, since the position filled in below is for the printed sentence only and the
  // collected problem stays as it was.
  for (auto problem : problems.problems()) {
    if (const auto place = places.find(problem.entry); problem.line == 0 && place != places.end()) {
      problem.line = place->second.line;
      problem.column = place->second.column;
    }
    out << problem_sentence(problem) << '\n';
  }
  if (problems.problems().empty()) out << "OK\n";
  return problems.problems().empty() ? 0 : 1;
}

// run_probe sends this to `out` with exit code 0 when help is asked for, and to `errors` with 2
// when the arguments are wrong. It is one literal that nothing checks against the code, so a
// change to a command's name, arguments or output fields has to be made here too.
std::string probe_usage() {
  return "Usage: tessaron-probe COMMAND [ARGUMENTS]\n"
         "\n"
         "Shows what Tessaron sees of the desktop. Output is plain text, one record\n"
         "per line, fields separated by tabs; tabs, line breaks and other control\n"
         "characters inside titles are written as \\t, \\n, \\r or \\xHH.\n"
         "config.toml and groups.json are read from the probe's own folder.\n"
         "\n"
         "Commands:\n"
         "  windows              The windows the shelf would list, in desktop order:\n"
         "                         TITLE  PROCESS  HANDLE  PID\n"
         "  foreground           The window in front, listed or not (exit code 1 when\n"
         "                       there is none):\n"
         "                         TITLE  PROCESS  HANDLE  PID\n"
         "  groups               The groups the shelf would build at start, in shelf\n"
         "                       order, groups.json honoured. For each group a line\n"
         "                         LABEL  WINDOW-COUNT\n"
         "                       followed by one line per window: a tab, then its TITLE.\n"
         "  monitors             The monitors in shelf order, then the one config.toml\n"
         "                       selects (index 99 is the span of all monitors);\n"
         "                       the primary monitor's line ends in \"primary\":\n"
         "                         INDEX  X  Y  WIDTH  HEIGHT  [primary]\n"
         "                         target  INDEX  X  Y  WIDTH  HEIGHT  [primary]\n"
         "  icon NAME OUT.png    Writes the icon the shelf shows for executable NAME\n"
         "                       (for example notepad.exe) and prints\n"
         "                         WIDTH  HEIGHT  OUT.png\n"
         "  capture HANDLE OUT.png\n"
         "                       Writes the still picture of window HANDLE (decimal, as\n"
         "                       `windows` prints it) at thumbnail_width and prints\n"
         "                         WIDTH  HEIGHT  OUT.png\n"
         "  window TITLE         Every top-level window titled exactly TITLE, one per\n"
         "                       line, fields separated by spaces (exit code 1 when\n"
         "                       there is none):\n"
         "                         HANDLE X Y WIDTH HEIGHT topmost=0|1 tool=0|1\n"
         "                         caption=0|1 visible=0|1 iconic=0|1\n"
         "                       X, Y, WIDTH and HEIGHT are the window rectangle;\n"
         "                       caption=1 when the style holds the whole WS_CAPTION.\n"
         "  timing [ROUNDS]      Times the shelf's window listing against a bare\n"
         "                       enumeration of the same windows (50 rounds by default):\n"
         "                         windows, listed, rounds, first_listing_us,\n"
         "                         listing_us, enumeration_us, ratio (one per line)\n"
         "  worker [--seconds N] Runs the real background worker beside a stand-in\n"
         "                       window titled \"Tessaron Shelf\", writes tessaron.log\n"
         "                       beside the probe as the program would, and prints one\n"
         "                       line per message the worker sends to the shelf:\n"
         "                         UpdateGroups groups=G windows=W\n"
         "                         ToggleVisibility | OpenSettings | Peek | Hide\n"
         "                       Ends after N seconds, or through the tray's\n"
         "                       \"Quit Tessaron\" exactly as the program does.\n"
         "  profile [--polls N] [--calls]\n"
         "                       Runs the real background worker on this thread for N\n"
         "                       polls (120 by default: a minute at the default poll\n"
         "                       interval) with every step of a poll timed, then prints\n"
         "                         polls, seconds, windows, snapshots (one per line)\n"
         "                       and a table, one line per step:\n"
         "                         STEP  CALLS  WALL_MS  WALL_PER_CALL_US  CPU_MS\n"
         "                         CPU_PER_CALL_US  CORE_PERCENT\n"
         "                       Wall time includes waiting; CORE_PERCENT is the\n"
         "                       step's processor time as a share of one core. Steps\n"
         "                       named \"capture: ...\" are the calls inside a capture;\n"
         "                       with --calls, \"window: ...\" and \"process: ...\" time\n"
         "                       every window and process query (which adds to the\n"
         "                       steps that make them).\n"
         "  check                Reads config.toml, groups.json and the hotkeys in\n"
         "                       config.toml as Tessaron would and prints every problem,\n"
         "                       one per line, with its line and column, for example\n"
         "                         config.toml: line 2, column 15: invalid type for ...\n"
         "                       or OK. Exit code 0 when all is well, 1 otherwise.\n"
         "  resources PID        What Windows counts for process PID, one per line:\n"
         "                         pid, gdi_objects, user_objects (GetGuiResources),\n"
         "                         handles (GetProcessHandleCount), working_set_bytes\n"
         "                         and private_bytes (GetProcessMemoryInfo)\n"
         "                       Exit code 1 when the process cannot be read.\n"
         "                       A count the system does not keep reads unavailable\n"
         "                       (under Wine 8: the GDI and USER objects).\n"
         "  selftest             Checks in about ten seconds what this machine does with\n"
         "                       the calls Tessaron relies on and only real Windows\n"
         "                       shows, with windows of its own that it closes again:\n"
         "                       the compositor, a live picture and a minimised one\n"
         "                       read back from the screen, a hotkey pressed and the\n"
         "                       foreground after a switch, a maximised window brought\n"
         "                       back, the shelf's strip of the work area, the\n"
         "                       monitors, and config.toml's hotkeys against the\n"
         "                       keyboard layouts. One line per check:\n"
         "                         CHECK  PASS|FAIL|UNKNOWN  FIGURE\n"
         "                       then a block to paste into a bug report. Exit code 1\n"
         "                       when a check failed.\n"
         "  --help               This text.\n"
         "\n"
         "Exit codes: 0 success, 1 the command failed, 2 wrong arguments.\n";
}

// The outer optional says whether the arguments are a `worker` command, the inner one whether a
// time was given: "worker" alone gives options without seconds, "worker --seconds 5" gives 5, and
// "worker --seconds" gives nothing at all.
std::optional<WorkerProbeOptions> parse_worker_arguments(std::span<const std::string> arguments) {
  if (arguments.empty() || arguments[0] != "worker") return std::nullopt;
  if (arguments.size() == 1) return WorkerProbeOptions{};
  if (arguments.size() != 3 || arguments[1] != "--seconds") return std::nullopt;
  const auto& text = arguments[2];
  std::uint32_t seconds = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), seconds);
  // The type is unsigned, so "-1" is refused, as are "10s" for its leftover letter and 4294967296
  // for not fitting 32 bits. "0" passes and is a limit of zero seconds, not the absence of a
  // limit.
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return WorkerProbeOptions{seconds};
}

// Visits the message with one overload for each type it can hold. There is no catch-all, so a type
// added to InboxMessage does not compile here until it has a line of its own.
std::string describe_inbox_message(const InboxMessage& message) {
  struct Describe {
    std::string operator()(const UpdateGroups& update) const {
      // Adds up the windows over all groups; a group without windows still counts as a group.
      // Groups of 2, 0 and 3 windows give "groups=3 windows=5".
      std::uint64_t windows = 0;
      for (const auto& group : update.groups) windows += group.windows.size();
      return "UpdateGroups groups=" + std::to_string(update.groups.size()) + " windows=" + std::to_string(windows);
    }
    std::string operator()(const ToggleVisibility&) const { return "ToggleVisibility"; }
    std::string operator()(const OpenSettings&) const { return "OpenSettings"; }
    std::string operator()(const Peek&) const { return "Peek"; }
    std::string operator()(const Hide&) const { return "Hide"; }
    std::string operator()(const ShowShelf&) const { return "ShowShelf"; }
    std::string operator()(const MonitorsChanged&) const { return "MonitorsChanged"; }
    std::string operator()(const FullScreenChanged& change) const {
      return change.covering ? "FullScreenChanged covering" : "FullScreenChanged clear";
    }
    std::string operator()(const BarsMoved&) const { return "BarsMoved"; }
  };
  return std::visit(Describe{}, message);
}

// Each command is matched together with its argument count, the command itself included, so a
// known name with too few or too many arguments falls through to the usage error at the end, just
// like an unknown name: "icon notepad.exe" has a count of 2, not 3, and returns 2.
int run_probe(std::span<const std::string> arguments, DesktopPlatform desktop, const ProbeSettings& settings,
              std::ostream& out, std::ostream& errors) {
  const auto usage_error = [&]() {
    errors << probe_usage();
    return 2;
  };
  // Has to come before the first element is read, because indexing an empty span is undefined.
  if (arguments.empty()) return usage_error();
  const std::string& command = arguments[0];
  const auto count = arguments.size();
  // Help is the one command that does not look at the count; further arguments after it are
  // ignored.
  if (command == "--help" || command == "-h" || command == "help") {
    out << probe_usage();
    return 0;
  }
  if (command == "windows" && count == 1) return list_command(desktop, out);
  if (command == "foreground" && count == 1) return foreground_command(desktop, out, errors);
  if (command == "groups" && count == 1) return groups_command(desktop, settings, out);
  if (command == "monitors" && count == 1) return monitors_command(desktop, settings, out);
  if (command == "icon" && count == 3) return icon_command(desktop, arguments[1], arguments[2], out, errors);
  if (command == "capture" && count == 3) {
    return capture_command(desktop, settings, arguments[1], arguments[2], out, errors);
  }
  if (command == "window" && count == 2) return window_command(desktop.windows, arguments[1], out, errors);
  // A missing number is passed on as empty text, which timing_command takes as its default. The
  // string made for it here lives until the call returns, so the reference stays valid.
  if (command == "timing" && count <= 2) return timing_command(desktop, count == 2 ? arguments[1] : "", out, errors);
  return usage_error();
}

// Elements in braces are evaluated from left to right, so the problems of config.toml reach
// `errors` before those of groups.json.
ProbeSettings load_probe_settings(const std::filesystem::path& directory, std::ostream& errors) {
  return {load_config_from(directory, errors), load_groups_from(directory, errors)};
}

}  // namespace tessaron
