#pragma once
// The default face of native builds, loaded once for every benchmark of a program.

#include <memory>
#include <vector>

#include "ui/fake/headless_host.h"
#include "ui/text.h"

namespace tessaron::bench {

inline ui::Fonts& fonts() {
  static ui::Fonts f = [] {
    std::vector<std::unique_ptr<ui::GlyphRasterizer>> faces;
    if (auto face = ui::load_truetype_file(ui::kDefaultFontPath)) faces.push_back(std::move(face));
    return ui::Fonts(std::move(faces));
  }();
  return f;
}

}  // namespace tessaron::bench
