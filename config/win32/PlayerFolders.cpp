#include "config/PlayerFolders.h"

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

std::string PlayerFolders::settingsFile() {
  return inFolder(FOLDERID_RoamingAppData, "settings.ini");
}

std::string PlayerFolders::padMappingsFile() {
  return inFolder(FOLDERID_RoamingAppData, "gamecontrollerdb.txt");
}

std::string PlayerFolders::stateFile() {
  return inFolder(FOLDERID_LocalAppData, "state.ini");
}

std::string PlayerFolders::logFile() {
  return inFolder(FOLDERID_LocalAppData, "ostrevanne.log");
}
