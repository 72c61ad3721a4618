/*
 * Builds the same groups on every call, apart from their random ids, so runs that use them stay
 * comparable.
 */
#pragma once
// Ten groups of one to three windows, with icons: a busy shelf for benchmarks.

#include <string>
#include <utility>
#include <vector>

#include "core/records.h"

namespace tessaron::bench {

inline RgbaImage bench_icon(std::uint8_t shade) {
  std::vector<std::uint8_t> px(32 * 32 * 4);
  for (std::size_t i = 0; i < px.size(); i += 4) {
    px[i] = shade;
    px[i + 1] = static_cast<std::uint8_t>(i % 251);
    px[i + 2] = 220;
    px[i + 3] = 255;
  }
  return RgbaImage(32, 32, std::move(px));
}

inline std::vector<WindowGroup> ten_groups() {
  std::vector<WindowGroup> groups;
  for (std::uint8_t g = 0; g < 10; ++g) {
    WindowGroup group;
    group.id = GroupId::random();
    group.label = "application" + std::to_string(g) + ".exe";
    // The shade tells the icons apart, and the highest, 25 * 9 = 225, still fits in a byte.
    group.icon = bench_icon(static_cast<std::uint8_t>(25 * g));
    group.is_active = g == 0;
    // Window counts cycle 1, 2, 3, so the ten groups hold 19 windows.
    for (int w = 0; w < 1 + g % 3; ++w) {
      // Handles stay unique because w is below 100: group 2 gets 200, 201 and 202.
      group.windows.push_back({"Document " + std::to_string(w) + " \u2014 Application " + std::to_string(g),
                               std::nullopt, static_cast<WindowHandle>(100 * g + w)});
    }
    group.window_count = group.windows.size();
    groups.push_back(std::move(group));
  }
  return groups;
}

}  // namespace tessaron::bench
