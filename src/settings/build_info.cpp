/*
 * Builds the version texts from constants fixed at compile time: the program's version and source
 * stamp, then the library versions from their own headers' macros. version_line extends
 * program_version, so a change to the latter shows in both.
 */
#include "settings/build_info.h"

#include <fmt/core.h>
#include <spdlog/version.h>

#include <toml++/impl/version.h>
#include <nlohmann/json.hpp>

#include "settings/build_stamp.h"

namespace tessaron::settings {
namespace {

std::string dotted(int major, int minor, int patch) {
  return std::to_string(major) + "." + std::to_string(minor) + "." + std::to_string(patch);
}

}  // namespace

std::string program_version() {
  std::string line = "Tessaron " + std::string(kProgramVersion);
  // A build outside a git checkout has neither.
  if (*kSourceRevision != '\0') line += " (" + std::string(kSourceRevision) + ", " + kSourceDate + ")";
  return line;
}

std::string version_line() {
  std::string line = program_version();
  line += " \u00b7 toml++ " + dotted(TOML_LIB_MAJOR, TOML_LIB_MINOR, TOML_LIB_PATCH);
  line += ", nlohmann/json " +
          dotted(NLOHMANN_JSON_VERSION_MAJOR, NLOHMANN_JSON_VERSION_MINOR, NLOHMANN_JSON_VERSION_PATCH);
  line += ", spdlog " + dotted(SPDLOG_VER_MAJOR, SPDLOG_VER_MINOR, SPDLOG_VER_PATCH);
  // fmt packs its version into one number: 90100 gives 90100 / 10000 = 9, 901 % 100 = 1 and 90100
  // % 100 = 0, so "9.1.0".
  line += ", fmt " + dotted(FMT_VERSION / 10000, FMT_VERSION / 100 % 100, FMT_VERSION % 100);
  line += ", stb";
  return line;
}

}  // namespace tessaron::settings
