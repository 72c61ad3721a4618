/*
 * Stands in for a windowing platform in memory. Scripted input becomes window events that go
 * straight to the attached runtime, and what the runtime asks of the platform comes back through
 * the backend, which updates a record per window and appends most calls to a text log. The host's
 * accessors read those same records. Time is a manual clock that advance() steps from one runtime
 * deadline to the next, while wakes from other threads only raise a shared counter until they are
 * delivered on the host's side.
 */
#include "ui/fake/headless_host.h"

#include <cmath>
#include <sstream>
#include <utility>

namespace tessaron::ui {

namespace {

// When the default file can't be loaded the list stays empty; the failure is not reported here.
std::vector<std::unique_ptr<GlyphRasterizer>> default_faces(std::vector<std::unique_ptr<GlyphRasterizer>> given) {
  if (!given.empty()) return given;
  std::vector<std::unique_ptr<GlyphRasterizer>> faces;
  if (auto face = load_truetype_file(kDefaultFontPath)) faces.push_back(std::move(face));
  return faces;
}

// Stream formatting drops trailing zeros, so 200.0f is logged as "200" and 12.5f as "12.5"; tests
// that compare log lines depend on this.
std::string number(float v) {
  std::ostringstream out;
  out << v;
  return out.str();
}

}  // namespace

class HeadlessHost::ManualClock final : public Clock {
 public:
  Instant now() const override { return now_; }
  void set(Instant t) { now_ = t; }

 private:
  // Far from zero so that nothing mistakes the start for an unset time.
  Instant now_ = Instant{} + std::chrono::hours(1);
};

// Calls that change a window are logged even when its id has no record, so the log shows what was
// asked, not what took effect.
class HeadlessHost::Backend final : public WindowBackend {
 public:
  // Opening an id again replaces its record, which resets its counters and last frame.
  bool open(WindowId id, const WindowSettings& settings) override {
    WindowRecord r;
    r.settings = settings;
    r.size = settings.size;
    if (settings.position.kind == WindowPosition::Kind::Specific) r.position = settings.position.point;
    r.level = settings.level;
    r.shown = settings.visible;
    windows[id] = std::move(r);
    log("open " + std::to_string(id.value()));
    return true;
  }
  // The record stays in the map, marked closed, so its last frame and counters can still be read
  // afterwards.
  void close(WindowId id) override {
    if (auto* r = find(id)) r->open = false;
    // The platform takes a window's menu down with it.
    if (menu && menu->window == id) menu.reset();
    log("close " + std::to_string(id.value()));
  }
  void set_title(WindowId id, const std::string& title) override {
    if (auto* r = find(id)) r->title = title;
    log("title " + std::to_string(id.value()) + " " + title);
  }
  void resize(WindowId id, Size size) override {
    if (auto* r = find(id)) r->size = size;
    log("resize " + std::to_string(id.value()) + " " + number(size.width) + "x" + number(size.height));
  }
  void move(WindowId id, Point p) override {
    if (auto* r = find(id)) r->position = p;
    log("move " + std::to_string(id.value()) + " " + number(p.x) + "," + number(p.y));
  }
  void set_level(WindowId id, WindowLevel level) override {
    if (auto* r = find(id)) r->level = level;
    log("level " + std::to_string(id.value()) + " " + std::to_string(static_cast<int>(level)));
  }
  void focus(WindowId id) override {
    if (auto* r = find(id)) ++r->focus_requests;
    log("focus " + std::to_string(id.value()));
  }
  void set_shown(WindowId id, bool shown) override {
    if (auto* r = find(id)) r->shown = shown;
    log((shown ? "show " : "hide ") + std::to_string(id.value()));
  }
  void clip(WindowId id, std::optional<Rectangle> area) override {
    if (auto* r = find(id)) r->clip = area;
    log("clip " + std::to_string(id.value()) +
        (area ? " " + number(area->x) + "," + number(area->y) + " " + number(area->width) + "x" + number(area->height)
              : " none"));
  }
  // Frames are counted rather than logged, which keeps the call log free of redraws. The total
  // also counts frames for unknown windows.
  void present(WindowId id, const Canvas& frame) override {
    if (auto* r = find(id)) {
      ++r->presents;
      r->last_frame = frame;
    }
    ++presents;
  }
  // A made-up number, distinct for each id: window 1 gives 0x10001. Closed and unknown windows
  // have none.
  std::optional<std::int64_t> native_handle(WindowId id) const override {
    const auto it = windows.find(id);
    if (it == windows.end() || !it->second.open) return std::nullopt;
    return static_cast<std::int64_t>(0x10000 + id.value());
  }
  void exit() override {
    exited = true;
    log("exit");
  }
  std::string clipboard_text() const override { return clipboard; }
  void set_clipboard_text(const std::string& text) override {
    clipboard = text;
    log("clipboard");
  }
  Size drag_threshold() const override { return {threshold, threshold}; }
  void capture_pointer(WindowId id, bool captured) override {
    log("capture " + std::to_string(id.value()) + (captured ? " on" : " off"));
  }
  // Replaces a menu that is still open without sending MenuClosed for it.
  void show_menu(WindowId id, const std::vector<MenuItem>& items) override {
    menu = MenuRecord{id, items};
    log("menu " + std::to_string(id.value()));
  }

  // Finds closed windows too; null only for an id that was never opened.
  WindowRecord* find(WindowId id) {
    const auto it = windows.find(id);
    return it == windows.end() ? nullptr : &it->second;
  }
  void log(std::string line) { calls.push_back(std::move(line)); }

  std::map<WindowId, WindowRecord> windows;
  std::vector<std::string> calls;
  std::uint64_t presents = 0;
  bool exited = false;
  std::string clipboard;
  float threshold = 4;
  std::optional<MenuRecord> menu;
};

HeadlessHost::HeadlessHost(std::vector<std::unique_ptr<GlyphRasterizer>> faces)
    : clock_(std::make_unique<ManualClock>()),
      backend_(std::make_unique<Backend>()),
      fonts_(default_faces(std::move(faces))) {}

// Defined here because the unique_ptr members need ManualClock and Backend to be complete types
// when they are destroyed.
HeadlessHost::~HeadlessHost() = default;

WindowBackend& HeadlessHost::backend() { return *backend_; }
const Clock& HeadlessHost::clock() const { return *clock_; }

// Events sent before a runtime is attached are dropped, not queued.
void HeadlessHost::send(WindowEvent event) {
  if (runtime_) runtime_->handle(std::move(event));
}

// The function shares ownership of the counter and never touches the host, so a thread may still
// call it after the host is gone.
std::function<void()> HeadlessHost::wake_function() {
  return [queued = queued_wakes_] { queued->fetch_add(1); };
}

// Taking the count and zeroing it is one atomic step, so a wake queued meanwhile is kept for the
// next call. Several queued wakes become a single wake(): three calls give a count of 3, then one
// delivery.
bool HeadlessHost::deliver_wakes() {
  if (queued_wakes_->exchange(0) == 0) return false;
  if (runtime_) runtime_->wake();
  return true;
}

void HeadlessHost::set_clipboard(std::string text) { backend_->clipboard = std::move(text); }
const std::string& HeadlessHost::clipboard() const { return backend_->clipboard; }
void HeadlessHost::set_drag_threshold(float pixels) { backend_->threshold = pixels; }

void HeadlessHost::move_to(WindowId w, Point p) { send({w, CursorMoved{p}}); }
void HeadlessHost::leave(WindowId w) { send({w, CursorLeft{}}); }
void HeadlessHost::press(WindowId w, MouseButton b, int clicks) { send({w, ButtonPressed{b, clicks}}); }
void HeadlessHost::release(WindowId w, MouseButton b) { send({w, ButtonReleased{b}}); }

// The move has to come first, since press and release events carry no position.
void HeadlessHost::click(WindowId w, Point p) {
  move_to(w, p);
  press(w);
  release(w);
}

void HeadlessHost::double_click(WindowId w, Point p) {
  click(w, p);
  press(w, MouseButton::Left, 2);
  release(w);
}

void HeadlessHost::right_click(WindowId w, Point p) {
  move_to(w, p);
  press(w, MouseButton::Right);
  release(w, MouseButton::Right);
}

// The parameters put dy first, but the event's fields are dx, then dy.
void HeadlessHost::wheel(WindowId w, Point p, float dy, float dx) {
  move_to(w, p);
  send({w, WheelScrolled{dx, dy}});
}

void HeadlessHost::drag(WindowId w, Point from, Point to, int steps) {
  move_to(w, from);
  press(w);
  // At least one step, so the division below is never by zero and the pointer always moves before
  // the release. Going from x = 0 to 80 in 8 steps visits 10, 20 and so on up to 80.
  steps = std::max(1, steps);
  for (int i = 1; i <= steps; ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(steps);
    move_to(w, {from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t});
  }
  release(w);
}

void HeadlessHost::key(WindowId w, KeyPress press) { send({w, KeyPressed{std::move(press)}}); }
void HeadlessHost::type(WindowId w, std::string text) { send({w, TextEntered{std::move(text)}}); }
void HeadlessHost::focus_lost(WindowId w) { send({w, FocusLost{}}); }
void HeadlessHost::request_close(WindowId w) { send({w, CloseRequested{}}); }

const std::optional<HeadlessHost::MenuRecord>& HeadlessHost::open_menu() const { return backend_->menu; }
void HeadlessHost::choose_menu_item(std::size_t index) { close_menu(index); }
void HeadlessHost::dismiss_menu() { close_menu(std::nullopt); }

void HeadlessHost::close_menu(std::optional<std::size_t> chosen) {
  // The menu is cleared before the event goes out, so a menu opened while the runtime handles
  // MenuClosed is not wiped afterwards.
  const auto menu = std::exchange(backend_->menu, std::nullopt);
  if (menu) send({menu->window, MenuClosed{chosen}});
}

void HeadlessHost::user_resize(WindowId w, Size size) {
  // The record changes before the event is sent, so it already holds the new size while the
  // runtime reacts. It is set directly, so the log gains no "resize" line from the user's action
  // itself.
  if (auto* r = backend_->find(w)) r->size = size;
  send({w, Resized{size}});
}

void HeadlessHost::advance(Duration duration) {
  const Instant target = clock_->now() + duration;
  deliver_wakes();
  while (runtime_) {
    // Asked afresh on each pass, because firing a timer or delivering a wake may add or remove
    // deadlines. With a 100 ms repeating timer just started, advancing 250 ms fires at 100 and
    // 200, then leaves the clock at 250.
    const auto due = runtime_->next_deadline();
    // A timer due exactly at the target still fires.
    if (!due || *due > target) break;
    // An overdue deadline fires at the current time; the clock is not set back to it.
    if (*due > clock_->now()) clock_->set(*due);
    runtime_->fire_timers();
    deliver_wakes();
  }
  clock_->set(target);
}

Instant HeadlessHost::now() const { return clock_->now(); }

const HeadlessHost::WindowRecord* HeadlessHost::window(WindowId id) const { return backend_->find(id); }

// Listed in the map's order of ids, not in the order of opening.
std::vector<WindowId> HeadlessHost::open_windows() const {
  std::vector<WindowId> ids;
  for (const auto& [id, r] : backend_->windows) {
    if (r.open) ids.push_back(id);
  }
  return ids;
}

const std::vector<std::string>& HeadlessHost::calls() const { return backend_->calls; }
bool HeadlessHost::exited() const { return backend_->exited; }
std::uint64_t HeadlessHost::presents() const { return backend_->presents; }

// Works for a closed window as well, as long as its last presented frame was not empty.
Status HeadlessHost::save_png(WindowId w, const std::filesystem::path& path) const {
  const auto* r = backend_->find(w);
  if (!r || r->last_frame.empty()) return Error{"no frame for this window"};
  return write_png(r->last_frame, path);
}

}  // namespace tessaron::ui
