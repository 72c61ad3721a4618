// Any bytes as a window title: through clean_title, the truncation rules and
// the real cards, laid out and drawn on the headless host with several groups,
// docked at the side and at the top.
#include <algorithm>
#include <array>
#include <string>

#include "core/files.h"
#include "core/utf8.h"
#include "fuzz_target.h"
#include "shelf/cards.h"
#include "shelf/program.h"
#include "shelf/state.h"
#include "shelf/update.h"
#include "shelf/view.h"
#include "shelf/windows.h"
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
      g.windows.push_back({n == 1 ? std::string(title) : "Window", std::nullopt, static_cast<WindowHandle>(10 * n + w)});
    }
    g.window_count = g.windows.size();
    g.activity_age_secs = n * 10;
    g.is_active = n == 1;
    g.has_unread = n == 2;
    groups.push_back(std::move(g));
  }
  return groups;
}

// The headless host's font, read once: reading it for every host would cost
// more than the three layouts and drawings of an input together.
std::vector<std::unique_ptr<ui::GlyphRasterizer>> faces() {
  static const auto font = [] {
    const auto bytes = read_file_bytes(ui::kDefaultFontPath).value_or("");
    return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
  }();
  std::vector<std::unique_ptr<ui::GlyphRasterizer>> loaded;
  if (auto face = ui::load_truetype(font)) loaded.push_back(std::move(face));
  return loaded;
}

// Lays the shelf out and draws it; the slots of the titled group must stay inside the shelf.
void render(std::string_view title, std::uint32_t max_length, std::string dock, bool expanded) {
  constexpr Rect kScreen{0, 0, 1920, 1080};
  AppConfig config;
  config.first_run_complete = true;
  config.title_max_length = max_length;
  config.dock_position = std::move(dock);
  const bool top = config.dock_position == "top";
  auto [sender, inbox] = make_channel<InboxMessage>();
  shelf::ShelfServices services;
  services.program_directory = std::filesystem::temp_directory_path();
  auto [window, open] = ui::window::open(shelf::shelf_window_settings(
      config, kScreen, top ? DockPosition::Top : DockPosition::Left));
  auto state = shelf::make_shelf_state(
      {MonitorInfo{0, kScreen.x, kScreen.y, kScreen.width, kScreen.height}, std::move(inbox), std::nullopt, config,
       std::make_shared<SharedState>(), 1},
      window, std::move(services));
  state.monitor_height = 1080;
  state.groups = groups_titled(title);
  const auto group = state.groups[0].id;
  if (expanded) {
    state.expanded = true;
    state.expanded_group = group;
  }
  ui::Program<shelf::ShelfState, shelf::ShelfMessage> program;
  program.update = shelf::update;
  program.view = [](const shelf::ShelfState& s, ui::WindowId w) { return shelf::view(s, w); };
  program.title = shelf::window_title;
  ui::HeadlessHost host(faces());
  ui::Runtime<shelf::ShelfState, shelf::ShelfMessage> app(host, program, std::move(state), std::move(open));
  const auto* record = host.window(window);
  require(record != nullptr, "the shelf window did not open");
  const auto slot = expanded ? window_slot_key(group, 0) : group_slot_key(group);
  const auto bounds = app.core().visible_bounds(slot);
  const auto where = " (" + std::string(top ? "top" : "left") + (expanded ? ", expanded)" : ", collapsed)");
  require(bounds.has_value(), "the titled group's slot is not visible" + where);
  if (!bounds) return;
  require(bounds->x >= 0 && bounds->x + bounds->width <= record->size.width + 0.5f,
          "the title pushed the slot out of the shelf" + where);
}

}  // namespace

TESSARON_FUZZ_TARGET(window_title) {
  if (bytes.empty()) return;
  const auto max_length = static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[0]) % 40);
  const auto title = bytes.substr(1);

  const auto clean = shelf::clean_title(title);
  require(is_valid_utf8(clean), "clean_title gave bytes that are not UTF-8");
  require(!clean.empty() && !is_blank(clean.front()) && !is_blank(clean.back()),
          "clean_title left surrounding white space or nothing");
  require(clean == "(untitled)" || clean.size() <= title.size(), "clean_title added text");
  for (const std::size_t keep : {std::size_t{0}, std::size_t{1}, std::size_t{max_length}}) {
    const auto cut = shelf::truncate_chars(clean, max_length, keep);
    require(is_valid_utf8(cut), "a cut inside a character");
    if (characters(clean) <= max_length) {
      require(cut == clean, "a title within the limit was cut");
    } else {
      require(cut.ends_with("...") && characters(cut) == std::min(keep, characters(clean)) + 3, "a wrong cut");
    }
  }

  render(title, max_length, "left", true);
  render(title, max_length, "left", false);
  render(title, max_length, "top", true);
}
