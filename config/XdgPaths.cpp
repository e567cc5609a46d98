/*
 * Builds per-player file paths from environment variables alone, without looking at the disk, so a
 * path returned here may not exist yet. A base folder comes from the named variable or else from
 * HOME, and the file's name is joined on last. An empty string stands for no folder and passes
 * through each join to the caller.
 */
#include "config/XdgPaths.h"

#include <cstdlib>

namespace {

// VALUE without its trailing slashes when it is an absolute path, else empty.
std::string absoluteFolder(const char* value) {
  if (!value || value[0] != '/') {
    return "";
  }
  std::string path = value;
  // The size test keeps the root: "///" ends as "/", while "/a//" ends as "/a".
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
  return (folder == "/" ? "" : folder) + "/" + name;
}

}  // namespace

std::string XdgPaths::settingsFile() {
  return inBase("XDG_CONFIG_HOME", ".config", "settings.ini");
}

std::string XdgPaths::padMappingsFile() {
  return inBase("XDG_CONFIG_HOME", ".config", "gamecontrollerdb.txt");
}

std::string XdgPaths::stateFile() {
  return inBase("XDG_STATE_HOME", ".local/state", "state.ini");
}

std::string XdgPaths::logFile() {
  return inBase("XDG_STATE_HOME", ".local/state", "ostrevanne.log");
}

std::string XdgPaths::userDirsFile() {
  // Joined straight to the base, since this file does not lie in the game's own folder.
  return in(base("XDG_CONFIG_HOME", ".config"), "user-dirs.dirs");
}

std::string XdgPaths::home() {
  return absoluteFolder(std::getenv("HOME"));
}

std::string XdgPaths::base(const char* variable, const char* underHome) {
  if (std::string named = absoluteFolder(std::getenv(variable)); !named.empty()) {
    return named;
  }
  return in(home(), underHome);
}

std::string XdgPaths::inBase(const char* variable, const char* underHome, const char* file) {
  return in(base(variable, underHome), std::string("ostrevanne/") + file);
}
