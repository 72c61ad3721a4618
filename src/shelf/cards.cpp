/*
 * Turns a window group and the configuration into the element the shelf shows for it: an icon
 * tile, a collapsed card for the side or the top dock, or an expanded card or panel with a slot
 * per window. The builders at the end put together the small pieces above them, and the two
 * collapsed looks share one builder fed with different sizes. Presses, typing, drags and drops
 * leave as ShelfMessage values, so nothing here changes a group. The order in CardEditing switches
 * the menu, drag and drop handlers on; its rename text swaps the label for a text field.
 */
#include "shelf/cards.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "core/ascii.h"
#include "core/shared_state.h"
#include "core/title_text.h"
#include "core/unicode_text.h"
#include "desktop/group_edits.h"
#include "shelf/group_editing.h"
#include "shelf/picture_slot.h"

namespace tessaron::shelf {
namespace {

using ui::Color;

constexpr Color kWhite = Color::white();
// The alpha of this fill and the next is replaced wherever they are used: with_alpha puts in
// card_opacity here and row_opacity for the rows.
constexpr Color kCardFill{0.05f, 0.05f, 0.08f, 1};
constexpr Color kRowFill{0.08f, 0.08f, 0.1f, 1};
constexpr Color kRowBorder{0.25f, 0.25f, 0.25f, 0.5f};
constexpr Color kBadgeFill{0.22f, 0.22f, 0.28f, 0.85f};
constexpr Color kUnread{1.0f, 0.42f, 0.21f, 1};
constexpr Color kHeaderFill{0.16f, 0.16f, 0.2f, 0.95f};

Color with_alpha(Color c, float alpha) { return {c.r, c.g, c.b, alpha}; }

// `inactive` counts only for a group that is not active; the active one takes the accent colour at
// twice the width. The radius is the same in both cases, so activation leaves the corners alone.
ui::Border card_border(const WindowGroup& group, const AppConfig& config, Color inactive) {
  if (group.is_active) return {accent_color(config), 2, ui::Radius(config.border_radius)};
  return {inactive, 1, ui::Radius(config.border_radius)};
}

// A card's click, which carries its instant: an expansion's pulse counts from it.
auto clicked(const GroupId& id) {
  return [id](ui::Instant at) { return GroupClicked{id, at}; };
}

// Two less than the card around it, with a floor of 0: a border_radius of 1 gives 0 instead of -1.
float row_radius(const AppConfig& config) { return std::max(config.border_radius - 2, 0.0f); }
// A row is 0.1 more opaque than its card so that it stands out from it, capped at 1: a
// card_opacity of 0.95 gives 1, not 1.05.
float row_opacity(const AppConfig& config) { return std::min(config.card_opacity + 0.1f, 1.0f); }

// A corner radius of half the side makes the square a circle: size 6 gets radius 3.
ShelfElement dot(float size, Color color) {
  return ui::container<ShelfMessage>(ui::space())
      .width(size)
      .height(size)
      .background(color)
      .border({Color::transparent(), 0, ui::Radius(size / 2)});
}

// The card's label, or the rename field in its place while it is open.
ShelfElement label_or_field(ShelfElement label, float text_size, const CardEditing& editing) {
  if (!editing.rename_text) return label;
  // The field shows rename_text and reports typing as RenameTyped, so the text lives in the state
  // the card is built from. Losing the focus cancels just as on_cancel does; only a submit asks
  // for the new name. The id is the same on whichever card the field opens, so one card at a time
  // should carry a rename text.
  return ui::text_input<ShelfMessage>("", *editing.rename_text)
      .on_input([](std::string text) { return ShelfMessage(RenameTyped{std::move(text)}); })
      .on_submit(RenameSubmitted{})
      .on_cancel(RenameCancelled{})
      .on_blur(RenameCancelled{})
      .max_length(kMaxGroupNameLength)
      .size(text_size)
      .padding(ui::Padding(2, 4))
      .id(kRenameFieldId);
}

// A drop target judging drops on the card of `group`, before or after it along the cards' axis.
template <class B>
B& takes_drops(B& widget, const WindowGroup& group, const CardEditing& editing) {
  if (!editing.order) return widget;
  // The handler outlives this call, so it shares ownership of the order and copies the id; a
  // reference to `group` could dangle by the time something is dropped.
  return widget.drop_edges(editing.axis)
      .on_drop([order = editing.order, id = group.id](const DraggedItem& item,
                                                      ui::DropPlace place) -> std::optional<ShelfMessage> {
        auto edit = drop_on_card(*order, id, item, place);
        // No edit means no message: drop_on_card has found that the drop would change nothing or
        // has no meaning here.
        if (!edit) return std::nullopt;
        return ShelfMessage(EditRequested{std::move(*edit)});
      });
}

// The button a card is grabbed, renamed and opened for its menu by, and a drop target.
template <class B>
B& editable_card(B& button, const WindowGroup& group, const CardEditing& editing) {
  if (!editing.order) return button;
  // Set before the rename test below, so the menu still opens while the field is showing.
  button.on_right_press(CardMenuRequested{group.id});
  // While the field is open a press in it selects text, so the card stays put.
  if (editing.rename_text) return button;
  // The drag carries the group's id and not its position; drop_on_card looks the position up in
  // the order.
  button.draggable(DraggedItem{DraggedCard{group.id}}).on_double_click(RenameStarted{group.id});
  return takes_drops(button, group, editing);
}

// The icon, label and dots heading a collapsed card.
ShelfElement collapsed_header(const WindowGroup& group, const AppConfig& config, float icon_size, float text_size,
                              const CardEditing& editing) {
  auto header =
      ui::row<ShelfMessage>({group_icon(group, icon_size),
                             label_or_field(ui::text(truncate_label(card_label(group), config.title_max_length))
                                                .size(text_size)
                                                .color(label_color(group.activity_age_secs)),
                                            text_size, editing)})
          .spacing(4)
          .align_items(ui::Alignment::Center);
  if (config.show_activity_dots) {
    // Past 30 s there is no colour and so no dot; the label has turned grey at the same age.
    if (auto color = activity_dot_color(group.activity_age_secs)) header.push(dot(6, *color));
  }
  if (config.show_unread_dots && group.has_unread) header.push(dot(7, kUnread));
  return header;
}

// Nothing when counts are switched off or the group has no windows, so that the caller adds no
// empty badge. The number is window_count, not the size of group.windows.
std::optional<ShelfElement> count_badge(const WindowGroup& group, const AppConfig& config, float text_size,
                                        ui::Padding padding) {
  if (!config.show_window_count) return std::nullopt;
  auto text = count_text(group.window_count);
  if (!text) return std::nullopt;
  return ui::container<ShelfMessage>(ui::text(*text).size(text_size).color(kWhite))
      .padding(padding)
      .background(kBadgeFill)
      .border({Color::transparent(), 0, ui::Radius(8)});
}

// What differs between the collapsed card of the side dock and that of the top dock. Both callers
// fill it by position, so a field added or moved here must be matched in each; two swapped floats
// would still compile.
struct CollapsedLook {
  float icon_size;
  float text_size;
  Color inactive_border;
  float badge_text_size;
  ui::Padding badge_padding;
  float spacing;
  float padding;
  ui::Length width;
};

// Stacks the header, one picture slot for the whole group and the badge, then wraps the card in
// the button that takes its clicks and edits.
ShelfElement collapsed(const WindowGroup& group, const AppConfig& config, const CollapsedLook& look,
                       const CardEditing& editing) {
  // All the group's windows share this slot, so its key comes from the group alone; the expanded
  // looks key a slot per window.
  auto body = ui::column<ShelfMessage>({collapsed_header(group, config, look.icon_size, look.text_size, editing),
                                        picture_slot(group, group.windows, config)
                                            .width(ui::Length::fill())
                                            .height(static_cast<float>(config.collapsed_slot_height))
                                            .id(group_slot_key(group.id))})
                  .spacing(look.spacing)
                  .padding(look.padding);
  if (auto badge = count_badge(group, config, look.badge_text_size, look.badge_padding)) body.push(*badge);
  auto card = ui::container<ShelfMessage>(body)
                  .background(with_alpha(kCardFill, config.card_opacity))
                  .border(card_border(group, config, look.inactive_border))
                  .width(look.width);
  // With no padding and the card's own width, the button adds no rim around the card and the whole
  // of it can be pressed.
  auto button = ui::button<ShelfMessage>(card)
                    .on_press_at(clicked(group.id))
                    .padding(0)
                    .style(card_button_style())
                    .width(look.width);
  return editable_card(button, group, editing);
}

// A window's title under its slot. A window the switch cannot move (its
// program runs as administrator) carries a small shield before it: square
// shoulders over a rounded point, in the system's colour for elevation.
ShelfElement row_title(const WindowEntry& window, std::string title, float size) {
  auto text = ui::text(std::move(title)).size(size).color(kWhite);
  if (!window.out_of_reach) return text;
  constexpr Color kShieldGold{0.98f, 0.78f, 0.18f, 1};
  const float width = size * 0.75f;
  // The two lower corners have a radius of half the width, so they meet in the middle and form the
  // point: at size 11 the shield is 8.25 wide and those radii are 4.125.
  auto shield = ui::container<ShelfMessage>(ui::space(width, size))
                    .background(kShieldGold)
                    .border({Color{0.45f, 0.3f, 0.0f, 1}, 1, ui::Radius(1, 1, width / 2, width / 2)});
  return ui::row<ShelfMessage>({std::move(shield), std::move(text)}).spacing(3).align_items(ui::Alignment::Center);
}

// The box around a window's slot and title, and the button that activates
// the window; dragged, it carries the window's executable.
ShelfElement window_row(const WindowGroup& group, const WindowEntry& window, const AppConfig& config,
                        ShelfElement content, float padding, ui::Length width, const CardEditing& editing) {
  auto box = ui::container<ShelfMessage>(std::move(content))
                 .padding(padding)
                 .background(with_alpha(kRowFill, row_opacity(config)))
                 .border({kRowBorder, 1, ui::Radius::top(row_radius(config))})
                 .width(width);
  // The press carries the window's handle and no instant, since it starts no expansion as a card's
  // click may.
  auto row = ui::button<ShelfMessage>(box)
                 .on_press(WindowClicked{window.hwnd})
                 .padding(0)
                 .style(plain_button_style())
                 .width(width);
  // Both edits a dropped row can lead to name the executable, so a window without a known one can
  // be clicked but not dragged.
  if (editing.order && !window.process_name.empty()) {
    row.draggable(DraggedItem{DraggedWindow{group.id, window.process_name}});
  }
  return row;
}

}  // namespace

std::optional<std::string> count_text(std::uint64_t windows) {
  if (windows == 0) return std::nullopt;
  if (windows == 1) return "1 window";
  return std::to_string(windows) + " windows";
}

// The comparison ignores ASCII case: a group named "Editor.exe" that lists "editor.exe" counts as
// unnamed and shows group.label, as does one with an empty name.
std::string card_label(const WindowGroup& group) {
  // A group still called after one of its executables has no name of its own.
  const bool own_name =
      !group.name.empty() && std::none_of(group.process_names.begin(), group.process_names.end(),
                                          [&](const std::string& p) { return ascii_iequals(p, group.name); });
  return text::upper_first(own_name ? group.name : group.label);
}

// With a max_length of 20, a label of 20 characters stays whole and one of 21 keeps its first 18.
// Below 2 the unsigned subtraction would wrap to a huge number, so nothing is kept instead.
std::string truncate_label(std::string_view label, std::uint32_t max_length) {
  return text::truncate_chars(label, max_length, max_length >= 2 ? max_length - 2 : 0);
}

// The accent is opaque whatever card_opacity says; that setting reaches only the card and row
// fills.
ui::Color accent_color(const AppConfig& config) {
  const Rgb rgb = accent_rgb(config.accent_color);
  return {rgb.red, rgb.green, rgb.blue, 1};
}

// Both limits are inclusive: 5 is still green, 6 and 30 are yellow, 31 has no dot.
std::optional<ui::Color> activity_dot_color(std::uint64_t age) {
  if (age <= 5) return Color{0.2f, 0.85f, 0.35f, 1};
  if (age <= 30) return Color{0.95f, 0.75f, 0.1f, 1};
  return std::nullopt;
}

// The limit matches the last one in activity_dot_color, so the label turns grey just as the dot
// goes; change the two together.
ui::Color label_color(std::uint64_t age) { return age <= 30 ? kWhite : Color{0.5f, 0.5f, 0.55f, 1}; }

// The highlight's radius is fixed at 6 and does not follow border_radius, so its corners can
// differ from those of the card inside.
ui::ButtonStyle card_button_style() {
  ui::ButtonStyle style;
  style.normal.border = {Color::transparent(), 0, ui::Radius(6)};
  style.normal.text_color = kWhite;
  style.hovered.background = Color{0.25f, 0.28f, 0.35f, 0.25f};
  style.hovered.border = {Color{0.35f, 0.55f, 0.95f, 0.35f}, 1, ui::Radius(6)};
  style.hovered.text_color = kWhite;
  style.pressed.background = Color{0.2f, 0.22f, 0.3f, 0.35f};
  style.pressed.border = {Color{0.29f, 0.62f, 1.0f, 0.5f}, 1.5f, ui::Radius(6)};
  style.pressed.text_color = kWhite;
  return style;
}

// The same appearance for all four states, so hovering and pressing show nothing.
// expanded_top_panel starts from this style and adds edges of its own.
ui::ButtonStyle plain_button_style() {
  ui::Appearance plain;
  plain.text_color = kWhite;
  return {plain, plain, plain, plain};
}

// A missing icon and an empty one both leave a gap of the icon's size, so labels and tiles keep
// their place.
ShelfElement group_icon(const WindowGroup& group, float size) {
  if (group.icon && !group.icon->empty()) {
    return ui::image(*group.icon).width(size).height(size);
  }
  return ui::space(size, size);
}

// An icon_size of 24 gives 44 at the top and 38 at a side. With 16 the sum of 36 is raised to 38,
// and the 6 comes off after that, so a side tile can be as small as 32.
float compact_tile_size(const AppConfig& config, bool top) {
  const float side = std::max(static_cast<float>(config.icon_size) + 20, 38.0f);
  return top ? side : side - 6;
}

// Takes the header's 34 and a gap of 4 per slot off the length and shares out the rest. Three
// windows in 500 get (500 - 34 - 12) / 3 = 151 each.
std::uint32_t window_slot_height(std::size_t windows, std::uint32_t available) {
  // A group without windows counts as one slot, which keeps the division below from dividing by
  // zero.
  const std::uint64_t slots = std::max<std::uint64_t>(windows, 1);
  // Here and in the next line the test comes before the subtraction, because an unsigned result
  // below 0 would wrap to a huge height.
  const std::uint64_t after_header = available > 34 ? available - 34 : 0;
  const std::uint64_t room = after_header > 4 * slots ? after_header - 4 * slots : 0;
  // One window in 500 would get 462 and is held to 200; ten would get 42 and are raised to 50.
  // Raised slots can need more than `available`, which expanded_card answers by clipping.
  return static_cast<std::uint32_t>(std::clamp<std::uint64_t>(room / slots, 50, 200));
}

// A shelf_width of 200 gives 240; 80 gives 96, raised to 120; 300 gives 360, cut to 300.
float collapsed_top_card_width(const AppConfig& config) {
  return std::min(std::max(1.2f * static_cast<float>(config.shelf_width), 120.0f), 300.0f);
}

// A shelf_width of 150 gives 210; 60 gives 84, raised to 100; 200 gives 280, cut to 250.
float top_panel_slot_width(const AppConfig& config) {
  return std::min(std::max(1.4f * static_cast<float>(config.shelf_width), 100.0f), 250.0f);
}

ShelfElement compact_tile(const WindowGroup& group, const AppConfig& config, bool top, const CardEditing& editing) {
  const float side = compact_tile_size(config, top);
  // A tile has no label: the field takes the tile's place, as wide as the bar.
  if (editing.rename_text) {
    return ui::container<ShelfMessage>(label_or_field(ui::space(), 11, editing)).width(ui::Length::fill()).center();
  }
  // An inactive tile has no visible border, unlike the cards, whose card_border draws a thin one.
  ui::Border border{Color::transparent(), 0, ui::Radius(config.border_radius)};
  if (group.is_active) border = {accent_color(config), 2, ui::Radius(config.border_radius)};
  auto tile = ui::container<ShelfMessage>(group_icon(group, static_cast<float>(config.icon_size)))
                  .width(side)
                  .height(side)
                  .center()
                  .border(border);
  auto button = ui::button<ShelfMessage>(tile).on_press_at(clicked(group.id)).padding(0).style(card_button_style());
  return editable_card(button, group, editing);
}

// The icon follows icon_size only up to 20: 16 stays 16, 32 becomes 20. The card fills the width
// it is given.
ShelfElement collapsed_card(const WindowGroup& group, const AppConfig& config, const CardEditing& editing) {
  return collapsed(group, config,
                   {std::min(static_cast<float>(config.icon_size), 20.0f), 13, Color{0.2f, 0.2f, 0.2f, 0.3f}, 10,
                    ui::Padding(2, 6), 4, 6, ui::Length::fill()},
                   editing);
}

// Smaller throughout than the side dock's card, with the icon capped at 18, and with a width
// worked out from shelf_width instead of filling the space.
ShelfElement collapsed_top_card(const WindowGroup& group, const AppConfig& config, const CardEditing& editing) {
  return collapsed(group, config,
                   {std::min(static_cast<float>(config.icon_size), 18.0f), 11, Color{0.2f, 0.2f, 0.2f, 1}, 9,
                    ui::Padding(1, 5), 2, 4, collapsed_top_card_width(config)},
                   editing);
}

// `available` is the height of the whole card: it fixes the card's own height and, through
// window_slot_height, that of each slot.
ShelfElement expanded_card(const WindowGroup& group, const AppConfig& config, std::uint32_t available,
                           const CardEditing& editing) {
  const Color accent = accent_color(config);
  // The label is not shortened here, while collapsed_header cuts it to title_max_length.
  auto header_box =
      ui::container<ShelfMessage>(
          ui::row<ShelfMessage>({group_icon(group, std::min(static_cast<float>(config.icon_size), 20.0f)),
                                 label_or_field(ui::text(card_label(group)).size(14).color(kWhite), 14, editing)})
              .spacing(4)
              .align_items(ui::Alignment::Center))
          .padding(ui::Padding(6, 8))
          .background(kHeaderFill)
          .border({accent, 1, ui::Radius::top(row_radius(config))})
          .width(ui::Length::fill());
  auto header = ui::button<ShelfMessage>(header_box)
                    .on_press_at(clicked(group.id))
                    .padding(0)
                    .style(plain_button_style())
                    .width(ui::Length::fill());
  auto body = ui::column<ShelfMessage>({editable_card(header, group, editing)}).spacing(4).padding(6);
  const float slot_height = static_cast<float>(window_slot_height(group.windows.size(), available));
  // A title over title_max_length keeps one character less than that: a limit of 30 keeps 29. The
  // test stops a limit of 0 from wrapping.
  const std::size_t title_keep = config.title_max_length >= 1 ? config.title_max_length - 1 : 0;
  // The index goes into the slot's key, so a key stands for a place in group.windows and not for a
  // certain window; when the windows change order, the keys stay where they are.
  for (std::size_t i = 0; i < group.windows.size(); ++i) {
    const WindowEntry& window = group.windows[i];
    // The span covers just this one element of group.windows, so the slot shows this window and
    // not the whole group.
    auto content =
        ui::column<ShelfMessage>(
            {picture_slot(group, std::span(&window, 1), config)
                 .width(ui::Length::fill())
                 .height(slot_height)
                 .id(window_slot_key(group.id, i)),
             row_title(window,
                       text::truncate_chars(text::clean_title(window.title), config.title_max_length, title_keep), 11)})
            .spacing(3);
    body.push(window_row(group, window, config, content, 5, ui::Length::fill(), editing));
  }
  // Slots have a minimum height of 50, so many windows can outgrow the fixed height; clipping
  // keeps the excess rows from being drawn beyond the card.
  auto card = ui::container<ShelfMessage>(body)
                  .width(ui::Length::fill())
                  .height(static_cast<float>(available))
                  .clip()
                  .background(with_alpha(kCardFill, config.card_opacity))
                  .border({accent, 2, ui::Radius(config.border_radius)});
  // The header judges drops already; making the whole card a target lets a drop on the rows count
  // for this group too. It stays one while the rename field is open, when editable_card leaves the
  // header out.
  return takes_drops(card, group, editing);
}

ShelfElement expanded_top_panel(const WindowGroup& group, const AppConfig& config, const CardEditing& editing) {
  const Color accent = accent_color(config);
  auto header =
      ui::container<ShelfMessage>(
          ui::column<ShelfMessage>({group_icon(group, std::min(static_cast<float>(config.icon_size), 18.0f)),
                                    label_or_field(ui::text(card_label(group)).size(10).color(kWhite), 10, editing)})
              .spacing(2))
          .padding(ui::Padding(4, 6))
          .background(accent)
          .border({Color::transparent(), 0, ui::Radius(3)});
  // The header is already in the accent colour; hovering only brightens its edge.
  ui::ButtonStyle header_style = plain_button_style();
  header_style.hovered.border = {Color{1, 1, 1, 0.5f}, 1, ui::Radius(3)};
  header_style.pressed.border = {Color{1, 1, 1, 0.8f}, 1.5f, ui::Radius(3)};
  auto header_button = ui::button<ShelfMessage>(header).on_press_at(clicked(group.id)).padding(0).style(header_style);
  // The header is the first item and the windows follow it to the right, so the panel grows in
  // width where expanded_card stacks its rows.
  auto items = ui::row<ShelfMessage>({editable_card(header_button, group, editing)}).spacing(4).padding(4);
  const float slot_width = top_panel_slot_width(config);
  for (std::size_t i = 0; i < group.windows.size(); ++i) {
    const WindowEntry& window = group.windows[i];
    // The limits are looser than in expanded_card: with a title_max_length of 30, a title of 33
    // characters stays whole and one of 34 keeps 31.
    auto content = ui::column<ShelfMessage>(
                       {picture_slot(group, std::span(&window, 1), config)
                            .width(slot_width)
                            .height(ui::Length::fill())
                            .id(window_slot_key(group.id, i)),
                        row_title(window,
                                  text::truncate_chars(text::clean_title(window.title), config.title_max_length + 3,
                                                       std::size_t{config.title_max_length} + 1),
                                  10)})
                       .spacing(2);
    // Shrinking leaves the row's width to its content, where the slot has the fixed slot_width.
    items.push(window_row(group, window, config, content, 4, ui::Length::shrink(), editing));
  }
  // Unlike the expanded card, the panel sets neither a size nor clipping.
  auto panel = ui::container<ShelfMessage>(items)
                   .background(with_alpha(kCardFill, config.card_opacity))
                   .border({accent, 2, ui::Radius(config.border_radius)});
  return takes_drops(panel, group, editing);
}

}  // namespace tessaron::shelf
