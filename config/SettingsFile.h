#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "config/IniFile.h"
#include "input/KeyBindings.h"

// The player's settings file (settings.ini under the XDG config folder), read once at
// start and never written by the game:
//   [keys]     an action = one or two key names          jump = S Space
//   [pad]      an action = one or two pad buttons        jump = south  (or a number: 0)
//   [general]  a switch = true or false
// Names (sections, actions, settings, keys) are read in any case; numbers and switches as
// base/WholeNumber.h and base/Switch.h read them. A line that cannot be used is one line
// in `problems`, naming the file and the line, and what it sets keeps its default; the
// rest of the file still counts. A key that another
// action has already is refused. An action left with no key of its own keeps its defaults,
// which then count as bound before any line: no file can leave an action without a key.
class SettingsFile {
 public:
  // Past this many problems, one more line says how many were not shown.
  static constexpr std::size_t kMaxProblems = 20;

  // Reads the file at `path`; a missing file, or an empty path, leaves every default.
  void load(const std::string& path);
  // What a read file sets; `path` only names it in the problems.
  void apply(const std::string& path, const IniFile& file);

  KeyBindings bindings;
  // Each [general] switch is a field here and a row in the table in SettingsFile.cpp.
  bool pauseOnFocusLoss = true;
  bool notices = true;  // the live window's short notices (overlay/Notices)
  std::vector<std::string> problems;
};
