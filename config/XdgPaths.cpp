#include "config/XdgPaths.h"

#include <cstdlib>

std::string XdgPaths::settingsFile() {
  return inBase("XDG_CONFIG_HOME", ".config", "settings.ini");
}

std::string XdgPaths::padMappingsFile() {
  return inBase("XDG_CONFIG_HOME", ".config", "gamecontrollerdb.txt");
}

std::string XdgPaths::stateFile() {
  return inBase("XDG_STATE_HOME", ".local/state", "state.ini");
}

std::string XdgPaths::inBase(const char* variable, const char* underHome, const char* file) {
  const auto absolute = [](const char* value) { return value && value[0] == '/'; };
  const auto folder = [](std::string path) {
    while (path.size() > 1 && path.back() == '/') {
      path.pop_back();
    }
    return path == "/" ? "" : path;
  };
  std::string base;
  if (const char* value = std::getenv(variable); absolute(value)) {
    base = folder(value);
  } else if (const char* home = std::getenv("HOME"); absolute(home)) {
    base = folder(home) + "/" + underHome;
  } else {
    return "";
  }
  return base + "/ostrevanne/" + file;
}
