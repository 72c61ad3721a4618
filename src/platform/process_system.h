#pragma once
// Queries on running processes: the image path of one, and the list of all.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "core/records.h"

namespace tessaron {

class ProcessSystem {
 public:
  ProcessSystem() = default;
  ProcessSystem(const ProcessSystem&) = delete;
  ProcessSystem& operator=(const ProcessSystem&) = delete;
  virtual ~ProcessSystem() = default;

  // OpenProcess with limited query access, QueryFullProcessImageNameW (Win32 path
  // form, in a buffer grown until the path fits, however long), close. The
  // path's units, or nothing when the process cannot be opened or queried.
  virtual std::optional<std::u16string> image_path(ProcessId pid) = 0;

  // EnumProcesses with room for `capacity` ids: the ids it returned (at most
  // `capacity`), or nothing when the call failed.
  virtual std::optional<std::vector<ProcessId>> process_ids(std::size_t capacity) = 0;

  // The application id of a packaged process (GetApplicationUserModelId), or
  // nothing for an unpackaged one or on failure.
  virtual std::optional<std::u16string> app_id(ProcessId pid) = 0;

  // Whether the process runs elevated, as administrator (TokenElevation), or
  // nothing when its token cannot be read.
  virtual std::optional<bool> is_elevated(ProcessId pid) = 0;
};

}  // namespace tessaron
