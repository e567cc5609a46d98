#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "session/FileId.h"
#include "shell/KeyState.h"

// A replay script: one line per run of passes, "COUNT [KEY ...]".
struct ScriptLine {
  std::uint32_t count;
  KeyState keys;
  std::size_t number = 0;  // its line in the text, from 1
};

// A comment line of a recording that starts with RecordingCheck's marker, kept for it: at
// most one byte more than the longest it reads, so that a huge one costs nothing.
struct MarkedLine {
  std::size_t number;
  std::string text;
};

struct Script {
  static constexpr std::uint32_t kMaxCount = 10000000;
  // The whole script is read before the first pass, so an endless one (a pipe from `yes`)
  // must be stopped somewhere: far beyond any recorded session.
  static constexpr std::size_t kMaxBytes = std::size_t{64} << 20;
  static constexpr std::size_t kMaxLines = 1000000;

  // Reads the whole text; on a fault returns false with `error` naming the line. A UTF-8
  // byte-order mark at the start, as some editors write, is skipped.
  bool parse(const std::string& text);
  // The text of LINE as a script holds it, "COUNT [KEY ...]\n", keys in the order of
  // kGameKeys: what parse() reads back to the same line.
  static std::string lineText(const ScriptLine& line);
  // Reads and parses the file at `path`; on a fault returns false with `error` saying what.
  bool load(const std::string& path);
  // Reads the script NAME names: the file at that path, or standard input for "-" (refused
  // when INPUTCLOSED, as found at start-up); on a fault returns false with `error`.
  bool take(const std::string& name, bool inputClosed);
  // Reads FILE to its end and parses it; SOURCE names it in errors (a quoted path, or
  // "from standard input").
  bool read(std::FILE* file, const std::string& source);

  std::vector<ScriptLine> lines;
  std::vector<MarkedLine> marked;
  std::string error;
  // The file load() read, so that no output of the same session is written over it.
  std::optional<FileId> file;
};
