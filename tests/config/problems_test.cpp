/*
 * Checks how problems found in config.toml and groups.json at start-up are collected and put into
 * words. The readers add FileProblem values to a shared ProblemReport, which also logs them and,
 * except for files that are not UTF-8, prints them to an error stream. The first tests pass real
 * files through the readers and compare the stream, the log and the list. The later ones build
 * FileProblem values by hand and check the text made from them for the balloon and the settings
 * window. That text has to fit a limit counted in UTF-16 units, so utf16_prefix is tested here
 * too.
 */
#include "config/problems.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "config/app_config.h"
#include "config/groups_file.h"
#include "config/hotkeys.h"
#include "core/log.h"
#include "core/utf8.h"
#include "temp_dir.h"

namespace tessaron {
namespace {

class ProblemReportTest : public TempDirTest {
 protected:
  // Reads the files as start-up does, with the hotkeys of the configuration.
  std::vector<FileProblem> read_files() {
    // One report serves all three readers, so the list keeps their order: config.toml,
    // groups.json, then the hotkeys. The hotkeys come after load_config_from because they are
    // taken from the configuration it returns.
    ProblemReport problems(errors_);
    const auto config = load_config_from(dir_, problems);
    (void)read_groups_from(dir_, problems);
    (void)parse_bindings(config.hotkeys, problems);
    return problems.problems();
  }

  // Takes the place of standard error. It keeps growing until a test clears it.
  std::ostringstream errors_;
  log::Capture log_;
};

// Each kind of problem: the standard-error line it has always had, and the
// same text in the log as a warning under "tessaron".
TEST_F(ProblemReportTest, EveryKindGoesToStandardErrorAndToTheLogAsTheSameWarning) {
  struct Case {
    std::string_view file;
    std::string bytes;
    std::string_view line;
    FileProblem expected;
  };
  // Lines and columns count from 1. In `shelf_width = "wide"` the opening quote of the value is
  // character 15; in the first groups.json case column 49 is the bracket after the trailing comma,
  // and in the second column 14 is the brace that closes the object. The hotkey cases set no line
  // or column, since those problems carry no place.
  const Case cases[] = {
      {"config.toml",
       "accent_color = \"red\"\nshelf_width = \"wide\"\n",
       "[tessaron] Failed to parse config.toml: invalid type for `shelf_width`: expected an integer from 0 to "
       "4294967295, found a string at line 2, column 15. Using defaults.",
       {.file = "config.toml",
        .line = 2,
        .column = 15,
        .description = "invalid type for `shelf_width`: expected an integer from 0 to 4294967295, found a string",
        .outcome = "Using the defaults."}},
      {"groups.json",
       "[\n  {\"name\": \"Work\", \"process_names\": [\"code.exe\",]}\n]",
       "[tessaron] Failed to parse groups.json: parse error at line 2, column 49: syntax error while parsing value - "
       "unexpected ']'; expected '[', '{', or a literal. Starting fresh.",
       {.file = "groups.json",
        .line = 2,
        .column = 49,
        .description = "syntax error while parsing value - unexpected ']'; expected '[', '{', or a literal",
        .outcome = "Starting fresh; at Quit the file is kept as groups.json.bak."}},
      {"groups.json",
       "[{\"name\": \"a\"}]",
       "[tessaron] Failed to parse groups.json: missing member `process_names` at line 1, column 14. Starting fresh.",
       {.file = "groups.json",
        .line = 1,
        .column = 14,
        .description = "missing member `process_names`",
        .outcome = "Starting fresh; at Quit the file is kept as groups.json.bak."}},
      {"config.toml",
       "[hotkeys]\nnext_grop = \"Ctrl+Alt+Down\"\n",
       "[tessaron/hotkeys] Skipping bad action: Unknown hotkey action: \"next_grop\"",
       {.file = "config.toml",
        .description = "Unknown hotkey action: \"next_grop\"",
        .outcome = "The hotkey is skipped.",
        .scope = FileProblem::Scope::OneEntry,
        .entry = "next_grop"}},
      {"config.toml",
       "[hotkeys]\nnext_group = \"Ctrl+Alt+Dwn\"\n",
       "[tessaron/hotkeys] Skipping bad combo \"Ctrl+Alt+Dwn\": Unknown key token: \"DWN\"",
       {.file = "config.toml",
        .description = "hotkey next_group = \"Ctrl+Alt+Dwn\": Unknown key token: \"DWN\"",
        .outcome = "The hotkey is skipped.",
        .scope = FileProblem::Scope::OneEntry,
        .entry = "next_group"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bytes);
    // The directory is fresh per test, not per case, so a file from the case before would add its
    // own problem to this one.
    std::filesystem::remove(dir_ / "config.toml");
    std::filesystem::remove(dir_ / "groups.json");
    write(c.file, c.bytes);
    errors_.str("");
    // A capture per case starts empty, which lets the line count below be exactly one; log_ lives
    // for the whole test.
    log::Capture log;

    const auto problems = read_files();

    EXPECT_EQ(errors_.str(), std::string(c.line) + "\n");
    ASSERT_EQ(log.lines().size(), 1u);
    // The first 28 characters of a log line are left out of the comparison; everything after them
    // has to match.
    EXPECT_EQ(log.lines()[0].substr(28), " WARN tessaron: " + std::string(c.line));
    // The cases leave out `report`, because it is the printed line itself, without its line break.
    auto expected = c.expected;
    expected.report = c.line;
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0], expected);
  }
}

TEST_F(ProblemReportTest, TextThatIsNotUtf8IsLoggedButStandardErrorStaysQuiet) {
  // The length is passed because the bytes contain zeros, and a plain literal would end at the
  // first one. FF FE is the UTF-16 little-endian byte order mark, so this is "sh" as UTF-16 text.
  write("config.toml", std::string("\xFF\xFEs\0h\0", 6));
  write("groups.json", std::string("\xFF\xFE[\0]\0", 6));
  const auto problems = read_files();
  EXPECT_EQ(errors_.str(), "");
  EXPECT_EQ(log_.messages(), (std::vector<std::string>{
                                 "tessaron: [tessaron] config.toml is not UTF-8 text. Using defaults.",
                                 "tessaron: [tessaron] groups.json is not UTF-8 text. Starting fresh.",
                             }));
  ASSERT_EQ(problems.size(), 2u);
  EXPECT_EQ(problem_sentence(problems[0]), "config.toml: the file is not UTF-8 text. Using the defaults.");
  // Not printed, yet still in the list, so the balloon and the settings window can show it.
  EXPECT_FALSE(problems[1].printed);
}

// The first read finds an empty directory: a missing file is no problem. The second finds good
// files, with the groups written as arrays instead of the objects used in the cases above.
TEST_F(ProblemReportTest, GoodOrMissingFilesHaveNoProblems) {
  EXPECT_TRUE(read_files().empty());
  write("config.toml", "shelf_width = 180\n[hotkeys]\nnext_group = \"Ctrl+Alt+Down\"\n");
  write("groups.json", "[[\"Work\", [\"code.exe\"]]]");
  EXPECT_TRUE(read_files().empty());
  EXPECT_EQ(errors_.str(), "");
  EXPECT_TRUE(log_.lines().empty());
}

// The place the reader's message names is the place the problem carries.
TEST(GroupsProblemPlace, AgreesWithTheReadersOwnMessage) {
  // Empty input, an unclosed array, a value of the wrong type, trailing commas and text after the
  // end: each must give exactly one problem, on the first line or further down.
  const std::string_view texts[] = {"", "[", "[\n\n  {\"name\": 1}]", "[1,]", "[]\n  x", "\n\n[{\"name\":\"a\",}]"};
  for (const auto text : texts) {
    SCOPED_TRACE(text);
    std::ostringstream errors;
    ProblemReport problems(errors);
    const auto dir = std::filesystem::temp_directory_path() / "tessaron-config-GroupsProblemPlace";
    std::filesystem::create_directories(dir);
    // The stream is a temporary, so the file is closed at the end of this statement, before the
    // reader opens it.
    std::ofstream(dir / "groups.json", std::ios::binary) << text;
    (void)read_groups_from(dir, problems);
    std::filesystem::remove_all(dir);
    ASSERT_EQ(problems.problems().size(), 1u);
    const auto& problem = problems.problems()[0];
    const auto place = "line " + std::to_string(problem.line) + ", column " + std::to_string(problem.column);
    EXPECT_NE(problem.report.find(place), std::string::npos) << problem.report;
    EXPECT_NE(problem.report.find(problem.description), std::string::npos) << problem.report;
  }
}

FileProblem problem(std::string file, std::uint32_t line, std::uint32_t column, std::string description,
                    std::string outcome, FileProblem::Scope scope = FileProblem::Scope::WholeFile) {
  FileProblem p;
  p.file = std::move(file);
  p.line = line;
  p.column = column;
  p.description = std::move(description);
  p.outcome = std::move(outcome);
  p.scope = scope;
  return p;
}

const FileProblem kConfigType = problem("config.toml", 2, 15, "expected a number", "Using the defaults.");
const FileProblem kGroupsComma = problem("groups.json", 3, 1, "unexpected ']'", "Starting fresh.");
const FileProblem kHotkey = problem("config.toml", 0, 0, "Unknown hotkey action: \"x\"", "The hotkey is skipped.",
                                    FileProblem::Scope::OneEntry);

// The first problem is the first in the list, whichever file it concerns: with groups.json in
// front, it is the one named. The title counts all problems and the text only the others, so three
// problems give "3 problems" and "2 more problems".
TEST(BalloonText, NamesTheFirstProblemAndCountsTheRest) {
  struct Case {
    std::vector<FileProblem> problems;
    std::string_view title;
    std::string_view text;
  };
  const Case cases[] = {
      {{kConfigType},
       "Tessaron started with a problem",
       "config.toml: line 2, column 15: expected a number. Using the defaults. Details in tessaron.log."},
      {{kHotkey},
       "Tessaron started with a problem",
       "config.toml: Unknown hotkey action: \"x\". The hotkey is skipped. Details in tessaron.log."},
      {{kGroupsComma, kConfigType},
       "Tessaron started with 2 problems",
       "groups.json: line 3, column 1: unexpected ']'. Starting fresh. 1 more problem. Details in tessaron.log."},
      {{kConfigType, kGroupsComma, kHotkey},
       "Tessaron started with 3 problems",
       "config.toml: line 2, column 15: expected a number. Using the defaults. 2 more problems. Details in "
       "tessaron.log."},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(balloon_title(c.problems), c.title);
    EXPECT_EQ(balloon_text(c.problems), c.text);
  }
}

TEST(BalloonText, ALongDescriptionIsShortenedToFitTheBalloonButThePlaceAndOutcomeStay) {
  // Two UTF-16 units per character, so a cut between the halves of one would show.
  std::string long_text;
  // 200 characters make 400 units, far more than fits.
  for (int i = 0; i < 200; ++i) long_text += "\xF0\x9F\x98\x80";  // U+1F600
  auto first = kConfigType;
  first.description = long_text;
  const auto text = balloon_text({first, kHotkey});
  EXPECT_TRUE(text.starts_with("config.toml: line 2, column 15: \xF0\x9F\x98\x80")) << text;
  // Four dots: three mark the cut and the fourth ends the sentence.
  EXPECT_TRUE(text.ends_with(".... Using the defaults. 1 more problem. Details in tessaron.log.")) << text;
  EXPECT_TRUE(is_valid_utf8(text));
  // 255 units at most; the budget is filled to within one two-unit character.
  EXPECT_EQ(utf16_prefix(text, 255).size(), text.size());
  // A cut at 252 units must lose something, so the text has 253 to 255. Place, dots, outcome and
  // ending take 97 units here, which leaves 158, room for 79 of the 200 characters.
  EXPECT_LT(utf16_prefix(text, 252).size(), text.size());
}

// The limit counts UTF-16 units while the text is UTF-8. When the next character does not fit, the
// prefix stops early: "a" and U+1F600 need 1 + 2 units, so a limit of 2 gives just "a". A limit
// beyond the end gives the whole text, which the balloon test relies on when it compares sizes.
TEST(Utf16Prefix, CountsUnitsAndNeverSplitsACharacter) {
  struct Case {
    std::string_view text;
    std::size_t units;
    std::string_view prefix;
  };
  const Case cases[] = {
      {"abc", 2, "ab"},
      {"abc", 5, "abc"},
      {"a\xC3\xA9z", 2, "a\xC3\xA9"},  // é is one unit
      {"a\xF0\x9F\x98\x80z", 2, "a"},  // U+1F600 needs two
      {"a\xF0\x9F\x98\x80z", 3, "a\xF0\x9F\x98\x80"},
      {"", 4, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(utf16_prefix(c.text, c.units), c.prefix) << c.text << " " << c.units;
}

// The line about Save depends on a problem of scope WholeFile in config.toml, and comes after the
// problems. In the last call groups.json has such a problem but config.toml only a skipped entry,
// so the line is absent.
TEST(SettingsProblemLines, SayWhatSaveDoesOnlyWhileConfigCouldNotBeRead) {
  EXPECT_TRUE(settings_problem_lines({}).empty());
  EXPECT_EQ(settings_problem_lines({kConfigType, kGroupsComma}),
            (std::vector<std::string>{
                "config.toml: line 2, column 15: expected a number. Using the defaults.",
                "groups.json: line 3, column 1: unexpected ']'. Starting fresh.",
                "Save will replace the file and keep the old one as config.toml.bak.",
            }));
  // A skipped hotkey leaves the rest of config.toml in use: Save replaces it as always.
  EXPECT_EQ(settings_problem_lines({kGroupsComma, kHotkey}),
            (std::vector<std::string>{
                "groups.json: line 3, column 1: unexpected ']'. Starting fresh.",
                "config.toml: Unknown hotkey action: \"x\". The hotkey is skipped.",
            }));
}

}  // namespace
}  // namespace tessaron
