#pragma once

#include <SFML/Graphics/Image.hpp>
#include <SFML/Window/Event.hpp>
#include <ctime>
#include <string>
#include <vector>

// F12: the picture as the window shows it (the world at the window's scale, without the
// bars and without the pause sign) saved as a PNG in the player's pictures folder, under a
// name no other file has. A screenshot never stops the game: it ends in one line on
// standard error, naming the file or why there is none.
class Screenshot {
 public:
  // Looks at one window event; true when it asks for a screenshot.
  bool countPress(const sf::Event& event);

  // The folder: $XDG_PICTURES_DIR/Ostrevanne as xdg-user-dirs sets it in
  // $XDG_CONFIG_HOME/user-dirs.dirs (~/.config by default), else ~/Pictures/Ostrevanne,
  // by PlayerFolders' rules; empty when neither names an absolute folder. A user-dirs.dirs
  // that is there but cannot be used (PlayerFile's guards) counts as none, and `note` says
  // why.
  static std::string folder(std::string& note);
  // The pictures folder a user-dirs.dirs text names, with $HOME replaced (none when `home`
  // is empty); empty for none.
  // The words for a folder() that names none: what the system lacks.
  static std::string noFolder();
  static std::string picturesIn(const std::string& userDirs, const std::string& home);
  // ostrevanne-YYYY-MM-DD-HHMMSS.png, the local time of `when`, and -N before .png for the
  // Nth file of the same second.
  static std::string name(std::time_t when, unsigned n);

  // Writes `picture` into `dir` (made if need be) under the first free name; the line to
  // print.
  static std::string save(const sf::Image& picture, const std::string& dir, std::time_t when);

  // Saves `picture` once for each press not yet taken, and prints the lines; they are
  // returned too, for the window's notices.
  std::vector<std::string> take(const sf::Image& picture);
  // How a line of save() begins when the picture was saved; the path follows.
  static constexpr const char* kSaved = "ostrevanne: screenshot saved to ";

  sf::Keyboard::Key key = sf::Keyboard::F12;
  unsigned wanted = 0;  // presses not yet taken: each makes a file
};
