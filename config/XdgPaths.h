#pragma once

#include <string>

// Where the game's own files live, by the XDG base-directory rules: a variable that holds
// an absolute path names the base folder; an unset, empty or relative one is ignored, and
// the base is then the usual folder under HOME. Without either there is no file.
struct XdgPaths {
  // $XDG_CONFIG_HOME/ostrevanne/settings.ini, or ~/.config/ostrevanne/settings.ini.
  static std::string settingsFile();
  // The player's pad mappings for SDL, beside settings.ini: gamecontrollerdb.txt.
  static std::string padMappingsFile();
  // $XDG_STATE_HOME/ostrevanne/state.ini, or ~/.local/state/ostrevanne/state.ini.
  static std::string stateFile();

  // `file` in the game's folder under the base that `variable` names, or under
  // HOME/`underHome`; empty when neither gives an absolute folder.
  static std::string inBase(const char* variable, const char* underHome, const char* file);
};
