/*
 * Checks the path of a hotkey from its entry in the table to the action it performs.
 * register_table turns entries into numbered registrations with the host, and dispatch takes the
 * queued presses, calls the switcher for group changes and sends shelf toggles through the
 * channel. release and take_back give the combinations up for a while and claim them again under
 * fresh ids. The fake host stands for the system: it records registrations, queues presses, knows
 * which keys are down and counts the messages passed on.
 */
#include "worker/hotkey_registry.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/log.h"
#include "platform/fake/hotkey_fake.h"
#include "platform/fake/keyboard_fake.h"
#include "worker/recording_switcher.h"

namespace tessaron {
namespace {

using testing::RecordingSwitcher;

// Stops at the first result that is not an item, so an empty inbox gives an empty list and does
// not block.
std::vector<InboxMessage> drain(Receiver<InboxMessage>& inbox) {
  std::vector<InboxMessage> messages;
  for (auto r = inbox.try_receive(); r.status == ReceiveStatus::Item; r = inbox.try_receive()) {
    messages.push_back(std::move(*r.item));
  }
  return messages;
}

class HotkeyRegistryTest : public ::testing::Test {
 protected:
  // Gives the bare stream in place of a ProblemReport, for tests that need only the printed lines.
  std::size_t register_table(const HotkeyTable& table) { return registry->register_table(table, errors); }

  // Declared before the registry and so destroyed after it: the registry unregisters its hotkeys
  // with this host when it goes away.
  FakeHotkeyHost host;
  // Held by pointer so that a test can destroy the registry early and then look at the host.
  std::unique_ptr<HotkeyRegistry> registry = std::make_unique<HotkeyRegistry>(host);
  std::ostringstream errors;
  RecordingSwitcher switcher;
  // The first half is the sender that dispatch uses and the second is the shelf's inbox.
  std::pair<Sender<InboxMessage>, Receiver<InboxMessage>> channel = make_channel<InboxMessage>();
};

TEST_F(HotkeyRegistryTest, EmptyTableRegistersNothingAndSaysNothing) {
  EXPECT_EQ(register_table({}), 0u);
  EXPECT_TRUE(host.registered().empty());
  EXPECT_EQ(errors.str(), "");
  EXPECT_EQ(registry->next_id(), 1);
}

TEST_F(HotkeyRegistryTest, CombinationsReachTheSystemUnchanged) {
  EXPECT_EQ(register_table({{"next_group", "ctrl + alt + down"}, {"switch_group_0", "Ctrl+Alt+1"}}), 2u);
  // The table's order: next_group, then switch_group_0.
  ASSERT_EQ(host.registered().size(), 2u);
  // The first number joins the modifiers, 2 for Ctrl and 1 for Alt, so Ctrl+Alt is 3. The second
  // is the key: 40 for Down and 49 for '1'. Letter case and the spaces around the plus signs make
  // no difference.
  EXPECT_EQ(host.registered().at(1), (FakeHotkeyHost::Combination{3, 40}));
  EXPECT_EQ(host.registered().at(2), (FakeHotkeyHost::Combination{3, 49}));
  EXPECT_EQ(registry->bindings().at(1).action, HotkeyAction::next_group());
  EXPECT_EQ(registry->bindings().at(2).action, HotkeyAction::switch_group(0));
  EXPECT_EQ(registry->next_id(), 3);
}

// Ids are handed out 1, 2, 3 and the refused 2 is not given to the next entry, so toggle_shelf has
// 3 and the next free id is 4.
TEST_F(HotkeyRegistryTest, RefusedCombinationSpendsItsIdAndIsReported) {
  host.take_elsewhere({2, 'Q'});
  EXPECT_EQ(register_table({{"next_group", "Ctrl+N"}, {"prev_group", "Ctrl+Q"}, {"toggle_shelf", "Ctrl+T"}}), 2u);
  EXPECT_EQ(errors.str(), "[tessaron/hotkeys] Failed to register hotkey id=2 (combo in use by another app?)\n");
  EXPECT_TRUE(registry->bindings().contains(1));
  EXPECT_FALSE(registry->bindings().contains(2));
  EXPECT_EQ(registry->bindings().at(3).action, HotkeyAction::toggle_shelf());
  EXPECT_EQ(registry->next_id(), 4);
}

TEST_F(HotkeyRegistryTest, ARefusedCombinationIsAProblemNamingItsActionAndLoggedAsAWarning) {
  // 2 | 1 is Ctrl+Alt, the combination that next_group asks for below.
  host.take_elsewhere({2 | 1, 'K'});
  log::Capture log;
  ProblemReport problems(errors);
  // The bad entry is reported before any registration, as it always was.
  EXPECT_EQ(registry->register_table({{"next_group", "Ctrl+Alt+K"}, {"toggle_shelf", "Ctrl+"}}, problems), 0u);
  const std::string refused = "[tessaron/hotkeys] Failed to register hotkey id=1 (combo in use by another app?)";
  EXPECT_EQ(errors.str(),
            "[tessaron/hotkeys] Skipping bad combo \"Ctrl+\": Unknown key token: \"\"\n" + refused + "\n");
  ASSERT_EQ(log.lines().size(), 2u);
  EXPECT_EQ(log.lines()[1].substr(28), " WARN tessaron: " + refused);
  ASSERT_EQ(problems.problems().size(), 2u);
  // Index 1 for the same reason: the refusal comes after the bad entry.
  const auto& problem = problems.problems()[1];
  EXPECT_EQ(problem_sentence(problem),
            "config.toml: hotkey next_group = \"Ctrl+Alt+K\" could not be registered; another program may be using "
            "it. The hotkey is skipped.");
  EXPECT_EQ(problem.entry, "next_group");
  EXPECT_EQ(problem.scope, FileProblem::Scope::OneEntry);
}

// The two spellings mean one combination. The first entry keeps it, and the second is refused in
// the same way as when another program holds it.
TEST_F(HotkeyRegistryTest, SecondActionOnTheSameCombinationFails) {
  EXPECT_EQ(register_table({{"next_group", "Ctrl+Alt+K"}, {"prev_group", "ctrl+alt+k"}}), 1u);
  EXPECT_EQ(errors.str(), "[tessaron/hotkeys] Failed to register hotkey id=2 (combo in use by another app?)\n");
}

// An entry that cannot be read is dropped before it gets an id, unlike one the system refuses, so
// prev_group gets id 1. Action names are case-sensitive, while key tokens are put in upper case
// first, which is why Foo is reported as FOO.
TEST_F(HotkeyRegistryTest, BadEntriesAreReportedAndSkippedWithoutSpendingIds) {
  EXPECT_EQ(register_table({{"Next_Group", "Ctrl+N"}, {"toggle_shelf", "Ctrl+Foo"}, {"prev_group", "Ctrl+P"}}), 1u);
  // Searches for each line on its own, so the order of the two reports is left open.
  EXPECT_NE(errors.str().find("[tessaron/hotkeys] Skipping bad action: Unknown hotkey action: \"Next_Group\"\n"),
            std::string::npos);
  EXPECT_NE(errors.str().find("[tessaron/hotkeys] Skipping bad combo \"Ctrl+Foo\": Unknown key token: \"FOO\"\n"),
            std::string::npos);
  EXPECT_EQ(registry->bindings().at(1).action, HotkeyAction::prev_group());
}

TEST_F(HotkeyRegistryTest, DispatchPerformsEachPendingHotkeyInOrder) {
  register_table({{"next_group", "Ctrl+Alt+Down"},
                  {"prev_group", "Ctrl+Alt+Up"},
                  {"switch_group_12", "Ctrl+Alt+2"},
                  {"toggle_shelf", "Ctrl+Alt+H"}});
  // ids in table order: next 1, prev 2, switch_group_12 3, toggle 4
  for (const std::int32_t id : {3, 1, 2, 4, 99}) host.press(id);
  log::Capture capture;
  // The result counts toggles only; the three group switches do not add to it.
  EXPECT_EQ(registry->dispatch(switcher, channel.first), 1u) << "one toggle";
  // Each known press is logged as it is heard (the latency script times from it).
  EXPECT_TRUE(capture.contains("[hotkey] Pressed switch_group_12"));
  EXPECT_TRUE(capture.contains("[hotkey] Pressed toggle_shelf"));
  // The toggle is missing here because it goes to the shelf through the channel. The 12 comes from
  // the end of the action's name.
  EXPECT_EQ(switcher.calls, (std::vector<std::string>{"index 12", "next", "previous"}));
  EXPECT_EQ(drain(channel.second), (std::vector<InboxMessage>{ToggleVisibility{}}));
  EXPECT_EQ(host.pending(), 0u);
  EXPECT_EQ(host.passed_on(), 5);  // every message, known or not, goes on
}

// The system may send a held combination's repeats (Wine does, MOD_NOREPEAT
// or not): the hotkey acts once, and again only after its key was seen up.
TEST_F(HotkeyRegistryTest, AHeldHotkeyActsOnceUntilItsKeyIsSeenReleased) {
  register_table({{"next_group", "Ctrl+Alt+Down"}, {"prev_group", "Ctrl+Alt+Up"}});
  constexpr std::uint32_t kDown = 40;
  host.hold_key(kDown);
  // Five messages with the key down the whole time stand for the repeats of one press, and only
  // the first may act.
  for (int repeat = 0; repeat < 5; ++repeat) host.press(1);
  registry->dispatch(switcher, channel.first);
  // A new dispatch alone does not end the hold, because the key is still down.
  host.press(1);
  host.press(2);  // another hotkey is not held back by it
  registry->dispatch(switcher, channel.first);
  EXPECT_TRUE(registry->holding());
  EXPECT_EQ(switcher.calls, (std::vector<std::string>{"next", "previous"}));

  // Let go and pressed again before the worker looked: still the same press.
  host.release_key(kDown);
  host.hold_key(kDown);
  host.press(1);
  registry->dispatch(switcher, channel.first);
  // The registry learns of a release only by looking at the key. Nothing looked between the
  // release and the new press, so this message counts as one more repeat.
  EXPECT_EQ(switcher.calls.size(), 2u);

  // Seen up (by the worker's look while it waits, or at the next dispatch), it counts again.
  host.release_key(kDown);
  // This look finds the key up and ends the hold, so the next press acts.
  registry->notice_releases();
  host.hold_key(kDown);
  host.press(1);
  registry->dispatch(switcher, channel.first);
  host.release_key(kDown);
  host.press(1);  // pressed and released between two dispatches
  // The key is already up when dispatch runs. It has to notice that before it handles the queued
  // press, or the press would be dropped as a repeat of the last one.
  registry->dispatch(switcher, channel.first);
  EXPECT_EQ(switcher.calls, (std::vector<std::string>{"next", "previous", "next", "next"}));
  // 5 + 2 + 1 + 1 + 1 messages: repeats that are held back are still passed on.
  EXPECT_EQ(host.passed_on(), 10);
}

// A Ctrl+Alt combination is AltGr on many layouts: one that types a character
// on any installed layout is never registered, and says which character.
TEST_F(HotkeyRegistryTest, CombinationsThatTypeACharacterOrUseF12AreRefused) {
  struct Case {
    const char* what;
    std::vector<FakeLayout> layouts;
    const char* combo;
    const char* refusal;  // nullptr: registered
  };
  // One installed layout that types a character is enough for a refusal, as the row with US and
  // German shows. Shift is part of the question, and Alt without Ctrl is not AltGr. A refusal
  // spells the combination in one fixed way, so Alt+Ctrl+5 is reported as Ctrl+Alt+5.
  const Case cases[] = {
      {"German AltGr+7", {german_layout()}, "Ctrl+Alt+7", "Ctrl+Alt+7 types '{' on this keyboard"},
      {"German AltGr+Q", {german_layout()}, "ctrl+alt+q", "Ctrl+Alt+Q types '@' on this keyboard"},
      {"German AltGr+2", {german_layout()}, "Ctrl+Alt+2", "Ctrl+Alt+2 types '\u00B2' on this keyboard"},
      {"German, no AltGr character", {german_layout()}, "Ctrl+Alt+1", nullptr},
      {"German, arrows", {german_layout()}, "Ctrl+Alt+Right", nullptr},
      {"German, Alt without Ctrl", {german_layout()}, "Alt+Shift+7", nullptr},
      {"French AltGr+0", {french_layout()}, "Ctrl+Alt+0", "Ctrl+Alt+0 types '@' on this keyboard"},
      {"French AltGr+5", {french_layout()}, "Alt+Ctrl+5", "Ctrl+Alt+5 types '[' on this keyboard"},
      {"US has no AltGr", {us_layout()}, "Ctrl+Alt+7", nullptr},
      {"UK AltGr+4", {uk_layout()}, "Ctrl+Alt+4", "Ctrl+Alt+4 types '\u20AC' on this keyboard"},
      {"UK AltGr+Shift+E", {uk_layout()}, "Ctrl+Alt+Shift+E", "Ctrl+Alt+Shift+E types '\u00C9' on this keyboard"},
      {"UK AltGr+7", {uk_layout()}, "Ctrl+Alt+7", nullptr},
      {"US and German installed",
       {us_layout(), german_layout()},
       "Ctrl+Alt+8",
       "Ctrl+Alt+8 types '[' on this keyboard"},
      {"F12 alone", {us_layout()}, "F12", "F12 uses F12, which Windows keeps for the debugger"},
      {"F12 with modifiers",
       {us_layout()},
       "Ctrl+Shift+F12",
       "Ctrl+Shift+F12 uses F12, which Windows keeps for the debugger"},
      {"F11", {us_layout()}, "Ctrl+F11", nullptr},
  };
  for (const auto& c : cases) {
    // Each row gets its own host and registry, so ids start again and a refusal names id=1 in
    // every row.
    FakeHotkeyHost fresh_host;
    FakeKeyboardLayouts layouts(c.layouts);
    // The check for typed characters needs the layouts. The fixture's registry is made without
    // them, so other tests can register Ctrl+Alt with a digit.
    HotkeyRegistry fresh(fresh_host, &layouts);
    std::ostringstream lines;
    ProblemReport problems(lines);
    const auto registered = fresh.register_table({{"next_group", c.combo}}, problems);
    if (!c.refusal) {
      EXPECT_EQ(registered, 1u) << c.what;
      EXPECT_TRUE(problems.problems().empty()) << c.what;
      continue;
    }
    EXPECT_EQ(registered, 0u) << c.what;
    EXPECT_TRUE(fresh_host.registered().empty()) << c.what;
    // ASSERT and not EXPECT, because the next check reads element 0.
    ASSERT_EQ(problems.problems().size(), 1u) << c.what;
    EXPECT_EQ(problems.problems()[0].description,
              std::string("hotkey next_group = \"") + c.combo + "\" was not registered: " + c.refusal)
        << c.what;
    EXPECT_EQ(lines.str(), std::string("[tessaron/hotkeys] ") + c.refusal + "; hotkey id=1 not registered\n") << c.what;
  }
}

TEST_F(HotkeyRegistryTest, ToggleToAClosedShelfIsDroppedQuietly) {
  register_table({{"toggle_shelf", "Ctrl+Alt+H"}});
  // The receiver is moved into a local that ends at once, which closes the channel while the
  // sender is still in use.
  auto [shelf, inbox] = make_channel<InboxMessage>();
  { auto gone = std::move(inbox); }
  host.press(1);
  // The send finds no receiver, and dispatch has to carry on: the press is still passed on
  // afterwards.
  registry->dispatch(switcher, shelf);
  EXPECT_EQ(host.passed_on(), 1);
}

// dispatch handles what is queued and does not wait for a message to come.
TEST_F(HotkeyRegistryTest, NothingPendingReturnsAtOnce) {
  EXPECT_EQ(registry->dispatch(switcher, channel.first), 0u);
  EXPECT_EQ(host.passed_on(), 0);
}

TEST_F(HotkeyRegistryTest, UnregisterAllReleasesEveryIdButKeepsCounting) {
  host.take_elsewhere({2, 'Q'});
  register_table({{"next_group", "Ctrl+N"}, {"prev_group", "Ctrl+Q"}, {"toggle_shelf", "Ctrl+T"}});
  registry->unregister_all();
  // Id 2 was refused and never held, so it must not be unregistered.
  EXPECT_EQ(host.unregistered(), (std::vector<std::int32_t>{1, 3}));
  EXPECT_TRUE(registry->bindings().empty());
  EXPECT_EQ(registry->next_id(), 4);
  register_table({{"next_group", "Ctrl+N"}});
  // Numbering goes on at 4, so a press still queued under an old id cannot set off a new binding.
  EXPECT_TRUE(registry->bindings().contains(4));
}

TEST_F(HotkeyRegistryTest, ReleasedHotkeysAreDeadUntilTakenBackUnderNewIds) {
  host.take_elsewhere({2, 'Q'});
  register_table({{"next_group", "Ctrl+N"}, {"prev_group", "Ctrl+Q"}, {"toggle_shelf", "Ctrl+T"}});
  // Counts the hotkeys really given up: the refused prev_group is not among them.
  EXPECT_EQ(registry->release(), 2u);
  EXPECT_TRUE(registry->released());
  EXPECT_TRUE(host.registered().empty()) << "the combinations are free for the recorder";
  EXPECT_EQ(host.unregistered(), (std::vector<std::int32_t>{1, 3}));
  // A press the system queued before the release does nothing.
  host.press(1);
  // Id 1 no longer has a binding, so the late press switches nothing.
  EXPECT_EQ(registry->dispatch(switcher, channel.first), 0u);
  EXPECT_TRUE(switcher.calls.empty());
  EXPECT_EQ(registry->release(), 0u) << "released already";

  ProblemReport problems(errors);
  // Only what release gave up is claimed again. Ids 1 to 3 are spent, so the two hotkeys come back
  // as 4 and 5.
  EXPECT_EQ(registry->take_back(problems), 2u);
  EXPECT_FALSE(registry->released());
  EXPECT_EQ(host.registered(), (std::map<std::int32_t, FakeHotkeyHost::Combination>{{4, {2, 'N'}}, {5, {2, 'T'}}}));
  host.press(4);
  host.press(5);
  EXPECT_EQ(registry->dispatch(switcher, channel.first), 1u);
  EXPECT_EQ(switcher.calls, std::vector<std::string>{"next"});
  EXPECT_EQ(errors.str(), "[tessaron/hotkeys] Failed to register hotkey id=2 (combo in use by another app?)\n")
      << "only start-up's refusal: the refused one is not tried again";
}

TEST_F(HotkeyRegistryTest, ACombinationTakenWhileReleasedIsReportedAsAtStart) {
  register_table({{"next_group", "Ctrl+N"}, {"toggle_shelf", "Ctrl+T"}});
  registry->release();
  // Taken between release and take_back, as another program could do while the combinations are
  // free.
  host.take_elsewhere({2, 'T'});
  ProblemReport problems(errors);
  EXPECT_EQ(registry->take_back(problems), 1u);
  // Ids 1 and 2 went at the start and 3 to next_group just now, so the refused toggle_shelf has 4.
  EXPECT_EQ(errors.str(), "[tessaron/hotkeys] Failed to register hotkey id=4 (combo in use by another app?)\n");
  ASSERT_EQ(problems.problems().size(), 1u);
  EXPECT_EQ(problems.problems()[0].entry, "toggle_shelf");
  // The refused hotkey was dropped from the list as well, so a second call does not try it again.
  EXPECT_EQ(registry->take_back(problems), 0u) << "nothing is held back any more";
}

TEST_F(HotkeyRegistryTest, DiscardingTheRegistryReleasesItsHotkeys) {
  register_table({{"next_group", "Ctrl+N"}, {"toggle_shelf", "Ctrl+T"}});
  // Destroying the registry must free the combinations without a call to unregister_all.
  registry.reset();
  EXPECT_EQ(host.unregistered(), (std::vector<std::int32_t>{1, 2}));
  EXPECT_TRUE(host.registered().empty());
}

}  // namespace
}  // namespace tessaron
