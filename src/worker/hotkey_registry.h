#pragma once
// The worker's global hotkeys: registered once from the configuration's table,
// then drained from the worker thread's queue on every poll. They are given up
// while the settings window records a combination, which would otherwise reach
// the worker instead of the window, and taken back afterwards.

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "config/app_config.h"
#include "config/hotkeys.h"
#include "config/problems.h"
#include "core/channel.h"
#include "core/messages.h"
#include "platform/hotkey_host.h"
#include "platform/keyboard_layout.h"

namespace tessaron {

// What a hotkey can do to the groups; the worker supplies its group switching.
class GroupSwitcher {
 public:
  GroupSwitcher() = default;
  GroupSwitcher(const GroupSwitcher&) = delete;
  GroupSwitcher& operator=(const GroupSwitcher&) = delete;
  virtual ~GroupSwitcher() = default;

  // Nothing happens when there is no group at position `n`.
  virtual void switch_to_index(std::uint64_t n) = 0;
  virtual void switch_next_group() = 0;
  virtual void switch_previous_group() = 0;
};

// The registrations that succeeded, by hotkey id; releases them when discarded.
// A combination refused before the system is asked (F12, one that types a
// character on a layout in `layouts`) is reported like a taken one.
class HotkeyRegistry {
 public:
  explicit HotkeyRegistry(HotkeyHost& host, KeyboardLayouts* layouts = nullptr) : host_(host), layouts_(layouts) {}
  HotkeyRegistry(const HotkeyRegistry&) = delete;
  HotkeyRegistry& operator=(const HotkeyRegistry&) = delete;
  ~HotkeyRegistry();

  const std::map<std::int32_t, HotkeyBinding>& bindings() const { return bindings_; }
  std::int32_t next_id() const { return next_id_; }

  // Registers every good binding of the table under ids counting up from the
  // next id; bad entries and refused combinations are reported as
  // "[tessaron/hotkeys] ..." problems. Returns how many were registered.
  std::size_t register_table(const HotkeyTable& table, ProblemReport& problems);
  // The same with the problems' lines on `errors`.
  std::size_t register_table(const HotkeyTable& table, std::ostream& errors);

  // Handles every hotkey message waiting in the thread's queue, without waiting
  // for more. Returns how many of them asked the shelf to toggle. A hotkey
  // acts again only after its key was seen released (notice_releases, which
  // this calls first): a held key's repeats are dropped, where the system
  // sends them in spite of MOD_NOREPEAT.
  std::size_t dispatch(GroupSwitcher& groups, const Sender<InboxMessage>& shelf);

  // Whether a hotkey that acted is still waiting for its key to be seen released.
  bool holding() const { return !held_.empty(); }
  // Looks whether the held hotkeys' keys are up.
  void notice_releases();

  // Releases every registration; ids are not reused afterwards.
  void unregister_all();

  // Releases every registration but remembers it, until take_back; a second
  // release before that changes nothing. Returns how many were released.
  std::size_t release();
  bool released() const { return !released_.empty(); }
  // Registers what release gave up again, under new ids; a combination that
  // another program took meanwhile is reported as at start. Returns how many
  // were registered.
  std::size_t take_back(ProblemReport& problems);

 private:
  // A good entry of the table, as the configuration spells it.
  struct Entry {
    std::string action_text;
    std::string combo_text;
    HotkeyBinding binding;
  };
  // Registers the entry under the next id (spent either way); reports a refusal.
  bool take(const Entry& entry, ProblemReport& problems);

  HotkeyHost& host_;
  KeyboardLayouts* layouts_;
  std::map<std::int32_t, HotkeyBinding> bindings_;
  // Hotkeys that acted and whose key has not been seen released since.
  std::set<std::int32_t> held_;
  // The entries behind bindings_, by the same ids.
  std::map<std::int32_t, Entry> entries_;
  // What release gave up, in id order.
  std::vector<Entry> released_;
  std::int32_t next_id_ = 1;
};

}  // namespace tessaron
