/*
 * Works out where the player's files go by reading the environment again at each call; nothing is
 * cached, and no folder is made or checked. Each lookup ends in a join that turns a missing folder
 * into an empty path, so an empty result means there is no place for the file.
 */
#include "config/PlayerFolders.h"

#include <cstdlib>

namespace {

// VALUE without its trailing slashes when it is an absolute path, else empty.
std::string absoluteFolder(const char* value) {
  if (!value || value[0] != '/') {
    return "";
  }
  std::string path = value;
  while (path.size() > 1 && path.back() == '/') {
    path.pop_back();
  }
  return path;
}

// NAME in FOLDER, which may be the root; empty without a folder.
std::string in(const std::string& folder, const std::string& name) {
  if (folder.empty()) {
    return "";
  }
  // The root's own slash is dropped: "/" with "x" gives "/x", not "//x".
  return (folder == "/" ? "" : folder) + "/" + name;
}

}  // namespace

std::string PlayerFolders::settingsFile() {
  return inBase("XDG_CONFIG_HOME", ".config", "settings.ini");
}

std::string PlayerFolders::padMappingsFile() {
  return inBase("XDG_CONFIG_HOME", ".config", "gamecontrollerdb.txt");
}

std::string PlayerFolders::stateFile() {
  return inBase("XDG_STATE_HOME", ".local/state", "state.ini");
}

std::string PlayerFolders::logFile() {
  return inBase("XDG_STATE_HOME", ".local/state", "ostrevanne.log");
}

std::string PlayerFolders::userDirsFile() {
  return in(base("XDG_CONFIG_HOME", ".config"), "user-dirs.dirs");
}

std::string PlayerFolders::home() {
  return absoluteFolder(std::getenv("HOME"));
}

std::string PlayerFolders::base(const char* variable, const char* underHome) {
  // A relative value counts as unset: with XDG_STATE_HOME=state and HOME=/home/a, the base becomes
  // /home/a/.local/state.
  if (std::string named = absoluteFolder(std::getenv(variable)); !named.empty()) {
    return named;
  }
  return in(home(), underHome);
}

std::string PlayerFolders::inBase(const char* variable, const char* underHome, const char* file) {
  return in(base(variable, underHome), std::string("ostrevanne/") + file);
}
