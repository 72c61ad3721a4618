#include "shelf/view.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/log.h"

namespace tessaron::shelf {
namespace {

using ui::Color;

constexpr Color kWelcomeText{0.78f, 0.82f, 0.9f, 1};

const WindowGroup* find_group(const ShelfState& state, const GroupId& id) {
  for (const auto& group : state.groups) {
    if (group.id == id) return &group;
  }
  return nullptr;
}

ShelfElement card_for(const ShelfState& state, const WindowGroup& group, CardKind kind) {
  const bool top = state.dock == DockPosition::Top;
  switch (kind) {
    case CardKind::ExpandedTopPanel: return expanded_top_panel(group, state.config);
    case CardKind::ExpandedCard: return expanded_card(group, state.config, expanded_card_length(state));
    case CardKind::CompactTile: return compact_tile(group, state.config, top);
    case CardKind::CollapsedTopCard: return collapsed_top_card(group, state.config);
    case CardKind::CollapsedCard:
    case CardKind::None: break;
  }
  return collapsed_card(group, state.config);
}

}  // namespace

ShelfElement view(const ShelfState& state, ui::WindowId) {
  if (state.show_welcome) return welcome_card();
  return shelf_layout(state);
}

CardKind card_kind(const ShelfState& state, const WindowGroup& group) {
  const bool any_expanded = state.expanded;
  const bool this_expanded = state.expanded && group.id == state.expanded_group;
  const bool icon_only = state.config.icon_only_mode;
  const bool top = state.dock == DockPosition::Top;
  if (icon_only && any_expanded && !this_expanded) return CardKind::None;
  if (this_expanded) return top ? CardKind::ExpandedTopPanel : CardKind::ExpandedCard;
  if (any_expanded || icon_only) return CardKind::CompactTile;
  return top ? CardKind::CollapsedTopCard : CardKind::CollapsedCard;
}

std::uint32_t expanded_card_length(const ShelfState& state) {
  std::int64_t length = 0;
  if (state.dock == DockPosition::Top) {
    length = state.config.shelf_width;
  } else {
    // NaN counts as 0.
    // The monitor's height in layout units.
    const float height = std::isnan(state.monitor_height) ? 0.0f : state.monitor_height / state.scale;
    length = static_cast<std::int64_t>(std::clamp(height, 0.0f, 65535.0f));
  }
  const std::int64_t after_handle = std::max<std::int64_t>(length - 24, 0);
  const std::int64_t other_tiles = 42 * static_cast<std::int64_t>(state.groups.size()) - 42;
  return static_cast<std::uint32_t>(std::max<std::int64_t>(after_handle - other_tiles, 0));
}

ShelfElement welcome_card() {
  auto line = [](const char* content, float size) {
    return ShelfElement(ui::text(content).size(size).color(kWelcomeText));
  };
  auto spacer = [](float size) { return ShelfElement(ui::text("").size(size)); };
  ui::ButtonStyle got_it;
  // The theme's own button colours, so the card's one button matches the settings window's.
  got_it.normal.background = ui::palette::kPrimary;
  got_it.normal.border = {Color::transparent(), 0, ui::Radius(6)};
  got_it.normal.text_color = Color::white();
  got_it.hovered = got_it.normal;
  got_it.hovered.background = ui::palette::kPrimaryLight;
  got_it.pressed = got_it.hovered;
  auto column = ui::column<ShelfMessage>({
                                             ui::text("Welcome to Tessaron!").size(14).color(Color::white()),
                                             spacer(4),
                                             line("Your windows are grouped by app.", 11),
                                             spacer(6),
                                             line("\u2022 Click a group to switch", 11),
                                             line("\u2022 Click again for windows", 11),
                                             line("\u2022 Ctrl+Alt+1-9 quick switch", 11),
                                             line("\u2022 Ctrl+Alt+\u2190\u2192 navigate", 11),
                                             line("\u2022 Right-click tray for settings", 11),
                                             spacer(8),
                                             ui::button<ShelfMessage>(ui::text("Got it!").size(12))
                                                 .on_press(DismissWelcome{})
                                                 .padding(ui::Padding(5, 12))
                                                 .style(got_it),
                                         })
                    .spacing(2);
  return ui::container<ShelfMessage>(column).padding(ui::Padding(14, 10)).background(Color{0.05f, 0.05f, 0.08f, 0.6f});
}

ShelfElement grab_handle(bool top) {
  std::vector<ShelfElement> dots;
  for (int i = 0; i < 5; ++i) {
    dots.push_back(ui::container<ShelfMessage>(ui::space())
                       .width(3)
                       .height(3)
                       .background(Color{0.55f, 0.55f, 0.6f, 0.7f})
                       .border({Color::transparent(), 0, ui::Radius(1.5f)}));
  }
  if (top) {
    return ui::container<ShelfMessage>(ui::row<ShelfMessage>(std::move(dots)).spacing(3))
        .width(ui::Length::fill())
        .height(14)
        .center();
  }
  return ui::container<ShelfMessage>(ui::column<ShelfMessage>(std::move(dots)).spacing(3))
      .width(ui::Length::fill())
      .height(30)
      .center();
}

bool expanded_render_log_due(std::uint32_t count) { return count < 10 || count % 20 == 0; }

std::string expanded_render_line(const ShelfState& state) {
  const WindowGroup* group = find_group(state, state.expanded_group);
  const std::size_t windows = group ? group->windows.size() : 0;
  return "[view] Rendering EXPANDED group=" + state.expanded_group.short_text() + " with " + std::to_string(windows) +
         " windows, is_top=" + (state.dock == DockPosition::Top ? "true" : "false") +
         ", icon_only=" + (state.config.icon_only_mode ? "true" : "false");
}

ShelfElement shelf_layout(const ShelfState& state) {
  if (state.expanded && expanded_render_log_due(state.expanded_renders++)) {
    log::info(log::kShelf, expanded_render_line(state));
  }
  const bool top = state.dock == DockPosition::Top;
  std::vector<ShelfElement> cards;
  for (const auto& group : state.groups) {
    const CardKind kind = card_kind(state, group);
    if (kind != CardKind::None) cards.push_back(card_for(state, group, kind));
  }
  ui::ScrollbarStyle invisible;  // no rail, no scroller: scrolled by wheel or by dragging the content
  ShelfElement strip =
      top ? ShelfElement(ui::scrollable<ShelfMessage>(ui::row<ShelfMessage>(std::move(cards)).spacing(4).padding(4))
                             .horizontal()
                             .scrollbar({10, 10, 0})
                             .style(invisible)
                             .width(ui::Length::fill())
                             .height(ui::Length::fill()))
          : ShelfElement(ui::scrollable<ShelfMessage>(
                             ui::column<ShelfMessage>(std::move(cards)).spacing(4).padding(4).width(ui::Length::fill()))
                             .vertical()
                             .scrollbar({10, 10, 0})
                             .style(invisible)
                             .width(ui::Length::fill())
                             .height(ui::Length::fill()));
  return ui::container<ShelfMessage>(ui::column<ShelfMessage>({grab_handle(top), strip}))
      .width(ui::Length::fill())
      .height(ui::Length::fill());
}

}  // namespace tessaron::shelf
