// Minimises the game's window and restores it, as a player's click on the task bar would:
// wine without a window manager has no other way to. Built for Windows beside the unit
// tests (cmake/WindowsTests.cmake), never in the zip.
//   minimise.exe            exit 0 once done, 1 when there is no game window
#include <windows.h>

int main() {
  HWND window = FindWindowW(nullptr, L"Ostrevanne");
  if (!window) {
    return 1;
  }
  ShowWindow(window, SW_MINIMIZE);
  Sleep(1000);
  ShowWindow(window, SW_RESTORE);
  SetForegroundWindow(window);
  return IsIconic(window) ? 1 : 0;
}
