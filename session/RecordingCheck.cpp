/*
 * Makes, reads and replaces the marked lines of a recording. read() sorts the lines
 * Script::parse() kept by their prefix and fills the header and the records; the line makers start
 * from the same prefixes, so what they write reads back. rewrite() works on text alone and relies
 * on the script's line numbers fitting that text. rewriteFile() guards that: it reads the file
 * again, compares its runs with the replayed script, and only then rewrites and replaces it.
 */
#include "session/RecordingCheck.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "base/ExitStatus.h"
#include "base/Files.h"
#include "session/FileId.h"
#include "session/Script.h"
#include "session/TraceDiff.h"

namespace {

const std::string kVersion = std::string(RecordingCheck::kMarker) + " version ";
const std::string kData = std::string(RecordingCheck::kMarker) + " data ";
const std::string kCheck = std::string(RecordingCheck::kMarker) + " check ";
const std::string kByteOrderMark = "\xef\xbb\xbf";

bool startsWith(const std::string& text, const std::string& start) {
  return text.compare(0, start.size(), start) == 0;
}

// The pass a check line's record is of, or 0 when it names none.
std::uint64_t tickOf(const std::string& record) {
  std::string tick;
  // Eighteen digits stay below 10^18, which fits in 64 bits, so the sum below cannot overflow.
  // Passes count from 1, which leaves 0 free to mean none.
  if (!TraceDiff::field(record, "tick", tick) || tick.empty() || tick.size() > 18) {
    return 0;
  }
  std::uint64_t n = 0;
  for (char c : tick) {
    if (c < '0' || c > '9') {
      return 0;
    }
    n = n * 10 + static_cast<std::uint64_t>(c - '0');
  }
  return n;
}

}  // namespace

std::string RecordingCheck::versionLine(const std::string& version) {
  return kVersion + version + "\n";
}

std::string RecordingCheck::dataLine(const std::string& digest) {
  return kData + digest + "\n";
}

std::string RecordingCheck::checkLine(const std::string& record) {
  std::string line = kCheck + record;
  if (line.back() != '\n') {
    line += '\n';
  }
  return line;
}

bool RecordingCheck::read(const Script& script) {
  hasHeader = false;
  version.clear();
  digest.clear();
  records.clear();
  error.clear();
  passes = 0;
  for (const ScriptLine& line : script.lines) {
    // Held in 64 bits: a million lines of ten million passes make 10^13, past what 32 bits hold.
    passes += line.count;
  }
  for (const MarkedLine& line : script.marked) {
    const std::string prefix = "script line " + std::to_string(line.number) + ": ";
    // The script keeps at most one byte past the limit, so 16385 bytes here stand for a line of
    // that length or more.
    if (line.text.size() > kLongestLine) {
      error = prefix + "a " + kMarker + " line longer than any this game writes (" +
              std::to_string(kLongestLine) + " bytes)";
      return false;
    }
    if (startsWith(line.text, kVersion)) {
      hasHeader = true;
      version = line.text.substr(kVersion.size());
    } else if (startsWith(line.text, kData)) {
      hasHeader = true;
      digest = line.text.substr(kData.size());
    } else if (startsWith(line.text, kCheck)) {
      const std::string record = line.text.substr(kCheck.size());
      const std::uint64_t tick = tickOf(record);
      if (tick == 0) {
        error = prefix + "a check that is not a trace record with its pass";
        return false;
      }
      // emplace() leaves an existing entry alone and says so, which is how a second record of one
      // pass is found; the checks may come in any order.
      if (!records.emplace(tick, record).second) {
        error = prefix + "a second check of pass " + std::to_string(tick);
        return false;
      }
    } else {
      error = prefix + "a " + kMarker + " line of no known kind";
      return false;
    }
  }
  if (!records.empty() && !hasHeader) {
    error = "checks without the header (" + kVersion + "...)";
    return false;
  }
  return true;
}

std::string RecordingCheck::rewrite(const std::string& text, const Script& script,
                                    const std::string& version, const std::string& digest,
                                    const std::map<std::uint64_t, std::string>& records) {
  // The pass each run line ends on.
  std::map<std::size_t, std::uint64_t> runEnds;
  std::uint64_t passes = 0;
  std::size_t firstRun = 0;
  for (const ScriptLine& run : script.lines) {
    passes += run.count;
    runEnds[run.number] = passes;
    firstRun = firstRun ? firstRun : run.number;
  }
  // Lines count from 1, so 0 means no old header; the new one then goes before the first run.
  std::size_t headerAt = 0;
  for (const MarkedLine& line : script.marked) {
    if (startsWith(line.text, kVersion) || startsWith(line.text, kData)) {
      headerAt = line.number;
      break;
    }
  }
  // The script reader skips a byte-order mark only at the very start, so it stays there,
  // before a header that may now come first.
  const std::size_t bodyAt = startsWith(text, kByteOrderMark) ? kByteOrderMark.size() : 0;
  const std::size_t firstEnd = text.find('\n', bodyAt);
  // The comparison with bodyAt keeps the look at the byte before the newline inside the body when
  // the first line is empty.
  const std::string end =
      firstEnd != std::string::npos && firstEnd > bodyAt && text[firstEnd - 1] == '\r' ? "\r\n"
                                                                                       : "\n";
  const auto lineOf = [&end](const std::string& line) {
    return line.substr(0, line.size() - 1) + end;
  };
  const std::string header = lineOf(versionLine(version)) + lineOf(dataLine(digest));

  std::string out = text.substr(0, bodyAt);
  auto next = records.begin();
  std::size_t start = bodyAt;
  bool headerWritten = false;
  // Lines are numbered here as Script::parse() numbers them, past the byte-order mark and split at
  // '\n'; headerAt, firstRun and runEnds fit only because of that.
  for (std::size_t number = 1; start < text.size(); ++number) {
    std::size_t lineEnd = text.find('\n', start);
    lineEnd = lineEnd == std::string::npos ? text.size() : lineEnd + 1;
    const std::string line = text.substr(start, lineEnd - start);
    start = lineEnd;
    if (!headerWritten && (number == headerAt || (headerAt == 0 && number == firstRun))) {
      out += header;
      headerWritten = true;
    }
    // Old marked lines are dropped whatever their word, so the fresh ones do not stand beside
    // them. A last line without an ending gets one, to keep what follows off it.
    if (!startsWith(line, kMarker)) {
      out += line;
      if (out.back() != '\n') {
        out += end;
      }
    }
    const auto run = runEnds.find(number);
    // Both maps run upwards and `next` never goes back, so a record is written once, after the
    // first run that reaches its pass.
    for (; run != runEnds.end() && next != records.end() && next->first <= run->second; ++next) {
      out += lineOf(checkLine(next->second));
    }
  }
  if (!headerWritten) {
    out += header;
  }
  // Records past the script's last pass have no run to follow and go at the end.
  for (; next != records.end(); ++next) {
    out += lineOf(checkLine(next->second));
  }
  // The size test keeps back() off an empty text. The final ending comes off again, two bytes for
  // CRLF or one for LF.
  if (text.size() > bodyAt && text.back() != '\n') {
    out.resize(out.size() - end.size());
  }
  return out;
}

namespace {

// The same file, untouched: a write moves its time even where its size stays.
bool sameFile(const Files::Info& a, const Files::Info& b) {
  return a.id == b.id && a.bytes == b.bytes && a.modified == b.modified;
}

// Line numbers count too, since rewrite() places records by them; a comment edited in place makes
// no difference here.
bool sameRuns(const Script& a, const Script& b) {
  if (a.lines.size() != b.lines.size()) {
    return false;
  }
  for (std::size_t i = 0; i < a.lines.size(); ++i) {
    if (a.lines[i].count != b.lines[i].count || a.lines[i].keys != b.lines[i].keys ||
        a.lines[i].number != b.lines[i].number) {
      return false;
    }
  }
  return true;
}

}  // namespace

int RecordingCheck::rewriteFile(const std::string& path, const Script& script,
                                const std::string& version, const std::string& digest,
                                const std::map<std::uint64_t, std::string>& records, bool& changed,
                                std::string& error) {
  changed = false;
  const auto refuse = [&error](const std::string& why) {
    error = "refused: " + why + "; it is left as it was";
    return ExitStatus::kBadInput;
  };
  // A symlink's target is read, and rewritten below with the link left in place. Not
  // blocking: a named pipe put there since the replay would wait for a writer.
  std::string text;
  Files::Error failure;
  Files::Info before;
  switch (Files::read(path, std::numeric_limits<std::uint64_t>::max(), text, failure,
                      Files::Cap::kWhole, &before)) {
    case Files::Read::kRead:
      break;
    case Files::Read::kFolder:
    case Files::Read::kNotRegular:
      return refuse("not a regular file");
    case Files::Read::kChanged:
      return refuse("it changed while it was read");
    case Files::Read::kMissing:
    case Files::Read::kTooLarge:
    case Files::Read::kFailed:
      error = "cannot read it again: " + failure.text;
      return ExitStatus::kCannotRun;
  }
  // A rename needs leave to write the folder, not the file, so the file's own mode would not stop
  // it.
  if (before.readOnly) {
    return refuse("it is read-only");
  }
  // With two names, only this one would get the new text; the other would keep the old.
  if (before.links > 1) {
    return refuse("it has " + std::to_string(before.links) +
                  " names (hard links), which a new file would part");
  }
  const FileId id{before.id.device, before.id.index};
  const char* const written =
      "another program has it open for writing (a game still recording it?)";
  if (id.openForWriting()) {
    return refuse(written);
  }
  Script reread;
  // The text parsed when it was replayed, so a parse that fails now also means a change.
  if (!reread.parse(text) || !sameRuns(reread, script)) {
    error = "refused: it changed since it was replayed; it is left as it was";
    return ExitStatus::kBadInput;
  }
  const std::string fresh = rewrite(text, script, version, digest, records);
  if (fresh == text) {
    return ExitStatus::kOk;
  }
  // A game may have opened it since: the last look before it is replaced.
  const auto lastLook = [&before, &id, written](const std::string& target) -> std::string {
    Files::Error lost;
    const std::optional<Files::Info> now = Files::look(target, lost);
    // A target that can no longer be looked at counts as changed.
    if (!now || !sameFile(before, *now)) {
      return "it changed while it was rewritten";
    }
    return id.openForWriting() ? written : "";
  };
  switch (Files::replace(path, fresh, failure, lastLook)) {
    case Files::Replace::kDone:
      changed = true;
      return ExitStatus::kOk;
    case Files::Replace::kRefused:
      return refuse(failure.text);
    case Files::Replace::kFailed:
      break;
  }
  error = "cannot write it: " + failure.text;
  return ExitStatus::kCannotRun;
}
