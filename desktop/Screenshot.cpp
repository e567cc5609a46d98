#include "desktop/Screenshot.h"

#include <SFML/System/Err.hpp>
#include <cstring>
#include <iostream>
#include <sstream>

#include "base/Files.h"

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

std::string Screenshot::name(std::time_t when, unsigned n) {
  // localtime's own copy, taken at once: the game's one thread names screenshots.
  std::tm local{};
  if (const std::tm* now = std::localtime(&when)) {
    local = *now;
  }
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
  Files::Error error;
  if (!Files::makeFolders(dir, 0777, error)) {
    return failed + error.text;
  }
  // The name is claimed first, with O_EXCL: an existing file is never written over, even
  // one made by another program in the same instant.
  std::string path;
  for (unsigned n = 1;; ++n) {
    if (n > kMostASecond) {
      return failed + "every name of this second is taken";
    }
    path = dir + Files::kSeparator + name(when, n);
    if (Files::makeNew(path, 0644, error)) {
      break;
    }
    if (!error.exists) {
      return failed + error.text;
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
    Files::remove(path);
    return "ostrevanne: cannot write the screenshot " + path;
  }
  return kSaved + path;
}

std::vector<std::string> Screenshot::take(const sf::Image& picture) {
  const unsigned presses = wanted;
  wanted = 0;
  std::vector<std::string> lines;
  for (unsigned n = 0; n < presses; ++n) {
    std::string note;
    const std::string dir = folder(note);
    std::string line = dir.empty() ? "ostrevanne: cannot save a screenshot: " + noFolder()
                                   : save(picture, dir, std::time(nullptr));
    if (!note.empty()) {
      line += "; " + note;
    }
    std::cerr << line << "\n";
    lines.push_back(line);
  }
  return lines;
}
