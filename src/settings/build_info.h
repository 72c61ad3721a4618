#pragma once
// What the settings window's footer says about this build.

#include <string>

namespace tessaron::settings {

// "Tessaron 0.1.0 (abc1234, 2026-12-16)": the program's version, the source
// revision it was built from and that revision's date.
std::string program_version();

// "Tessaron 0.1.0 (abc1234, 2026-12-16) · toml++ 3.3.0, nlohmann/json 3.11.2, spdlog 1.10.0, fmt 9.1.0, stb":
// the program's version, the source revision and its date, and the libraries built in.
std::string version_line();

}  // namespace tessaron::settings
