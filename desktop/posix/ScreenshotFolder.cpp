/*
 * Picks the folder screenshots go to: folder reads the user-dirs file, picturesIn takes the
 * pictures path from its text, and Pictures under home stands in when that gives nothing. A file
 * that cannot be read fills note, but the fallback still applies. An empty result means there is
 * no folder, for which noFolder has the words.
 */
#include <sstream>

#include "config/PlayerFile.h"
#include "config/PlayerFolders.h"
#include "desktop/Screenshot.h"

// Where the screenshots go on a freedesktop system: the XDG pictures folder.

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
    while (!value.empty() &&
           (value.back() == ' ' || value.back() == '\t' || value.back() == '\r')) {
      value.pop_back();
    }
    if (value.size() < 2 || value.front() != '"' || value.back() != '"') {
      continue;
    }
    value = value.substr(1, value.size() - 2);
    // The name must end after $HOME: with home /home/u, "$HOME/Pics" gives /home/u/Pics, while
    // "$HOMEwork" is dropped as not absolute. The loop runs on, so the last usable line wins.
    if (value.rfind("$HOME", 0) == 0 && (value.size() == 5 || value[5] == '/')) {
      if (!home.empty()) {
        found = home + value.substr(5);
      }
    } else if (!value.empty() && value.front() == '/') {
      found = value;
    }
  }
  return found;
}

std::string Screenshot::folder(std::string& note) {
  const std::string home = PlayerFolders::home();
  std::string pictures;
  if (const std::string userDirs = PlayerFolders::userDirsFile(); !userDirs.empty()) {
    PlayerFile file;
    if (file.read(userDirs)) {
      pictures = picturesIn(file.text, home);
    } else {
      note = userDirs + " cannot be read (" + file.error + ")";
    }
  }
  if (pictures.empty() && !home.empty()) {
    pictures = home + "/Pictures";
  }
  return pictures.empty() ? "" : pictures + "/Ostrevanne";
}

std::string Screenshot::noFolder() {
  return "neither HOME nor XDG_PICTURES_DIR names an absolute folder";
}
