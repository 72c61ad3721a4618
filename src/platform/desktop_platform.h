#pragma once
// The desktop services the program's decisions run against, handed around as
// one bundle. Both the Win32 desktop and the fake desktop provide one.

#include "platform/activation_system.h"
#include "platform/capture_source.h"
#include "platform/icon_source.h"
#include "platform/monitor_system.h"
#include "platform/process_system.h"
#include "platform/window_system.h"

namespace tessaron {

struct DesktopPlatform {
  WindowSystem& windows;
  ProcessSystem& processes;
  IconSource& icons;
  CaptureSource& capture;
  WindowActivation& activation;
  MonitorSystem& monitors;
};

}  // namespace tessaron
