/*
 * Simulates windows, processes, files, monitors and screen pixels in memory, so that code using
 * the desktop can run without a real one. Windows live in a map by handle, while z_order_ lists
 * the same handles from top to bottom; both must change together. Queries read this state, and
 * show, raise and foreground calls change it under the system's rules for activation, ownership
 * and rights. Painting and screen copies share one canvas, so a returned pixel view lasts only
 * until the canvas is next changed.
 */
#include "platform/fake/desktop_fake.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <stdexcept>

#include "platform/desktop_text.h"

namespace tessaron {
namespace {

// Folds only A to Z; other letters keep their case, so paths that differ in the case of an
// accented letter stay different.
std::u16string lower_ascii(std::u16string text) {
  for (auto& unit : text) {
    if (unit >= u'A' && unit <= u'Z') unit = static_cast<char16_t>(unit - u'A' + u'a');
  }
  return text;
}

std::int64_t overlap_area(const Rect& a, const Rect& b) {
  const std::int64_t left = std::max<std::int64_t>(a.x, b.x);
  const std::int64_t top = std::max<std::int64_t>(a.y, b.y);
  const std::int64_t right = std::min<std::int64_t>(std::int64_t{a.x} + a.width, std::int64_t{b.x} + b.width);
  const std::int64_t bottom = std::min<std::int64_t>(std::int64_t{a.y} + a.height, std::int64_t{b.y} + b.height);
  // Rectangles that merely touch have no overlap: one ending at x 100 and one starting at x 100
  // give 0. Without this test, two negative sides would multiply to a positive area.
  if (right <= left || bottom <= top) return 0;
  return (right - left) * (bottom - top);
}

std::int64_t centre_distance(const Rect& a, const Rect& b) {
  // Compares doubled centres, so odd sizes need no halves: x 0 with width 3 gives 3, not 1.5. The
  // result is four times the squared distance, which is fine for ranking but is not a length.
  const std::int64_t dx = (std::int64_t{a.x} * 2 + a.width) - (std::int64_t{b.x} * 2 + b.width);
  const std::int64_t dy = (std::int64_t{a.y} * 2 + a.height) - (std::int64_t{b.y} * 2 + b.height);
  return dx * dx + dy * dy;
}

}  // namespace

WindowHandle FakeDesktop::add_window(FakeWindow window) {
  const WindowHandle handle = next_handle_;
  next_handle_ += 2;
  // A new window goes to the bottom, so the first one added starts on top.
  z_order_.push_back(handle);
  windows_.emplace(handle, std::move(window));
  return handle;
}

WindowHandle FakeDesktop::add_app_window(ProcessId pid, std::string_view title) {
  FakeWindow window;
  window.pid = pid;
  window.title = utf16_from_utf8(title);
  return add_window(std::move(window));
}

FakeWindow* FakeDesktop::find(WindowHandle handle) {
  const auto it = windows_.find(handle);
  return it == windows_.end() ? nullptr : &it->second;
}

// Throws for an unknown handle, so a mistake in test setup shows at once; the desktop queries use
// find and answer as for a window that is gone.
FakeWindow& FakeDesktop::window(WindowHandle handle) {
  auto* found = find(handle);
  if (!found) throw std::out_of_range("no such fake window");
  return *found;
}

void FakeDesktop::set_title(WindowHandle handle, std::string_view title) {
  window(handle).title = utf16_from_utf8(title);
}

void FakeDesktop::close_window(WindowHandle handle) {
  windows_.erase(handle);
  // Removes every entry of the handle, including those from duplicate_in_enumeration. One left
  // behind would make the windows_.at lookups over z_order_ throw.
  std::erase(z_order_, handle);
  if (foreground_ == handle) foreground_.reset();
}

// The window itself stays single; just its handle is listed twice, until bring_to_top or
// close_window removes the extra entry.
void FakeDesktop::duplicate_in_enumeration(WindowHandle handle) { z_order_.push_back(handle); }

void FakeDesktop::add_process(ProcessId pid, std::string_view image_path) {
  // Adding a known process again replaces its path but keeps its place in the scan order.
  if (!processes_.contains(pid)) process_order_.push_back(pid);
  processes_[pid] = utf16_from_utf8(image_path);
}

void FakeDesktop::add_unreadable_process(ProcessId pid) {
  if (!processes_.contains(pid)) process_order_.push_back(pid);
  // The process is still listed by process_ids, but image_path gives nothing for it.
  processes_[pid] = std::nullopt;
}

// The windows of the process stay open and keep its id; a test that wants them gone closes them
// itself.
void FakeDesktop::exit_process(ProcessId pid) {
  processes_.erase(pid);
  app_ids_.erase(pid);
  elevated_.erase(pid);
  std::erase(process_order_, pid);
}

void FakeDesktop::set_app_id(ProcessId pid, std::string_view app_id) { app_ids_[pid] = utf16_from_utf8(app_id); }

void FakeDesktop::add_file(std::string_view path, std::optional<BgraBitmap> icon) {
  // Keyed by the lowered path, as file_exists and file_icon look it up, so ASCII case does not
  // matter.
  files_[lower_ascii(utf16_from_utf8(path))] = FakeFile{std::move(icon)};
}

std::vector<WindowHandle> FakeDesktop::top_level_windows() { return z_order_; }

bool FakeDesktop::is_visible(WindowHandle handle) {
  const auto* w = find(handle);
  return w && w->visible;
}

bool FakeDesktop::is_minimized(WindowHandle handle) {
  const auto* w = find(handle);
  return w && w->minimized;
}

std::uint32_t FakeDesktop::style(WindowHandle handle) {
  const auto* w = find(handle);
  if (!w) return 0;
  // As on the system, the visible and minimised states are bits of the style.
  std::uint32_t style = w->style & ~(kStyleVisible | kStyleMinimize);
  if (w->visible) style |= kStyleVisible;
  if (w->minimized) style |= kStyleMinimize;
  return style;
}

std::uint32_t FakeDesktop::extended_style(WindowHandle handle) {
  const auto* w = find(handle);
  return w ? w->extended_style : 0;
}

std::optional<WindowHandle> FakeDesktop::owner(WindowHandle handle) {
  const auto* w = find(handle);
  if (!w) return std::nullopt;
  return w->owner;
}

std::optional<std::uint32_t> FakeDesktop::cloaked(WindowHandle handle) {
  const auto* w = find(handle);
  if (!w) return std::nullopt;
  return w->cloaked;
}

ProcessId FakeDesktop::process_id(WindowHandle handle) {
  const auto* w = find(handle);
  return w ? w->pid : 0;
}

std::u16string FakeDesktop::title(WindowHandle handle, std::size_t capacity) {
  const auto* w = find(handle);
  // A capacity of 5 returns at most 4 units, so "Editor" comes back as "Edit".
  if (!w || capacity == 0) return {};
  // Like GetWindowTextW: the text is cut to leave room for the terminator.
  return w->title.substr(0, capacity - 1);
}

bool FakeDesktop::answers_messages(WindowHandle handle) {
  const auto* w = find(handle);
  return w && w->answers;
}

bool FakeDesktop::is_desktop(WindowHandle handle) {
  const auto* w = find(handle);
  return w && w->desktop;
}

std::optional<ProcessId> FakeDesktop::core_window_process(WindowHandle frame) {
  const auto* w = find(frame);
  if (!w) return std::nullopt;
  return w->core_window;
}

// Reads the id set on the window itself; the overload taking a ProcessId reads the one given to
// set_app_id.
std::optional<std::u16string> FakeDesktop::app_id(WindowHandle window) {
  const auto* w = find(window);
  if (!w || w->app_id.empty()) return std::nullopt;
  return w->app_id;
}

std::optional<Rect> FakeDesktop::window_rect(WindowHandle handle) {
  const auto* w = find(handle);
  if (!w) return std::nullopt;
  return w->rect;
}

std::optional<Rect> FakeDesktop::restored_rect(WindowHandle handle) {
  const auto* w = find(handle);
  if (!w) return std::nullopt;
  // A minimised window keeps the rectangle a restore gives it back.
  return w->rect;
}

std::optional<std::u16string> FakeDesktop::image_path(ProcessId pid) {
  // Counted before the lookup, so failed attempts show in the total; app_id by process adds to the
  // same counter.
  ++process_opens_;
  const auto it = processes_.find(pid);
  if (it == processes_.end() || !it->second) return std::nullopt;
  if (it->second->empty()) return std::nullopt;
  return it->second;
}

std::optional<std::vector<ProcessId>> FakeDesktop::process_ids(std::size_t capacity) {
  ++process_scans_;
  // A small capacity cuts the list without reporting it: with 10 processes and capacity 4, the 4
  // added first are returned.
  const auto count = std::min(capacity, process_order_.size());
  return std::vector<ProcessId>(process_order_.begin(), process_order_.begin() + static_cast<std::ptrdiff_t>(count));
}

std::optional<std::u16string> FakeDesktop::app_id(ProcessId pid) {
  ++process_opens_;
  if (!processes_.contains(pid)) return std::nullopt;
  const auto it = app_ids_.find(pid);
  if (it == app_ids_.end()) return std::nullopt;
  return it->second;
}

std::optional<bool> FakeDesktop::is_elevated(ProcessId pid) {
  // The current process gets an answer even if it was never added. A known process without a
  // stored value counts as not elevated.
  if (pid != current_pid_ && !processes_.contains(pid)) return std::nullopt;
  const auto it = elevated_.find(pid);
  return it == elevated_.end() ? std::optional<bool>(false) : it->second;
}

bool FakeDesktop::file_exists(const std::u16string& path) {
  ++file_queries_;
  return files_.contains(lower_ascii(path));
}

std::optional<BgraBitmap> FakeDesktop::file_icon(const std::u16string& path) {
  ++icon_extractions_;
  const auto it = files_.find(lower_ascii(path));
  if (it == files_.end()) return std::nullopt;
  // Gives nothing both for a missing file and for a file without an icon; file_exists tells them
  // apart.
  return it->second.icon;
}

void FakeDesktop::hold_canvas(std::uint32_t width, std::uint32_t height) {
  // The canvas only grows here, and each side grows on its own: 100 x 50 followed by a request for
  // 60 x 80 becomes 100 x 80. Growing clears all pixels and may move them, which invalidates
  // earlier views; a request that fits leaves old pixels in place.
  if (width <= canvas_.width && height <= canvas_.height) return;
  canvas_.width = std::max(canvas_.width, width);
  canvas_.height = std::max(canvas_.height, height);
  canvas_.bytes.assign(std::size_t{canvas_.width} * canvas_.height * 4, 0);
}

std::optional<BgraPixels> FakeDesktop::paint_window(WindowHandle handle, std::int32_t width, std::int32_t height,
                                                    StepTimes* /*profile*/) {
  ++paints_;
  if (width <= 0 || height <= 0) return std::nullopt;
  const auto* w = find(handle);
  // Only this flag and an empty size make the paint fail. An unknown window still yields a
  // picture, all zeros.
  if (w && w->pixels_unreadable) return std::nullopt;
  const auto columns = static_cast<std::uint32_t>(width);
  const auto rows = static_cast<std::uint32_t>(height);
  hold_canvas(columns, rows);
  // Rows are spaced by the canvas width, not the requested width: 60 columns on a canvas 100 wide
  // fill 240 bytes of each 400-byte row. Readers must step by the returned stride.
  const std::size_t stride = std::size_t{canvas_.width} * 4;
  const std::size_t row_bytes = std::size_t{columns} * 4;
  // The window's pixels are used only if the requested size equals its rectangle and the buffer
  // has exactly that many bytes, which also keeps the row copy below within bounds.
  const bool paints = w && w->paints_when_asked && w->rect.width == width && w->rect.height == height &&
                      w->pixels.size() == row_bytes * rows;
  for (std::size_t row = 0; row < rows; ++row) {
    auto* to = canvas_.bytes.data() + row * stride;
    if (paints) {
      std::copy_n(w->pixels.data() + row * row_bytes, row_bytes, to);
    } else {
      // Written explicitly because the shared canvas may still hold an earlier picture.
      std::fill_n(to, row_bytes, std::uint8_t{0});
    }
  }
  return BgraPixels{canvas_.bytes.data(), columns, rows, static_cast<std::ptrdiff_t>(stride)};
}

std::optional<BgraPixels> FakeDesktop::copy_screen(Rect area, StepTimes* /*profile*/) {
  ++screen_copies_;
  screen_copy_areas_.push_back(area);
  if (area.width <= 0 || area.height <= 0) return std::nullopt;
  const auto columns = static_cast<std::uint32_t>(area.width);
  const auto rows = static_cast<std::uint32_t>(area.height);
  hold_canvas(columns, rows);
  const std::size_t stride = std::size_t{canvas_.width} * 4;
  // Parts of the area that no window covers must read as zero, not as leftovers of an earlier
  // paint.
  for (std::size_t row = 0; row < rows; ++row) std::fill_n(canvas_.bytes.data() + row * stride, columns * 4, 0);
  // Bottom of the z-order first, so the windows above paint over it.
  for (auto it = z_order_.rbegin(); it != z_order_.rend(); ++it) {
    const FakeWindow& w = windows_.at(*it);
    const std::size_t source_stride = std::size_t(std::max(w.rect.width, 0)) * 4;
    // A window whose buffer does not match its size is skipped, so whatever lies below it shows
    // through.
    if (!w.visible || w.minimized || w.pixels.size() != source_stride * std::size_t(std::max(w.rect.height, 0))) {
      continue;
    }
    // Clips the window to the area in screen coordinates; the pointers below then subtract each
    // origin. A window at x 10, width 100, and an area at x 50, width 30, give left 50 and right
    // 80: 30 pixels go from source column 40 to canvas column 0.
    const std::int32_t left = std::max(w.rect.x, area.x);
    const std::int32_t right = std::min(w.rect.x + w.rect.width, area.x + area.width);
    const std::int32_t top = std::max(w.rect.y, area.y);
    const std::int32_t bottom = std::min(w.rect.y + w.rect.height, area.y + area.height);
    for (std::int32_t y = top; y < bottom; ++y) {
      const auto* from = w.pixels.data() + std::size_t(y - w.rect.y) * source_stride + std::size_t(left - w.rect.x) * 4;
      auto* to = canvas_.bytes.data() + std::size_t(y - area.y) * stride + std::size_t(left - area.x) * 4;
      if (right > left) std::copy_n(from, std::size_t(right - left) * 4, to);
    }
  }
  return BgraPixels{canvas_.bytes.data(), columns, rows, static_cast<std::ptrdiff_t>(stride)};
}

void FakeDesktop::begin_pass(std::int32_t width, std::int32_t height) {
  passes_begun_.emplace_back(width, height);
  // Sets the exact size, even a smaller one, unlike hold_canvas. Later paints that fit within it
  // keep the same buffer and stride.
  canvas_.width = static_cast<std::uint32_t>(std::max(width, 0));
  canvas_.height = static_cast<std::uint32_t>(std::max(height, 0));
  canvas_.bytes.assign(std::size_t{canvas_.width} * canvas_.height * 4, 0);
}

void FakeDesktop::end_pass() {
  ++passes_ended_;
  // Drops the buffer, so pixel views from this pass must not be read afterwards.
  canvas_ = {};
}

bool FakeDesktop::show_window(WindowHandle handle, ShowCommand command) {
  // Indexed by the command's numeric value, so the entries must stay in the order of ShowCommand.
  constexpr DesktopAction kActions[] = {DesktopAction::Minimize, DesktopAction::MinimizeNoActivate,
                                        DesktopAction::Restore, DesktopAction::ShowNoActivate};
  // Recorded first, so a test also sees calls that are then refused.
  calls_.push_back({kActions[static_cast<int>(command)], handle});
  const auto* w = find(handle);
  if (!w) return false;
  // User Interface Privilege Isolation: a process may not change the windows of a process with higher rights.
  if (is_elevated(w->pid).value_or(false) && !is_elevated(current_pid_).value_or(false)) return false;
  if (defer_show_commands_) {
    // The caller gets true although the window has not changed yet; the effect comes with
    // carry_out_show_commands.
    deferred_.push_back({handle, command});
  } else {
    carry_out(handle, command);
  }
  return true;
}

void FakeDesktop::carry_out_show_commands() {
  // Empties the queue before running it, in the order the commands were given. Commands for
  // windows closed in the meantime do nothing.
  for (const auto& [handle, command] : std::exchange(deferred_, {})) carry_out(handle, command);
}

bool FakeDesktop::may_take_foreground(ProcessId pid) {
  // SetForegroundWindow: only the foreground process, the one that received the last input, or anyone when nothing is
  // in front.
  if (!foreground_) return true;
  const auto* front = find(*foreground_);
  return (front && front->pid == pid) || input_receiver_ == pid;
}

void FakeDesktop::bring_to_top(WindowHandle handle) {
  if (!find(handle)) return;
  std::erase(z_order_, handle);
  z_order_.insert(z_order_.begin(), handle);
  // An owned window is always above its owner in the z-order.
  std::vector<WindowHandle> owned;
  // Collected first because the moves below change z_order_, which must not happen while it is
  // being walked.
  for (const WindowHandle h : z_order_) {
    if (windows_.at(h).owner == handle) owned.push_back(h);
  }
  // Inserting in reverse keeps the owned windows in their order. With P and Q owned by W, X P Q W
  // first becomes W X P Q; moving Q and then P to the front gives P Q W X.
  for (auto it = owned.rbegin(); it != owned.rend(); ++it) {
    std::erase(z_order_, *it);
    z_order_.insert(z_order_.begin(), *it);
  }
}

void FakeDesktop::activate(WindowHandle handle) {
  // Does not check the handle or the right to the foreground; callers do that first.
  foreground_ = handle;
  bring_to_top(handle);
}

void FakeDesktop::follow_owner(WindowHandle owner, bool minimised) {
  // An owned window is hidden when its owner is minimised, and shown again when it is restored.
  for (auto& [handle, w] : windows_) {
    if (w.owner != owner) continue;
    if (minimised && w.visible) {
      w.visible = false;
      // Marks only windows hidden here, so one that was already hidden before the minimise stays
      // hidden after the restore.
      w.hidden_with_owner = true;
    } else if (!minimised && w.hidden_with_owner) {
      w.visible = true;
      w.hidden_with_owner = false;
    }
  }
}

void FakeDesktop::carry_out(WindowHandle handle, ShowCommand command) {
  auto* w = find(handle);
  if (!w) return;
  switch (command) {
    case ShowCommand::Minimize: {
      // SW_MINIMIZE minimises the window and activates the next top-level window in the z-order.
      w->minimized = true;
      // Must run before the search below, or a window hidden along with its owner could be chosen
      // as the next one to activate.
      follow_owner(handle, true);
      const auto self = std::ranges::find(z_order_, handle);
      // Looks only below the window's own place, so windows above it are not considered. The end
      // check avoids stepping past the list if the handle is not in it.
      const auto next = std::find_if(self == z_order_.end() ? self : self + 1, z_order_.end(), [&](WindowHandle h) {
        const auto& other = windows_.at(h);
        return other.visible && !other.minimized && !other.desktop;
      });
      if (next != z_order_.end()) {
        // Happens even if the minimised window was not in front.
        foreground_ = *next;
      } else if (foreground_ == handle) {
        // With no window left to activate, the foreground is cleared only if this window held it.
        foreground_.reset();
      }
      break;
    }
    case ShowCommand::MinimizeNoActivate:
      // SW_SHOWMINNOACTIVE minimises the window and activates nothing.
      w->minimized = true;
      follow_owner(handle, true);
      break;
    case ShowCommand::Restore:
      // SW_RESTORE gives a minimised window back the size it had; a maximised or arranged one gets its normal size.
      if (!w->minimized) w->shape = FakeShape::Normal;
      // Cleared after the shape test, which needs the old state: a minimised window keeps its
      // shape, while one that was not minimised has just become Normal.
      w->minimized = false;
      w->visible = true;
      follow_owner(handle, false);
      // Its activation happens in the window's own process, which needs the right to the foreground.
      if (may_take_foreground(w->pid)) activate(handle);
      break;
    case ShowCommand::ShowNoActivate:
      // SW_SHOWNOACTIVATE shows the window at its normal size, like SW_SHOWNORMAL, without activating it.
      w->minimized = false;
      w->visible = true;
      w->shape = FakeShape::Normal;
      follow_owner(handle, false);
      break;
  }
}

void FakeDesktop::raise_window(WindowHandle handle) {
  calls_.push_back({DesktopAction::Raise, handle});
  // Changes the stacking only; the foreground stays where it was and no rights are checked.
  bring_to_top(handle);
}

bool FakeDesktop::set_foreground_window(WindowHandle handle) {
  calls_.push_back({DesktopAction::SetForeground, handle});
  // A refusal leaves both the foreground and the z-order untouched.
  if (!find(handle) || !may_take_foreground(current_pid_)) return false;
  activate(handle);
  return true;
}

void FakeDesktop::person_activates(WindowHandle handle) {
  auto* w = find(handle);
  if (!w) return;
  // Input gives this process the right to the foreground, so its later requests succeed even when
  // another process is in front. That is also why no right is checked here, and the action is not
  // added to calls_.
  input_receiver_ = w->pid;
  if (w->minimized) {
    w->minimized = false;
    follow_owner(handle, false);
  }
  activate(handle);
}

std::vector<DisplayMonitor> FakeDesktop::display_monitors() {
  std::vector<DisplayMonitor> readable;
  bool primary_found = false;
  for (std::size_t i = 0; i < monitors_.size(); ++i) {
    // Unreadable monitors are left out, but the index still counts them, so DPI values stay
    // matched: with the first of two unreadable and DPIs 96 and 144, the second gets 144.
    if (!monitors_[i]) continue;
    // Windows: the primary monitor's upper-left corner is the virtual screen's origin (0,0), and there is one.
    const bool primary = !primary_found && monitors_[i]->x == 0 && monitors_[i]->y == 0;
    primary_found = primary_found || primary;
    readable.push_back({*monitors_[i], i < monitor_dpis_.size() ? monitor_dpis_[i] : kBaseDpi, primary});
  }
  return readable;
}

std::optional<Rect> FakeDesktop::monitor_of_window(WindowHandle handle) {
  const auto* w = find(handle);
  if (!w) return std::nullopt;
  // The monitor with the largest overlap, else the one whose centre is closest;
  // a monitor whose information cannot be read has no rectangle to compare.
  const Rect* best = nullptr;
  // Starts below zero so that the first readable monitor is taken even without any overlap.
  std::int64_t best_area = -1;
  std::int64_t best_distance = std::numeric_limits<std::int64_t>::max();
  for (const auto& monitor : monitors_) {
    if (!monitor) continue;
    const Rect& bounds = *monitor;
    const auto area = overlap_area(w->rect, bounds);
    const auto distance = centre_distance(w->rect, bounds);
    // Distance decides only when neither monitor overlaps the window: areas 0 and 0 with distances
    // 900 and 400 pick the second. With equal overlaps above zero, the earlier monitor stays.
    if (area > best_area || (area == best_area && area == 0 && distance < best_distance)) {
      best = &bounds;
      best_area = area;
      best_distance = distance;
    }
  }
  if (!best) return std::nullopt;
  return *best;
}

BgraBitmap solid_bgra(std::uint32_t width, std::uint32_t height, std::uint8_t b, std::uint8_t g, std::uint8_t r,
                      std::uint8_t a) {
  BgraBitmap bitmap{width, height, {}};
  // Widened to size_t before multiplying, so large sizes do not wrap at 32 bits; 2 x 3 pixels need
  // 24 bytes.
  bitmap.bytes.reserve(std::size_t{width} * height * 4);
  for (std::size_t i = 0; i < std::size_t{width} * height; ++i) {
    bitmap.bytes.insert(bitmap.bytes.end(), {b, g, r, a});
  }
  return bitmap;
}

}  // namespace tessaron
