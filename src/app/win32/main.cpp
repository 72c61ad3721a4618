#include <windows.h>
// After windows.h.
#include <fcntl.h>
#include <io.h>

#include <cstdio>

#include "app/startup.h"

// A GUI-subsystem program: no console window, no command-line arguments used.
int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  // Lines on standard error end with a single line feed, as on every other platform.
  // Started without standard handles (the usual case for a GUI program) there is
  // no stream to change, and _setmode must not see an invalid descriptor.
  const HANDLE standard_error = GetStdHandle(STD_ERROR_HANDLE);
  if (standard_error != nullptr && standard_error != INVALID_HANDLE_VALUE && _fileno(stderr) >= 0) {
    _setmode(_fileno(stderr), _O_BINARY);
  }
  return tessaron::run_tessaron();
}
