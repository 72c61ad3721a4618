#pragma once
// The group cards: one element per group in each of its five looks, with the
// identified thumbnail slots the compositor paints windows into, which show
// the windows' still pictures where it does not (shelf/picture_slot.h).
// Pure functions of a group and the configuration.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "config/app_config.h"
#include "core/records.h"
#include "shelf/drops.h"
#include "shelf/messages.h"
#include "ui/widgets.h"

namespace tessaron::shelf {

using ShelfElement = ui::Element<ShelfMessage>;

// How a card takes part in editing the groups. Without an order the card
// only clicks (the tests of its looks).
struct CardEditing {
  // Every drop target judges drops by it (shelf/drops.h).
  std::shared_ptr<const GroupOrder> order;
  // The way the cards lie: beside them is before or after along it.
  ui::Axis axis = ui::Axis::Vertical;
  // The rename field's text, when it is open on this card.
  std::optional<std::string> rename_text;
};

// --- Pieces ------------------------------------------------------------------
// "1 window", "12 windows"; nothing for none.
std::optional<std::string> count_text(std::uint64_t windows);
// What the card calls the group, its first character upper-cased: the name a
// person gave it, or else what the worker shows (its executable, "N apps").
std::string card_label(const WindowGroup& group);
// A label longer than `max_length`: its first max_length - 2 characters and "...".
std::string truncate_label(std::string_view label, std::uint32_t max_length);

ui::Color accent_color(const AppConfig& config);
// Green up to 5 s of inactivity, yellow up to 30 s, none after.
std::optional<ui::Color> activity_dot_color(std::uint64_t activity_age_secs);
// White while the group was active in the last 30 s, grey after.
ui::Color label_color(std::uint64_t activity_age_secs);
// The looks shared by every group card and compact tile.
ui::ButtonStyle card_button_style();
// Window rows and headers: no chrome in any state.
ui::ButtonStyle plain_button_style();

// The group's icon `size` square, or empty space of that size.
ShelfElement group_icon(const WindowGroup& group, float size);

// --- Cards ---------------------------------------------------------------------
// Side of the compact tile: max(icon + 20, 38), 6 less on a side dock.
float compact_tile_size(const AppConfig& config, bool top);
// Height of each window's slot in an expanded card of `available` length.
std::uint32_t window_slot_height(std::size_t windows, std::uint32_t available);
// Width of a collapsed card at the top dock.
float collapsed_top_card_width(const AppConfig& config);
// Width of each window's slot in the top dock's expanded panel.
float top_panel_slot_width(const AppConfig& config);

ShelfElement compact_tile(const WindowGroup& group, const AppConfig& config, bool top, const CardEditing& editing = {});
ShelfElement collapsed_card(const WindowGroup& group, const AppConfig& config, const CardEditing& editing = {});
ShelfElement collapsed_top_card(const WindowGroup& group, const AppConfig& config, const CardEditing& editing = {});
ShelfElement expanded_card(const WindowGroup& group, const AppConfig& config, std::uint32_t available,
                           const CardEditing& editing = {});
ShelfElement expanded_top_panel(const WindowGroup& group, const AppConfig& config, const CardEditing& editing = {});

}  // namespace tessaron::shelf
