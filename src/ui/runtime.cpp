/*
 * Drives a program's windows from an event loop: platform events, timers and wake sources yield
 * messages, messages go through the program's update, and changed state becomes views, layouts and
 * painted frames. start, handle, fire_timers and wake queue work and then call run, which goes in
 * rounds until nothing is waiting or a cap is reached. While busy_ is set, a nested call to run
 * returns at once, so its work stays queued for the outer one. Windows keep their sizes in pixels;
 * layout uses pixels divided by the window's scale.
 */
#include "ui/runtime.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace tessaron::ui {

namespace {
// Caps one round of work so a program that answers every message with another
// cannot hang the event loop; what is left runs at the next event.
constexpr int kMaxRounds = 64;
// Messages over this limit stay queued for the next round, so one call of run makes at most 64 x
// 10000 updates.
constexpr int kMaxMessagesPerRound = 10000;

// A scale the platform or a program gives that cannot lay anything out counts as 1.
float usable_scale(float scale) { return scale > 0.01f && scale < 100.0f ? scale : 1.0f; }

// Turns layout units into window pixels: at scale 1.25, x 10 and width 100 become 12.5 and 125.
Rectangle scaled_rect(Rectangle r, float scale) {
  return {r.x * scale, r.y * scale, r.width * scale, r.height * scale};
}
}  // namespace

RuntimeCore::RuntimeCore(Host& host, RuntimeSettings settings, ProgramHooks hooks)
    : host_(host),
      backend_(host.backend()),
      clock_(host.clock()),
      fonts_(host.fonts()),
      settings_(settings),
      hooks_(std::move(hooks)),
      renderer_(fonts_) {}

// An empty function replaces the one given in rehook_wake_sources, which would go on posting to
// the host.
RuntimeCore::~RuntimeCore() {
  for (auto& [key, wakeup] : wakeups_) wakeup.hook({});
}

void RuntimeCore::start(std::vector<Action> boot) {
  {
    // Events the platform reports while the boot windows open wait until all are open.
    busy_ = true;
    // Resets the flag even if an action throws. The scope must end before run is called, because
    // run returns at once while busy_ is set.
    struct Idle {
      bool& busy;
      ~Idle() { busy = false; }
    } idle{busy_};
    for (auto& a : boot) execute(std::move(a));
  }
  // Set even when boot opens no window, because refresh asks for the subscription only after a
  // state change.
  state_changed_ = true;
  run();
}

void RuntimeCore::handle(WindowEvent event) {
  events_.push_back(std::move(event));
  run();
}

// Queues at most one message per timer, however late the call comes. With a period of 100 and a
// tick due at 1000, a call at 1030 sets the next to 1100 and keeps the phase; a call at 1350 finds
// 1100 already past and sets 1450.
void RuntimeCore::fire_timers() {
  const Instant now = clock_.now();
  for (auto& t : timers_) {
    if (t.next > now) continue;
    messages_.push_back(t.make(now));
    t.next += t.every;
    // After a long stall (a suspended machine) skip the missed ticks.
    if (t.next <= now) t.next = now + t.every;
  }
  run();
}

// The posted wake-up does not say which source sent it, so the listeners are all checked against
// their pending flags. If two listeners share a key, the first one clears the flag and takes the
// wake-up.
void RuntimeCore::wake() {
  const Instant now = clock_.now();
  for (const auto& l : listeners_) {
    const auto* source = std::get_if<WakeListener>(&l);
    if (!source) continue;
    const auto found = wakeups_.find(source->key);
    // Taken before the message is handled: a send after this wakes again.
    if (found == wakeups_.end() || !found->second.pending->exchange(false)) continue;
    if (auto message = source->make(now)) messages_.push_back(std::move(*message));
  }
  run();
}

// The earliest tick due, or nothing when no timer runs.
std::optional<Instant> RuntimeCore::next_deadline() const {
  std::optional<Instant> next;
  for (const auto& t : timers_) {
    if (!next || t.next < *next) next = t.next;
  }
  return next;
}

// The order within a round matters: events first, since they make messages; then updates; then
// refresh, so that queries and focus requests meet a layout of the new state. Painting waits until
// nothing is left to handle, so states passed through on the way are not drawn.
void RuntimeCore::run() {
  if (busy_) return;
  busy_ = true;
  // Should the program's update or view throw, the runtime stays usable.
  struct Idle {
    bool& busy;
    ~Idle() { busy = false; }
  } idle{busy_};
  for (int round = 0; round < kMaxRounds; ++round) {
    while (!events_.empty()) {
      // Moved out and popped before it is handled, because a backend call made meanwhile may
      // append to events_.
      const WindowEvent e = std::move(events_.front());
      events_.pop_front();
      process(e);
    }
    drain_messages();
    refresh();
    if (!queries_.empty() || !widget_queries_.empty()) {
      answer_queries();
      continue;
    }
    if (!focus_requests_.empty()) {
      give_focus();
      continue;
    }
    if (!events_.empty() || !messages_.empty()) continue;
    repaint();
    // Presenting a frame may let the platform report events, which handle could only queue while
    // busy_ was set, so look again before leaving.
    if (events_.empty() && messages_.empty()) break;
  }
}

InputContext RuntimeCore::context(const Window& w) {
  // The system's threshold is pixels; the input works in layout units.
  const Size threshold = backend_.drag_threshold();
  // At scale 2, a threshold of 4 pixels becomes 2 units. The clipboard is passed as a function, so
  // it is read when the input asks for it and not for every event.
  return {w.layout, fonts_, settings_.theme, {threshold.width / w.scale, threshold.height / w.scale}, [this] {
            return backend_.clipboard_text();
          }};
}

// Carries out what the input asked for. Messages are queued, not run, and the flags are picked up
// by refresh and repaint later in the round, so several results in a row cost one layout and one
// frame.
void RuntimeCore::apply(InputResult result, Window& window) {
  for (auto& m : result.messages) messages_.push_back(std::move(m));
  if (result.relayout) window.needs_layout = true;
  if (result.redraw) window.needs_display = true;
  if (result.copied) backend_.set_clipboard_text(*result.copied);
}

void RuntimeCore::follow_drag(WindowId id, Window& w) {
  // The pointer stays with the window for the whole drag, even outside it.
  const bool dragging = w.input.dragging();
  // The backend is told only when the state changes, since this runs after each event.
  if (dragging == w.captured) return;
  w.captured = dragging;
  backend_.capture_pointer(id, dragging);
}

// Ends the drags in all windows and tells whether there was one. Applying the results only queues
// messages and sets flags, so no window is removed during the loop.
bool RuntimeCore::cancel_drags() {
  bool any = false;
  for (auto& [id, w] : windows_) {
    if (!w.input.dragging()) continue;
    apply(w.input.cancel_drag(), w);
    follow_drag(id, w);
    any = true;
  }
  return any;
}

// Each request goes to the first window where the id belongs to a text input; a widget of another
// kind with that id is passed over. A request that finds none is dropped, so it cannot keep run
// going round.
void RuntimeCore::give_focus() {
  std::vector<std::string> requests;
  requests.swap(focus_requests_);
  for (const auto& widget_id : requests) {
    for (auto& [id, w] : windows_) {
      const LayoutNode* n = w.layout.find_id(widget_id);
      if (!n || !n->node->as<TextInputData>()) continue;
      apply(w.input.focus_input(context(w), n->key), w);
      break;
    }
  }
}

// Events for a window that has already closed are dropped here.
void RuntimeCore::process(const WindowEvent& event) {
  const auto it = windows_.find(event.window);
  if (it == windows_.end()) return;
  Window& w = it->second;
  process(event, w);
  // The window may have closed while the event was handled.
  if (const auto still = windows_.find(event.window); still != windows_.end()) follow_drag(event.window, w);
}

void RuntimeCore::process(const WindowEvent& event, Window& w) {
  const InputContext ctx = context(w);
  std::visit(
      [&](const auto& e) {
        using E = std::decay_t<decltype(e)>;
        if constexpr (std::is_same_v<E, CursorMoved>) {
          // Pixels to layout units: at scale 1.5, x 300 becomes 200.
          apply(w.input.cursor_moved(ctx, {e.position.x / w.scale, e.position.y / w.scale}), w);
        } else if constexpr (std::is_same_v<E, CursorLeft>) {
          apply(w.input.cursor_left(ctx), w);
        } else if constexpr (std::is_same_v<E, ButtonPressed>) {
          if (e.button == MouseButton::Left) apply(w.input.button_pressed(ctx, e.clicks), w);
          if (e.button == MouseButton::Right) apply(w.input.right_pressed(ctx), w);
        } else if constexpr (std::is_same_v<E, ButtonReleased>) {
          if (e.button == MouseButton::Left) apply(w.input.button_released(ctx), w);
          if (e.button == MouseButton::Right) apply(w.input.right_released(ctx), w);
        } else if constexpr (std::is_same_v<E, WheelScrolled>) {
          apply(w.input.wheel(ctx, e.dx, e.dy), w);
        } else if constexpr (std::is_same_v<E, KeyPressed>) {
          // Escape ends a drag, in whichever window it goes on, and does nothing else.
          if (e.press.key.named == NamedKey::Escape && cancel_drags()) return;
          InputResult r = w.input.key_pressed(ctx, e.press);
          // Read before the result is moved into apply. A key that a widget has taken does not
          // reach the program's key listeners.
          const bool captured = r.captured;
          apply(std::move(r), w);
          if (captured) return;
          for (const auto& l : listeners_) {
            const auto* keys = std::get_if<KeyPressListener>(&l);
            if (!keys || (keys->ignore_lone_modifiers && e.press.key.is_modifier())) continue;
            if (auto m = keys->make(e.press)) messages_.push_back(std::move(*m));
          }
        } else if constexpr (std::is_same_v<E, TextEntered>) {
          apply(w.input.text_entered(ctx, e.text), w);
        } else if constexpr (std::is_same_v<E, CloseRequested>) {
          // This destroys the window that w refers to, so nothing after it may touch w or ctx.
          if (w.settings.close_on_request) close_window(event.window);
        } else if constexpr (std::is_same_v<E, Resized>) {
          // A ResizeWindow action has already stored its size, so the platform's report of the
          // same size causes no second layout.
          if (w.size != e.size) {
            w.size = e.size;
            w.needs_layout = true;
          }
        } else if constexpr (std::is_same_v<E, Moved>) {
          w.settings.position = WindowPosition::at(e.position);
        } else if constexpr (std::is_same_v<E, ScaleChanged>) {
          const float scale = usable_scale(e.scale);
          if (scale != w.scale) {
            w.scale = scale;
            w.needs_layout = true;
          }
          // Told even when the scale is the one already in use, because the suggested placement
          // may still matter to the program.
          tell_system_change({SystemChange::Kind::Scale, event.window, scale, e.suggested});
        } else if constexpr (std::is_same_v<E, DisplaysChanged>) {
          tell_system_change({SystemChange::Kind::Displays});
        } else if constexpr (std::is_same_v<E, CompositionChanged>) {
          tell_system_change({SystemChange::Kind::Composition});
        } else if constexpr (std::is_same_v<E, MenuClosed>) {
          if (!menu_ || menu_->window != event.window) return;
          // menu_ is emptied before the choice is queued, so the update that receives it can open
          // another menu.
          const ShowMenu menu = *std::exchange(menu_, std::nullopt);
          if (e.chosen && choosable(menu.items, *e.chosen)) messages_.push_back(menu.chosen(*e.chosen));
        } else if constexpr (std::is_same_v<E, FocusLost>) {
          apply(w.input.focus_lost(ctx), w);
        } else if constexpr (std::is_same_v<E, FilesDropped>) {
          for (const auto& l : listeners_) {
            if (const auto* drops = std::get_if<FileDropListener>(&l)) {
              for (const auto& path : e.paths) messages_.push_back(drops->make(event.window, path));
            }
          }
        }
      },
      event.data);
}

// Actions may queue further messages, which this same loop takes up. state_changed_ is only ever
// set here: if one message changes the state and the next returns ViewUnchanged, the views are
// still rebuilt.
void RuntimeCore::drain_messages() {
  for (int n = 0; n < kMaxMessagesPerRound && !messages_.empty(); ++n) {
    AnyMessage m = std::move(messages_.front());
    messages_.pop_front();
    // A message that takes the time takes it now, as update gets it.
    if (is_timed(m)) m = made_at(std::move(m), clock_.now());
    ++updates_;
    auto actions = hooks_.update(std::move(m));
    const bool view_unchanged =
        std::ranges::any_of(actions, [](const Action& a) { return std::holds_alternative<ViewUnchanged>(a); });
    if (!view_unchanged) state_changed_ = true;
    for (auto& a : actions) execute(std::move(a));
  }
}

void RuntimeCore::execute(Action action) {
  std::visit(
      [&](auto& a) {
        using A = std::decay_t<decltype(a)>;
        if constexpr (std::is_same_v<A, OpenWindow>) {
          if (windows_.count(a.id)) return;
          Window w;
          w.settings = a.settings;
          w.size = a.settings.size;
          w.scale = usable_scale(a.settings.scale);
          auto [it, inserted] = windows_.emplace(a.id, std::move(w));
          // The entry exists before the backend opens the window, which gets the stored settings.
          // If opening fails the entry goes again, and no closed message is sent. An id already
          // open is ignored above.
          if (!backend_.open(a.id, it->second.settings)) windows_.erase(it);
        } else if constexpr (std::is_same_v<A, CloseWindow>) {
          close_window(a.id);
        } else if constexpr (std::is_same_v<A, ResizeWindow>) {
          const auto it = windows_.find(a.id);
          if (it == windows_.end()) return;
          if (it->second.size != a.size) {
            it->second.size = a.size;
            it->second.needs_layout = true;
          }
          // The size is stored first, so a Resized event that follows from this call finds nothing
          // to change.
          backend_.resize(a.id, a.size);
        } else if constexpr (std::is_same_v<A, MoveWindow>) {
          const auto it = windows_.find(a.id);
          if (it == windows_.end()) return;
          it->second.settings.position = WindowPosition::at(a.position);
          backend_.move(a.id, a.position);
        } else if constexpr (std::is_same_v<A, RescaleWindow>) {
          const auto it = windows_.find(a.id);
          if (it == windows_.end()) return;
          const float scale = usable_scale(a.scale);
          if (it->second.scale != scale) {
            it->second.scale = scale;
            it->second.needs_layout = true;
          }
        } else if constexpr (std::is_same_v<A, ChangeLevel>) {
          const auto it = windows_.find(a.id);
          if (it == windows_.end()) return;
          it->second.settings.level = a.level;
          backend_.set_level(a.id, a.level);
        } else if constexpr (std::is_same_v<A, FocusWindow>) {
          if (windows_.count(a.id)) backend_.focus(a.id);
        } else if constexpr (std::is_same_v<A, SetWindowShown>) {
          if (windows_.count(a.id)) backend_.set_shown(a.id, a.shown);
        } else if constexpr (std::is_same_v<A, ClipWindow>) {
          if (windows_.count(a.id)) backend_.clip(a.id, a.area);
        } else if constexpr (std::is_same_v<A, ExitProgram>) {
          exit_requested_ = true;
          backend_.exit();
        } else if constexpr (std::is_same_v<A, EmitMessage>) {
          messages_.push_back(std::move(a.message));
        } else if constexpr (std::is_same_v<A, QueryVisibleBounds>) {
          // Bounds are answered by answer_queries after the next refresh, so they reflect the
          // state this update leaves behind.
          queries_.push_back(std::move(a));
        } else if constexpr (std::is_same_v<A, QueryWidgetBounds>) {
          widget_queries_.push_back(std::move(a));
        } else if constexpr (std::is_same_v<A, FocusInput>) {
          focus_requests_.push_back(std::move(a.widget_id));
        } else if constexpr (std::is_same_v<A, QueryNativeHandle>) {
          // Needs no layout, so it is answered at once; an unknown window gives an empty handle.
          messages_.push_back(a.reply(windows_.count(a.id) ? backend_.native_handle(a.id) : std::nullopt));
        } else if constexpr (std::is_same_v<A, ShowMenu>) {
          // One menu at a time: the first stays until it closes.
          if (menu_ || !windows_.count(a.window)) return;
          menu_ = std::move(a);
          // The action has been moved from, so the window and items are read from menu_.
          backend_.show_menu(menu_->window, menu_->items);
        } else if constexpr (std::is_same_v<A, Perform>) {
          if (!a.run) return;
          // Runs on the event loop, which waits until it returns.
          if (auto answer = a.run()) messages_.push_back(std::move(*answer));
        } else if constexpr (std::is_same_v<A, ViewUnchanged>) {
          // Read by drain_messages before the actions run.
        }
      },
      action);
}

void RuntimeCore::close_window(WindowId id) {
  // The entry goes before the backend is called, so a second close of the same id ends here and
  // listeners hear of it once.
  if (!windows_.erase(id)) return;
  // Its menu goes with it; nothing chosen there reaches the program.
  if (menu_ && menu_->window == id) menu_.reset();
  backend_.close(id);
  for (const auto& l : listeners_) {
    if (const auto* closed = std::get_if<WindowClosedListener>(&l)) messages_.push_back(closed->make(id));
  }
}

void RuntimeCore::tell_system_change(const SystemChange& change) {
  for (const auto& l : listeners_) {
    if (const auto* changes = std::get_if<SystemChangeListener>(&l)) {
      if (auto m = changes->make(change)) messages_.push_back(std::move(*m));
    }
  }
}

// Brings views, titles, layouts and listeners in line with the state. A changed state rebuilds
// every window's view; otherwise only a window without a tree, such as one just opened, gets one.
void RuntimeCore::refresh() {
  const bool changed = state_changed_;
  state_changed_ = false;
  std::vector<WindowId> laid_out;
  for (auto& [id, w] : windows_) {
    if (changed || !w.tree) {
      w.tree = hooks_.view(id);
      std::string title = hooks_.title(id);
      // titled lets the first title through even when it is empty and so equals the initial one.
      if (!w.titled || title != w.title) {
        w.title = std::move(title);
        w.titled = true;
        backend_.set_title(id, w.title);
      }
      w.needs_layout = true;
    }
    if (w.needs_layout) {
      // A window 600 pixels wide at scale 1.5 is laid out 400 units wide.
      const Size units{w.size.width / w.scale, w.size.height / w.scale};
      w.layout = ui::layout(w.tree, units, fonts_, {settings_.default_text_size}, w.input.offsets());
      w.input.sync(context(w));
      w.needs_layout = false;
      w.needs_display = true;
      laid_out.push_back(id);
    }
  }
  if (changed) resubscribe();
  // After the subscription follows the new state, so its listeners ask for what the state shows.
  for (const auto id : laid_out) {
    for (const auto& l : listeners_) {
      if (const auto* layouts = std::get_if<LayoutListener>(&l)) {
        if (auto m = layouts->make(id)) messages_.push_back(std::move(*m));
      }
    }
  }
}

// The lists are swapped out before the replies are made. A widget that is not found still gets its
// reply, with nothing in it, so the program is not left waiting.
void RuntimeCore::answer_queries() {
  std::vector<QueryVisibleBounds> queries;
  queries.swap(queries_);
  for (auto& q : queries) messages_.push_back(q.reply(visible_bounds(q.widget_id, q.window)));
  std::vector<QueryWidgetBounds> widget_queries;
  widget_queries.swap(widget_queries_);
  for (auto& q : widget_queries) messages_.push_back(q.reply(widget_bounds(q.widget_id)));
}

void RuntimeCore::repaint() {
  for (auto& [id, w] : windows_) {
    if (!w.needs_display) continue;
    w.needs_display = false;
    const Color clear = w.settings.transparent ? Color::transparent() : settings_.theme.window_background;
    DisplayList list = build_display_list(w.layout, w.input.states(), settings_.theme, fonts_, clear);
    const int width = std::max(0, static_cast<int>(std::lround(w.size.width)));
    const int height = std::max(0, static_cast<int>(std::lround(w.size.height)));
    // A redraw request that leads to the same display list at the same canvas size costs no
    // painting and no present.
    if (w.painted && list == w.shown && w.canvas.width() == width && w.canvas.height() == height) continue;
    w.shown = std::move(list);
    w.painted = true;
    if (w.canvas.width() != width || w.canvas.height() != height) w.canvas.resize(width, height);
    renderer_.paint(w.shown, w.canvas, w.scale);
    ++w.repaints;
    ++total_repaints_;
    backend_.present(id, w.canvas);
  }
}

// Replaces the listeners and carries running timers over by period. A 1000 ms timer due in 300 ms
// is still due in 300 ms, with its new message function; a new one first ticks after a full
// period. Periods of zero or less are skipped, as they would always be due.
void RuntimeCore::resubscribe() {
  listeners_ = hooks_.subscription();
  std::vector<Timer> next;
  std::vector<bool> kept(timers_.size(), false);
  for (const auto& l : listeners_) {
    const auto* t = std::get_if<TimerListener>(&l);
    if (!t || t->every <= Duration::zero()) continue;
    // A timer of a period already running keeps its phase.
    Instant due = clock_.now() + t->every;
    for (std::size_t i = 0; i < timers_.size(); ++i) {
      // A running timer is matched once, so two listeners of the same period do not both take over
      // one due time.
      if (!kept[i] && timers_[i].every == t->every) {
        kept[i] = true;
        due = timers_[i].next;
        break;
      }
    }
    next.push_back({t->every, t->make, due});
  }
  timers_ = std::move(next);
  rehook_wake_sources();
}

// Hooks new sources, keeps those still wanted and releases the rest. Of several listeners with one
// key, the first supplies the hook.
void RuntimeCore::rehook_wake_sources() {
  std::map<const void*, Wakeup> hooked;
  for (const auto& l : listeners_) {
    const auto* source = std::get_if<WakeListener>(&l);
    if (!source || !source->hook || hooked.contains(source->key)) continue;
    if (const auto kept = wakeups_.find(source->key); kept != wakeups_.end()) {
      // Moving the whole entry keeps its pending flag, so a wake-up already posted but not yet
      // taken is not lost.
      hooked.insert(wakeups_.extract(kept));
      continue;
    }
    Wakeup wakeup{std::make_shared<std::atomic<bool>>(false), source->hook};
    // Many sends before the next wake post once: the first sets the flag and the others find it
    // set. The function shares ownership of the flag and does not capture the runtime, so a late
    // call still finds the flag after the entry is gone.
    wakeup.hook([pending = wakeup.pending, post = host_.wake_function()] {
      if (!pending->exchange(true)) post();
    });
    hooked.emplace(source->key, std::move(wakeup));
  }
  // Sources no longer asked for give their function back.
  for (auto& [key, wakeup] : wakeups_) wakeup.hook({});
  wakeups_ = std::move(hooked);
}

std::vector<WindowId> RuntimeCore::windows() const {
  std::vector<WindowId> ids;
  for (const auto& [id, w] : windows_) ids.push_back(id);
  return ids;
}

std::optional<Size> RuntimeCore::window_size(WindowId id) const {
  const auto it = windows_.find(id);
  if (it == windows_.end()) return std::nullopt;
  return it->second.size;
}

float RuntimeCore::scale(WindowId id) const {
  const auto it = windows_.find(id);
  return it == windows_.end() ? 1.0f : it->second.scale;
}

std::string RuntimeCore::title(WindowId id) const {
  const auto it = windows_.find(id);
  return it == windows_.end() ? std::string() : it->second.title;
}

// Points into the window's entry, as frame and widget_states do, so the result must not be kept
// past the window's closing.
const LayoutTree* RuntimeCore::layout(WindowId id) const {
  const auto it = windows_.find(id);
  return it == windows_.end() ? nullptr : &it->second.layout;
}

// Null until the first frame has been painted, as well as for an unknown window.
const Canvas* RuntimeCore::frame(WindowId id) const {
  const auto it = windows_.find(id);
  return it == windows_.end() || !it->second.painted ? nullptr : &it->second.canvas;
}

const WidgetStates* RuntimeCore::widget_states(WindowId id) const {
  const auto it = windows_.find(id);
  return it == windows_.end() ? nullptr : &it->second.input.states();
}

std::uint64_t RuntimeCore::repaints(WindowId id) const {
  const auto it = windows_.find(id);
  return it == windows_.end() ? 0 : it->second.repaints;
}

// In window pixels. The first window that has the id decides, even when nothing of the widget is
// visible there; later windows are not tried.
std::optional<Rectangle> RuntimeCore::visible_bounds(std::string_view widget_id, std::optional<WindowId> window) const {
  for (const auto& [id, w] : windows_) {
    if (window && id != *window) continue;
    if (!w.layout.find_id(widget_id)) continue;
    const auto bounds = w.layout.visible_bounds(widget_id);
    if (!bounds || w.scale == 1.0f) return bounds;
    return scaled_rect(*bounds, w.scale);
  }
  return std::nullopt;
}

std::optional<WidgetBounds> RuntimeCore::widget_bounds(std::string_view widget_id) const {
  for (const auto& [id, w] : windows_) {
    auto bounds = w.layout.widget_bounds(widget_id);
    if (!bounds) continue;
    if (w.scale == 1.0f) return bounds;
    bounds->whole = scaled_rect(bounds->whole, w.scale);
    if (bounds->visible) bounds->visible = scaled_rect(*bounds->visible, w.scale);
    return bounds;
  }
  return std::nullopt;
}

}  // namespace tessaron::ui
