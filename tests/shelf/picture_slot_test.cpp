// The still pictures in the cards' slots: what each window's layer holds, where
// the layers go (where the live thumbnails would), and the pixels of a card
// drawn on the headless host.
#include "shelf/picture_slot.h"

#include <gtest/gtest.h>

#include "desktop/thumbnail_layout.h"
#include "shelf/program.h"
#include "shelf_fixture.h"
#include "ui/fake/headless_host.h"
#include "ui/layout.h"

namespace tessaron::shelf {
namespace {

using namespace std::chrono_literals;

// A picture of one colour.
RgbaImage picture(std::uint32_t width, std::uint32_t height, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  std::vector<std::uint8_t> pixels(std::size_t{width} * height * 4);
  for (std::size_t i = 0; i < pixels.size(); i += 4) {
    pixels[i] = r;
    pixels[i + 1] = g;
    pixels[i + 2] = b;
    pixels[i + 3] = 255;
  }
  return RgbaImage(width, height, std::move(pixels));
}

RgbaImage icon() { return picture(16, 16, 0, 0, 255); }

enum class Layer { Nothing, Picture, Icon };

Layer kind_of(const ui::Node& layer) {
  if (layer.as<ui::ImageData>()) return Layer::Picture;
  if (layer.as<ui::ContainerData>()) return Layer::Icon;
  return Layer::Nothing;
}

TEST(PictureSlot, EachWindowGetsItsPictureItsIconOrNothingWhereItIsLive) {
  const struct {
    const char* what;
    bool live;
    std::optional<RgbaImage> thumbnail;
    Layer layer;
  } cases[] = {
      {"a picture", false, picture(40, 30, 255, 0, 255), Layer::Picture},
      {"live, with an older picture", true, picture(40, 30, 255, 0, 255), Layer::Nothing},
      {"live, never captured", true, std::nullopt, Layer::Nothing},
      {"no capture yet", false, std::nullopt, Layer::Icon},
      {"an empty picture", false, RgbaImage(), Layer::Icon},
  };
  for (const auto& c : cases) {
    WindowGroup group = testing::test_group(1, 1);
    group.icon = icon();
    group.windows[0].live_thumbnail = c.live;
    group.windows[0].thumbnail = c.thumbnail;
    const auto slot = picture_slot(group, group.windows, AppConfig{}).build();
    ASSERT_EQ(slot->children.size(), 1u) << c.what;
    EXPECT_EQ(kind_of(*slot->children[0]), c.layer) << c.what;
  }
}

TEST(PictureSlot, TheLayersGoWhereTheLiveThumbnailsWouldWithTheirOpacity) {
  WindowGroup group = testing::test_group(1, 3);
  group.icon = icon();
  group.windows[0].thumbnail = picture(240, 180, 255, 0, 255);
  group.windows[2].thumbnail = picture(240, 60, 0, 255, 0);  // window 1 has none: its icon
  AppConfig config;
  const auto slot = picture_slot(group, group.windows, config).width(184).height(120).build();
  // Laid out at a fractional place, as a card in a scrolled strip may be.
  const auto root =
      ui::container<ShelfMessage>(ui::Element<ShelfMessage>(slot)).padding(ui::Padding(40.5f, 8.25f)).build();
  ui::Fonts fonts({});
  const auto tree = ui::layout(root, {400, 400}, fonts, {}, {});
  const ui::LayoutNode& laid = tree.root.children[0];
  // The slot as the shelf stores it for the worker: whole pixels, cut toward zero.
  const Rect stored{8, 40, 184, 120};
  const SourceSize sizes[] = {{240, 180}, {0, 0}, {240, 60}};
  ASSERT_EQ(laid.children.size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    const Rect place = place_thumbnail(stored, i, 3, sizes[i]).destination;
    const ui::Rectangle& bounds = laid.children[i].bounds;
    EXPECT_EQ(bounds, (ui::Rectangle{static_cast<float>(place.x), static_cast<float>(place.y),
                                     static_cast<float>(place.width), static_cast<float>(place.height)}))
        << i;
  }
  EXPECT_FLOAT_EQ(slot->children[0]->as<ui::ImageData>()->opacity, 180.0f / 255.0f);
  EXPECT_FLOAT_EQ(slot->children[2]->as<ui::ImageData>()->opacity, 1.0f);
  EXPECT_EQ(slot->children[2]->as<ui::ImageData>()->radius, ui::Radius(config.border_radius));
}

// The real shelf program on the headless host, fed by a test posting as the worker does.
class CardPixels : public testing::ShelfFixture {
 protected:
  void start() {
    AppConfig config;
    config.first_run_complete = true;
    ShelfState wired = make_state(config);
    auto [sender, inbox] = make_channel<InboxMessage>();
    worker_.emplace(std::move(sender));
    ShelfServices services = wired.services;
    Boot booted = boot(ShelfParams{MonitorInfo{0, 0, 0, 1920, 1080}, std::move(inbox),
                                   std::move(*wired.worker_commands), config, shared_, 2},
                       std::move(services));
    shelf_window_ = booted.state.shelf_window;
    app_ = std::make_unique<ui::Runtime<ShelfState, ShelfMessage>>(host_, program(), std::move(booted.state),
                                                                   std::move(booted.task));
  }

  const ui::Canvas& frame() { return host_.window(shelf_window_)->last_frame; }
  std::uint64_t presents() { return host_.window(shelf_window_)->presents; }
  Rect slot_of(const WindowGroup& group) { return shared_->bounds.load().value().at(group_slot_key(group.id)).whole; }

  // Every pixel of the frame close to `colour`.
  std::vector<ui::Point> pixels_like(ui::Rgba8 colour) {
    std::vector<ui::Point> found;
    const auto near = [](std::uint8_t a, std::uint8_t b) { return std::abs(int{a} - int{b}) <= 40; };
    for (int y = 0; y < frame().height(); ++y) {
      for (int x = 0; x < frame().width(); ++x) {
        const auto p = frame().rgba(x, y);
        if (p.a > 200 && near(p.r, colour.r) && near(p.g, colour.g) && near(p.b, colour.b)) {
          found.push_back({static_cast<float>(x), static_cast<float>(y)});
        }
      }
    }
    return found;
  }

  ui::HeadlessHost host_;
  std::unique_ptr<ui::Runtime<ShelfState, ShelfMessage>> app_;
};

bool inside(ui::Point p, const Rect& r) {
  return p.x >= static_cast<float>(r.x) && p.x < static_cast<float>(r.x + r.width) && p.y >= static_cast<float>(r.y) &&
         p.y < static_cast<float>(r.y + r.height);
}

TEST_F(CardPixels, APicturesColoursLandInsideItsSlotAndNowhereElse) {
  start();
  WindowGroup group = testing::test_group(1, 1);
  group.windows[0].thumbnail = picture(200, 100, 255, 0, 255);
  post(UpdateGroups{{group}});
  host_.advance(500ms);
  const Rect slot = slot_of(group);
  const Rect place = place_thumbnail(slot, 0, 1, {200, 100}).destination;
  const auto magenta = pixels_like({255, 0, 255, 255});
  // Its corners are cut round, so a little less than the whole rectangle.
  EXPECT_GT(magenta.size(), std::size_t(place.width * place.height * 95 / 100));
  for (const auto& p : magenta) ASSERT_TRUE(inside(p, place)) << p.x << "," << p.y;
  EXPECT_EQ(frame().rgba(place.x + place.width / 2, place.y + place.height / 2), (ui::Rgba8{255, 0, 255, 255}));
  // The corner is cut: the card shows through there.
  EXPECT_NE(frame().rgba(place.x, place.y), (ui::Rgba8{255, 0, 255, 255}));
  EXPECT_TRUE(inside({static_cast<float>(place.x), static_cast<float>(place.y)}, slot));

  // Idle ticks repaint nothing; nor does a snapshot sharing the same picture.
  const auto painted = presents();
  host_.advance(1000ms);
  post(UpdateGroups{{group}});
  host_.advance(500ms);
  EXPECT_EQ(presents(), painted);
  // A new capture is drawn at once.
  group.windows[0].thumbnail = picture(200, 100, 0, 255, 0);
  post(UpdateGroups{{group}});
  host_.advance(250ms);
  EXPECT_EQ(presents(), painted + 1);
  EXPECT_TRUE(pixels_like({255, 0, 255, 255}).empty());
  EXPECT_EQ(frame().rgba(place.x + place.width / 2, place.y + place.height / 2), (ui::Rgba8{0, 255, 0, 255}));
}

TEST_F(CardPixels, ALiveWindowsSlotIsLeftToTheCompositorAndAnUncapturedOneShowsItsIcon) {
  start();
  WindowGroup live = testing::test_group(1, 1);
  live.windows[0].thumbnail = picture(200, 100, 255, 0, 255);
  live.windows[0].live_thumbnail = true;
  WindowGroup uncaptured = testing::test_group(2, 1);
  uncaptured.icon = picture(24, 24, 0, 255, 0);
  post(UpdateGroups{{live, uncaptured}});
  host_.advance(500ms);
  EXPECT_TRUE(pixels_like({255, 0, 255, 255}).empty());
  // The icon is drawn twice: in the card's header and in the slot's middle.
  const Rect slot = slot_of(uncaptured);
  const auto green = pixels_like({0, 255, 0, 255});
  const auto in_slot = std::count_if(green.begin(), green.end(), [&](ui::Point p) { return inside(p, slot); });
  EXPECT_EQ(in_slot, 24 * 24);
  const int cx = slot.x + slot.width / 2;
  const int cy = slot.y + slot.height / 2;
  EXPECT_EQ(frame().rgba(cx, cy), (ui::Rgba8{0, 255, 0, 255}));
}

}  // namespace
}  // namespace tessaron::shelf
