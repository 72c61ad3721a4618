#pragma once
// One running copy per program folder, with the names of app/instance_name.h.

#include <windows.h>

#include <filesystem>
#include <functional>
#include <optional>

#include "core/win32/handles.h"

namespace tessaron::win32 {

// Holds the folder's mutex, and the event later starts signal, for as long as
// it lives: the program keeps it until the process ends.
class SingleInstance {
 public:
  SingleInstance(UniqueKernelHandle mutex, UniqueKernelHandle show_event)
      : mutex_(std::move(mutex)), show_event_(std::move(show_event)) {}

  // A check, for the worker's poll, of whether another start has asked for the
  // shelf since the last check. It never blocks, and the event resets itself
  // when the check sees it. The check borrows the event: it must not outlive
  // this owner.
  std::function<bool()> show_requests() const;
  // The event itself, borrowed like the check, for a wait that wants to wake
  // on a request; null when the system refused it.
  HANDLE show_event() const { return show_event_.get(); }

 private:
  UniqueKernelHandle mutex_;
  UniqueKernelHandle show_event_;
};

// Called before anything touches a file. The first start from `directory`
// gets the owner. While it lives, a later start from the same folder (in any
// spelling of its case) signals its event and gets nothing: it should exit.
// When the system refuses the mutex, the start runs unguarded.
std::optional<SingleInstance> acquire_single_instance(const std::filesystem::path& directory);

}  // namespace tessaron::win32
