#pragma once
// Shared pieces of the toolkit tests: the test font, layout and render helpers,
// and a small program run on the headless host that records every message.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <variant>
#include <vector>

#include "ui/display_list.h"
#include "ui/fake/headless_host.h"
#include "ui/layout.h"
#include "ui/ui.h"

namespace tessaron::ui {

inline void PrintTo(const Rectangle& r, std::ostream* os) {
  *os << "(" << r.x << ", " << r.y << ", " << r.width << " x " << r.height << ")";
}

inline void PrintTo(const Rgba8& c, std::ostream* os) {
  *os << "rgba(" << int{c.r} << ", " << int{c.g} << ", " << int{c.b} << ", " << int{c.a} << ")";
}

}  // namespace tessaron::ui

namespace tessaron::ui::testing {

// The native fallback font; the tests need it (package fonts-dejavu-core).
inline Fonts& test_fonts() {
  static Fonts fonts = [] {
    std::vector<std::unique_ptr<GlyphRasterizer>> faces;
    if (auto face = load_truetype_file(kDefaultFontPath)) faces.push_back(std::move(face));
    return Fonts(std::move(faces));
  }();
  return fonts;
}

// A colour as the renderer leaves it in a frame: premultiplied, then read back.
inline Rgba8 rgb(Color c) { return unpremultiply(premultiply(c)); }

// Key presses: Ctrl plus a letter, and a named key without modifiers.
inline KeyPress control(const char* letter) {
  Modifiers m;
  m.control = true;
  return {Key::of_character(letter), m};
}
inline KeyPress named(NamedKey k) { return {Key::of(k), {}}; }

template <class M>
LayoutTree lay(const Element<M>& e, Size window, const ScrollOffsets& offsets = {}) {
  return layout(e.node(), window, test_fonts(), {}, offsets);
}

template <class M>
Canvas render(const Element<M>& e, Size window, Color clear = Color::transparent()) {
  const LayoutTree tree = lay(e, window);
  Canvas canvas(static_cast<int>(window.width), static_cast<int>(window.height));
  Renderer renderer(test_fonts());
  renderer.paint(build_display_list(tree, {}, Theme::dark(), test_fonts(), clear), canvas);
  return canvas;
}

// Messages of the recording program.
struct Pressed {
  std::string name;
};
struct Toggled {
  bool on = false;
};
struct SliderMoved {
  double value = 0;
};
struct SliderReleased {};
struct Picked {
  std::string option;
};
struct Edited {
  std::string text;
};
struct Submitted {};
struct KeyEvent {
  KeyPress press;
};
struct Tick {
  Instant at;
};
struct Closed {
  WindowId id;
};
struct Measured {
  std::string id;
  std::optional<Rectangle> bounds;
};
struct Handle {
  std::optional<std::int64_t> value;
};
struct SystemChanged {
  SystemChange change;
};
// Anything else a test names: drops, the start and end of drags, a field's cancel and blur.
struct Noted {
  std::string what;
};
// A message that carries the instant it was handed to update at.
struct Stamped {
  std::string what;
  Instant at;
};

using Msg = std::variant<Pressed, Toggled, SliderMoved, SliderReleased, Picked, Edited, Submitted, KeyEvent, Tick,
                         Closed, Measured, Handle, SystemChanged, Noted, Stamped>;

struct AppState {
  std::vector<Msg> log;
  WindowId window;
  // The program's data, which the test's view reads.
  std::string text;
  double slider = 0;
  bool toggle = false;
  std::optional<std::string> picked;
  int counter = 0;

  std::function<Element<Msg>(const AppState&, WindowId)> view;
  std::function<Task<Msg>(AppState&, const Msg&)> react;  // optional
  std::function<Subscription<Msg>(const AppState&)> subscription;
  std::function<std::string(const AppState&, WindowId)> title;

  template <class T>
  std::vector<T> received() const {
    std::vector<T> out;
    for (const auto& m : log) {
      if (const auto* t = std::get_if<T>(&m)) out.push_back(*t);
    }
    return out;
  }
  // What the Noted messages said, in order.
  std::vector<std::string> notes() const {
    std::vector<std::string> out;
    for (const auto& n : received<Noted>()) out.push_back(n.what);
    return out;
  }
};

// A one-window program on the headless host whose update records messages and
// stores what the widgets send.
class App {
 public:
  explicit App(std::function<Element<Msg>(const AppState&)> view, Size size = {200, 200},
               std::function<void(AppState&)> setup = {}, WindowSettings settings = {}) {
    settings.size = size;
    auto [id, open] = window::open(settings);
    AppState state;
    state.window = id;
    state.view = [view](const AppState& s, WindowId) { return view(s); };
    if (setup) setup(state);
    Program<AppState, Msg> program;
    program.update = [](AppState& s, Msg m) -> Task<Msg> {
      s.log.push_back(m);
      if (const auto* e = std::get_if<Edited>(&m)) s.text = e->text;
      if (const auto* v = std::get_if<SliderMoved>(&m)) s.slider = v->value;
      if (const auto* t = std::get_if<Toggled>(&m)) s.toggle = t->on;
      if (const auto* p = std::get_if<Picked>(&m)) s.picked = p->option;
      if (s.react) return s.react(s, m);
      return {};
    };
    program.view = [](const AppState& s, WindowId w) { return s.view(s, w); };
    program.title = [](const AppState& s, WindowId w) { return s.title ? s.title(s, w) : std::string("Test"); };
    program.subscription = [](const AppState& s) {
      return s.subscription ? s.subscription(s) : Subscription<Msg>::none();
    };
    window_ = id;
    runtime_ = std::make_unique<Runtime<AppState, Msg>>(host_, std::move(program), std::move(state), Task<Msg>(open));
  }

  HeadlessHost& host() { return host_; }
  WindowId window() const { return window_; }
  AppState& state() { return runtime_->state(); }
  RuntimeCore& core() { return runtime_->core(); }
  const LayoutTree& tree() { return *core().layout(window_); }
  Rectangle bounds(const std::string& id) {
    const auto* n = tree().find_id(id);
    EXPECT_NE(n, nullptr) << id;
    return n ? n->bounds : Rectangle{};
  }
  Point center(const std::string& id) { return bounds(id).center(); }
  const Canvas& frame() { return *core().frame(window_); }

 private:
  HeadlessHost host_;
  WindowId window_;
  std::unique_ptr<Runtime<AppState, Msg>> runtime_;
};

}  // namespace tessaron::ui::testing
