#pragma once

#include <string>

// A digest of the data files a trace depends on: the pictures the shell and the levels
// load and the title music, by name and content (the pictures' sizes are traced, and the music's
// restarts follow the title's timing). A recording names it in its header, so a replay
// with other pictures or music can say why it plays differently.
class DataDigest {
 public:
  // "fnv1a64 " and 16 hex digits, over each file's path under FOLDER (sorted), its size
  // and its bytes; a missing file is left out, one that cannot be read counts by its name
  // only. FOLDER empty: the
  // working directory.
  static std::string of(const std::string& folder);
};
