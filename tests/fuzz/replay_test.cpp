// Replays the committed corpus (corpus/<target>/*) through every fuzz target
// in the normal test build, so an input that once broke a target keeps being
// tried by `make test` without a second compiler.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "fuzz_replay.h"
#include "fuzz_target.h"

namespace tessaron::fuzz {

namespace {

// Targets register while static objects of other source files are being initialised, in no fixed
// order. A local static is built on first use, so the map exists whichever comes first.
std::map<std::string, TargetFunction>& registry() {
  static std::map<std::string, TargetFunction> targets;
  return targets;
}

std::string read_bytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

}  // namespace

void fail(const std::string& what) { ADD_FAILURE() << "property broken: " << what; }

bool register_target(const char* name, TargetFunction function) {
  registry()[name] = function;
  // The value only gives the macro's static bool an initialiser, which is what makes the call run.
  return true;
}

void run_target(const std::string& name, std::string_view bytes) {
  const auto found = registry().find(name);
  // A fatal assertion returns from this function alone; the caller carries on.
  ASSERT_NE(found, registry().end()) << "no fuzz target " << name;
  found->second(bytes);
}

namespace {

std::vector<std::string> target_names() {
  std::vector<std::string> names;
  for (const auto& [name, function] : registry()) names.push_back(name);
  return names;
}

class CorpusReplay : public ::testing::TestWithParam<std::string> {};

TEST_P(CorpusReplay, EveryCommittedInputKeepsTheTargetsProperties) {
  const std::filesystem::path dir = std::filesystem::path(TESSARON_FUZZ_CORPUS) / GetParam();
  ASSERT_TRUE(std::filesystem::is_directory(dir)) << "no seed corpus for " << GetParam() << " in " << dir;
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    if (entry.is_regular_file()) files.push_back(entry.path());
  }
  // Directory iteration has no specified order; sorting keeps runs comparable.
  std::sort(files.begin(), files.end());
  // An empty folder must fail, or the target would pass without trying anything.
  ASSERT_FALSE(files.empty()) << dir;
  for (const auto& file : files) {
    SCOPED_TRACE(file.filename().string());
    run_target(GetParam(), read_bytes(file));
  }
}

// GoogleTest evaluates the generator during its own initialisation, after static registration, so
// the registry is already filled. Target names are C++ identifiers and therefore usable as test
// names.
INSTANTIATE_TEST_SUITE_P(Targets, CorpusReplay, ::testing::ValuesIn(target_names()),
                         [](const auto& info) { return info.param; });

}  // namespace
}  // namespace tessaron::fuzz
