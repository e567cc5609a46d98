#pragma once

#include <string>
#include <vector>

// A small INI file, as the player's settings and the game's state are kept: `[section]`
// lines, `key = value` lines, blank lines and comments starting with `#` or `;`, which may
// also end a line after a space or a tab (`jump = Space ; the bar`). A UTF-8 byte order
// mark, which some editors put first, is skipped. It only splits the text; what the keys
// mean is the reader's.
class IniFile {
 public:
  struct Line {
    enum Kind { kSection, kEntry, kBad };
    int number;  // from 1
    Kind kind;
    std::string section;  // the line's own for kSection, else the section it stands in
    std::string key;
    std::string value;
  };

  // Reads (through PlayerFile's guards) and splits the file at `path`. A missing file is no
  // file: true, with `missing` set. False, with `error`, for a file that is there but
  // cannot be used (a folder, a pipe, unreadable, larger than PlayerFile::kMaxBytes).
  bool read(const std::string& path);
  void parse(const std::string& text);

  // Up to 40 characters of `text` for a message, anything but printable ASCII as '?'.
  static std::string shown(const std::string& text);

  std::vector<Line> lines;  // every line that is not blank or a comment, in order
  bool missing = false;
  std::string error;
};
