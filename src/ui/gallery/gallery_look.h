/*
 * Keeps the colours and small drawing helpers that both windows share, so that a card in the strip
 * and a sample in the main window look alike. The helpers build on plain(), which packs a
 * background, a border and a text colour into one Appearance.
 */
#pragma once
// The gallery's colours and the small pieces both of its windows draw with.

#include <optional>
#include <string>

#include "ui/gallery/gallery.h"

namespace tessaron::ui::gallery {

inline const Color kWhite = Color::white();
inline const Color kGrey{0.42f, 0.42f, 0.42f, 1};
inline const Color kSoft{0.78f, 0.82f, 0.9f, 1};
inline const Color kGold{0.85f, 0.68f, 0.2f, 1};
inline const Color kAccent = palette::kPrimary;
inline const Color kPanel{0.06f, 0.06f, 0.06f, 0.75f};
inline const Color kLine{0.16f, 0.16f, 0.16f, 0.8f};

// "Blue" has no test and reaches the last line, as does any unknown name.
inline Color accent_of(const std::string& name) {
  if (name == "Purple") return {0.55f, 0.36f, 1.0f, 1};
  if (name == "Green") return {0.2f, 0.8f, 0.4f, 1};
  if (name == "Orange") return {1.0f, 0.55f, 0.2f, 1};
  if (name == "Red") return {0.95f, 0.3f, 0.3f, 1};
  if (name == "Gold") return kGold;
  if (name == "Cyan") return {0.2f, 0.8f, 0.9f, 1};
  if (name == "Pink") return {1.0f, 0.45f, 0.7f, 1};
  if (name == "White") return {0.95f, 0.95f, 0.95f, 1};
  return kAccent;
}

inline Appearance plain(std::optional<Color> bg, Border border = {}, std::optional<Color> text = kWhite) {
  return {bg, border, text};
}

inline Element<Message> dot(float size, Color color) {
  // A radius of half the size makes the square a circle: size 6 gets radius 3.
  return container<Message>(space(size, size)).style(plain(color, {{}, 0, size / 2}));
}

inline Element<Message> badge(const std::string& label) {
  return container<Message>(text(label).size(10).color(kWhite))
      .padding({2, 6})
      .style(plain(Color{0.22f, 0.22f, 0.28f, 0.85f}, {{}, 0, 8}));
}

}  // namespace tessaron::ui::gallery
