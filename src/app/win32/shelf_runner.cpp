#include "app/win32/shelf_runner.h"

#include <memory>
#include <utility>

#include "app/win32/launch_at_startup.h"
#include "app/win32/shelf_drag.h"
#include "config/app_config.h"
#include "core/os.h"
#include "platform/win32/desktop_win32.h"
#include "settings/hooks.h"
#include "shelf/program.h"
#include "ui/win32/win32_host.h"

namespace tessaron {

Status run_shelf(shelf::ShelfParams params, std::shared_ptr<DragState> drag_state) {
  ui::Win32Host host;
  // Beside the executable, never the working directory.
  const auto directory = program_dir();
  shelf::ShelfServices services;
  services.clock = &host.clock();
  services.program_directory = directory;
  services.drag = drag_state;
  services.settings = settings::handler();
  services.monitors = std::make_shared<Win32MonitorSystem>();
  // The Run entry names this very executable, wherever the person keeps it.
  if (const auto program = executable_path()) {
    services.launch_at_startup = [program = *program](bool enabled) {
      return win32::set_launch_at_startup(enabled, program);
    };
  }
  shelf::Boot booted = shelf::boot(std::move(params), std::move(services));
  ui::Runtime<shelf::ShelfState, shelf::ShelfMessage> runtime(
      host, shelf::program(settings::view_hook(settings::program_facts(directory))), std::move(booted.state),
      std::move(booted.task));
  // The grab strip drags the window; the procedure must run on the window's own thread.
  std::unique_ptr<ShelfDrag> drag;
  const auto window = host.native_handle(runtime.state().shelf_window);
  if (window && drag_state) drag = attach_shelf_drag(static_cast<WindowHandle>(*window), *drag_state, directory);
  return host.run();
}

}  // namespace tessaron
