#pragma once
// Owns the compositor thumbnails painted into the shelf window: one fanned stack
// per collapsed group tile, one picture per window row of the expanded group.
// Lives on the worker thread; `update` is called from its poll loop.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/geometry.h"
#include "core/records.h"
#include "platform/compositor.h"

namespace tessaron {

// A place on the shelf that should show the thumbnails of `windows`, in order.
struct ThumbnailSlot {
  std::string key;
  std::vector<WindowHandle> windows;

  friend bool operator==(const ThumbnailSlot&, const ThumbnailSlot&) = default;
};

// The rectangle the shelf measured for a slot, in its client pixels.
struct SlotRect {
  std::string key;
  Rect rect;

  friend bool operator==(const SlotRect&, const SlotRect&) = default;
};

class ThumbnailManager {
 public:
  explicit ThumbnailManager(Compositor& compositor) : compositor_(compositor) {}
  ThumbnailManager(const ThumbnailManager&) = delete;
  ThumbnailManager& operator=(const ThumbnailManager&) = delete;
  // Unregisters every thumbnail still held.
  ~ThumbnailManager() = default;

  // Drops slots that are no longer listed, registers thumbnails for new windows,
  // fits each into its slot and tells the compositor only what changed.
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
    Rect last_destination;  // all zero until first placed
    WindowHandle source = 0;
    Registration registration;
  };

  void register_missing(WindowHandle destination, const ThumbnailSlot& slot, std::vector<SlotThumbnail>& thumbnails);
  void lay_out(Rect slot_rect, std::vector<SlotThumbnail>& thumbnails);

  Compositor& compositor_;
  std::unordered_map<std::string, std::vector<SlotThumbnail>> slots_;
  // Thumbnails laid out so far, which samples the "[layout_slot]" lines.
  std::uint64_t layouts_done_ = 0;
};

}  // namespace tessaron
