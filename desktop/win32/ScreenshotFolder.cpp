#include <shlobj.h>
#include <windows.h>

#include <string>

#include "desktop/Screenshot.h"

// Where the screenshots go on Windows: the player's Pictures known folder.
std::string Screenshot::folder(std::string&) {
  PWSTR wide = nullptr;
  std::string pictures;
  if (SHGetKnownFolderPath(FOLDERID_Pictures, 0, nullptr, &wide) == S_OK) {
    // The narrow paths the game opens files with are in the ANSI code page.
    const int size = WideCharToMultiByte(CP_ACP, 0, wide, -1, nullptr, 0, nullptr, nullptr);
    if (size > 1) {
      pictures.resize(static_cast<std::size_t>(size));
      WideCharToMultiByte(CP_ACP, 0, wide, -1, pictures.data(), size, nullptr, nullptr);
      pictures.resize(static_cast<std::size_t>(size) - 1);
    }
  }
  CoTaskMemFree(wide);
  return pictures.empty() ? "" : pictures + "\\Ostrevanne";
}
