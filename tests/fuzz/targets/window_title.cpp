// Any bytes as a window title: through clean_title, the truncation rules and
// the real cards, laid out and drawn on the headless host with several groups,
// docked at the side and at the top. The three shelves live across inputs, and
// each title reaches them as the worker's group update does in the program.
#include <algorithm>
#include <array>
#include <memory>
#include <optional>
#include <string>

#include "core/title_text.h"
#include "core/utf8.h"
#include "fuzz_target.h"
#include "shelf/program.h"
#include "shelf/shelf_window.h"
#include "shelf/state.h"
#include "shelf/update.h"
#include "shelf/view.h"
#include "ui/fake/headless_host.h"

namespace {

using namespace tessaron;
using tessaron::fuzz::require;

std::size_t characters(std::string_view text) {
  std::size_t n = 0;
  for (std::size_t i = 0; i < text.size(); i += decode_utf8(text, i).length) ++n;
  return n;
}

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

GroupId id_of(std::uint8_t n) {
  std::array<std::uint8_t, 16> bytes{};
  bytes[0] = n;
  bytes[15] = n;
  return GroupId::from_random_bytes(bytes);
}

std::vector<WindowGroup> groups_titled(std::string_view title) {
  std::vector<WindowGroup> groups;
  for (std::uint8_t n = 1; n <= 3; ++n) {
    WindowGroup g;
    g.label = "app" + std::to_string(n) + ".exe";
    g.id = id_of(n);
    for (std::size_t w = 0; w < 2; ++w) {
      g.windows.push_back(
          {n == 1 ? std::string(title) : "Window", std::nullopt, static_cast<WindowHandle>(10 * n + w)});
    }
    g.window_count = g.windows.size();
    g.activity_age_secs = n * 10;
    g.is_active = n == 1;
    g.has_unread = n == 2;
    groups.push_back(std::move(g));
  }
  return groups;
}

// The headless host's font, read and parsed once and lent to every host:
// reading or even copying its 750 KB for each host cost more than the layout
// and the drawing of an input together.
class SharedFace final : public ui::GlyphRasterizer {
 public:
  explicit SharedFace(const ui::GlyphRasterizer& face) : face_(face) {}
  std::uint32_t glyph_index(char32_t c) const override { return face_.glyph_index(c); }
  ui::FontMetrics metrics(float size) const override { return face_.metrics(size); }
  float advance(std::uint32_t glyph, float size) const override { return face_.advance(glyph, size); }
  float kerning(std::uint32_t left, std::uint32_t right, float size) const override {
    return face_.kerning(left, right, size);
  }
  ui::GlyphMask rasterize(std::uint32_t glyph, float size, float subpixel_x) const override {
    return face_.rasterize(glyph, size, subpixel_x);
  }

 private:
  const ui::GlyphRasterizer& face_;
};

std::vector<std::unique_ptr<ui::GlyphRasterizer>> faces() {
  static const auto font = ui::load_truetype_file(ui::kDefaultFontPath);
  std::vector<std::unique_ptr<ui::GlyphRasterizer>> lent;
  if (font) lent.push_back(std::make_unique<SharedFace>(*font));
  return lent;
}

enum class Look { LeftExpanded, LeftCollapsed, TopExpanded };

// A shelf that lives across inputs, as the program's does: each input arrives
// as the worker's group update and is drawn on the next tick. Opening a shelf
// per input cost more than laying out and drawing the title.
class LiveShelf {
 public:
  explicit LiveShelf(Look look) : host_(faces()), expanded_(look != Look::LeftCollapsed) {
    constexpr Rect kScreen{0, 0, 640, 400};
    AppConfig config;
    config.first_run_complete = true;
    config.dock_position = look == Look::TopExpanded ? "top" : "left";
    top_ = look == Look::TopExpanded;
    where_ = std::string(top_ ? " (top" : " (left") + (expanded_ ? ", expanded)" : ", collapsed)");
    auto [sender, inbox] = make_channel<InboxMessage>();
    sender_ = std::move(sender);
    shelf::ShelfServices services;
    services.program_directory = std::filesystem::temp_directory_path();
    auto [window, open] = ui::window::open(
        shelf::shelf_window_settings(config, MonitorInfo{0, kScreen.x, kScreen.y, kScreen.width, kScreen.height},
                                     top_ ? DockPosition::Top : DockPosition::Left));
    window_ = window;
    auto state = shelf::make_shelf_state({MonitorInfo{0, kScreen.x, kScreen.y, kScreen.width, kScreen.height},
                                          std::move(inbox), std::nullopt, config, std::make_shared<SharedState>(), 1},
                                         window, std::move(services));
    state.monitor_height = kScreen.height;
    state.groups = groups_titled("Window");
    group_ = state.groups[0].id;
    if (expanded_) {
      state.expanded = true;
      state.expanded_group = group_;
    }
    ui::Program<shelf::ShelfState, shelf::ShelfMessage> program;
    program.update = shelf::update;
    program.view = [](const shelf::ShelfState& s, ui::WindowId w) { return shelf::view(s, w); };
    program.title = shelf::window_title;
    program.subscription = shelf::subscription;
    app_ = std::make_unique<ui::Runtime<shelf::ShelfState, shelf::ShelfMessage>>(host_, std::move(program),
                                                                                 std::move(state), std::move(open));
  }

  // Lays the shelf out and draws it with the title; the titled group's slot must stay inside the shelf.
  void show(std::string_view title, std::uint32_t max_length) {
    app_->state().config.title_max_length = max_length;
    require(sender_->send(UpdateGroups{groups_titled(title)}), "the shelf's inbox is closed" + where_);
    host_.advance(shelf::kTickPeriod);
    const auto* record = host_.window(window_);
    require(record != nullptr && record->open, "the shelf window is not open" + where_);
    if (record == nullptr) return;
    const auto slot = expanded_ ? window_slot_key(group_, 0) : group_slot_key(group_);
    const auto bounds = app_->core().visible_bounds(slot);
    require(bounds.has_value(), "the titled group's slot is not visible" + where_);
    if (!bounds) return;
    require(bounds->x >= 0 && bounds->x + bounds->width <= record->size.width + 0.5f,
            "the title pushed the slot out of the shelf" + where_);
  }

 private:
  ui::HeadlessHost host_;
  bool expanded_;
  bool top_ = false;
  std::string where_;
  std::optional<Sender<InboxMessage>> sender_;
  ui::WindowId window_{};
  GroupId group_{};
  std::unique_ptr<ui::Runtime<shelf::ShelfState, shelf::ShelfMessage>> app_;
};

LiveShelf& shelf_in(Look look) {
  static std::array<std::unique_ptr<LiveShelf>, 3> shelves;
  auto& shelf = shelves[static_cast<std::size_t>(look)];
  if (!shelf) shelf = std::make_unique<LiveShelf>(look);
  return *shelf;
}

}  // namespace

TESSARON_FUZZ_TARGET(window_title) {
  if (bytes.empty()) return;
  const auto max_length = static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[0]) % 40);
  const auto title = bytes.substr(1);

  const auto clean = text::clean_title(title);
  require(is_valid_utf8(clean), "clean_title gave bytes that are not UTF-8");
  require(!clean.empty() && !is_blank(clean.front()) && !is_blank(clean.back()),
          "clean_title left surrounding white space or nothing");
  require(clean == "(untitled)" || clean.size() <= title.size(), "clean_title added text");
  for (const std::size_t keep : {std::size_t{0}, std::size_t{1}, std::size_t{max_length}}) {
    const auto cut = text::truncate_chars(clean, max_length, keep);
    require(is_valid_utf8(cut), "a cut inside a character");
    if (characters(clean) <= max_length) {
      require(cut == clean, "a title within the limit was cut");
    } else {
      require(cut.ends_with("...") && characters(cut) == std::min(keep, characters(clean)) + 3, "a wrong cut");
    }
  }

  // One of the three looks per input, chosen by the first byte as well, so the
  // fuzzer steers the look as it steers the limit; drawing all three for
  // every input tripled the cost of each.
  constexpr std::array kLooks{Look::LeftExpanded, Look::LeftCollapsed, Look::TopExpanded};
  shelf_in(kLooks[static_cast<unsigned char>(bytes[0]) / 40 % 3]).show(title, max_length);
}
