#pragma once
// A small tracker for the tests of the edits and their undo, and a one-line
// way to read one:
//   *Notepad#1(notepad.exe){11,12} Work#2(code.exe,regedit.exe){21,22,23} !mine.exe#3(mine.exe){31}
// in shelf order: "*" marks the active group, "!" an unread one, then the
// name, the id's number, the executables and the windows' handles.

#include <string>
#include <variant>

#include "desktop/group_edits.h"
#include "desktop/window_tracker.h"
#include "desktop_fixture.h"

namespace tessaron::testing::edits {

inline const GroupId kNotepad = SequentialIds::id(1);
inline const GroupId kWork = SequentialIds::id(2);
inline const GroupId kMine = SequentialIds::id(3);
inline const GroupId kGone = SequentialIds::id(9);

inline constexpr const char* kStart =
    "*Notepad#1(notepad.exe){11,12} Work#2(code.exe,regedit.exe){21,22,23} !mine.exe#3(mine.exe){31}";

// Ids first, first + 1, ... for the groups an edit makes.
inline GroupIdSource ids_from(std::uint8_t first) {
  return [next = first]() mutable { return SequentialIds::id(next++); };
}

inline TrackedGroup tracked(std::string name, std::uint8_t id, std::vector<std::string> process_names,
                            std::vector<std::pair<WindowHandle, std::string>> windows) {
  TrackedGroup group;
  group.name = std::move(name);
  group.id = SequentialIds::id(id);
  group.process_names = std::move(process_names);
  for (auto& [hwnd, process] : windows) group.windows.push_back(info("window " + std::to_string(hwnd), process, hwnd));
  return group;
}

// Notepad (active; its windows report the executable as "Notepad.exe"), a
// group of two executables whose windows interleave, and an unread group.
inline WindowTracker small_tracker() {
  WindowTracker tracker;
  tracker.groups.push_back(tracked("Notepad", 1, {"notepad.exe"}, {{11, "Notepad.exe"}, {12, "Notepad.exe"}}));
  tracker.groups.push_back(
      tracked("Work", 2, {"code.exe", "regedit.exe"}, {{21, "code.exe"}, {22, "regedit.exe"}, {23, "code.exe"}}));
  tracker.groups.push_back(tracked("mine.exe", 3, {"mine.exe"}, {{31, "mine.exe"}}));
  tracker.active_group = kNotepad;
  tracker.unread = {{kNotepad, false}, {kMine, true}};
  return tracker;
}

inline std::string layout(const WindowTracker& tracker) {
  std::string out;
  for (const auto& group : tracker.groups) {
    if (!out.empty()) out += ' ';
    if (tracker.active_group == group.id) out += '*';
    if (const auto it = tracker.unread.find(group.id); it != tracker.unread.end() && it->second) out += '!';
    out += group.name + "#" + std::to_string(group.id.bytes()[15]) + "(";
    for (std::size_t i = 0; i < group.process_names.size(); ++i) out += (i ? "," : "") + group.process_names[i];
    out += "){";
    for (std::size_t i = 0; i < group.windows.size(); ++i)
      out += (i ? "," : "") + std::to_string(group.windows[i].hwnd);
    out += "}";
  }
  return out;
}

inline std::string outcome_text(const EditOutcome& outcome) {
  if (const auto* edited = std::get_if<Edited>(&outcome)) return "Edited: " + edited->description;
  return "Unchanged: " + std::string(unchanged_reason(std::get<Unchanged>(outcome)));
}

}  // namespace tessaron::testing::edits
