// The shelf's view: which card each group gets, the handle and strip, the
// welcome card, and the slots laid out on the headless host.
#include "shelf/view.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "core/log.h"
#include "shelf/shelf_window.h"
#include "shelf/update.h"
#include "shelf_fixture.h"
#include "tree_reading.h"
#include "ui/fake/headless_host.h"
#include "ui/ui.h"

namespace tessaron::shelf {
namespace {

using testing::welcomed;

using testing::find_id;
using testing::ids;
using testing::test_groups;

// These cases need no host: they build a ShelfState, call view or one of its helpers directly, and
// read the returned element tree through the tree_reading helpers.
class ShelfView : public testing::ShelfFixture {
 protected:
  // The icon-only flag goes into the config before make_state sees it, while dock, height and
  // groups are set on the finished state. The height of 1080 is the figure the length expectations
  // below are worked from.
  ShelfState state_with(std::size_t groups, std::size_t windows, DockPosition dock, bool icon_only = false) {
    AppConfig config;
    config.icon_only_mode = icon_only;
    config.first_run_complete = true;  // the shelf, not the welcome card
    ShelfState state = make_state(config);
    state.dock = dock;
    state.monitor_height = 1080;
    state.groups = test_groups(groups, windows);
    return state;
  }
  // Sets the flag and the id together. The index must be within groups, as it is not checked. The
  // id is stored rather than the index, so call this again after replacing the groups.
  static void expand(ShelfState& state, std::size_t index) {
    state.expanded = true;
    state.expanded_group = state.groups[index].id;
  }
};

TEST_F(ShelfView, CardChoicePerGroup) {
  using K = CardKind;
  // Each row gives the expected kinds in group order. With a right dock and index 0 expanded,
  // group 0 gets the expanded card and the other two shrink to tiles; in icon-only mode the others
  // get None instead.
  const struct {
    bool icon_only;
    DockPosition dock;
    std::optional<std::size_t> expanded;
    std::vector<K> kinds;
  } cases[] = {
      {false, DockPosition::Left, std::nullopt, {K::CollapsedCard, K::CollapsedCard, K::CollapsedCard}},
      {false, DockPosition::Top, std::nullopt, {K::CollapsedTopCard, K::CollapsedTopCard, K::CollapsedTopCard}},
      {false, DockPosition::Right, 0, {K::ExpandedCard, K::CompactTile, K::CompactTile}},
      {false, DockPosition::Top, 1, {K::CompactTile, K::ExpandedTopPanel, K::CompactTile}},
      {true, DockPosition::Left, std::nullopt, {K::CompactTile, K::CompactTile, K::CompactTile}},
      {true, DockPosition::Left, 1, {K::None, K::ExpandedCard, K::None}},
      {true, DockPosition::Top, 2, {K::None, K::None, K::ExpandedTopPanel}},
  };
  for (const auto& c : cases) {
    ShelfState state = state_with(3, 2, c.dock, c.icon_only);
    // Tests whether the optional holds a value, not the value itself, so expanding index 0 still
    // counts.
    if (c.expanded) expand(state, *c.expanded);
    std::vector<K> kinds;
    for (const auto& group : state.groups) kinds.push_back(card_kind(state, group));
    EXPECT_EQ(kinds, c.kinds) << c.icon_only << " " << static_cast<int>(c.dock);
  }
}

TEST_F(ShelfView, IconOnlyWithAnExpandedGroupDrawsOnlyItsCard) {
  ShelfState state = state_with(3, 2, DockPosition::Left, true);
  expand(state, 1);
  const auto element = view(state, shelf_window_);
  // The match is exact and ordered: the two window slots of group 1, with no slot left over from
  // groups 0 and 2.
  EXPECT_EQ(ids(element.node()),
            (std::vector<std::string>{window_slot_key(state.groups[1].id, 0), window_slot_key(state.groups[1].id, 1)}));
}

TEST_F(ShelfView, ExpandedCardLengthLeavesRoomForTheOtherTiles) {
  ShelfState state = state_with(3, 1, DockPosition::Left);
  // Three groups leave 972 and a single group 1056, which is 1080 - 24. The difference of 84 is
  // what the two other tiles take, 42 apiece. The length is worked out even though no group is
  // expanded yet.
  EXPECT_EQ(expanded_card_length(state), 972u);
  state.groups = test_groups(1);
  EXPECT_EQ(expanded_card_length(state), 1056u);
  state.groups = test_groups(30);
  // At 42 apiece, 29 other tiles would need 1218, more than the 1056 available. The unsigned
  // result must stop at 0 rather than wrap to a huge length.
  EXPECT_EQ(expanded_card_length(state), 0u);
  state.groups = test_groups(1);
  // A negative height must also end at 0, and an enormous one is capped at 65535 before the 24 is
  // taken off.
  state.monitor_height = -5;
  EXPECT_EQ(expanded_card_length(state), 0u);
  state.monitor_height = 1e9f;
  EXPECT_EQ(expanded_card_length(state), 65535u - 24u);
  state.dock = DockPosition::Top;
  // The height is still 1e9 here, so this shows that a top dock takes its length from 200 and
  // ignores the monitor's height.
  EXPECT_EQ(expanded_card_length(state), 200u - 24u);
  expand(state, 0);
  state.dock = DockPosition::Left;
  state.monitor_height = 1080;
  state.groups = test_groups(3);
  expand(state, 0);
  EXPECT_EQ(view(state, shelf_window_).node() != nullptr, true);
}

TEST_F(ShelfView, NoGroupsShowsTheHandleAndAnEmptyStrip) {
  for (DockPosition dock : {DockPosition::Left, DockPosition::Top}) {
    ShelfState state = state_with(0, 0, dock);
    const auto element = view(state, shelf_window_);
    EXPECT_TRUE(ids(element.node()).empty());
    // The colour has to equal the one the view draws with exactly; a changed shade makes the count
    // drop to zero.
    EXPECT_EQ(testing::filled_with(element.node(), ui::Color{0.55f, 0.55f, 0.6f, 0.7f}).size(), 5u);
    // Filled in by the walk below. A later scrollable would overwrite an earlier one, so this
    // relies on the tree holding just the strip.
    const ui::Node* strip = nullptr;
    testing::visit(element.node(), [&](const ui::Node& n) {
      if (n.as<ui::ScrollableData>()) strip = &n;
    });
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(strip->as<ui::ScrollableData>()->direction,
              dock == DockPosition::Top ? ui::Axis::Horizontal : ui::Axis::Vertical);
    // The strip itself is never childless: it holds one content node, and it is that node which is
    // empty when there are no groups.
    EXPECT_TRUE(strip->children.front()->children.empty());
    EXPECT_EQ(grab_handle(dock == DockPosition::Top).node()->height, ui::Length(dock == DockPosition::Top ? 14 : 30));
  }
}

TEST_F(ShelfView, WelcomeCardReplacesTheShelf) {
  ShelfState state = state_with(2, 1, DockPosition::Left);
  // state_with marks the first run as complete, so the card has to be asked for by hand. Two
  // groups are present to prove that it displaces their slots.
  state.show_welcome = true;
  const auto element = view(state, shelf_window_);
  EXPECT_TRUE(ids(element.node()).empty());
  std::vector<std::string> lines;
  for (const auto* n : testing::texts(element.node())) lines.push_back(n->as<ui::TextData>()->content);
  EXPECT_EQ(lines, (std::vector<std::string>{"Welcome to Tessaron!", "", "Your windows are grouped by app.", "",
                                             "\u2022 Click a group to switch", "\u2022 Click again for windows",
                                             "\u2022 Alt+Shift+1-9 quick switch", "\u2022 Alt+Shift+PgUp/PgDn navigate",
                                             "  (leaves AltGr characters free)", "\u2022 Right-click tray for settings",
                                             "", "Got it!"}));
  // Comparing the whole list also proves that nothing else on the card can be pressed.
  EXPECT_EQ(testing::presses(element.node()), std::vector<ShelfMessage>{DismissWelcome{}});
}

TEST(ExpandedRenderLog, FirstTenThenEveryTwentieth) {
  // The argument counts from zero: 0 to 9 are the first ten, and after that only multiples of 20
  // are due.
  for (std::uint32_t n : {0u, 9u, 20u, 40u, 60u}) EXPECT_TRUE(expanded_render_log_due(n)) << n;
  for (std::uint32_t n : {10u, 19u, 21u, 39u}) EXPECT_FALSE(expanded_render_log_due(n)) << n;
}

TEST_F(ShelfView, EachStateSamplesItsOwnExpandedRenders) {
  ShelfState state = state_with(2, 3, DockPosition::Left);
  log::Capture capture;
  view(state, shelf_window_);  // collapsed: not counted
  expand(state, 1);
  // The renders are numbered 0 to 24, so 0 to 9 and 20 are logged, giving 11 lines.
  for (int i = 0; i < 25; ++i) view(state, shelf_window_);
  EXPECT_EQ(state.expanded_renders, 25u);
  // The first ten, then the twentieth.
  EXPECT_EQ(testing::shelf_lines(capture.messages(), "[view] Rendering EXPANDED").size(), 11u);
  // A second state starts its own count at zero, so its first render is logged and the total
  // becomes 12. A count shared with the first state would stand at 25 and log nothing.
  ShelfState other = state_with(2, 3, DockPosition::Left);
  expand(other, 0);
  view(other, shelf_window_);
  EXPECT_EQ(testing::shelf_lines(capture.messages(), "[view] Rendering EXPANDED").size(), 12u);
}

TEST_F(ShelfView, ExpandedRenderLineNamesTheGroup) {
  ShelfState state = state_with(2, 3, DockPosition::Top, true);
  expand(state, 1);
  EXPECT_EQ(expanded_render_line(state),
            "[view] Rendering EXPANDED group=02000000 with 3 windows, is_top=true, icon_only=true");
  // An id that matches no group must still give a line, with 0 windows, instead of failing the
  // lookup.
  state.expanded_group = testing::test_id(9);
  EXPECT_EQ(expanded_render_line(state),
            "[view] Rendering EXPANDED group=09000000 with 0 windows, is_top=true, icon_only=true");
}

// The real view laid out on the headless host.
class ShelfViewLayout : public testing::ShelfFixture {
 protected:
  // Opens the window first, because its id must be in the state before the state is moved into the
  // runtime. The opening task is handed over as the runtime's first work. Callers must copy
  // whatever they need from the state beforehand.
  void start(ShelfState state) {
    auto [window, open] = ui::window::open(
        shelf_window_settings(state.config, MonitorInfo{.width = 1920, .height = 1080}, DockPosition::Left));
    shelf_window_ = window;
    state.shelf_window = window;
    ui::Program<ShelfState, ShelfMessage> program;
    program.update = update;
    program.view = [](const ShelfState& s, ui::WindowId w) { return view(s, w); };
    program.title = window_title;
    app_ = std::make_unique<ui::Runtime<ShelfState, ShelfMessage>>(host_, program, std::move(state), open);
  }

  // Declared before app_ so that it is destroyed after it; the runtime is built on this host.
  ui::HeadlessHost host_;
  std::unique_ptr<ui::Runtime<ShelfState, ShelfMessage>> app_;
};

TEST_F(ShelfViewLayout, CollapsedSlotsLieInsideTheirCards) {
  ShelfState state = make_state(welcomed());
  state.monitor_height = 1080;
  state.groups = test_groups(3, 2);
  const auto groups = state.groups;
  start(std::move(state));
  // Low enough for the first card to pass: its y only has to exceed -80. From then on each slot
  // must start below the end of the previous one, which is 120 high.
  float last_y = -200;
  for (const auto& group : groups) {
    const auto bounds = app_->core().visible_bounds(group_slot_key(group.id));
    ASSERT_TRUE(bounds.has_value());
    EXPECT_FLOAT_EQ(bounds->x, 10);  // strip padding 4, card padding 6
    // The inset of 10 applies on both sides of the 200 wide shelf, leaving 180.
    EXPECT_FLOAT_EQ(bounds->width, 200 - 20);
    EXPECT_FLOAT_EQ(bounds->height, 120);
    EXPECT_GT(bounds->y, last_y + 120);
    last_y = bounds->y;
  }
}

TEST_F(ShelfViewLayout, ExpandedWindowSlotsAndThePreview) {
  ShelfState state = make_state(welcomed());
  state.monitor_height = 1080;
  state.groups = test_groups(3, 2);
  const std::uint8_t colours[3][3] = {{90, 140, 255}, {255, 140, 60}, {80, 200, 120}};
  for (std::size_t i = 0; i < 3; ++i) {
    std::vector<std::uint8_t> pixels;
    // Four bytes a pixel with full alpha, 2304 bytes for the 24 by 24 icon.
    for (int p = 0; p < 24 * 24; ++p) pixels.insert(pixels.end(), {colours[i][0], colours[i][1], colours[i][2], 255});
    state.groups[i].icon = RgbaImage(24, 24, std::move(pixels));
    state.groups[i].activity_age_secs = i * 10;
  }
  state.groups[0].windows[0].title = "Inbox \u2014 Mail";
  state.groups[0].windows[1].title = "Run as administrator";
  state.groups[0].windows[1].out_of_reach = true;  // its shield takes no height from the slot
  state.groups[0].is_active = true;
  state.expanded = true;
  state.expanded_group = state.groups[0].id;
  const auto groups = state.groups;
  start(std::move(state));
  // 972 is the card length that three groups leave on a 1080 high monitor, as checked above. It
  // must change along with the group count or height set here.
  const std::uint32_t h = window_slot_height(2, 972);
  for (std::size_t i = 0; i < 2; ++i) {
    const auto bounds = app_->core().visible_bounds(window_slot_key(groups[0].id, i));
    ASSERT_TRUE(bounds.has_value()) << i;
    EXPECT_FLOAT_EQ(bounds->x, 15);  // strip 4, card 6, row 5
    EXPECT_FLOAT_EQ(bounds->width, 200 - 30);
    EXPECT_FLOAT_EQ(bounds->height, static_cast<float>(h));
  }
  // The other groups are compact tiles, without slots.
  EXPECT_FALSE(app_->core().visible_bounds(group_slot_key(groups[1].id)).has_value());

  // Setting the variable keeps the picture at a chosen path; otherwise it goes to the fixture's
  // directory. The test checks only that a non-empty file was written, not how it looks.
  const char* out = std::getenv("TESSARON_SHELF_PREVIEW");
  const std::filesystem::path path = out ? std::filesystem::path(out) : dir_ / "shelf-preview.png";
  ASSERT_TRUE(host_.save_png(shelf_window_, path).ok());
  EXPECT_GT(std::filesystem::file_size(path), 0u);
}

}  // namespace
}  // namespace tessaron::shelf
