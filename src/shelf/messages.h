#pragma once
// The shelf's messages: one struct per message, gathered in ShelfMessage.
// The inbox's messages (the worker's, and the shell's BarsMoved) are core's
// records; they reach the shelf through its inbox, as InboxArrived when it
// rings, and nowhere else.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "core/messages.h"
#include "desktop/drag_state.h"
#include "shelf/placement.h"
#include "ui/geometry.h"
#include "ui/subscription.h"
#include "ui/window.h"

namespace tessaron::shelf {

// --- The shelf's own messages ---------------------------------------------
// Messages whose handling takes the time carry it, `at` (the host's clock as
// the runtime handed the message over), so update reads no clock.

// A click on a card, at the instant the pulse of an expansion it starts counts from.
struct GroupClicked {
  GroupId id;
  ui::Instant at;
  friend bool operator==(const GroupClicked&, const GroupClicked&) = default;
};
struct WindowClicked {
  WindowHandle hwnd = 0;
  friend bool operator==(const WindowClicked&, const WindowClicked&) = default;
};
// The 250 ms heartbeat.
struct Tick {
  ui::Instant at;
  friend bool operator==(const Tick&, const Tick&) = default;
};
// The answer to one slot's bounds query: its whole rectangle and the part in
// view; nothing when the slot is not laid out.
struct SlotBoundsMeasured {
  std::string key;
  std::optional<ui::WidgetBounds> bounds;
  friend bool operator==(const SlotBoundsMeasured&, const SlotBoundsMeasured&) = default;
};
// The shelf window's view was laid out anew: its slots may have moved.
struct ShelfLaidOut {
  friend bool operator==(const ShelfLaidOut&, const ShelfLaidOut&) = default;
};
struct DismissWelcome {
  friend bool operator==(const DismissWelcome&, const DismissWelcome&) = default;
};
// The shelf window's native handle, once it exists; the worker paints thumbnails into it.
struct ShelfWindowReady {
  std::optional<std::int64_t> handle;
  friend bool operator==(const ShelfWindowReady&, const ShelfWindowReady&) = default;
};
// The shelf asks for its settings window: whoever runs the shelf beside it
// opens it with what the shelf knows (its configuration and monitors).
struct SettingsRequested {
  friend bool operator==(const SettingsRequested&, const SettingsRequested&) = default;
};
// A bar thickness tried out before it is saved: the window takes it, the
// state keeps the configured width.
struct PreviewWidth {
  float width = 0;
  friend bool operator==(const PreviewWidth&, const PreviewWidth&) = default;
};
// A new edge, monitor, icon-only mode or auto-hide, from the settings window.
struct ChangePlacement {
  PlacementChange change;
  ui::Instant at;  // when the settings window asked: a glide starts then
  friend bool operator==(const ChangePlacement&, const ChangePlacement&) = default;
};

// The system changed around the shelf: a window's display scale, the set of
// displays or the compositor.
struct SystemChanged {
  ui::SystemChange change;
  friend bool operator==(const SystemChanged&, const SystemChanged&) = default;
};

// --- Editing the groups (shelf/group_editing.h) -----------------------------
// A drop or a card menu's line asks the worker for an edit of the groups.
struct EditRequested {
  GroupEdit edit;
  friend bool operator==(const EditRequested&, const EditRequested&) = default;
};
// The undo note's "Undo" or the menu's "Undo …".
struct UndoRequested {
  friend bool operator==(const UndoRequested&, const UndoRequested&) = default;
};
// A double click on a card's label or the menu's "Rename" opens the rename field.
struct RenameStarted {
  GroupId id;
  friend bool operator==(const RenameStarted&, const RenameStarted&) = default;
};
struct RenameTyped {
  std::string text;
  friend bool operator==(const RenameTyped&, const RenameTyped&) = default;
};
// Enter in the rename field.
struct RenameSubmitted {
  friend bool operator==(const RenameSubmitted&, const RenameSubmitted&) = default;
};
// Escape, or a click elsewhere.
struct RenameCancelled {
  friend bool operator==(const RenameCancelled&, const RenameCancelled&) = default;
};
// A right click on a card.
struct CardMenuRequested {
  GroupId id;
  friend bool operator==(const CardMenuRequested&, const CardMenuRequested&) = default;
};

// --- What the shelf's reads found (see shelf/effects.h) --------------------
// The monitors, sorted, read again after the displays changed; empty when none could be read.
struct MonitorsRead {
  std::vector<MonitorInfo> monitors;
  friend bool operator==(const MonitorsRead&, const MonitorsRead&) = default;
};
// The area the shell left the shelf to dock in, once it has its strip.
struct EdgeGranted {
  Rect area;
  friend bool operator==(const EdgeGranted&, const EdgeGranted&) = default;
};
// What the drag module has for a tick: a snap it finished, and the tick's instant.
struct TickInputs {
  std::optional<PendingSnap> snap;
  ui::Instant at;
  friend bool operator==(const TickInputs&, const TickInputs&) = default;
};

// --- The worker's messages --------------------------------------------------
// Everything the worker sent since the inbox last rang, in the order it was
// sent, and when the inbox rang.
struct InboxArrived {
  std::vector<InboxMessage> messages;
  ui::Instant at;
  friend bool operator==(const InboxArrived&, const InboxArrived&) = default;
};

using ShelfMessage =
    std::variant<GroupClicked, WindowClicked, Tick, SlotBoundsMeasured, DismissWelcome, ShelfWindowReady, TickInputs,
                 InboxArrived, SettingsRequested, PreviewWidth, ChangePlacement, SystemChanged, MonitorsRead,
                 EditRequested, UndoRequested, RenameStarted, RenameTyped, RenameSubmitted, RenameCancelled,
                 CardMenuRequested, EdgeGranted, ShelfLaidOut>;

}  // namespace tessaron::shelf
