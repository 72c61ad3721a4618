// The shelf's effects carried out: the stores land in the cells the worker
// reads, and the reads answer with what they find.
#include "shelf/effects.h"

#include <gtest/gtest.h>
#include <stb_image_write.h>

#include <algorithm>
#include <fstream>
#include <stdexcept>

#include "platform/fake/desktop_fake.h"
#include "shelf/update.h"
#include "shelf/windows.h"
#include "shelf_fixture.h"

namespace tessaron::shelf {
namespace {

using testing::carry_out;

class ShelfEffects : public testing::ShelfFixture {};

void write_png(const std::filesystem::path& path) {
  const std::vector<std::uint8_t> rgba = {255, 0, 0, 255, 0, 255, 0, 128, 0, 0, 255, 0, 9, 9, 9, 9};
  ASSERT_NE(stbi_write_png(path.string().c_str(), 2, 2, 4, rgba.data(), 8), 0);
}

TEST_F(ShelfEffects, StoresLandInTheCellsTheWorkerReads) {
  ShelfState state = make_state();
  state.expanded = true;
  state.expanded_group = testing::test_id(4);
  state.dock = DockPosition::Top;
  state.monitor = Rect{-1920, 0, 1920, 1200};
  for (const ShelfTask& task : {store_expanded(state), store_dock(state), store_monitor(state),
                                store_shelf_window(state, 0x5150), store_slot_bounds(state, "k", Rect{1, 2, 3, 4})}) {
    EXPECT_TRUE(carry_out(task).empty());
  }
  EXPECT_EQ(shared_->expanded.load().value(), std::optional<GroupId>(testing::test_id(4)));
  EXPECT_EQ(shared_->dock.load(), DockPosition::Top);
  EXPECT_EQ(shared_->monitor.load(), (Rect{-1920, 0, 1920, 1200}));
  EXPECT_EQ(shared_->shelf_window.load().value(), std::optional<WindowHandle>(0x5150));
  EXPECT_EQ(shared_->bounds.load(), (SlotBounds{{"k", Rect{1, 2, 3, 4}}}));
}

TEST_F(ShelfEffects, TheBoundsKeysAreReadSortedAndNotAtAllFromAPoisonedMap) {
  ShelfState state = make_state();
  const GroupId a = testing::test_id(1);
  shared_->bounds.store({{"k2", Rect{}}, {"k1", Rect{}}});
  EXPECT_EQ(carry_out(read_bounds_keys(state, a)),
            (std::vector<ShelfMessage>{GroupClickInputs{a, std::vector<std::string>{"k1", "k2"}}}));
  EXPECT_THROW(shared_->bounds.modify([](SlotBounds&) { throw std::runtime_error("failed"); }), std::runtime_error);
  EXPECT_EQ(carry_out(read_bounds_keys(state, a)), (std::vector<ShelfMessage>{GroupClickInputs{a, std::nullopt}}));
}

TEST_F(ShelfEffects, TheTickReadCountsTheSlotsOnlyWhenAsked) {
  ShelfState state = make_state();
  shared_->bounds.store({{"a", Rect{}}, {"b", Rect{}}});
  post(Peek{});
  post(Hide{});
  EXPECT_EQ(carry_out(read_tick_inputs(state, true)),
            (std::vector<ShelfMessage>{TickInputs{{Peek{}, Hide{}}, std::nullopt, 2u}}));
  EXPECT_EQ(carry_out(read_tick_inputs(state, false)), std::vector<ShelfMessage>{TickInputs{}});
}

TEST_F(ShelfEffects, TheSettingsReadDecodesTheIconWhenItCanAndBringsStartUpsProblems) {
  ShelfState state = make_state();
  FileProblem problem;
  problem.file = "groups.json";
  problem.line = 3;
  problem.description = "syntax error";
  shared_->problems.store({problem});
  struct Case {
    const char* name;
    std::optional<std::string> content;  // none: no file; "png": a real 2 x 2 picture
    bool decodes;
  };
  const std::vector<Case> cases = {
      {"a picture", "png", true},
      {"no file", std::nullopt, false},
      {"an empty file", "", false},
      {"not a picture", "not a png at all", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(dir_ / "icon.png");
    if (c.content == "png") {
      write_png(dir_ / "icon.png");
    } else if (c.content) {
      std::ofstream(dir_ / "icon.png", std::ios::binary) << *c.content;
    }
    const auto answers = carry_out(read_settings_inputs(state));
    ASSERT_EQ(answers.size(), 1u);
    const auto& found = std::get<SettingsWindowInputs>(answers[0]);
    EXPECT_EQ(found.problems, std::vector<FileProblem>{problem});
    ASSERT_EQ(found.icon.has_value(), c.decodes);
    if (c.decodes) {
      EXPECT_EQ(found.icon->width(), 2u);
      EXPECT_EQ(found.icon->pixels()[7], 128);
    }
  }
}

TEST_F(ShelfEffects, TheSettingsReadBringsTheMonitorsInTheirChoiceOrder) {
  ShelfState state = make_state();
  EXPECT_TRUE(std::get<SettingsWindowInputs>(carry_out(read_settings_inputs(state)).at(0)).monitors.empty())
      << "without a monitor system there is no list to read";

  auto desktop = std::make_shared<FakeDesktop>();
  desktop->set_monitors({Rect{1920, 0, 1280, 1024}, Rect{0, 0, 1920, 1080}});
  state.services.monitors = desktop;
  const auto found = std::get<SettingsWindowInputs>(carry_out(read_settings_inputs(state)).at(0));
  EXPECT_EQ(found.monitors, (std::vector<MonitorInfo>{{0, 0, 0, 1920, 1080}, {1, 1920, 0, 1280, 1024}}));

  update(state, found);
  EXPECT_EQ(state.monitors, found.monitors) << "the monitor choice picks from what the opening read";
}

std::string png_bytes(int width, int height) {
  const std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * height * 4, 200);
  std::string bytes;
  const auto append = [](void* out, void* data, int size) {
    static_cast<std::string*>(out)->append(static_cast<const char*>(data), static_cast<std::size_t>(size));
  };
  if (stbi_write_png_to_func(append, &bytes, width, height, 4, rgba.data(), width * 4) == 0) {
    throw std::runtime_error("stb could not write the test picture");
  }
  return bytes;
}

// A header's size is believed only up to kMaxPictureSide: beyond it the decoder
// would allocate what the header claims before it finds the data short.
TEST(DecodePng, ReadsPicturesUpToTheLargestSideAndRefusesLarger) {
  constexpr int kSide = static_cast<int>(kMaxPictureSide);
  struct Case {
    const char* name;
    int width;
    int height;
    bool decodes;
  };
  for (const Case& c : {Case{"the widest", kSide, 1, true}, Case{"the tallest", 1, kSide, true},
                        Case{"one column too wide", kSide + 1, 1, false},
                        Case{"one row too tall", 1, kSide + 1, false}}) {
    SCOPED_TRACE(c.name);
    const auto picture = decode_png(png_bytes(c.width, c.height));
    ASSERT_EQ(picture.has_value(), c.decodes);
    if (picture) {
      EXPECT_EQ(picture->pixels().size(), static_cast<std::size_t>(c.width) * c.height * 4);
    }
  }

  // A real 1 x 1 picture whose header claims 60000 x 60000: refused without reading on.
  std::string claimed = png_bytes(1, 1);
  for (const std::size_t at : {std::size_t{16}, std::size_t{20}}) {
    claimed.replace(at, 4, std::string("\x00\x00\xea\x60", 4));
  }
  EXPECT_FALSE(decode_png(claimed).has_value());
}

// A chunk that claims more bytes than the file has is refused before the
// decoder reserves them; bytes after the end marker are no chunk.
TEST(DecodePng, RefusesAChunkLongerThanTheFile) {
  const std::string picture = png_bytes(2, 2);
  ASSERT_TRUE(decode_png(picture + "trailing bytes after the end").has_value());
  // Cut to one byte, to the signature, inside the header, and inside the data chunk's checksum.
  for (const std::size_t cut : {std::size_t{1}, std::size_t{8}, std::size_t{20}, picture.find("IEND") - 5}) {
    EXPECT_FALSE(decode_png(picture.substr(0, cut)).has_value()) << "cut to " << cut << " bytes";
  }
  const std::size_t data = picture.find("IDAT");
  ASSERT_NE(data, std::string::npos);
  std::string gigabyte = picture;
  gigabyte.replace(data - 4, 4, std::string("\x40\x00\x00\x00", 4));
  EXPECT_FALSE(decode_png(gigabyte).has_value());
}

// An empty data chunk before the first real one is legal and adds nothing; the
// decoder copied its zero bytes into a buffer it had not allocated (found by fuzzing).
TEST(DecodePng, AnEmptyDataChunkFirstChangesNothing) {
  const std::string picture = png_bytes(2, 2);
  const std::size_t data = picture.find("IDAT");
  ASSERT_NE(data, std::string::npos);
  std::string with_empty = picture;
  with_empty.insert(data - 4, std::string("\x00\x00\x00\x00IDAT\x35\xaf\x06\x1e", 12));
  const auto plain = decode_png(picture);
  const auto padded = decode_png(with_empty);
  ASSERT_TRUE(plain.has_value());
  ASSERT_TRUE(padded.has_value());
  EXPECT_TRUE(std::ranges::equal(padded->pixels(), plain->pixels()));
}

}  // namespace
}  // namespace tessaron::shelf
