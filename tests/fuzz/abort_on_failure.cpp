// libFuzzer builds: a broken property is a crash, so libFuzzer keeps the input.
#include <cstdio>
#include <cstdlib>

#include "fuzz_target.h"

namespace tessaron::fuzz {

void fail(const std::string& what) {
  std::fprintf(stderr, "property broken: %s\n", what.c_str());
  std::abort();
}

}  // namespace tessaron::fuzz
