#pragma once
// The drag module on the shelf window: the real zone windows, the drag
// decisions and the procedure that feeds them, wired together on the
// user-interface thread right after the shelf window opens.

#include <filesystem>
#include <memory>

#include "config/config_record.h"
#include "core/records.h"
#include "desktop/drag_controller.h"
#include "desktop/drag_state.h"
#include "platform/win32/drag_desktop_win32.h"

namespace tessaron {

// Owns what the shelf window's drag procedure calls; taking it down removes the procedure.
class ShelfDrag {
 public:
  ShelfDrag(WindowHandle shelf, DragState& state, std::filesystem::path program_dir,
            std::shared_ptr<ConfigRecord> record);
  ShelfDrag(const ShelfDrag&) = delete;
  ShelfDrag& operator=(const ShelfDrag&) = delete;
  ~ShelfDrag();

  DragController& controller() { return controller_; }

 private:
  friend std::unique_ptr<ShelfDrag> attach_shelf_drag(WindowHandle, DragState&, std::filesystem::path,
                                                      std::shared_ptr<ConfigRecord>);
  bool install();

  WindowHandle shelf_;
  DragState& state_;
  Win32DragDesktop desktop_;
  DragController controller_;
  bool installed_ = false;
};

// Installs the drag procedure on `shelf` (logging "Drag subclass installed"
// when it took); a snapped edge is written to config.toml in `program_dir`
// and told to `record`. Nothing when the window cannot be subclassed. Call on
// the shelf window's thread.
std::unique_ptr<ShelfDrag> attach_shelf_drag(WindowHandle shelf, DragState& state, std::filesystem::path program_dir,
                                             std::shared_ptr<ConfigRecord> record);

}  // namespace tessaron
