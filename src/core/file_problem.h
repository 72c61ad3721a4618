#pragma once
// A problem found at start-up in a file the person edits by hand, as the
// tray's balloon, the settings window and `tessaron-probe check` show it.

#include <cstdint>
#include <string>

namespace tessaron {

struct FileProblem {
  // Whether the whole file was set aside or only one entry of it.
  enum class Scope : std::uint8_t { WholeFile, OneEntry };

  std::string file{};  // "config.toml" or "groups.json"
  // From 1; 0 when the place in the file is not known.
  std::uint32_t line = 0;
  std::uint32_t column = 0;
  // What is wrong, without the place, such as "expected a number".
  std::string description{};
  // What the program did about it, a whole sentence such as "Using the defaults."
  std::string outcome{};
  // The line written to the log, and to standard error when `printed`.
  std::string report{};
  bool printed = true;
  Scope scope = Scope::WholeFile;
  // The hotkey action the problem belongs to; empty for whole files.
  std::string entry{};

  friend bool operator==(const FileProblem&, const FileProblem&) = default;
};

}  // namespace tessaron
