#pragma once
// One user group as stored in groups.json.

#include <string>
#include <vector>

namespace tessaron {

struct PersistedGroup {
  std::string name;
  std::vector<std::string> process_names;

  friend bool operator==(const PersistedGroup&, const PersistedGroup&) = default;
};

}  // namespace tessaron
