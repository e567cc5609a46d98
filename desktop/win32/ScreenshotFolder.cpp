#include <shlobj.h>

#include <string>

#include "base/win32/Wide.h"
#include "desktop/Screenshot.h"

// Where the screenshots go on Windows: the player's Pictures known folder, made if it is
// missing (as Linux makes ~/Pictures); without one, NOTE has Windows' words.
std::string Screenshot::folder(std::string& note) {
  const std::string pictures = Wide::knownFolder(FOLDERID_Pictures, note);
  return pictures.empty() ? "" : pictures + "\\Ostrevanne";
}

std::string Screenshot::noFolder() {
  return "Windows names no Pictures folder";
}
