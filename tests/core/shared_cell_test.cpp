/*
 * Checks a lock-guarded value that is read by copy, and the starting values of the state built
 * from such cells. A writer that throws poisons its cell for good measure of later loads, stores
 * and changes.
 */
#include "core/shared_cell.h"

#include <gtest/gtest.h>

#include <map>
#include <stdexcept>
#include <string>

#include "core/shared_state.h"

namespace tessaron {
namespace {

TEST(SharedCell, StoresAndLoadsCopies) {
  SharedCell<std::map<std::string, int>> cell;
  EXPECT_TRUE(cell.store({{"a", 1}}));
  auto copy = cell.load();
  ASSERT_TRUE(copy);
  (*copy)["b"] = 2;
  EXPECT_EQ(cell.load()->size(), 1u);
}

TEST(SharedCell, AFailureUnderTheLockPoisonsItForReadersAndWriters) {
  SharedCell<int> cell(5);
  // The exception still reaches the caller. The value is already 6 by then, but no load hands out
  // the unfinished change.
  EXPECT_THROW(cell.modify([](int& v) {
    v = 6;
    throw std::runtime_error("writer died");
  }),
               std::runtime_error);
  EXPECT_TRUE(cell.poisoned());
  EXPECT_FALSE(cell.load().has_value());
  EXPECT_FALSE(cell.store(9));
  EXPECT_FALSE(cell.modify([](int& v) { v = 1; }));
}

TEST(SharedState, StartsWithTheDocumentedValues) {
  SharedState shared;
  EXPECT_EQ(shared.monitor.load(), (Rect{0, 0, 1920, 1080}));
  // The outer optional says the load worked, the inner one that no group is expanded.
  EXPECT_EQ(shared.expanded.load(), std::optional<std::optional<GroupId>>(std::optional<GroupId>{}));
  EXPECT_TRUE(shared.bounds.load()->empty());
  EXPECT_EQ(shared.dock.load(), DockPosition::Left);
}

}  // namespace
}  // namespace tessaron
