/*
 * Builds the problems found in the user's files, passes them on as they arrive and words them for
 * display. ProblemReport::add writes the report line out at once and keeps the record; the balloon
 * and the settings lines are later made from the kept records, both through problem_place. Lengths
 * are counted in UTF-16 units although the text is UTF-8, because the balloon's limit is set in
 * those units.
 */
#include "config/problems.h"

#include <ostream>

#include "core/log.h"
#include "core/utf8.h"

namespace tessaron {
namespace {

// NOTIFYICONDATAW holds 256 units of balloon text and 64 of title, with the terminating zero.
constexpr std::size_t kBalloonTextUnits = 255;
constexpr std::string_view kDetails = "Details in tessaron.log.";
constexpr std::string_view kEllipsis = "...";

// Counts without converting: a character from U+10000 up takes a surrogate pair, so two units, and
// each other step, an invalid one included, counts as one. utf16_prefix must count the same way,
// or the shortened text would miss the limit.
std::size_t utf16_units(std::string_view text) {
  std::size_t units = 0;
  for (std::size_t at = 0; at < text.size();) {
    const auto step = decode_utf8(text, at);
    units += step.valid && step.code >= 0x10000 ? 2 : 1;
    at += step.length;
  }
  return units;
}

// The trailing space lets the result stand directly before kDetails; for zero the empty string
// leaves no gap.
std::string more_problems(std::size_t more) {
  if (more == 0) return "";
  return std::to_string(more) + (more == 1 ? " more problem. " : " more problems. ");
}

}  // namespace

std::string TextProblem::text() const {
  return description + " at line " + std::to_string(line) + ", column " + std::to_string(column);
}

FileProblem unparsable_file_problem(std::string_view file, const TextProblem& problem, std::string_view outcome,
                                    std::string report) {
  FileProblem unparsable;
  unparsable.file = file;
  unparsable.line = problem.line;
  unparsable.column = problem.column;
  unparsable.description = problem.description;
  unparsable.outcome = outcome;
  unparsable.report = std::move(report);
  return unparsable;
}

FileProblem not_utf8_problem(std::string_view file, std::string_view outcome, std::string_view report_outcome) {
  FileProblem problem;
  problem.file = file;
  problem.description = "the file is not UTF-8 text";
  problem.outcome = outcome;
  problem.report = "[tessaron] " + std::string(file) + " is not UTF-8 text. " + std::string(report_outcome);
  problem.printed = false;
  return problem;
}

// The record is moved into the list last, since both outputs still read its report. The flush puts
// the line out before start-up goes on.
void ProblemReport::add(FileProblem problem) {
  if (problem.printed) errors_ << problem.report << '\n' << std::flush;
  log::warn(log::kCore, problem.report);
  problems_.push_back(std::move(problem));
}

std::string problem_place(const FileProblem& problem) {
  if (problem.line == 0) return problem.file;
  return problem.file + ": line " + std::to_string(problem.line) + ", column " + std::to_string(problem.column);
}

std::string problem_sentence(const FileProblem& problem) {
  return problem_place(problem) + ": " + problem.description + ". " + problem.outcome;
}

std::string_view utf16_prefix(std::string_view text, std::size_t units) {
  std::size_t used = 0;
  std::size_t at = 0;
  while (at < text.size()) {
    const auto step = decode_utf8(text, at);
    const std::size_t width = step.valid && step.code >= 0x10000 ? 2 : 1;
    // Stops before a character that would only half fit: with 3 units and two characters above
    // U+FFFF, the first uses 2, the second would make 4, and the result is the first one's 4
    // bytes.
    if (used + width > units) break;
    used += width;
    at += step.length;
  }
  return text.substr(0, at);
}

std::string balloon_title(const std::vector<FileProblem>& problems) {
  if (problems.size() == 1) return "Tessaron started with a problem";
  return "Tessaron started with " + std::to_string(problems.size()) + " problems";
}

std::string balloon_text(const std::vector<FileProblem>& problems) {
  // Must come first: front() needs an element, and size() - 1 would wrap round on an empty list.
  if (problems.empty()) return "";
  const auto& first = problems.front();
  const std::string head = problem_place(first) + ": ";
  // With three problems the tail ends "2 more problems. Details in tessaron.log."
  const std::string tail = ". " + first.outcome + " " + more_problems(problems.size() - 1) + std::string(kDetails);
  return fit_balloon_text(head, first.description, tail);
}

std::string fit_balloon_text(std::string_view head, std::string_view middle, std::string_view tail) {
  const auto fixed = utf16_units(head) + utf16_units(tail);
  std::string shown(middle);
  if (fixed + utf16_units(middle) > kBalloonTextUnits) {
    // The comparison comes before the subtraction because the sizes are unsigned and would wrap.
    // With 100 fixed units and a middle of 200, room is 255 - 100 - 3 = 152, and 100 + 152 + 3
    // fills the 255 exactly.
    const auto room = kBalloonTextUnits > fixed + kEllipsis.size() ? kBalloonTextUnits - fixed - kEllipsis.size() : 0;
    shown = std::string(utf16_prefix(middle, room)) + std::string(kEllipsis);
  }
  return std::string(head) + shown + std::string(tail);
}

std::vector<std::string> settings_problem_lines(const std::vector<FileProblem>& problems) {
  std::vector<std::string> lines;
  bool config_set_aside = false;
  for (const auto& problem : problems) {
    lines.push_back(problem_sentence(problem));
    // Only a problem with the whole of config.toml counts; one skipped entry in it does not. The
    // flag, once set, stays set, so the line about Save appears once and last.
    config_set_aside =
        config_set_aside || (problem.file == "config.toml" && problem.scope == FileProblem::Scope::WholeFile);
  }
  if (config_set_aside) {
    lines.emplace_back("Save will replace the file and keep the old one as config.toml.bak.");
  }
  return lines;
}

}  // namespace tessaron
