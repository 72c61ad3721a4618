/*
 * Builds the element tree of the shelf window from the current state. The entry point picks the
 * welcome card or the shelf; for the shelf, each group is first given a card kind, then built as
 * that card and placed in a scrolling strip that also takes drops. One snapshot of the group order
 * is shared by the cards and the strip, so they all work from the same order. User input comes
 * back as messages such as EditRequested or UndoRequested, and nothing here edits the groups.
 */
#include "shelf/view.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/log.h"

namespace tessaron::shelf {
namespace {

using ui::Color;

constexpr Color kWelcomeText{0.78f, 0.82f, 0.9f, 1};
// At the top the note ends the strip of cards, as wide as a card or so.
constexpr float kTopUndoNoteWidth = 220;

// Searches by id from the front. The pointer refers into state.groups, so it holds only until that
// list changes. Null means no group has the id, and callers have to allow for it.
const WindowGroup* find_group(const ShelfState& state, const GroupId& id) {
  for (const auto& group : state.groups) {
    if (group.id == id) return &group;
  }
  return nullptr;
}

ShelfElement card_for(const ShelfState& state, const WindowGroup& group, CardKind kind,
                      const std::shared_ptr<const GroupOrder>& order) {
  const bool top = state.dock == DockPosition::Top;
  CardEditing editing{order, top ? ui::Axis::Horizontal : ui::Axis::Vertical, std::nullopt};
  // Just the card being renamed receives the text; for the other groups rename_text stays empty.
  if (state.renaming && state.renaming->id == group.id) editing.rename_text = state.renaming->text;
  switch (kind) {
    case CardKind::ExpandedTopPanel: return expanded_top_panel(group, state.config, editing);
    case CardKind::ExpandedCard: return expanded_card(group, state.config, expanded_card_length(state), editing);
    case CardKind::CompactTile: return compact_tile(group, state.config, top, editing);
    case CardKind::CollapsedTopCard: return collapsed_top_card(group, state.config, editing);
    // Both leave the switch for the collapsed card below, so the function returns an element for
    // any kind. shelf_layout drops None before it calls here.
    case CardKind::CollapsedCard:
    case CardKind::None: break;
  }
  return collapsed_card(group, state.config, editing);
}

// The shelf's space around the cards: a window row dropped there becomes a
// group of its own, a card goes to the end.
ShelfElement takes_drops_on_space(ShelfElement strip, const std::shared_ptr<const GroupOrder>& order) {
  return ui::container<ShelfMessage>(std::move(strip))
      .width(ui::Length::fill())
      .height(ui::Length::fill())
      .on_drop([order](const DraggedItem& item) -> std::optional<ShelfMessage> {
        // The handler keeps its own share of the order, because a drop arrives after the function
        // that built it has returned. An item that leads to no edit sends no message.
        auto edit = drop_on_space(*order, item);
        if (!edit) return std::nullopt;
        return ShelfMessage(EditRequested{std::move(*edit)});
      });
}

}  // namespace

// The window id is ignored: the state alone decides. While show_welcome is set the welcome card
// replaces the whole shelf, grab handle included.
ShelfElement view(const ShelfState& state, ui::WindowId) {
  if (state.show_welcome) return welcome_card();
  return shelf_layout(state);
}

// The order of the tests matters. With group A expanded out of A and B, A gets the expanded form
// for its dock, while B becomes a compact tile, or None in icon-only mode. With nothing expanded,
// both are compact tiles in icon-only mode and collapsed cards otherwise.
CardKind card_kind(const ShelfState& state, const WindowGroup& group) {
  const bool any_expanded = state.expanded;
  const bool this_expanded = state.expanded && group.id == state.expanded_group;
  const bool icon_only = state.config.icon_only_mode;
  const bool top = state.dock == DockPosition::Top;
  if (icon_only && any_expanded && !this_expanded) return CardKind::None;
  // Tested before icon_only below, so the expanded group opens in full even in icon-only mode.
  if (this_expanded) return top ? CardKind::ExpandedTopPanel : CardKind::ExpandedCard;
  // any_expanded can only mean another group here, since the expanded one has returned above.
  if (any_expanded || icon_only) return CardKind::CompactTile;
  return top ? CardKind::CollapsedTopCard : CardKind::CollapsedCard;
}

// On a side dock with a monitor height of 1080, a scale of 1 and 5 groups, 1080 - 24 leaves 1056,
// the four other tiles take 42 * 5 - 42 = 168, and the card gets 888. With 30 groups the tiles
// would need 1218, so the result is 0.
std::uint32_t expanded_card_length(const ShelfState& state) {
  std::int64_t length = 0;
  if (state.dock == DockPosition::Top) {
    length = state.config.shelf_width;
  } else {
    // NaN counts as 0.
    // The monitor's height in layout units.
    const float height = std::isnan(state.monitor_height) ? 0.0f : state.monitor_height / state.scale;
    // Clamped while still a float, because casting a float that is out of the integer's range is
    // undefined behaviour.
    length = static_cast<std::int64_t>(std::clamp(height, 0.0f, 65535.0f));
  }
  // Signed 64-bit arithmetic lets the differences go below zero and be cut to 0; in unsigned
  // arithmetic they would wrap to a huge length.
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
  // Each state starts as a copy of the one before, so border and text colour are set once. Changes
  // to normal belong above this line, or hovered and pressed miss them.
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
                                             line("\u2022 Alt+Shift+1-9 quick switch", 11),
                                             line("\u2022 Alt+Shift+PgUp/PgDn navigate", 11),
                                             line("  (leaves AltGr characters free)", 11),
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
  dots.reserve(5);
  // Five dots of 3 with four gaps of 3 make a run of 27, which fits the 30 high handle of a side
  // dock. The top dock lays the same run out sideways, so 14 is high enough there.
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

// Counts 0 to 9 pass, then 20, 40, 60 and so on; 10 to 19 are skipped.
bool expanded_render_log_due(std::uint32_t count) { return count < 10 || count % 20 == 0; }

// An expanded_group that is no longer in the list still gives a line, with 0 windows.
std::string expanded_render_line(const ShelfState& state) {
  const WindowGroup* group = find_group(state, state.expanded_group);
  const std::size_t windows = group ? group->windows.size() : 0;
  return "[view] Rendering EXPANDED group=" + state.expanded_group.short_text() + " with " + std::to_string(windows) +
         " windows, is_top=" + (state.dock == DockPosition::Top ? "true" : "false") +
         ", icon_only=" + (state.config.icon_only_mode ? "true" : "false");
}

ShelfElement shelf_layout(const ShelfState& state) {
  // The counter moves only while a group is expanded, since && stops before it otherwise. The
  // value before the increment is tested, so the first expanded render passes 0 and is logged.
  if (state.expanded && expanded_render_log_due(state.expanded_renders++)) {
    log::info(log::kShelf, expanded_render_line(state));
  }
  const bool top = state.dock == DockPosition::Top;
  const auto order = GroupOrder::of(state.groups);
  std::vector<ShelfElement> cards;
  for (const auto& group : state.groups) {
    const CardKind kind = card_kind(state, group);
    // A None group gets no element at all, so it leaves no gap from the strip's spacing.
    if (kind != CardKind::None) cards.push_back(card_for(state, group, kind, order));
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
  // Wrapped before the undo note is added, so the note lies outside the area that takes these
  // drops.
  strip = takes_drops_on_space(std::move(strip), order);
  // The note takes room from the strip rather than lying over it: the
  // compositor's live thumbnails would cover it.
  if (auto note = undo_note(state)) {
    // The new element is built from the old strip before it replaces it. On the top dock the note
    // stands to the right of the cards, on a side dock below them.
    strip = top ? ShelfElement(ui::row<ShelfMessage>({strip, *note}).align_items(ui::Alignment::Center))
                : ShelfElement(ui::column<ShelfMessage>({strip, *note}));
  }
  // The handle comes first in a column for both docks; only its own dots change direction.
  return ui::container<ShelfMessage>(ui::column<ShelfMessage>({grab_handle(top), strip}))
      .width(ui::Length::fill())
      .height(ui::Length::fill());
}

std::optional<ShelfElement> undo_note(const ShelfState& state) {
  // No clock is read here: the note shows for as long as both fields are set, so its time ends
  // only when the state drops undo_note_until.
  if (!state.undo_note_until || !state.undoable_edit) return std::nullopt;
  ui::ButtonStyle link = plain_button_style();
  link.normal.text_color = accent_color(state.config);
  link.hovered.text_color = Color::white();
  link.pressed.text_color = Color::white();
  // The description wraps; the link keeps its place at the end.
  auto line = ui::row<ShelfMessage>(
                  {ui::text(*state.undoable_edit + " \u00b7").size(11).color(kWelcomeText).width(ui::Length::fill()),
                   ui::button<ShelfMessage>(ui::text("Undo").size(11))
                       .on_press(UndoRequested{})
                       .padding(ui::Padding(0, 2))
                       .style(link)})
                  .spacing(4)
                  .align_items(ui::Alignment::Center);
  const bool top = state.dock == DockPosition::Top;
  // The top dock needs a fixed width because the note shares a row with a strip that fills; on a
  // side dock it has a line to itself and can take the full width.
  return ui::container<ShelfMessage>(line)
      .width(top ? ui::Length(kTopUndoNoteWidth) : ui::Length::fill())
      .padding(ui::Padding(6, 8))
      .background(Color{0.1f, 0.1f, 0.14f, 0.92f})
      .border({Color{0.35f, 0.35f, 0.4f, 0.6f}, 1, ui::Radius(6)});
}

}  // namespace tessaron::shelf
