#include "config/PlayerFolders.h"

#include <cstdlib>

// Windows' own places for a program's files: the settings roam with the player
// (%APPDATA%), the state is this machine's (%LOCALAPPDATA%). Folders with / between their
// names, as the game makes them one by one.
namespace {

std::string inFolder(const char* variable, const char* file) {
  const char* value = std::getenv(variable);
  if (!value || !*value) {
    return "";
  }
  std::string path = value;
  for (char& c : path) {
    c = c == '\\' ? '/' : c;
  }
  while (!path.empty() && path.back() == '/') {
    path.pop_back();
  }
  return path + "/Ostrevanne/" + file;
}

}  // namespace

std::string PlayerFolders::settingsFile() {
  return inFolder("APPDATA", "settings.ini");
}

std::string PlayerFolders::padMappingsFile() {
  return inFolder("APPDATA", "gamecontrollerdb.txt");
}

std::string PlayerFolders::stateFile() {
  return inFolder("LOCALAPPDATA", "state.ini");
}

std::string PlayerFolders::logFile() {
  return inFolder("LOCALAPPDATA", "ostrevanne.log");
}
