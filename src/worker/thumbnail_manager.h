#pragma once
// Owns the compositor thumbnails painted into the shelf window: one fanned stack
// per collapsed group tile, one picture per window row of the expanded group.
// Lives on the worker thread; `update` is called from its poll loop.

#include <cstdint>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/geometry.h"
#include "core/records.h"
#include "core/shared_state.h"
#include "platform/compositor.h"
#include "platform/window_system.h"

namespace tessaron {

// A place on the shelf that should show the thumbnails of `windows`, in order.
struct ThumbnailSlot {
  std::string key;
  std::vector<WindowHandle> windows;

  friend bool operator==(const ThumbnailSlot&, const ThumbnailSlot&) = default;
};

// Where the shelf measured a slot, in its client pixels.
struct SlotRect {
  std::string key;
  SlotArea area;

  friend bool operator==(const SlotRect&, const SlotRect&) = default;
};

class ThumbnailManager {
 public:
  // `windows` tells minimised sources and the size they come back at.
  ThumbnailManager(Compositor& compositor, WindowSystem& windows) : compositor_(compositor), windows_(windows) {}
  ThumbnailManager(const ThumbnailManager&) = delete;
  ThumbnailManager& operator=(const ThumbnailManager&) = delete;
  // Unregisters every thumbnail still held.
  ~ThumbnailManager() = default;

  // Drops slots that are no longer listed, registers thumbnails for new windows,
  // fits each into its slot, cut to the part of the slot in view (hidden when
  // none is), and tells the compositor only what changed. A registration the
  // compositor no longer honours (it restarted) is made again; a window whose
  // new one fails too is left to its still picture, and tried again at the
  // next update, as a refused registration is.
  void update(WindowHandle destination, std::span<const ThumbnailSlot> slots, std::span<const SlotRect> bounds);

  // The compositor restarted and its registrations went with it: forgets them
  // all, so the next update registers every thumbnail afresh.
  void forget_all();

  std::size_t slot_count() const { return slots_.size(); }
  // The source windows of a slot's thumbnails, back to front; empty for an unknown slot.
  std::vector<WindowHandle> sources_in(std::string_view key) const;
  // Every window the compositor paints live into some slot, in ascending order.
  std::vector<WindowHandle> live_sources() const;

 private:
  // One compositor registration, released when the owner goes.
  class Registration {
   public:
    Registration(Compositor& compositor, ThumbnailHandle handle) : compositor_(&compositor), handle_(handle) {}
    Registration(Registration&& other) noexcept
        : compositor_(other.compositor_), handle_(std::exchange(other.handle_, 0)) {}
    Registration& operator=(Registration&& other) noexcept {
      if (this != &other) {
        release();
        compositor_ = other.compositor_;
        handle_ = std::exchange(other.handle_, 0);
      }
      return *this;
    }
    Registration(const Registration&) = delete;
    Registration& operator=(const Registration&) = delete;
    ~Registration() { release(); }

    ThumbnailHandle handle() const { return handle_; }

   private:
    void release() {
      if (handle_ != 0) compositor_->unregister_thumbnail(std::exchange(handle_, 0));
    }
    Compositor* compositor_;
    ThumbnailHandle handle_;
  };

  struct SlotThumbnail {
    std::optional<ThumbnailView> last_view;  // nothing until the compositor took one
    WindowHandle source = 0;
    Registration registration;
  };

  void register_missing(WindowHandle destination, const ThumbnailSlot& slot, std::vector<SlotThumbnail>& thumbnails);
  void lay_out(WindowHandle destination, const SlotArea& area, std::vector<SlotThumbnail>& thumbnails);
  // One pass over the stack; false when a thumbnail fell back to its still
  // picture, after which the others are laid out again over the shorter stack.
  bool place_stack(WindowHandle destination, const SlotArea& area, std::vector<SlotThumbnail>& thumbnails);
  void hide_stack(WindowHandle destination, std::vector<SlotThumbnail>& thumbnails);
  // The source's size as the compositor reports it, asking a new registration
  // when the old one fails; nothing when that fails too.
  std::optional<SourceSize> reported_size(WindowHandle destination, SlotThumbnail& thumbnail);
  // Sends `view`, asking a new registration when the old one refuses it;
  // false when the new one refuses it too.
  bool show(WindowHandle destination, SlotThumbnail& thumbnail, const ThumbnailView& view);
  // Replaces a registration the compositor no longer honours; false when it refuses a new one.
  bool register_again(WindowHandle destination, SlotThumbnail& thumbnail);
  // The size the picture is fitted by: a minimised window's restored size,
  // since what the compositor reports for it is not its picture's shape.
  SourceSize fitting_size(WindowHandle source, SourceSize reported);
  void fall_back(WindowHandle source);

  Compositor& compositor_;
  WindowSystem& windows_;
  // Windows left to their still picture after a second failure; their lines
  // are not repeated while they stay so.
  std::set<WindowHandle> fallen_back_;
  std::unordered_map<std::string, std::vector<SlotThumbnail>> slots_;
  // Thumbnails laid out so far, which samples the "[layout_slot]" lines.
  std::uint64_t layouts_done_ = 0;
};

}  // namespace tessaron
