#include "config/XdgPaths.h"

#include <shlobj.h>

#include "base/win32/Wide.h"

// Windows' own places for a program's files: the settings roam with the player
// (%APPDATA%), the state is this machine's (%LOCALAPPDATA%), as its known folders name
// them, in the wide calls, so that every name a player has works.
namespace {

std::string inFolder(const GUID& id, const char* file) {
  std::string why;
  const std::string folder = Wide::knownFolder(id, why);
  return folder.empty() ? "" : folder + "\\Ostrevanne\\" + file;
}

}  // namespace

std::string XdgPaths::settingsFile() {
  return inFolder(FOLDERID_RoamingAppData, "settings.ini");
}

std::string XdgPaths::padMappingsFile() {
  return inFolder(FOLDERID_RoamingAppData, "gamecontrollerdb.txt");
}

std::string XdgPaths::stateFile() {
  return inFolder(FOLDERID_LocalAppData, "state.ini");
}
