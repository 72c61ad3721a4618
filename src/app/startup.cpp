#include "app/startup.h"

#include "core/log.h"
#include "core/os.h"

namespace tessaron {
namespace {

std::filesystem::path directory_of_executable() {
  const auto exe = executable_path();
  if (!exe || !exe->has_parent_path()) return ".";
  return exe->parent_path();
}

}  // namespace

int run_tessaron() {
  // 1-2. The log comes first so every later step can report.
  log::init(directory_of_executable() / "tessaron.log");
  // 3.
  log::info(log::kCore, "Tessaron starting");

  // The worker and the shelf are not wired yet: the program ends here.
  log::info(log::kCore, "Tessaron shutting down");
  return 0;
}

}  // namespace tessaron
