/*
 * Ties the drag procedure on the shelf window to the lifetime of one object. attach_shelf_drag
 * builds it and installs the procedure, the controller saves the dock edge through the callback
 * given here, and the destructor takes the procedure off again.
 */
#include "app/win32/shelf_drag.h"

#include <utility>

#include "config/config_writer.h"
#include "core/log.h"
#include "platform/win32/drag_procedure.h"

namespace tessaron {

ShelfDrag::ShelfDrag(WindowHandle shelf, DragState& state, std::filesystem::path program_dir,
                     std::shared_ptr<ConfigRecord> record)
    : shelf_(shelf),
      state_(state),
      controller_(state, desktop_,
                  [directory = std::move(program_dir), record = std::move(record)](std::string_view edge) {
                    // Synchronous, inside the move loop's last message; the file is small.
                    return persist_dock_position_in(directory, edge, real_file_system(), record.get());
                  }) {}

ShelfDrag::~ShelfDrag() {
  // Without a successful install there is nothing to remove.
  if (installed_) remove_drag_procedure(shelf_);
}

bool ShelfDrag::install() {
  installed_ = install_drag_procedure(shelf_, controller_, state_.current_monitor());
  return installed_;
}

std::unique_ptr<ShelfDrag> attach_shelf_drag(WindowHandle shelf, DragState& state, std::filesystem::path program_dir,
                                             std::shared_ptr<ConfigRecord> record) {
  auto drag = std::make_unique<ShelfDrag>(shelf, state, std::move(program_dir), std::move(record));
  // Returning destroys the object; installed_ is still false then, so its destructor leaves the
  // window alone.
  if (!drag->install()) return nullptr;
  log::info(log::kCore, "Drag subclass installed");
  return drag;
}

}  // namespace tessaron
