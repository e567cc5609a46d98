#pragma once

#include <string>

// Where the player's files are, by the XDG base-directory rules, for every file the game
// reads or writes: a variable that holds an absolute path names the base folder; an unset,
// empty or relative one is ignored, and the base is then the usual folder under HOME. HOME
// too counts only when absolute (no other source of it is asked). Without either there is
// no file.
struct PlayerFolders {
  // $XDG_CONFIG_HOME/ostrevanne/settings.ini, or ~/.config/ostrevanne/settings.ini.
  static std::string settingsFile();
  // The player's pad mappings for SDL, beside settings.ini: gamecontrollerdb.txt.
  static std::string padMappingsFile();
  // $XDG_STATE_HOME/ostrevanne/state.ini, or ~/.local/state/ostrevanne/state.ini.
  static std::string stateFile();
  // $XDG_STATE_HOME/ostrevanne/ostrevanne.log, or ~/.local/state/ostrevanne/ostrevanne.log:
  // what the game said on standard error (config/LogFile), beside state.ini.
  static std::string logFile();
  // $XDG_CONFIG_HOME/user-dirs.dirs, or ~/.config/user-dirs.dirs: where xdg-user-dirs
  // names the pictures folder.
  static std::string userDirsFile();

  // HOME without a trailing slash when it is absolute, else empty.
  static std::string home();
  // The base folder that `variable` names, or HOME/`underHome`; empty when neither gives
  // an absolute folder.
  static std::string base(const char* variable, const char* underHome);
  // `file` in the game's folder under that base; empty without one.
  static std::string inBase(const char* variable, const char* underHome, const char* file);
};
