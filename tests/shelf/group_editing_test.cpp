// Editing groups on the shelf: what drops mean, the card's menu, the rename
// field and the undo note, from the pure rules to the real view driven on the
// headless host.
#include <gtest/gtest.h>

#include "shelf/drops.h"
#include "shelf/effects.h"
#include "shelf/group_editing.h"
#include "shelf/picture_slot.h"
#include "shelf/program.h"
#include "shelf/shelf_window.h"
#include "shelf/update.h"
#include "shelf/view.h"
#include "shelf_fixture.h"
#include "tree_reading.h"
#include "ui/fake/headless_host.h"
#include "ui/ui.h"

namespace tessaron::shelf {
namespace {

using namespace std::chrono_literals;
using testing::test_id;
using Place = ui::DropPlace;

// Four groups A, B, C, D listing 1, 2, 1 and 3 executables.
GroupOrder four_groups() { return {{test_id(1), test_id(2), test_id(3), test_id(4)}, {1, 2, 1, 3}}; }

TEST(Drops, OnACardTheyMergeMoveOrReorder) {
  const GroupId a = test_id(1), b = test_id(2), c = test_id(3), d = test_id(4);
  const DraggedItem card_a = DraggedCard{a}, card_c = DraggedCard{c}, card_d = DraggedCard{d};
  const DraggedItem row_of_b = DraggedWindow{b, "b.exe"};
  struct Case {
    const char* what;
    DraggedItem item;
    GroupId target;
    Place place;
    std::optional<GroupEdit> edit;
  };
  const Case cases[] = {
      {"a card onto another merges into it", card_a, b, Place::Onto, MergeGroups{a, b}},
      {"a card onto itself does nothing", card_a, a, Place::Onto, std::nullopt},
      {"a card beside itself does nothing", card_a, a, Place::After, std::nullopt},
      {"before the next card is where it is", card_a, b, Place::Before, std::nullopt},
      {"after the next card", card_a, b, Place::After, ReorderGroup{a, 1}},
      {"before a later card", card_a, c, Place::Before, ReorderGroup{a, 1}},
      {"after the last card: the last place", card_a, d, Place::After, ReorderGroup{a, 3}},
      {"before the first card: the first place", card_d, a, Place::Before, ReorderGroup{d, 0}},
      {"after the card before it is where it is", card_c, b, Place::After, std::nullopt},
      {"before the card before it", card_c, b, Place::Before, ReorderGroup{c, 1}},
      {"a row onto another card moves its executable", row_of_b, c, Place::Onto, MoveExecutable{b, "b.exe", c}},
      {"a row onto its own card does nothing", row_of_b, b, Place::Onto, std::nullopt},
      {"a row beside a card is no place for it", row_of_b, c, Place::Before, std::nullopt},
      {"a card beside one that has gone does nothing", card_a, test_id(9), Place::Before, std::nullopt},
  };
  const GroupOrder order = four_groups();
  for (const auto& c : cases) {
    EXPECT_EQ(drop_on_card(order, c.target, c.item, c.place), c.edit) << c.what;
  }
}

TEST(Drops, OnEmptySpaceARowSplitsOutAndACardGoesLast) {
  const GroupOrder order = four_groups();
  const GroupId a = test_id(1), b = test_id(2), d = test_id(4);
  EXPECT_EQ(drop_on_space(order, DraggedWindow{b, "b.exe"}), (GroupEdit{SplitOutExecutable{b, "b.exe"}}));
  // A's only executable is already a group of its own.
  EXPECT_EQ(drop_on_space(order, DraggedWindow{a, "a.exe"}), std::nullopt);
  EXPECT_EQ(drop_on_space(order, DraggedCard{a}), (GroupEdit{ReorderGroup{a, 3}}));
  EXPECT_EQ(drop_on_space(order, DraggedCard{d}), std::nullopt);
  EXPECT_EQ(drop_on_space(order, DraggedCard{test_id(9)}), std::nullopt);
}

std::vector<std::string> labels(const std::vector<CardMenuLine>& lines) {
  std::vector<std::string> out;
  for (const auto& line : lines) out.push_back(line.action ? line.label : "(" + line.label + ")");
  return out;
}

TEST(CardMenu, OffersWhatTheGroupAllows) {
  auto groups = testing::test_groups(3);
  groups[1].process_names = {"notepad.exe", "regedit.exe"};
  const GroupId first = groups[0].id, middle = groups[1].id, last = groups[2].id;

  const auto lines = card_menu(groups, middle, "Moved notepad.exe to Work");
  EXPECT_EQ(labels(lines),
            (std::vector<std::string>{"Rename", "Take out notepad.exe", "Take out regedit.exe", "Dissolve group",
                                      "Move up", "Move down", "Undo Moved notepad.exe to Work"}));
  EXPECT_EQ(lines[0].action, ShelfMessage(RenameStarted{middle}));
  EXPECT_EQ(lines[2].action, ShelfMessage(EditRequested{SplitOutExecutable{middle, "regedit.exe"}}));
  EXPECT_EQ(lines[3].action, ShelfMessage(EditRequested{DissolveGroup{middle}}));
  EXPECT_EQ(lines[5].action, ShelfMessage(EditRequested{NudgeGroup{middle, GroupStep::Down}}));
  EXPECT_EQ(lines[6].action, ShelfMessage(UndoRequested{}));

  // One executable: nothing to take out or dissolve; the ends cannot move past themselves.
  EXPECT_EQ(labels(card_menu(groups, first, std::nullopt)),
            (std::vector<std::string>{"Rename", "(Dissolve group)", "(Move up)", "Move down"}));
  EXPECT_EQ(labels(card_menu(groups, last, std::nullopt)),
            (std::vector<std::string>{"Rename", "(Dissolve group)", "Move up", "(Move down)"}));
  EXPECT_TRUE(card_menu(groups, test_id(9), std::nullopt).empty());
}

TEST(CardLabel, ANameOfItsOwnShowsInsteadOfTheExecutable) {
  WindowGroup group = testing::test_group(1);
  group.label = "notepad.exe";
  group.process_names = {"notepad.exe"};
  group.name = "NOTEPAD.EXE";  // still called after its executable
  EXPECT_EQ(card_label(group), "Notepad.exe");
  group.name = "work \u2713";
  EXPECT_EQ(card_label(group), "Work \u2713");
  group.process_names = {"notepad.exe", "regedit.exe"};
  group.label = "2 apps";
  group.name = "regedit.exe";  // a merge keeps the target's name: the card counts its apps
  EXPECT_EQ(card_label(group), "2 apps");
}

class GroupEditing : public testing::ShelfFixture {
 protected:
  ShelfState with_groups(std::size_t count) {
    AppConfig config;
    config.first_run_complete = true;
    ShelfState state = make_state(config);
    state.groups = testing::test_groups(count);
    return state;
  }
  // The worker's snapshot after `edits` edits, offering `undo`.
  static UpdateGroups snapshot(const ShelfState& state, std::uint64_t edits, std::optional<std::string> undo) {
    return UpdateGroups{state.groups, std::move(undo), edits};
  }
  static bool note_shown(const ShelfState& state) {
    return testing::find_text(view(state, {}).node(), "Moved app1.exe to app2.exe \u00b7") != nullptr;
  }
};

TEST_F(GroupEditing, AnEditGoesToTheWorkerAndItsSnapshotShowsTheNoteForTenSeconds) {
  ShelfState state = with_groups(2);
  const MergeGroups merge{state.groups[0].id, state.groups[1].id};
  const ShelfTask task = update(state, EditRequested{merge});
  EXPECT_EQ(ui::effects_of<SendToWorker>(task), std::vector<SendToWorker>{{GroupEdit{merge}}});

  // A poll's snapshot before the edit's changes nothing.
  deliver(state, snapshot(state, 0, std::nullopt));
  EXPECT_FALSE(note_shown(state));
  deliver(state, snapshot(state, 1, "Moved app1.exe to app2.exe"));
  EXPECT_TRUE(note_shown(state));
  advance(9900ms);
  testing::settle(state, tick());
  EXPECT_TRUE(note_shown(state));
  advance(200ms);
  testing::settle(state, tick());
  EXPECT_FALSE(note_shown(state));
}

// The note's life is read from the messages alone: ten seconds from the
// instant of the snapshot that brought it, whenever that was, to the instant
// of the tick that ends it. No clock is consulted and the test's own time
// stands still.
TEST_F(GroupEditing, TheUndoNoteLivesTenSecondsFromItsSnapshotsInstant) {
  const struct {
    const char* name;
    MonotonicInstant arrived;
  } cases[] = {
      {"soon after the clock's epoch", MonotonicInstant{} + 3s},
      {"weeks later", MonotonicInstant{} + std::chrono::hours(24 * 40)},
  };
  const struct {
    std::chrono::milliseconds after;
    bool shown;
  } ticks[] = {{0ms, true}, {9999ms, true}, {10000ms, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (const auto& t : ticks) {
      ShelfState state = with_groups(2);
      update(state, EditRequested{MergeGroups{state.groups[0].id, state.groups[1].id}});
      update(state, InboxArrived{{snapshot(state, 1, "Moved app1.exe to app2.exe")}, c.arrived});
      ASSERT_EQ(state.undo_note_until, c.arrived + kUndoNoteShown);
      testing::settle(state, Tick{c.arrived + t.after});
      EXPECT_EQ(note_shown(state), t.shown) << t.after.count() << " ms after";
    }
  }
}

TEST_F(GroupEditing, UndoHidesTheNoteAndItsSnapshotShowsNoneAgain) {
  ShelfState state = with_groups(2);
  update(state, EditRequested{MergeGroups{state.groups[0].id, state.groups[1].id}});
  deliver(state, snapshot(state, 1, "Moved app1.exe to app2.exe"));
  const ShelfTask task = update(state, UndoRequested{});
  EXPECT_EQ(ui::effects_of<SendToWorker>(task), std::vector<SendToWorker>{{UndoGroupEdit{}}});
  EXPECT_FALSE(note_shown(state));
  // The undo's snapshot still offers an older edit; the person did not just make it.
  deliver(state, snapshot(state, 2, "Moved app1.exe to app2.exe"));
  EXPECT_FALSE(note_shown(state));
  // An edit the worker refused moves no count: the next poll shows nothing.
  update(state, EditRequested{ReorderGroup{state.groups[0].id, 0}});
  deliver(state, snapshot(state, 2, "Moved app1.exe to app2.exe"));
  EXPECT_FALSE(note_shown(state));
}

TEST_F(GroupEditing, ARenameSendsTheTypedNameOnEnterAndNothingOnCancel) {
  ShelfState state = with_groups(2);
  const GroupId id = state.groups[1].id;
  const ShelfTask opened = update(state, RenameStarted{id});
  ASSERT_TRUE(state.renaming);
  EXPECT_EQ(state.renaming->text, "app2.exe");  // the group's own name, to edit
  EXPECT_EQ(testing::count_of<ui::FocusWindow>(opened), 1u);
  EXPECT_EQ(testing::count_of<ui::FocusInput>(opened), 1u);
  EXPECT_NE(testing::find_id(view(state, {}).node(), kRenameFieldId), nullptr);

  update(state, RenameTyped{"Work \u2713"});
  const ShelfTask submitted = update(state, RenameSubmitted{});
  const std::vector<SendToWorker> renamed{{GroupEdit{RenameGroup{id, "Work \u2713"}}}};
  EXPECT_EQ(ui::effects_of<SendToWorker>(submitted), renamed);
  EXPECT_FALSE(state.renaming);
  EXPECT_EQ(testing::find_id(view(state, {}).node(), kRenameFieldId), nullptr);

  update(state, RenameStarted{id});
  update(state, RenameTyped{"Other"});
  EXPECT_TRUE(ui::effects_of<SendToWorker>(update(state, RenameCancelled{})).empty());
  EXPECT_FALSE(state.renaming);
}

TEST_F(GroupEditing, ARenameWhoseGroupWentCloses) {
  ShelfState state = with_groups(2);
  update(state, RenameStarted{state.groups[1].id});
  GroupsSnapshot rest{state.groups[0]};
  deliver(state, UpdateGroups{rest, std::nullopt, 0});
  EXPECT_FALSE(state.renaming);
}

// The real view on the headless host: drags and the rename field as a person uses them.
class ShelfEditing : public testing::ShelfFixture {
 protected:
  void start(std::size_t groups) {
    AppConfig config;
    config.first_run_complete = true;
    const MonitorInfo monitor{.width = 1920, .height = 1080};
    auto [window, open] = ui::window::open(shelf_window_settings(config, monitor, DockPosition::Left));
    shelf_window_ = window;
    ShelfState state = make_state(config);
    state.groups = testing::test_groups(groups);
    app_ = std::make_unique<ui::Runtime<ShelfState, ShelfMessage>>(host_, program(), std::move(state), open);
    host_.advance(250ms);
  }
  // The picture slot of the `index`th card, in window pixels: its middle is
  // the card's middle, its lowest pixels lie in the card's last quarter.
  ui::Rectangle slot(std::size_t index) {
    const auto rect = app_->core().visible_bounds(group_slot_key(app_->state().groups[index].id), shelf_window_);
    EXPECT_TRUE(rect.has_value());
    return rect.value_or(ui::Rectangle{});
  }

  ui::HeadlessHost host_;
  std::unique_ptr<ui::Runtime<ShelfState, ShelfMessage>> app_;
};

TEST_F(ShelfEditing, DraggingACardOntoAnotherMergesAndBelowItMoves) {
  start(3);
  const auto first = slot(0);
  const auto third = slot(2);
  const ui::Point grab{first.x + first.width / 2, first.y + first.height / 2};
  host_.drag(shelf_window_, grab, {third.x + third.width / 2, third.y + third.height / 2});
  const GroupId a = app_->state().groups[0].id;
  const GroupId c = app_->state().groups[2].id;
  EXPECT_EQ(sent(), (std::vector<WorkerCommand>{GroupEdit{MergeGroups{a, c}}}));
  host_.drag(shelf_window_, grab, {third.x + third.width / 2, third.y + third.height - 3});
  EXPECT_EQ(sent(), (std::vector<WorkerCommand>{GroupEdit{ReorderGroup{a, 2}}}));
  // A press that hardly moves is still a click: it switches.
  host_.drag(shelf_window_, grab, {grab.x + 2, grab.y + 1}, 2);
  EXPECT_EQ(sent(), (std::vector<WorkerCommand>{SwitchToGroup{a}}));
}

// A double click on a collapsed card: its first click expands the card, as
// any click does, and the second opens the field on it, whose text the
// typing replaces.
TEST_F(ShelfEditing, ADoubleClickRenamesAndEnterSendsTheName) {
  start(2);
  const GroupId b = app_->state().groups[1].id;
  const auto second = slot(1);
  host_.double_click(shelf_window_, {second.x + second.width / 2, second.y + second.height / 2});
  host_.advance(0ms);
  ASSERT_TRUE(app_->state().renaming);
  EXPECT_EQ(app_->state().renaming->id, b);
  host_.type(shelf_window_, "Work \u2713");
  host_.key(shelf_window_, ui::KeyPress{ui::Key::of(ui::NamedKey::Enter), {}});
  EXPECT_EQ(sent(), (std::vector<WorkerCommand>{SwitchToGroup{b}, GroupEdit{RenameGroup{b, "Work \u2713"}}}));
  EXPECT_FALSE(app_->state().renaming);
}

TEST_F(ShelfEditing, TheCardMenuOpensOnARightClickAndItsChoiceIsAnEdit) {
  start(3);
  const GroupId b = app_->state().groups[1].id;
  const auto second = slot(1);
  host_.move_to(shelf_window_, {second.x + second.width / 2, second.y + second.height / 2});
  host_.press(shelf_window_, ui::MouseButton::Right);
  host_.release(shelf_window_, ui::MouseButton::Right);
  ASSERT_TRUE(host_.open_menu().has_value());
  std::vector<std::string> labels;
  for (const auto& item : host_.open_menu()->items) labels.push_back(item.label);
  EXPECT_EQ(labels, (std::vector<std::string>{"Rename", "Dissolve group", "Move up", "Move down"}));
  EXPECT_FALSE(host_.open_menu()->items[1].enabled);
  host_.choose_menu_item(3);
  EXPECT_EQ(sent(), (std::vector<WorkerCommand>{GroupEdit{NudgeGroup{b, GroupStep::Down}}}));
  // A right click is no click: the card did not expand.
  EXPECT_FALSE(app_->state().expanded);
}

}  // namespace
}  // namespace tessaron::shelf
