#include "desktop/Screenshot.h"

#include <fcntl.h>
#include <unistd.h>

#include <SFML/System/Err.hpp>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <sstream>

#include "config/PlayerFile.h"
#include "config/XdgPaths.h"

namespace {

// The most files of one second; past it something is wrong, and the game says so.
constexpr unsigned kMostASecond = 1000;

}  // namespace

bool Screenshot::countPress(const sf::Event& event) {
  if (event.type == sf::Event::KeyPressed && event.key.code == key) {
    ++wanted;
    return true;
  }
  return false;
}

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
  const std::string home = XdgPaths::home();
  std::string pictures;
  if (const std::string userDirs = XdgPaths::userDirsFile(); !userDirs.empty()) {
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

std::string Screenshot::name(std::time_t when, unsigned n) {
  std::tm local{};
  localtime_r(&when, &local);
  char text[64];
  std::strftime(text, sizeof text, "ostrevanne-%Y-%m-%d-%H%M%S", &local);
  std::string result = text;
  if (n > 1) {
    result += "-" + std::to_string(n);
  }
  return result + ".png";
}

std::string Screenshot::save(const sf::Image& picture, const std::string& dir, std::time_t when) {
  const std::string failed = "ostrevanne: cannot save a screenshot in " + dir + ": ";
  std::error_code error;
  std::filesystem::create_directories(dir, error);
  if (error) {
    return failed + error.message();
  }
  // The name is claimed first, with O_EXCL: an existing file is never written over, even
  // one made by another program in the same instant.
  std::string path;
  for (unsigned n = 1;; ++n) {
    if (n > kMostASecond) {
      return failed + "every name of this second is taken";
    }
    path = dir + "/" + name(when, n);
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd >= 0) {
      ::close(fd);
      break;
    }
    if (errno != EEXIST) {
      return failed + std::strerror(errno);
    }
  }
  // SFML's PNG writer reports success whatever its writes did (a full disk leaves a short
  // file), so the picture counts as saved only once it reads back the same. Its own
  // complaint would be a second line.
  std::ostringstream quiet;
  std::streambuf* const complaints = sf::err().rdbuf(quiet.rdbuf());
  sf::Image saved;
  const bool same = picture.saveToFile(path) && saved.loadFromFile(path) &&
                    saved.getSize() == picture.getSize() &&
                    std::memcmp(saved.getPixelsPtr(), picture.getPixelsPtr(),
                                std::size_t{4} * picture.getSize().x * picture.getSize().y) == 0;
  sf::err().rdbuf(complaints);
  if (!same) {
    std::remove(path.c_str());
    return "ostrevanne: cannot write the screenshot " + path;
  }
  return "ostrevanne: screenshot saved to " + path;
}

void Screenshot::take(const sf::Image& picture) {
  const unsigned presses = wanted;
  wanted = 0;
  for (unsigned n = 0; n < presses; ++n) {
    std::string note;
    const std::string dir = folder(note);
    std::string line = dir.empty() ? "ostrevanne: cannot save a screenshot: neither HOME nor "
                                     "XDG_PICTURES_DIR names an absolute folder"
                                   : save(picture, dir, std::time(nullptr));
    if (!note.empty()) {
      line += "; " + note;
    }
    std::cerr << line << "\n";
  }
}
