#pragma once
// One source per fuzz target, built two ways: with libFuzzer (preset
// linux-fuzz, `make fuzz`) each target is its own program whose entry is
// LLVMFuzzerTestOneInput; in the normal test build every target registers
// itself instead, and fuzz_replay_tests runs the committed corpus through all
// of them, so an input that once crashed keeps being tried.
//
//   TESSARON_FUZZ_TARGET(groups_load) {
//     ... use `bytes` (a std::string_view) ...
//     fuzz::require(condition, "what went wrong");
//   }

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace tessaron::fuzz {

using TargetFunction = void (*)(std::string_view bytes);

// A broken property. With libFuzzer this aborts, so the input is kept as a
// crash; in the replay it fails the running test and the replay goes on.
void fail(const std::string& what);

inline void require(bool holds, const std::string& what) {
  if (!holds) fail(what);
}

// Replay build only: the registry of targets by name.
bool register_target(const char* name, TargetFunction function);

}  // namespace tessaron::fuzz

#ifdef TESSARON_LIBFUZZER
#define TESSARON_FUZZ_TARGET(name)                                                    \
  static void fuzz_target_##name(std::string_view bytes);                             \
  extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) { \
    fuzz_target_##name(std::string_view(reinterpret_cast<const char*>(data), size));  \
    return 0;                                                                         \
  }                                                                                   \
  static void fuzz_target_##name(std::string_view bytes)
#else
#define TESSARON_FUZZ_TARGET(name)                                   \
  static void fuzz_target_##name(std::string_view bytes);            \
  [[maybe_unused]] static const bool fuzz_registered_##name =        \
      ::tessaron::fuzz::register_target(#name, &fuzz_target_##name); \
  static void fuzz_target_##name(std::string_view bytes)
#endif
