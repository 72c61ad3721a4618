// Any bytes as groups.json. Whatever loads is saved as bytes that load to the
// same groups, and saving those again changes nothing.
#include <string>

#include "config/groups_file.h"
#include "core/utf8.h"
#include "fuzz_target.h"

TESSARON_FUZZ_TARGET(groups_load) {
  using tessaron::fuzz::require;
  // The file is read only when it is UTF-8, as read_groups_from does.
  if (!tessaron::is_valid_utf8(bytes)) return;
  const auto groups = tessaron::parse_groups(bytes);
  if (!groups) {
    require(groups.error().find(" at line ") != std::string::npos, "an error without its place: " + groups.error());
    return;
  }
  const auto saved = tessaron::groups_json(*groups);
  require(saved.ok(), "loaded groups that cannot be saved: " + (saved ? std::string() : saved.error()));
  const auto reloaded = tessaron::parse_groups(*saved);
  require(reloaded.ok(), "saved groups that do not load: " + (reloaded ? std::string() : reloaded.error()));
  require(*reloaded == *groups, "saved groups load differently");
  const auto saved_again = tessaron::groups_json(*reloaded);
  require(saved_again.ok() && *saved_again == *saved, "saving the reloaded groups gives other bytes");
}
