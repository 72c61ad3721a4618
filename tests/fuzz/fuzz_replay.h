#pragma once
// For the replay tests: runs one registered fuzz target on some bytes.

#include <string>
#include <string_view>

namespace tessaron::fuzz {

void run_target(const std::string& name, std::string_view bytes);

}  // namespace tessaron::fuzz
