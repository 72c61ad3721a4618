#pragma once
// Start-up problems in the files a person edits: reported as they are found,
// kept, and worded for the tray's balloon and the settings window.

#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "core/file_problem.h"

namespace tessaron {

// A reader's description of the first problem in a text and where it is.
struct TextProblem {
  std::string description;
  std::uint32_t line = 0;
  std::uint32_t column = 0;

  // "description at line L, column C", as the error lines have always read.
  std::string text() const;
};

// Collects problems as the files are read. Each one's line goes to `errors`
// exactly as the program has always printed it (unless the problem is not
// printed) and to the log as a warning under "tessaron".
class ProblemReport {
 public:
  explicit ProblemReport(std::ostream& errors) : errors_(errors) {}

  void add(FileProblem problem);
  const std::vector<FileProblem>& problems() const { return problems_; }

 private:
  std::ostream& errors_;
  std::vector<FileProblem> problems_;
};

// A file that does not parse: the whole file is set aside.
FileProblem unparsable_file_problem(std::string_view file, const TextProblem& problem, std::string_view outcome,
                                    std::string report);

// The problem of a file whose bytes are not UTF-8 text. It is not printed:
// standard error has always kept quiet about such a file.
FileProblem not_utf8_problem(std::string_view file, std::string_view outcome, std::string_view report_outcome);

// "config.toml: line 2, column 15", or only the file when the place is unknown.
std::string problem_place(const FileProblem& problem);

// A file that does not parse: the whole file is set aside.
FileProblem unparsable_file_problem(std::string_view file, const TextProblem& problem, std::string_view outcome,
                                    std::string report);

// The problem of a file whose bytes are not UTF-8 text. It is not printed:
// standard error has always kept quiet about such a file.
FileProblem not_utf8_problem(std::string_view file, std::string_view outcome, std::string_view report_outcome);

// "config.toml: line 2, column 15: expected a number. Using the defaults."
std::string problem_sentence(const FileProblem& problem);

// The balloon's title and text: the first problem named, the rest counted,
// and where the details are. The text fits the balloon's 255 UTF-16 units;
// a long description is shortened, never the place or what was done.
std::string balloon_title(const std::vector<FileProblem>& problems);
std::string balloon_text(const std::vector<FileProblem>& problems);

// `head`, `middle` and `tail` as one balloon text, `middle` shortened (with
// "...") as far as the whole must to fit the balloon's 255 UTF-16 units.
std::string fit_balloon_text(std::string_view head, std::string_view middle, std::string_view tail);

// The settings window's warning lines: one per problem, then, while
// config.toml could not be read, what Save will do about it.
std::vector<std::string> settings_problem_lines(const std::vector<FileProblem>& problems);

// The longest start of `text` that is at most `units` UTF-16 units and ends
// between whole characters.
std::string_view utf16_prefix(std::string_view text, std::size_t units);

}  // namespace tessaron
