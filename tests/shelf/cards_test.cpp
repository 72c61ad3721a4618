// The group cards as data: texts, sizes, colours, slot ids and the messages
// their buttons send.
#include "shelf/cards.h"

#include <gtest/gtest.h>

#include "shelf_fixture.h"
#include "tree_reading.h"

namespace tessaron::shelf {
namespace {

using testing::find_id;
using testing::find_text;
using testing::presses;
using testing::test_group;
using ui::Color;

constexpr Color kGreen{0.2f, 0.85f, 0.35f, 1};
constexpr Color kYellow{0.95f, 0.75f, 0.1f, 1};
constexpr Color kOrange{1.0f, 0.42f, 0.21f, 1};

// The border of the card's outermost container.
ui::Border outer_border(const ShelfElement& card) {
  // Follows first children down to the nearest container, so a button around the card is passed
  // over. Each node on the way needs a child, since front() on an empty list is undefined.
  const ui::Node* n = card.node().get();
  while (!n->as<ui::ContainerData>()) n = n->children.front().get();
  return n->as<ui::ContainerData>()->style.border;
}

// Finds the containers whose width and height both equal side, which is how the tests tell the
// dots apart: 6 for activity, 7 for unread. The pointers are not owning, so the card's tree must
// outlive them.
std::vector<const ui::Node*> dots(const ShelfElement& card, float side) {
  std::vector<const ui::Node*> out;
  testing::visit(card.node(), [&](const ui::Node& n) {
    if (n.as<ui::ContainerData>() && n.width == ui::Length(side) && n.height == ui::Length(side)) out.push_back(&n);
  });
  return out;
}

TEST(CountText, NamesWindowsInTheSingularAndPlural) {
  EXPECT_EQ(count_text(0), std::nullopt);
  EXPECT_EQ(count_text(1), "1 window");
  EXPECT_EQ(count_text(12), "12 windows");
}

TEST(AccentColor, KnownNamesInAnyCaseAndBlueForTheRest) {
  AppConfig config;
  config.accent_color = "Purple";
  EXPECT_EQ(accent_color(config), (Color{0.55f, 0.36f, 1.0f, 1}));
  config.accent_color = "teal";
  // An unknown name is compared with what blue gives, so the test holds whatever shade blue is.
  const Color teal = accent_color(config);
  config.accent_color = "blue";
  EXPECT_EQ(teal, accent_color(config));
}

TEST(Truncation, CountsCharactersNotBytes) {
  // A limit of 5 keeps three characters and adds three dots, so the result is six long.
  EXPECT_EQ(truncate_label(card_label(test_group(1)), 5), "App...");  // "App1.exe"
  WindowGroup chrome;
  chrome.label = "chrome.exe";
  // card_label has raised the first letter, so the cut text starts with a capital C.
  EXPECT_EQ(truncate_label(card_label(chrome), 5), "Chr...");
  EXPECT_EQ(truncate_label("short", 5), "short");
  // Six characters but twelve bytes in UTF-8; a cut after three bytes would split the second one.
  EXPECT_EQ(truncate_label("\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9", 5), "\u00e9\u00e9\u00e9...");
  // A limit too small to keep a character leaves the dots alone rather than wrapping below zero.
  EXPECT_EQ(truncate_label("abcdef", 1), "...");
}

TEST(Activity, DotAndLabelColourFollowTheAge) {
  // The ages sit on both sides of each change: green up to 5 seconds, yellow from 6 to 30, and
  // from 31 no dot and a grey label.
  const struct {
    std::uint64_t age;
    std::optional<Color> dot;
    Color label;
  } cases[] = {
      {0, kGreen, Color::white()},
      {5, kGreen, Color::white()},
      {6, kYellow, Color::white()},
      {30, kYellow, Color::white()},
      {31, std::nullopt, Color{0.5f, 0.5f, 0.55f, 1}},
  };
  for (const auto& c : cases) {
    WindowGroup group = test_group(1);
    group.activity_age_secs = c.age;
    const ShelfElement card = collapsed_card(group, {});
    const auto found = dots(card, 6);
    if (c.dot) {
      ASSERT_EQ(found.size(), 1u) << c.age;
      EXPECT_EQ(found[0]->as<ui::ContainerData>()->style.background, *c.dot) << c.age;
    } else {
      EXPECT_TRUE(found.empty()) << c.age;
    }
    const ui::Node* label = find_text(card.node(), "App1.exe");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->as<ui::TextData>()->color, c.label) << c.age;
  }
}

TEST(Dots, FollowTheSwitches) {
  WindowGroup group = test_group(1);
  group.has_unread = true;
  AppConfig config;
  EXPECT_EQ(dots(collapsed_card(group, config), 7).size(), 1u);
  // The card is a temporary that lives to the end of the full expression, so the dot is still
  // there to read.
  EXPECT_EQ(dots(collapsed_card(group, config), 7)[0]->as<ui::ContainerData>()->style.background, kOrange);
  config.show_unread_dots = false;
  config.show_activity_dots = false;
  EXPECT_TRUE(dots(collapsed_card(group, config), 7).empty());
  EXPECT_TRUE(dots(collapsed_card(group, config), 6).empty());
  group.has_unread = false;
  EXPECT_TRUE(dots(collapsed_card(group, {}), 7).empty());
}

TEST(CountBadge, ShownForWindowsWhenSwitchedOn) {
  WindowGroup group = test_group(1, 12);
  const ShelfElement card = collapsed_card(group, {});
  const ui::Node* badge = find_text(card.node(), "12 windows");
  ASSERT_NE(badge, nullptr);
  EXPECT_EQ(badge->as<ui::TextData>()->size, 10.0f);
  const ShelfElement top_card = collapsed_top_card(group, {});
  const ui::Node* top_badge = find_text(top_card.node(), "12 windows");
  ASSERT_NE(top_badge, nullptr);
  EXPECT_EQ(top_badge->as<ui::TextData>()->size, 9.0f);
  AppConfig hidden;
  hidden.show_window_count = false;
  EXPECT_EQ(find_text(collapsed_card(group, hidden).node(), "12 windows"), nullptr);
  group.window_count = 0;
  // With no windows there is no text to search for, so the badge is looked for by its background
  // colour.
  EXPECT_TRUE(testing::filled_with(collapsed_card(group, {}).node(), Color{0.22f, 0.22f, 0.28f, 0.85f}).empty());
}

TEST(CollapsedCard, HasTheGroupSlotAndSendsGroupClicked) {
  AppConfig config;
  config.collapsed_slot_height = 90;
  config.card_opacity = 0.5f;
  const WindowGroup group = test_group(3, 2);
  for (const ShelfElement& card : {collapsed_card(group, config), collapsed_top_card(group, config)}) {
    const ui::Node* slot = find_id(card.node(), group_slot_key(group.id));
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(slot->height, ui::Length(90));
    EXPECT_EQ(slot->width, ui::Length::fill());
    EXPECT_EQ(testing::ids(card.node()).size(), 1u);
    EXPECT_EQ(presses(card.node()), (std::vector<ShelfMessage>{GroupClicked{group.id, testing::kPressedAt}}));
    EXPECT_EQ(testing::filled_with(card.node(), Color{0.05f, 0.05f, 0.08f, 0.5f}).size(), 1u);
    const auto* button = card.node()->as<ui::ButtonData>();
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->padding, ui::Padding(0));
    EXPECT_EQ(button->style, card_button_style());
  }
}

TEST(CollapsedCard, BorderShowsTheActiveGroupInTheAccent) {
  AppConfig config;
  config.accent_color = "purple";
  config.border_radius = 9;
  WindowGroup group = test_group(1);
  // Idle borders are 1 pixel wide and differ in alpha, 0.3 on the side card and 1 on the top one;
  // active ones are alike.
  EXPECT_EQ(outer_border(collapsed_card(group, config)), (ui::Border{Color{0.2f, 0.2f, 0.2f, 0.3f}, 1, ui::Radius(9)}));
  EXPECT_EQ(outer_border(collapsed_top_card(group, config)),
            (ui::Border{Color{0.2f, 0.2f, 0.2f, 1}, 1, ui::Radius(9)}));
  group.is_active = true;
  const ui::Border active{Color{0.55f, 0.36f, 1.0f, 1}, 2, ui::Radius(9)};
  EXPECT_EQ(outer_border(collapsed_card(group, config)), active);
  EXPECT_EQ(outer_border(collapsed_top_card(group, config)), active);
}

TEST(CollapsedTopCard, WidthFollowsTheShelfWidthWithinBounds) {
  const struct {
    std::uint32_t shelf_width;
    float card;
  } cases[] = {{50, 120}, {200, 240}, {400, 300}};
  // A shelf width of 50 is raised to 120 and one of 400 is cut to 300, while 200 gives 240, so the
  // card is not simply as wide as the shelf.
  for (const auto& c : cases) {
    AppConfig config;
    config.shelf_width = c.shelf_width;
    EXPECT_FLOAT_EQ(collapsed_top_card(test_group(1), config).node()->width.pixels(), c.card) << c.shelf_width;
  }
}

TEST(CompactTile, SizeFollowsTheIconAndTheDock) {
  const struct {
    std::uint32_t icon;
    bool top;
    float side;
  } cases[] = {{24, false, 38}, {24, true, 44}, {10, false, 32}, {40, false, 54}};
  // At the side the tile is the icon plus 14, so 24 gives 38 and 40 gives 54, but an icon of 10
  // still gets 32 instead of 24. At the top an icon of 24 gives 44.
  for (const auto& c : cases) {
    AppConfig config;
    config.icon_size = c.icon;
    const ShelfElement tile = compact_tile(test_group(1), config, c.top);
    const ui::Node* box = tile.node()->children.front().get();
    EXPECT_EQ(box->width, ui::Length(c.side)) << c.icon << c.top;
    EXPECT_EQ(box->height, ui::Length(c.side)) << c.icon << c.top;
    EXPECT_EQ(presses(tile.node()),
              (std::vector<ShelfMessage>{GroupClicked{testing::test_id(1), testing::kPressedAt}}));
  }
}

TEST(CompactTile, BorderOnlyWhenActive) {
  WindowGroup group = test_group(1);
  EXPECT_EQ(outer_border(compact_tile(group, {}, false)).width, 0.0f);
  group.is_active = true;
  EXPECT_EQ(outer_border(compact_tile(group, {}, false)).width, 2.0f);
}

TEST(GroupIcon, AnImageOrAnEmptySquare) {
  WindowGroup group = test_group(1);
  const ShelfElement none = group_icon(group, 20);
  EXPECT_NE(none.node()->as<ui::SpaceData>(), nullptr);
  EXPECT_EQ(none.node()->width, ui::Length(20));
  // 2 x 2 pixels of four bytes make the 16 bytes; the image is then drawn at the 18 asked for, not
  // at its own size.
  group.icon = RgbaImage(2, 2, std::vector<std::uint8_t>(16, 255));
  const ShelfElement icon = group_icon(group, 18);
  ASSERT_NE(icon.node()->as<ui::ImageData>(), nullptr);
  EXPECT_EQ(icon.node()->width, ui::Length(18));
  EXPECT_EQ(icon.node()->height, ui::Length(18));
}

TEST(WindowSlotHeight, SharesTheLengthBetween50And200) {
  // Each height is held between 50 and 200. Three windows in 300 get 84 each, 252 together, which
  // is less than the length because slots do not fill all of it; 972 / 20 is under 49, so that
  // case is raised to 50. No windows, and a length of 10, also give 50 and must neither divide by
  // zero nor wrap below zero.
  const struct {
    std::size_t windows;
    std::uint32_t available;
    std::uint32_t height;
  } cases[] = {{3, 972, 200}, {20, 972, 50}, {3, 300, 84}, {0, 0, 50}, {1, 10, 50}, {5, 800, 149}};
  for (const auto& c : cases)
    EXPECT_EQ(window_slot_height(c.windows, c.available), c.height) << c.windows << " " << c.available;
}

TEST(ExpandedCard, OneSlotAndRowPerWindow) {
  AppConfig config;
  config.title_max_length = 5;
  WindowGroup group = test_group(2, 3);
  // A title of nothing but a star is drawn as the text for an untitled window, which is then cut
  // like the others to "(unt...".
  group.windows[1].title = "\u2605";
  const ShelfElement card = expanded_card(group, config, 500);
  EXPECT_EQ(card.node()->height, ui::Length(500));
  EXPECT_EQ(card.node()->width, ui::Length::fill());
  EXPECT_EQ(testing::ids(card.node()),
            (std::vector<std::string>{window_slot_key(group.id, 0), window_slot_key(group.id, 1),
                                      window_slot_key(group.id, 2)}));
  const std::uint32_t h = window_slot_height(3, 500);
  EXPECT_EQ(find_id(card.node(), window_slot_key(group.id, 2))->height, ui::Length(static_cast<float>(h)));
  // Presses come in tree order, the group's button before its windows; the handles are the group
  // number times 1000 plus the window's index.
  EXPECT_EQ(presses(card.node()),
            (std::vector<ShelfMessage>{GroupClicked{group.id, testing::kPressedAt}, WindowClicked{2000},
                                       WindowClicked{2001}, WindowClicked{2002}}));
  // Titles cut to n - 1 characters once longer than n; the label is never cut.
  EXPECT_NE(find_text(card.node(), "Wind..."), nullptr);
  EXPECT_NE(find_text(card.node(), "(unt..."), nullptr);
  EXPECT_NE(find_text(card.node(), "App2.exe"), nullptr);
  EXPECT_EQ(outer_border(card).width, 2.0f);
}

TEST(ExpandedTopPanel, SlotsAsWideAsTheShelfAllows) {
  AppConfig config;
  config.title_max_length = 5;
  WindowGroup group = test_group(4, 2);
  group.windows[0].title = "Eightchr";  // 8 = n + 3: kept
  const ShelfElement panel = expanded_top_panel(group, config);
  EXPECT_EQ(find_id(panel.node(), window_slot_key(group.id, 0))->width, ui::Length(250));
  EXPECT_EQ(find_id(panel.node(), window_slot_key(group.id, 1))->height, ui::Length::fill());
  EXPECT_NE(find_text(panel.node(), "Eightchr"), nullptr);
  EXPECT_NE(find_text(panel.node(), "Window 1"), nullptr);
  // Nine characters pass the limit of 8, and six are kept before the dots.
  group.windows[0].title = "Ninechars";
  EXPECT_NE(find_text(expanded_top_panel(group, config).node(), "Ninech..."), nullptr);
  config.shelf_width = 50;
  EXPECT_EQ(find_id(expanded_top_panel(group, config).node(), window_slot_key(group.id, 0))->width, ui::Length(100));
  EXPECT_EQ(presses(panel.node()), (std::vector<ShelfMessage>{GroupClicked{group.id, testing::kPressedAt},
                                                              WindowClicked{4000}, WindowClicked{4001}}));
}

// Whether a title is drawn after a mark of its own (the shield) in one row.
bool title_has_mark(const ShelfElement& card, const std::string& title) {
  bool marked = false;
  testing::visit(card.node(), [&](const ui::Node& n) {
    // A mark shows as a row of exactly two children, a container and then a text equal to title. A
    // title cut short would not match, so callers use titles that fit.
    if (n.children.size() == 2 && n.children[0]->as<ui::ContainerData>() && n.children[1]->as<ui::TextData>() &&
        n.children[1]->as<ui::TextData>()->content == title) {
      marked = true;
    }
  });
  return marked;
}

TEST(WindowRows, AWindowOutOfTheSwitchsReachCarriesAShieldBeforeItsTitle) {
  AppConfig config;
  WindowGroup group = test_group(2, 2);
  group.windows[0].title = "Registry";
  group.windows[1].title = "Notes";
  group.windows[0].out_of_reach = true;
  for (const ShelfElement& card : {expanded_card(group, config, 500), expanded_top_panel(group, config)}) {
    EXPECT_TRUE(title_has_mark(card, "Registry"));
    EXPECT_FALSE(title_has_mark(card, "Notes"));
    // Notes must be drawn all the same; otherwise the missing mark could just mean a missing row.
    EXPECT_NE(find_text(card.node(), "Notes"), nullptr);
  }
}

}  // namespace
}  // namespace tessaron::shelf
