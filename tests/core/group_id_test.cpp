/*
 * Checks the text of group ids and the slot keys derived from it. A group's key is its id's text,
 * a window's key adds a hyphen and a position, and a predicate tells the two apart again. Long
 * keys are shortened for display.
 */
#include "core/group_id.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>
#include <vector>

#include "core/shared_state.h"

namespace tessaron {
namespace {

TEST(GroupId, RandomIdsAreVersion4InLowerCaseHyphenatedText) {
  // The 4 is the version digit. The digit after the next hyphen carries the variant in its top two
  // bits, which leaves 8, 9, a or b.
  const std::regex form("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$");
  std::set<std::string> seen;
  for (int i = 0; i < 200; ++i) {
    const auto text = GroupId::random().text();
    EXPECT_TRUE(std::regex_match(text, form)) << text;
    seen.insert(text);
  }
  EXPECT_EQ(seen.size(), 200u);
}

TEST(GroupId, VersionAndVariantBitsAreForcedOverAnyBytes) {
  std::array<std::uint8_t, 16> ones;
  ones.fill(0xFF);
  // Byte 6 keeps its low four bits and byte 8 its low six: 0xFF becomes 0x4F and 0xBF, and zero
  // becomes 0x40 and 0x80.
  EXPECT_EQ(GroupId::from_random_bytes(ones).text(), "ffffffff-ffff-4fff-bfff-ffffffffffff");
  std::array<std::uint8_t, 16> zeros{};
  EXPECT_EQ(GroupId::from_random_bytes(zeros).text(), "00000000-0000-4000-8000-000000000000");
}

TEST(SlotKeys, GroupKeyIsTheIdTextAndWindowKeysAddThePosition) {
  std::array<std::uint8_t, 16> bytes{0x12, 0x34, 0x56, 0x78, 0x9a, 0xbc, 0x4d, 0xef,
                                     0x81, 0x23, 0x45, 0x67, 0x89, 0xab, 0xcd, 0xef};
  const GroupId id(bytes);
  EXPECT_EQ(group_slot_key(id), "12345678-9abc-4def-8123-456789abcdef");
  EXPECT_EQ(window_slot_key(id, 0), "12345678-9abc-4def-8123-456789abcdef-0");
  EXPECT_EQ(window_slot_key(id, 12), "12345678-9abc-4def-8123-456789abcdef-12");
  EXPECT_EQ(id.short_text(), "12345678");
}

TEST(SlotKeys, WindowRowsAreToldFromGroupCardsAlthoughIdsHaveHyphens) {
  // An id whose last part is all digits looks like "<id>-<position>" to a naive reader.
  std::array<std::uint8_t, 16> digits{};
  // This gives 11111111-1111-4111-9111-111111111111, so the group key itself ends in a hyphen and
  // digits.
  digits.fill(0x11);
  const GroupId id = GroupId::from_random_bytes(digits);
  struct Case {
    std::string key;
    bool window_row;
  };
  // A window row needs a whole id, a hyphen and a position: a bare trailing hyphen is not enough,
  // nor is "k-1" without an id.
  const std::vector<Case> cases = {
      {group_slot_key(id), false},
      {window_slot_key(id, 0), true},
      {window_slot_key(id, 12), true},
      {group_slot_key(GroupId{}), false},
      {id.text() + "-", false},
      {"", false},
      {"k-1", false},
  };
  for (const auto& c : cases) EXPECT_EQ(is_window_slot_key(c.key), c.window_row) << c.key;
}

TEST(SlotKeys, LinesNameLongKeysByTheirStartAndAnEllipsis) {
  struct Case {
    std::string key;
    std::string shown;
  };
  // Twelve characters are still shown whole; the thirteenth cuts the key to its first eight and
  // three dots.
  const std::vector<Case> cases = {
      {"", ""},
      {"abc-1", "abc-1"},
      {"123456789012", "123456789012"},
      {"1234567890123", "12345678..."},
      {"12345678-9abc-4def-8123-456789abcdef-0", "12345678..."},
  };
  for (const auto& c : cases) EXPECT_EQ(short_slot_key(c.key), c.shown) << c.key;
}

}  // namespace
}  // namespace tessaron
