#include "settings/hooks.h"

#include <utility>

#include "settings/build_info.h"
#include "settings/update.h"
#include "shelf/windows.h"

namespace tessaron::settings {

shelf::SettingsHandler handler() { return settings_update; }

shelf::SettingsView view_hook(ProgramFacts facts) {
  return [facts = std::move(facts)](const SettingsForm& form, std::uint32_t monitor_count) {
    return settings_view(form, monitor_count, facts).map([](shelf::SettingsMessage m) {
      return shelf::ShelfMessage(shelf::Settings{std::move(m)});
    });
  };
}

ProgramFacts program_facts(const std::filesystem::path& program_directory) {
  // Read once: the view is drawn often and must not touch the disk.
  return {version_line(), shelf::load_png(program_directory / "tessaron_logo.png")};
}

}  // namespace tessaron::settings
