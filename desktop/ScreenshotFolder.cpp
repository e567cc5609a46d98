/*
 * Picks the screenshot folder: user-dirs.dirs in the config folder may name a pictures folder,
 * else Pictures under the home folder is used. One home lookup serves the config path, $HOME
 * inside the file and the fallback. The game's own folder name is added last either way, and
 * nothing is created here.
 */
#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "desktop/Screenshot.h"

// Where the screenshots go on a freedesktop system: the XDG pictures folder.

namespace {

std::string homeFolder() {
  const char* home = std::getenv("HOME");
  if (home && *home) {
    return home;
  }
  // Reached when HOME is unset or empty; the entry is the C library's own storage, so its path is
  // copied into the returned string at once.
  const passwd* entry = getpwuid(getuid());
  return entry && entry->pw_dir ? entry->pw_dir : "";
}

std::string configFolder(const std::string& home) {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  if (config && *config == '/') {
    return config;
  }
  return home + "/.config";
}

}  // namespace

std::string Screenshot::picturesIn(const std::string& userDirs, const std::string& home) {
  // Lines of XDG_NAME_DIR="$HOME/path" or XDG_NAME_DIR="/path"; # starts a comment.
  std::istringstream lines(userDirs);
  std::string line;
  std::string found;
  const std::string key = "XDG_PICTURES_DIR=";
  while (std::getline(lines, line)) {
    const std::size_t start = line.find_first_not_of(" \t");
    if (start == std::string::npos || line.compare(start, key.size(), key) != 0) {
      continue;
    }
    std::string value = line.substr(start + key.size());
    // Trailing blanks and the carriage return of a CRLF line go first, or the closing quote would
    // not be last in the test below.
    while (!value.empty() &&
           (value.back() == ' ' || value.back() == '\t' || value.back() == '\r')) {
      value.pop_back();
    }
    if (value.size() < 2 || value.front() != '"' || value.back() != '"') {
      continue;
    }
    value = value.substr(1, value.size() - 2);
    // $HOME must be a whole path part: with home /home/a, "$HOME/Pics" gives /home/a/Pics, but
    // "$HOMES/Pics" is passed over. A later usable line replaces an earlier one.
    if (value.rfind("$HOME", 0) == 0 && (value.size() == 5 || value[5] == '/')) {
      found = home + value.substr(5);
    } else if (!value.empty() && value.front() == '/') {
      found = value;
    }
  }
  return found;
}

std::string Screenshot::folder() {
  const std::string home = homeFolder();
  std::ifstream file(configFolder(home) + "/user-dirs.dirs");
  std::string pictures;
  if (file) {
    std::ostringstream text;
    text << file.rdbuf();
    pictures = picturesIn(text.str(), home);
  }
  if (pictures.empty()) {
    pictures = home + "/Pictures";
  }
  return pictures + "/Ostrevanne";
}
