/*
 * Edits the tracker's groups in place and reports either a sentence for the change or the reason
 * nothing changed. Each edit finds its groups by id and makes its checks before it touches the
 * tracker, so a refused edit leaves everything as it was. Windows travel with their executables,
 * and when a group ends, its activity and unread news pass to a successor. Group references and
 * positions hold only until the list itself changes, which is why the sentence is composed before
 * groups are moved or removed.
 */
#include "desktop/group_edits.h"

#include <algorithm>
#include <iterator>
#include <utility>
#include <vector>

#include "core/ascii.h"
#include "core/overloaded.h"
#include "core/unicode_text.h"
#include "core/utf8.h"

namespace tessaron {
namespace {

// The words of the edits, in one place: the log, the undo note and the
// shelf's menu show them as they are.
namespace words {

std::string merged(std::string_view dragged, std::string_view target) {
  return "Merged " + std::string(dragged) + " into " + std::string(target);
}
std::string moved_executable(std::string_view executable, std::string_view target) {
  return "Moved " + std::string(executable) + " to " + std::string(target);
}
std::string took_out(std::string_view executable, std::string_view group) {
  return "Took " + std::string(executable) + " out of " + std::string(group);
}
std::string moved_up(std::string_view group) { return "Moved " + std::string(group) + " up"; }
std::string moved_down(std::string_view group) { return "Moved " + std::string(group) + " down"; }
// Places are counted from 1, as people count them.
std::string moved_to_place(std::string_view group, std::size_t index) {
  return "Moved " + std::string(group) + " to place " + std::to_string(index + 1);
}
std::string renamed(std::string_view old_name, std::string_view new_name) {
  return "Renamed " + std::string(old_name) + " to " + std::string(new_name);
}
std::string dissolved(std::string_view group) { return "Dissolved " + std::string(group); }

}  // namespace words

// Covers the ranges below 0x20 and from 0x7F to 0x9F, so a tab or a line break counts while the
// no-break space at 0xA0 does not.
bool is_control(char32_t code) { return code < 0x20 || (code >= 0x7F && code <= 0x9F); }

// The position is good only until a group is added, removed or moved; the edits look it up afresh
// and use it before changing the list.
std::optional<std::size_t> position_of(const WindowTracker& tracker, const GroupId& id) {
  const auto it = std::ranges::find(tracker.groups, id, &TrackedGroup::id);
  if (it == tracker.groups.end()) return std::nullopt;
  return static_cast<std::size_t>(it - tracker.groups.begin());
}

bool matches(std::string_view listed, std::string_view process_name) { return ascii_iequals(listed, process_name); }

// The group's own spelling of the executable, if it lists it.
std::optional<std::string> listed_spelling(const TrackedGroup& group, std::string_view process_name) {
  // The result is a copy, so callers can still use the spelling after the name has been erased
  // from the group's list.
  const auto it =
      std::ranges::find_if(group.process_names, [&](const auto& name) { return matches(name, process_name); });
  if (it == group.process_names.end()) return std::nullopt;
  return *it;
}

// The executables of the group, each once, in the group's order and spelling.
std::vector<std::string> distinct_executables(const TrackedGroup& group) {
  std::vector<std::string> distinct;
  for (const auto& name : group.process_names) {
    // Compared with the names already kept, so the first spelling wins: a.exe, A.EXE, b.exe gives
    // a.exe, b.exe.
    if (std::ranges::none_of(distinct, [&](const auto& kept) { return matches(kept, name); })) distinct.push_back(name);
  }
  return distinct;
}

// Removes the executable from the group's list and hands back its windows, in order.
std::vector<WindowInfo> take_executable(TrackedGroup& group, std::string_view process_name) {
  // Removes every spelling that matches, not just the first. The name passed in must not be a view
  // into this list, because the erase would change its text before the windows are compared with
  // it.
  std::erase_if(group.process_names, [&](const auto& name) { return matches(name, process_name); });
  std::vector<WindowInfo> taken;
  std::vector<WindowInfo> kept;
  for (auto& window : group.windows) {
    (matches(window.process_name, process_name) ? taken : kept).push_back(std::move(window));
  }
  // The loop has moved every window out, so the list is replaced as a whole; both halves keep
  // their relative order.
  group.windows = std::move(kept);
  return taken;
}

void append_windows(TrackedGroup& group, std::vector<WindowInfo> windows) {
  group.windows.insert(group.windows.end(), std::make_move_iterator(windows.begin()),
                       std::make_move_iterator(windows.end()));
}

bool is_unread(const WindowTracker& tracker, const GroupId& id) {
  // A group without an entry counts as read.
  const auto it = tracker.unread.find(id);
  return it != tracker.unread.end() && it->second;
}

// A group that goes hands what it carried to the group that took its windows:
// the activity, and its unread news unless the heir is the group in view.
void hand_over(WindowTracker& tracker, const GroupId& gone, const GroupId& heir) {
  // Read before the entry is erased, or the news would be lost.
  const bool news = is_unread(tracker, gone);
  tracker.unread.erase(gone);
  // The activity moves first, so that the next check already sees the heir as the group in view
  // and marks it read. If neither group is active and the old one had no news, the heir's own flag
  // stays untouched.
  if (tracker.active_group == gone) tracker.active_group = heir;
  if (tracker.active_group == heir) {
    tracker.unread.insert_or_assign(heir, false);
  } else if (news) {
    tracker.unread.insert_or_assign(heir, true);
  }
}

// The group `gone` ends inside `heir`: its windows join the heir's, its
// activity and news pass to it, and it leaves the list.
void fold_into(WindowTracker& tracker, TrackedGroup& gone, TrackedGroup& heir) {
  // Only windows are carried over here, not executable names: a merge copies those beforehand, and
  // a move gets here only once the list is empty.
  append_windows(heir, std::move(gone.windows));
  // A copy, because erasing shifts the groups and the reference would then name another slot. For
  // the same reason callers must not use either group reference afterwards.
  const GroupId gone_id = gone.id;
  hand_over(tracker, gone_id, heir.id);
  std::erase_if(tracker.groups, [&](const auto& g) { return g.id == gone_id; });
}

}  // namespace

std::string_view unchanged_reason(Unchanged why) {
  switch (why) {
    case Unchanged::NothingToDo: return "the groups already are that way";
    case Unchanged::GroupGone: return "the group is gone";
    case Unchanged::ExecutableGone: return "the group no longer holds that executable";
    case Unchanged::NameRefused: return "the name is empty, too long or not text";
  }
  return "unknown";
}

std::optional<std::string> clean_group_name(std::string_view typed) {
  // Checked first, so the decoding below meets only well-formed sequences and both loops move
  // forward through whole characters.
  if (!is_valid_utf8(typed)) return std::nullopt;
  std::string kept;
  kept.reserve(typed.size());
  for (std::size_t offset = 0; offset < typed.size();) {
    const auto step = decode_utf8(typed, offset);
    if (!is_control(step.code)) kept.append(typed.substr(offset, step.length));
    offset += step.length;
  }
  // Trimmed after the control characters are gone, so a space that stood before a trailing line
  // break is removed as well.
  const std::string_view name = text::trim(kept);
  std::size_t characters = 0;
  // Counts code points, not bytes: an é stored in two bytes counts once towards the limit.
  for (std::size_t offset = 0; offset < name.size(); offset += decode_utf8(name, offset).length) ++characters;
  if (characters == 0 || characters > kMaxGroupNameLength) return std::nullopt;
  return std::string(name);
}

EditOutcome merge_groups(WindowTracker& tracker, const GroupId& dragged, const GroupId& target) {
  const auto from = position_of(tracker, dragged);
  const auto into = position_of(tracker, target);
  if (!from || !into) return Unchanged::GroupGone;
  if (*from == *into) return Unchanged::NothingToDo;
  TrackedGroup& source = tracker.groups[*from];
  TrackedGroup& destination = tracker.groups[*into];
  // Composed now, while both names are still in place; folding removes the source group.
  Edited edited{words::merged(source.name, destination.name)};
  for (auto& name : source.process_names) {
    // Each name is checked against the growing list, so the target's spelling wins and duplicates
    // within the source collapse too.
    if (!listed_spelling(destination, name)) destination.process_names.push_back(std::move(name));
  }
  fold_into(tracker, source, destination);
  return edited;
}

EditOutcome move_executable(WindowTracker& tracker, const GroupId& from, std::string_view process_name,
                            const GroupId& to) {
  const auto source_at = position_of(tracker, from);
  const auto target_at = position_of(tracker, to);
  if (!source_at || !target_at) return Unchanged::GroupGone;
  TrackedGroup& source = tracker.groups[*source_at];
  const auto spelling = listed_spelling(source, process_name);
  // Checked before the two positions are compared, so a missing executable is reported even when
  // source and target are the same group.
  if (!spelling) return Unchanged::ExecutableGone;
  if (*source_at == *target_at) return Unchanged::NothingToDo;
  TrackedGroup& target = tracker.groups[*target_at];
  Edited edited{words::moved_executable(*spelling, target.name)};
  append_windows(target, take_executable(source, *spelling));
  // If the target already lists the executable in another case, its own spelling stays and no
  // second entry is added.
  if (!listed_spelling(target, *spelling)) target.process_names.push_back(*spelling);
  // Nothing is left to file into it; windows it held by other names go along.
  if (source.process_names.empty()) fold_into(tracker, source, target);
  return edited;
}

EditOutcome split_out_executable(WindowTracker& tracker, const GroupId& from, std::string_view process_name,
                                 const GroupIdSource& new_id) {
  const auto source_at = position_of(tracker, from);
  if (!source_at) return Unchanged::GroupGone;
  TrackedGroup& source = tracker.groups[*source_at];
  const auto spelling = listed_spelling(source, process_name);
  if (!spelling) return Unchanged::ExecutableGone;
  // Counts distinct names: a group listing only a.exe and A.EXE holds one executable, and taking
  // it out would leave the group empty.
  if (distinct_executables(source).size() < 2) return Unchanged::NothingToDo;
  Edited edited{words::took_out(*spelling, source.name)};
  // The id is drawn only after all checks have passed, so a refused edit uses none up.
  auto own = TrackedGroup::named(*spelling, new_id());
  // The source keeps at least one executable, its id, its activity and its unread flag; the new
  // group starts with just the windows taken.
  own.windows = take_executable(source, *spelling);
  // `source` is not used after this: the push may move the groups.
  tracker.groups.push_back(std::move(own));
  return edited;
}

EditOutcome reorder_group(WindowTracker& tracker, const GroupId& id, std::size_t to_index) {
  const auto at = position_of(tracker, id);
  if (!at) return Unchanged::GroupGone;
  // The group was found, so the list is not empty and the subtraction cannot wrap. An index past
  // the end means the last place: 9 among 4 groups becomes 3.
  const std::size_t to = std::min(to_index, tracker.groups.size() - 1);
  if (to == *at) return Unchanged::NothingToDo;
  // A reference into the slot, not a copy: after the rotation the slot holds another group, so the
  // words are chosen first.
  const std::string& name = tracker.groups[*at].name;
  // A move by one place is worded as up or down, a longer one by its place: from index 0 to 3
  // reads as place 4.
  Edited edited{to + 1 == *at   ? words::moved_up(name)
                : to == *at + 1 ? words::moved_down(name)
                                : words::moved_to_place(name, to)};
  auto& groups = tracker.groups;
  const auto from_it = groups.begin() + static_cast<std::ptrdiff_t>(*at);
  const auto to_it = groups.begin() + static_cast<std::ptrdiff_t>(to);
  if (to < *at) {
    // The group goes to the front of the range and those it passes shift down by one: A, B, C, D
    // with D sent to index 1 gives A, D, B, C.
    std::rotate(to_it, from_it, from_it + 1);
  } else {
    // The opposite turn, with the end one past the destination so that the destination is
    // included: A sent to index 2 gives B, C, A, D.
    std::rotate(from_it, from_it + 1, to_it + 1);
  }
  return edited;
}

EditOutcome nudge_group(WindowTracker& tracker, const GroupId& id, GroupStep step) {
  const auto at = position_of(tracker, id);
  if (!at) return Unchanged::GroupGone;
  if (step == GroupStep::Up) {
    // Without this, subtracting one from 0 would wrap to a huge index, which reorder_group would
    // take as the last place.
    if (*at == 0) return Unchanged::NothingToDo;
    return reorder_group(tracker, id, *at - 1);
  }
  if (*at + 1 == tracker.groups.size()) return Unchanged::NothingToDo;
  return reorder_group(tracker, id, *at + 1);
}

EditOutcome rename_group(WindowTracker& tracker, const GroupId& id, std::string_view typed_name) {
  const auto at = position_of(tracker, id);
  if (!at) return Unchanged::GroupGone;
  auto name = clean_group_name(typed_name);
  if (!name) return Unchanged::NameRefused;
  TrackedGroup& group = tracker.groups[*at];
  // Compared after cleaning and with case: added spaces around the old name change nothing, while
  // a new capital letter is a rename. Other groups are not consulted, so two may share a name.
  if (*name == group.name) return Unchanged::NothingToDo;
  Edited edited{words::renamed(group.name, *name)};
  group.name = std::move(*name);
  return edited;
}

EditOutcome dissolve_group(WindowTracker& tracker, const GroupId& id, const GroupIdSource& new_id) {
  const auto at = position_of(tracker, id);
  if (!at) return Unchanged::GroupGone;
  // A copy to take apart; the group in the tracker stays whole until it is erased below, so its
  // position remains valid.
  TrackedGroup dissolved = tracker.groups[*at];
  const auto executables = distinct_executables(dissolved);
  if (executables.size() < 2) return Unchanged::NothingToDo;
  std::vector<TrackedGroup> own_groups;
  for (const auto& executable : executables) {
    auto own = TrackedGroup::named(executable, new_id());
    // Each pass takes its executable's windows out of the copy, so what remains after the loop
    // matched none of the listed names.
    own.windows = take_executable(dissolved, executable);
    own_groups.push_back(std::move(own));
  }
  // Windows it held by no name it lists stay with the first of them.
  append_windows(own_groups.front(), std::move(dissolved.windows));

  const bool news = is_unread(tracker, id);
  tracker.unread.erase(id);
  // Settled before the flags are set, because the loop below leaves out the group in view.
  if (tracker.active_group == id) tracker.active_group = own_groups.front().id;
  // Which window brought the news is not known: every group that has windows keeps it.
  for (const auto& own : own_groups) {
    if (news && !own.windows.empty() && tracker.active_group != own.id) tracker.unread.insert_or_assign(own.id, true);
  }
  Edited edited{words::dissolved(dissolved.name)};
  auto& groups = tracker.groups;
  // Erasing returns the place of the group that followed, and inserting there puts the new ones
  // where the old one stood: X, G, Y with G holding a and b becomes X, a, b, Y.
  const auto place = groups.erase(groups.begin() + static_cast<std::ptrdiff_t>(*at));
  groups.insert(place, std::make_move_iterator(own_groups.begin()), std::make_move_iterator(own_groups.end()));
  return edited;
}

EditOutcome apply_group_edit(WindowTracker& tracker, const GroupEdit& edit, const GroupIdSource& new_id) {
  // Only the two edits that create groups are given the id source. An edit type added to the
  // variant needs its own handler here, or the visit does not compile.
  return std::visit(
      Overloaded{
          [&](const MergeGroups& e) { return merge_groups(tracker, e.dragged, e.target); },
          [&](const MoveExecutable& e) { return move_executable(tracker, e.from, e.process_name, e.to); },
          [&](const SplitOutExecutable& e) { return split_out_executable(tracker, e.from, e.process_name, new_id); },
          [&](const ReorderGroup& e) { return reorder_group(tracker, e.id, e.to_index); },
          [&](const NudgeGroup& e) { return nudge_group(tracker, e.id, e.step); },
          [&](const RenameGroup& e) { return rename_group(tracker, e.id, e.name); },
          [&](const DissolveGroup& e) { return dissolve_group(tracker, e.id, new_id); },
      },
      edit);
}

}  // namespace tessaron
