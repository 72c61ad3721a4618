#pragma once
// The names that keep one running copy per program folder: a mutex the first
// start holds, and an event later starts signal to have its shelf shown.
// Copies in different folders get different names, so they run side by side.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace tessaron {

struct InstanceNames {
  std::string mutex;       // "Local\Tessaron-" and 16 upper-case hex digits
  std::string show_event;  // the mutex's name and "-show"

  friend bool operator==(const InstanceNames&, const InstanceNames&) = default;
};

// Upper-cases UTF-16 text as the system does when it compares file names.
using UpperCase = std::function<std::u16string(std::u16string_view)>;

// 64-bit FNV-1a of the bytes.
std::uint64_t fnv1a_64(std::string_view bytes);

// The names for the program folder `directory`, a full path in UTF-16. The
// spellings of one folder give one name: "/" counts as "\", trailing
// separators are dropped, and case is folded with `upper` before hashing.
InstanceNames instance_names(std::u16string_view directory, const UpperCase& upper);

}  // namespace tessaron
