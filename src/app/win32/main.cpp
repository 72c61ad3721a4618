#include <windows.h>

#include "app/startup.h"

// A GUI-subsystem program: no console window, no command-line arguments used.
int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) { return tessaron::run_tessaron(); }
