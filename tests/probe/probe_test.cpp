// tessaron-probe's commands against the fake desktop: the exact text people read.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/fake/desktop_fake.h"
#include "probe/probe.h"

namespace tessaron {
namespace {

// Reads in binary so the \r\n inside the eight-byte PNG signature is not translated. The buffer
// starts as zeros, so a missing or shorter file compares unequal to the signature.
std::string file_start(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::string start(8, '\0');
  in.read(start.data(), 8);
  return start;
}

class Probe : public ::testing::Test {
 protected:
  // Four windows, of which the tool window is left out of listings. One title holds a tab to
  // exercise escaping. The monitor at x 1920 is set before the one at the origin, yet the monitors
  // test expects the origin one as number 0, so output order is not insertion order.
  Probe() {
    desktop.add_process(8, "C:\\Windows\\System32\\notepad.exe");
    desktop.add_process(9, "C:\\Windows\\regedit.exe");
    notepad_one = desktop.add_app_window(8, "Untitled - Notepad");
    regedit = desktop.add_app_window(9, "Registry Editor");
    notepad_two = desktop.add_app_window(8, "notes\tdraft.txt - Notepad");
    FakeWindow tool;
    tool.pid = 8;
    tool.title = u"Find";
    tool.extended_style = kExStyleToolWindow;
    desktop.add_window(tool);
    desktop.set_monitors({Rect{1920, 0, 2560, 1440}, Rect{0, 0, 1920, 1080}});
  }

  // Both streams are emptied first, so a test sees only the text of its latest command. The
  // settings and the desktop are read at each call, which lets a test change them between runs.
  int run(std::vector<std::string> arguments) {
    out.str("");
    errors.str("");
    return run_probe(arguments, desktop.platform(), settings, out, errors);
  }

  FakeDesktop desktop;
  ProbeSettings settings;
  std::ostringstream out, errors;
  WindowHandle notepad_one = 0, regedit = 0, notepad_two = 0;
};

// Columns are title, executable, window handle and process id, split by tabs. The tab inside a
// title is printed as a backslash and a t, so a line keeps its four columns.
TEST_F(Probe, WindowsAreListedOnePerLine) {
  EXPECT_EQ(run({"windows"}), 0);
  EXPECT_EQ(out.str(), "Untitled - Notepad\tnotepad.exe\t" + std::to_string(notepad_one) +
                           "\t8\n"
                           "Registry Editor\tregedit.exe\t" +
                           std::to_string(regedit) +
                           "\t9\n"
                           "notes\\tdraft.txt - Notepad\tnotepad.exe\t" +
                           std::to_string(notepad_two) + "\t8\n");
}

// With no foreground window the command fails with 1 and explains itself on the error stream. The
// Find window is owned by a Notepad window and is still printed in the same four columns.
TEST_F(Probe, ForegroundPrintsTheWindowInFrontListedOrNot) {
  EXPECT_EQ(run({"foreground"}), 1);
  EXPECT_EQ(errors.str(), "tessaron-probe: no window is in the foreground\n");
  desktop.set_foreground(notepad_two);
  EXPECT_EQ(run({"foreground"}), 0);
  EXPECT_EQ(out.str(), "notes\\tdraft.txt - Notepad\tnotepad.exe\t" + std::to_string(notepad_two) + "\t8\n");
  FakeWindow find;
  find.pid = 8;
  find.title = u"Find";
  find.owner = notepad_two;
  const auto dialog = desktop.add_window(find);
  desktop.set_foreground(dialog);
  EXPECT_EQ(run({"foreground"}), 0);
  EXPECT_EQ(out.str(), "Find\tnotepad.exe\t" + std::to_string(dialog) + "\t8\n");
}

TEST_F(Probe, GroupsFollowTheGroupingRules) {
  // NOTEPAD.EXE must match notepad.exe, so case is ignored. The first group names two processes
  // and is headed "2 apps" instead of Editors, the group without processes keeps its own name and
  // stays listed with 0, and the ungrouped regedit.exe follows the configured groups.
  settings.groups = {{"Editors", {"code.exe", "NOTEPAD.EXE"}}, {"Empty", {}}};
  EXPECT_EQ(run({"groups"}), 0);
  EXPECT_EQ(out.str(),
            "2 apps\t2\n"
            "\tUntitled - Notepad\n"
            "\tnotes\\tdraft.txt - Notepad\n"
            "Empty\t0\n"
            "regedit.exe\t1\n"
            "\tRegistry Editor\n");
}

TEST_F(Probe, SettingsComeFromTheFilesBesideTheProbe) {
  const auto dir = std::filesystem::temp_directory_path() / "tessaron-probe-settings-test";
  std::filesystem::create_directories(dir);
  // Each temporary stream is closed at the end of its statement, so the text is on disk before
  // load_probe_settings reads it.
  std::ofstream(dir / "groups.json") << R"([{"name": "Regedit first", "process_names": ["regedit.exe"]}])";
  std::ofstream(dir / "config.toml") << "monitor = 1\nthumbnail_width = 120\n";
  std::ostringstream problems;
  settings = load_probe_settings(dir, problems);
  // The directory can go before the groups command runs, because the loaded values live in
  // settings. That command then puts regedit.exe first, as configured, although a Notepad window
  // was opened earlier.
  std::filesystem::remove_all(dir);
  EXPECT_EQ(problems.str(), "");
  EXPECT_EQ(settings.config.monitor, MonitorSetting::numbered(1));
  EXPECT_EQ(settings.config.thumbnail_width, 120u);
  EXPECT_EQ(run({"groups"}), 0);
  EXPECT_EQ(out.str(),
            "regedit.exe\t1\n"
            "\tRegistry Editor\n"
            "notepad.exe\t2\n"
            "\tUntitled - Notepad\n"
            "\tnotes\\tdraft.txt - Notepad\n");
}

TEST_F(Probe, MonitorsAndTheConfiguredTarget) {
  // Only monitors 0 and 1 exist, so the configured 7 resolves to monitor 1 in the target line.
  settings.config.monitor = MonitorSetting::numbered(7);
  EXPECT_EQ(run({"monitors"}), 0);
  EXPECT_EQ(out.str(), "0\t0\t0\t1920\t1080\tprimary\n1\t1920\t0\t2560\t1440\ntarget\t1\t1920\t0\t2560\t1440\n");
  // Spanning joins both monitors: 1920 + 2560 gives width 4480, and the taller one gives height
  // 1440. The target line then carries 99 in place of a monitor's number.
  settings.config.span_monitors = true;
  settings.config.dock_position = "top";
  EXPECT_EQ(run({"monitors"}), 0);
  EXPECT_NE(out.str().find("target\t99\t0\t0\t4480\t1440\n"), std::string::npos);
}

TEST_F(Probe, IconAndCaptureAreWrittenAsPng) {
  const auto dir = std::filesystem::temp_directory_path() / "tessaron-probe-test";
  std::filesystem::create_directories(dir);
  // The icon is stored under the full path of the running process, while the command is given only
  // the executable's name and has to find the path from it.
  desktop.add_file("C:\\Windows\\System32\\notepad.exe", solid_bgra(32, 32, 0, 0, 255));
  const auto icon_file = (dir / "icon.png").string();
  EXPECT_EQ(run({"icon", "notepad.exe", icon_file}), 0);
  EXPECT_EQ(out.str(), "32\t32\t" + icon_file + "\n");
  EXPECT_EQ(file_start(icon_file), "\x89PNG\r\n\x1a\n");

  const auto capture_file = (dir / "capture.png").string();
  settings.config.thumbnail_width = 100;
  EXPECT_EQ(run({"capture", std::to_string(notepad_one), capture_file}), 0);
  EXPECT_EQ(out.str(), "100\t75\t" + capture_file + "\n");  // 800 x 600 at width 100
  EXPECT_EQ(file_start(capture_file), "\x89PNG\r\n\x1a\n");
  std::filesystem::remove_all(dir);
}

TEST_F(Probe, FailuresAndUsageErrorsHaveTheirOwnExitCodes) {
  struct Case {
    std::vector<std::string> arguments;
    int code;
  };
  // Code 2 is for arguments that cannot be accepted: a wrong count, an unknown command, a
  // malformed handle or zero rounds. Code 1 is for a well-formed request that fails, such as an
  // executable that is not running or a handle no window has.
  const Case cases[] = {
      {{}, 2},
      {{"windows", "extra"}, 2},
      {{"window"}, 2},
      {{"window", "Tessaron Shelf", "extra"}, 2},
      {{"frobnicate"}, 2},
      {{"capture", "12x", "out.png"}, 2},
      {{"capture", "", "out.png"}, 2},
      {{"timing", "0"}, 2},
      {{"icon", "ghost.exe", "out.png"}, 1},
      {{"capture", "123456", "out.png"}, 1},
  };
  for (const auto& c : cases) {
    // The first case has no arguments at all, so the failure label must not index into the empty
    // vector.
    EXPECT_EQ(run(c.arguments), c.code) << (c.arguments.empty() ? "" : c.arguments[0]);
    EXPECT_FALSE(errors.str().empty());
    // Failures write to the error stream alone, so ordinary output never holds a partial result.
    EXPECT_TRUE(out.str().empty());
  }
  EXPECT_EQ(run({"--help"}), 0);
  EXPECT_EQ(out.str(), probe_usage());
}

// Each matching window gives one line: handle, x, y, width, height, then five flags. The two
// windows with the same title differ in every flag except caption, and the first has a negative x
// to show that the sign survives.
TEST_F(Probe, WindowPrintsTheAttributesOfEveryWindowWithThatExactTitle) {
  FakeWindow shelf;
  shelf.pid = 5;
  shelf.title = u"Tessaron Shelf";
  shelf.style = 0x90000000;  // WS_POPUP | WS_VISIBLE
  shelf.extended_style = kExStyleToolWindow | kExStyleTopmost;
  shelf.rect = {-200, 0, 200, 1080};
  const auto first = desktop.add_window(shelf);
  FakeWindow border_only;  // WS_BORDER without WS_DLGFRAME is not a caption
  border_only.pid = 5;
  border_only.title = u"Tessaron Shelf";
  border_only.style = 0x00800000;
  border_only.visible = false;
  border_only.minimized = true;
  border_only.rect = {1720, 40, 200, 1000};
  const auto second = desktop.add_window(border_only);
  FakeWindow longer;  // a title that merely starts the same way
  longer.title = u"Tessaron Shelf (2)";
  desktop.add_window(longer);
  // The style is left at the fake's default, which the expected caption=1 relies on. The title is
  // UTF-16 here and a narrow string in the command, so the match also depends on converting the
  // accented letter.
  FakeWindow settings_window;
  settings_window.title = u"R\u00e9glages";
  settings_window.rect = {10, 20, 480, 620};
  const auto accented = desktop.add_window(settings_window);

  EXPECT_EQ(run({"window", "Tessaron Shelf"}), 0);
  EXPECT_EQ(out.str(), std::to_string(first) + " -200 0 200 1080 topmost=1 tool=1 caption=0 visible=1 iconic=0\n" +
                           std::to_string(second) +
                           " 1720 40 200 1000 topmost=0 tool=0 caption=0 visible=0 iconic=1\n");
  EXPECT_EQ(run({"window", "R\u00e9glages"}), 0);
  EXPECT_EQ(out.str(), std::to_string(accented) + " 10 20 480 620 topmost=0 tool=0 caption=1 visible=1 iconic=0\n");

  // Once its only match is closed, the command that just succeeded must return 1 and name the
  // title it looked for.
  desktop.close_window(accented);
  EXPECT_EQ(run({"window", "R\u00e9glages"}), 1);
  EXPECT_EQ(out.str(), "");
  EXPECT_EQ(errors.str(), "tessaron-probe: no window titled R\u00e9glages\n");
  EXPECT_EQ(run({"window", "tessaron shelf"}), 1);  // titles are compared exactly
}

TEST_F(Probe, TimingReportsBothFigures) {
  EXPECT_EQ(run({"timing", "3"}), 0);
  const auto text = out.str();
  // The tool window counts among the 4 windows but not among the 3 listed. The ratio is a measured
  // figure, so only its label is looked for.
  EXPECT_NE(text.find("windows\t4\nlisted\t3\nrounds\t3\n"), std::string::npos) << text;
  EXPECT_NE(text.find("\nratio\t"), std::string::npos) << text;
}

TEST(ProbeWorker, ArgumentsTakeAnOptionalWholeNumberOfSeconds) {
  struct Case {
    std::vector<std::string> arguments;
    std::optional<std::optional<std::uint32_t>> expected;  // outer: accepted; inner: seconds
  };
  // The first row holds an engaged outer optional around an empty inner one: accepted, with no
  // time limit given. A nullopt row leaves the outer one empty, which means the arguments are
  // rejected.
  const Case cases[] = {
      {{"worker"}, std::optional<std::uint32_t>{}},
      {{"worker", "--seconds", "5"}, std::optional<std::uint32_t>{5}},
      {{"worker", "--seconds"}, std::nullopt},
      {{"worker", "--seconds", "-1"}, std::nullopt},
      {{"worker", "--seconds", "5s"}, std::nullopt},
      {{"worker", "5"}, std::nullopt},
      {{"windows"}, std::nullopt},
  };
  for (const auto& c : cases) {
    const auto parsed = parse_worker_arguments(c.arguments);
    // This has to be an ASSERT: if the two disagreed, the code below could dereference an empty
    // expected value.
    ASSERT_EQ(parsed.has_value(), c.expected.has_value()) << c.arguments.size();
    if (parsed) {
      EXPECT_EQ(parsed->seconds, *c.expected);
    }
  }
}

// Only UpdateGroups carries counts, and its windows are summed over the groups: 2 + 1 gives 3. The
// other messages print just their name.
TEST(ProbeWorker, DescribesEachMessageOnOneLine) {
  WindowGroup two;
  two.windows = {WindowEntry{"a", std::nullopt, 1}, WindowEntry{"b", std::nullopt, 2}};
  WindowGroup one;
  one.windows = {WindowEntry{"c", std::nullopt, 3}};
  EXPECT_EQ(describe_inbox_message(UpdateGroups{{two, one}}), "UpdateGroups groups=2 windows=3");
  EXPECT_EQ(describe_inbox_message(UpdateGroups{}), "UpdateGroups groups=0 windows=0");
  EXPECT_EQ(describe_inbox_message(ToggleVisibility{}), "ToggleVisibility");
  EXPECT_EQ(describe_inbox_message(OpenSettings{}), "OpenSettings");
  EXPECT_EQ(describe_inbox_message(Peek{}), "Peek");
  EXPECT_EQ(describe_inbox_message(Hide{}), "Hide");
}

}  // namespace
}  // namespace tessaron

namespace tessaron {
namespace {

// Gives each test an empty directory to check. The destructor removes it even when an expectation
// has failed, so files do not leak into the next test.
class ProbeCheck : public ::testing::Test {
 protected:
  ProbeCheck() { std::filesystem::create_directories(dir); }
  ~ProbeCheck() override { std::filesystem::remove_all(dir); }

  // Binary mode keeps each \n a single byte on disk. The temporary stream closes at the end of the
  // statement, so check() reads the complete file.
  void write(const char* name, std::string_view bytes) { std::ofstream(dir / name, std::ios::binary) << bytes; }
  int check() {
    out.str("");
    return check_files(dir, out);
  }

  std::filesystem::path dir = std::filesystem::temp_directory_path() / "tessaron-probe-check-test";
  std::ostringstream out;
};

TEST_F(ProbeCheck, GoodOrMissingFilesAreOk) {
  // Neither file exists yet, and that must count as OK rather than as a problem.
  EXPECT_EQ(check(), 0);
  EXPECT_EQ(out.str(), "OK\n");
  write("config.toml", "shelf_width = 180\n\n[hotkeys]\nnext_group = \"Ctrl+Alt+Down\"\n");
  write("groups.json", R"([{"name": "Work", "process_names": ["code.exe"]}])");
  EXPECT_EQ(check(), 0);
  EXPECT_EQ(out.str(), "OK\n");
}

TEST_F(ProbeCheck, EveryProblemIsPrintedWithItsLineAndColumn) {
  write("groups.json", "[\n  {\"name\": \"Work\", \"process_names\": [\"code.exe\",]}\n]");
  write("config.toml",
        "shelf_width = 180\n"
        "\n"
        "[hotkeys]\n"
        "next_group = \"Ctrl+Alt+Down\"\n"
        "  prev_grop = \"Ctrl+Alt+Up\"\n"
        "toggle_shelf = \"Ctrl+Alt+Shelf\"\n");
  // A broken groups.json does not stop config.toml from being read, and one bad hotkey does not
  // hide the next. The two leading spaces put prev_grop at column 3, and the valid next_group is
  // not mentioned.
  EXPECT_EQ(check(), 1);
  EXPECT_EQ(out.str(),
            "groups.json: line 2, column 49: syntax error while parsing value - unexpected ']'; expected '[', '{', or "
            "a literal. Starting fresh; at Quit the file is kept as groups.json.bak.\n"
            "config.toml: line 5, column 3: Unknown hotkey action: \"prev_grop\". The hotkey is skipped.\n"
            "config.toml: line 6, column 1: hotkey toggle_shelf = \"Ctrl+Alt+Shelf\": Unknown key token: \"SHELF\". "
            "The hotkey is skipped.\n");
}

TEST_F(ProbeCheck, AConfigThatDoesNotLoadIsOneProblemAndItsHotkeysAreNotRead) {
  // The value 1.5 starts at column 15, after eleven letters, a space, the equals sign and a space.
  // The bad hotkey is there to show that it adds no second line once the config itself is refused.
  write("config.toml", "shelf_width = 1.5\n[hotkeys]\nnext_group = \"Nonsense\"\n");
  EXPECT_EQ(check(), 1);
  EXPECT_EQ(out.str(),
            "config.toml: line 1, column 15: invalid type for `shelf_width`: expected an integer from 0 to 4294967295, "
            "found a floating-point number. Using the defaults.\n");
}

}  // namespace
}  // namespace tessaron
