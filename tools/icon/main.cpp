// tessaron-icon [DIRECTORY]: renders the program's icon files into DIRECTORY
// (default: assets). The Windows build uses the committed copies.
#include <iostream>

#include "icon/icon_files.h"

int main(int argc, char** argv) {
  const std::filesystem::path directory = argc > 1 ? argv[1] : "assets";
  if (argc > 2 || !std::filesystem::is_directory(directory)) {
    std::cerr << "usage: tessaron-icon [EXISTING_DIRECTORY]\n";
    return 2;
  }
  if (const auto written = tessaron::icon::write_icon_assets(directory); !written) {
    std::cerr << "tessaron-icon: " << written.error() << '\n';
    return 1;
  }
  return 0;
}
