// Writes the gallery's frames as PNG files: the window as it opens, with the
// pointer over a button, with the drop-down open, while typing, while a card
// is renamed, and the strip, also with a card dragged between two others.
//
//   ui_gallery [output directory]      (default: the current directory)

#include <cstdio>
#include <filesystem>

#include "ui/fake/headless_host.h"
#include "ui/gallery/gallery.h"

namespace ui = tessaron::ui;
namespace gallery = tessaron::ui::gallery;

namespace {

const ui::LayoutNode* find(const ui::LayoutTree& tree, const std::string& id) { return tree.find_id(id); }

ui::Point center_of_text(const ui::LayoutNode& n, const std::string& label) {
  // Finds the child text with this label below n.
  if (const auto* t = n.node->as<ui::TextData>(); t && t->content == label) return n.bounds.center();
  for (const auto& c : n.children) {
    const auto p = center_of_text(c, label);
    if (p.x >= 0) return p;
  }
  return {-1, -1};
}

}  // namespace

int main(int argc, char** argv) {
  const std::filesystem::path out = argc > 1 ? argv[1] : ".";
  std::filesystem::create_directories(out);
  ui::HeadlessHost host;
  if (host.fonts().empty()) {
    std::fprintf(stderr, "No font at %s\n", ui::kDefaultFontPath);
    return 1;
  }
  auto boot = gallery::boot(true);
  const ui::WindowId main = boot.state.main;
  const ui::WindowId strip = *boot.state.strip;
  ui::Runtime<gallery::State, gallery::Message> app(host, gallery::program(), std::move(boot.state),
                                                    std::move(boot.task));
  int failures = 0;
  const auto save = [&](ui::WindowId w, const char* name) {
    const auto status = host.save_png(w, out / name);
    if (!status.ok()) {
      std::fprintf(stderr, "%s: %s\n", name, status.error().c_str());
      ++failures;
    } else {
      std::printf("wrote %s\n", (out / name).string().c_str());
    }
  };

  save(main, "gallery.png");
  save(strip, "gallery_strip.png");

  const ui::LayoutTree& tree = *app.core().layout(main);
  const ui::Point got_it = center_of_text(tree.root, "Got it!");
  host.move_to(main, got_it);
  save(main, "gallery_hover.png");
  host.press(main);
  save(main, "gallery_pressed.png");
  host.release(main);

  // Open the drop-down by clicking the pick list.
  const ui::Point blue = find(*app.core().layout(main), "accent")->bounds.center();
  host.click(main, blue);
  host.move_to(main, {blue.x, blue.y + 60});
  save(main, "gallery_menu.png");
  host.click(main, {blue.x, blue.y + 60});

  // Type into the text input.
  const ui::Point input = find(*app.core().layout(main), "rules")->bounds.center();
  host.click(main, input);
  host.type(main, "Spotify.exe, Discord.exe");
  save(main, "gallery_typing.png");

  // Scroll the list and select a card in the strip.
  if (const auto* list = find(*app.core().layout(main), "gallery-list")) host.wheel(main, list->bounds.center(), -60);
  if (const auto* c = find(*app.core().layout(strip), "card-1")) host.click(strip, c->bounds.center());
  host.move_to(strip, {100, 400});
  save(main, "gallery_scrolled.png");
  save(strip, "gallery_strip_selected.png");

  // Rename the selected card: the field appears with its name selected.
  host.click(main, find(*app.core().layout(main), "rename-card")->bounds.center());
  save(main, "gallery_renaming.png");
  host.key(main, {ui::Key::of(ui::NamedKey::Escape), {}});

  // Carry the first card down to the edge between the third and the fourth.
  const ui::Rectangle first = find(*app.core().layout(strip), "card-0")->bounds;
  const ui::Rectangle third = find(*app.core().layout(strip), "card-2")->bounds;
  host.move_to(strip, {first.x + 40, first.y + 20});
  host.press(strip);
  host.move_to(strip, {first.x + 60, first.y + 60});
  host.move_to(strip, {third.x + 60, third.bottom() - 4});
  save(strip, "gallery_strip_dragging.png");
  host.release(strip);
  return failures == 0 ? 0 : 1;
}
