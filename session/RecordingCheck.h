#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

struct Script;

// The lines a recording holds besides its keys, each a comment to the script format
// ("#@ " and a word), so a reader that knows only keys skips them:
//
//   #@ version 0.2.0                   the game that recorded it
//   #@ data fnv1a64 0123456789abcdef   its data files (DataDigest)
//   #@ check {"tick":60,...}           the trace record of that pass, as --trace writes it
//
// A check follows the run line in which its pass falls: one every kEvery passes, and one
// of the last pass.
class RecordingCheck {
 public:
  static constexpr const char* kMarker = "#@";
  static constexpr std::uint64_t kEvery = 60;
  // The longest marked line read: ten times the longest record of this game (about 1.5 KB),
  // so that a damaged check of millions of items is refused before it costs memory.
  static constexpr std::size_t kLongestLine = 16384;

  static std::string versionLine(const std::string& version);
  static std::string dataLine(const std::string& digest);
  // RECORD: one trace record, with or without its newline.
  static std::string checkLine(const std::string& record);

  // Whether pass TICK of a run of LAST passes is checked.
  static bool checks(std::uint64_t tick, std::uint64_t last) {
    return tick % kEvery == 0 || tick == last;
  }

  // Reads the marked lines SCRIPT kept; false, with `error` naming the line, on one that
  // is not of the forms above or is longer than kLongestLine. A script without them has no header
  // and no checks.
  bool read(const Script& script);

  // TEXT, a recording that parses as SCRIPT, with its marked lines replaced: the header
  // lines from VERSION and DIGEST where the old ones stood (after the leading comment
  // lines, when it had none), and the RECORDS by pass, each after its run line. Every other
  // byte stays: a byte-order mark stays first, new lines end as the first line does (CRLF
  // or LF), and a text without a final newline still ends without one.
  static std::string rewrite(const std::string& text, const Script& script,
                             const std::string& version, const std::string& digest,
                             const std::map<std::uint64_t, std::string>& records);

  // rewrite() of the file at PATH (a symlink's target), in place: written to a fresh file
  // beside it, with its mode, and renamed over it, so a failed write leaves the old one
  // whole; not written at all when nothing changes (`changed` says which). Returns
  // ExitStatus::kOk; kBadInput, with `error`, for a file it refuses and leaves as it was
  // (not a regular file, read-only, of two names, open for writing elsewhere, changed
  // since SCRIPT was read from it); kCannotRun, with `error`, when it cannot be read or
  // written.
  static int rewriteFile(const std::string& path, const Script& script, const std::string& version,
                         const std::string& digest,
                         const std::map<std::uint64_t, std::string>& records, bool& changed,
                         std::string& error);

  bool hasHeader = false;
  std::uint64_t passes = 0;  // the script's, all its runs together
  std::string version;
  std::string digest;
  std::map<std::uint64_t, std::string> records;  // by pass, without the newline
  std::string error;
};
