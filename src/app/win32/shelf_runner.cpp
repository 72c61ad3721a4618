#include "app/win32/shelf_runner.h"

#include <memory>
#include <utility>

#include "app/program.h"
#include "app/win32/launch_at_startup.h"
#include "app/win32/shelf_drag.h"
#include "config/app_config.h"
#include "core/os.h"
#include "crash/win32/crash_handler.h"
#include "desktop/edge_reservation.h"
#include "platform/win32/app_bar_win32.h"
#include "platform/win32/desktop_win32.h"
#include "platform/win32/keyboard_win32.h"
#include "settings/window.h"
#include "ui/win32/win32_host.h"

namespace tessaron {

Status run_shelf(shelf::ShelfParams params, std::shared_ptr<DragState> drag_state) {
  ui::Win32Host host;
  // An exception the loop catches ends the program; the report says where it was thrown.
  host.report_failures_to(crash::report_caught_exception);
  // Beside the executable, never the working directory.
  const auto directory = program_dir();
  const auto monitors = std::make_shared<Win32MonitorSystem>();
  shelf::ShelfServices shelf_services;
  shelf_services.monitors = monitors;
  shelf_services.program_directory = directory;
  shelf_services.drag = drag_state;
  shelf_services.config_record = params.config_record;
  Win32AppBarHost app_bars;
  const auto edge = std::make_shared<EdgeReservation>(app_bars);
  shelf_services.edge = edge;
  // The shell's notices: the bars moved, or a full-screen window came or went.
  AppBarNotices notices;
  if (params.inbox_sender) notices.positions_changed = [inbox = *params.inbox_sender] { inbox.send(BarsMoved{}); };
  if (params.worker_commands) {
    notices.full_screen_changed = [commands = *params.worker_commands] { commands.send(CheckFullScreen{}); };
  }
  settings::SettingsServices settings_services;
  settings_services.program_directory = directory;
  settings_services.config_record = params.config_record;
  settings_services.shared = params.shared;
  settings_services.monitors = monitors;
  settings_services.facts = settings::program_facts(directory);
  // The recorder's rows tell the worker to give up its hotkeys while they record.
  settings_services.worker_commands = params.worker_commands;
  settings_services.keyboard = std::make_shared<Win32KeyboardLayouts>();
  // The Run entry names this very executable, wherever the person keeps it.
  if (const auto program = executable_path()) {
    settings_services.launch_at_startup = [program = *program](bool enabled) {
      return win32::set_launch_at_startup(enabled, program);
    };
  }
  const auto record = params.config_record;
  app::Boot booted = app::boot(std::move(params), std::move(shelf_services), std::move(settings_services));
  ui::Runtime<app::ProgramState, app::ProgramMessage> runtime(host, app::program(), std::move(booted.state),
                                                              std::move(booted.task));
  // The grab strip drags the window; the procedure must run on the window's own thread.
  std::unique_ptr<ShelfDrag> drag;
  const auto window = host.native_handle(runtime.state().shelf.shelf_window);
  if (window && drag_state) {
    drag = attach_shelf_drag(static_cast<WindowHandle>(*window), *drag_state, directory, record);
  }
  if (window) install_app_bar_procedure(static_cast<WindowHandle>(*window), notices);
  const Status ran = host.run();
  // The strip goes back to the maximised windows with the shelf.
  edge->release();
  return ran;
}

}  // namespace tessaron
