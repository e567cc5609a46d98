/*
 * Reads, builds and replaces the marked lines of a recording. read() sorts the lines a script kept
 * into version, digest and checks by pass, and stops at the first bad one. rewrite() works in
 * memory only, placing fresh lines by the line numbers of the parsed script; rewriteFile() puts
 * file checks around it and swaps the result in by a rename. The line builders and read() share
 * the same prefixes, so a change to one changes both.
 */
#include "session/RecordingCheck.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/ExitStatus.h"
#include "session/FileId.h"
#include "session/Script.h"
#include "session/TraceDiff.h"

namespace {

const std::string kVersion = std::string(RecordingCheck::kMarker) + " version ";
const std::string kData = std::string(RecordingCheck::kMarker) + " data ";
const std::string kCheck = std::string(RecordingCheck::kMarker) + " check ";
const std::string kByteOrderMark = "\xef\xbb\xbf";

bool startsWith(const std::string& text, const std::string& start) {
  // compare() clamps the length to what TEXT has, so a shorter text simply does not match.
  return text.compare(0, start.size(), start) == 0;
}

// The pass a check line's record is of, or 0 when it names none.
std::uint64_t tickOf(const std::string& record) {
  std::string tick;
  // Eighteen digits at most keep the sum below within 64 bits. Passes count from 1, which leaves 0
  // free to mean failure, and a written tick of 0 is refused with the rest.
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
  // The prefix is already in the line, so back() has a character to look at even for an empty
  // record.
  if (line.back() != '\n') {
    line += '\n';
  }
  return line;
}

// Starts by clearing the results, so one object can read several scripts. After a false return the
// fields hold what came before the bad line.
bool RecordingCheck::read(const Script& script) {
  hasHeader = false;
  version.clear();
  digest.clear();
  records.clear();
  error.clear();
  passes = 0;
  // Runs of 100 and 30 give 130, the number by which Desync::pass() knows the last pass.
  for (const ScriptLine& line : script.lines) {
    passes += line.count;
  }
  for (const MarkedLine& line : script.marked) {
    const std::string prefix = "script line " + std::to_string(line.number) + ": ";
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
      // emplace() leaves an existing entry alone and reports it, which is how a repeated pass is
      // caught.
      if (!records.emplace(tick, record).second) {
        error = prefix + "a second check of pass " + std::to_string(tick);
        return false;
      }
    } else {
      error = prefix + "a " + kMarker + " line of no known kind";
      return false;
    }
  }
  // Looked at only after all lines are read, so the header may stand below a check. A version or a
  // data line alone is header enough.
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
    // Lines are numbered from 1 in the loop below, so 0 can stand for "none yet", here and in
    // headerAt.
    firstRun = firstRun ? firstRun : run.number;
  }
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
  // The test against bodyAt keeps an empty first line from looking at a character before the body.
  const std::string end =
      firstEnd != std::string::npos && firstEnd > bodyAt && text[firstEnd - 1] == '\r' ? "\r\n"
                                                                                       : "\n";
  // Takes lines that end in a single '\n', as the line builders make them, and swaps that for the
  // text's own ending.
  const auto lineOf = [&end](const std::string& line) {
    return line.substr(0, line.size() - 1) + end;
  };
  const std::string header = lineOf(versionLine(version)) + lineOf(dataLine(digest));

  std::string out = text.substr(0, bodyAt);
  auto next = records.begin();
  std::size_t start = bodyAt;
  bool headerWritten = false;
  for (std::size_t number = 1; start < text.size(); ++number) {
    std::size_t lineEnd = text.find('\n', start);
    lineEnd = lineEnd == std::string::npos ? text.size() : lineEnd + 1;
    const std::string line = text.substr(start, lineEnd - start);
    start = lineEnd;
    // The new header goes in before the old one's first line, which the marker test below then
    // drops; without an old one it goes before the first run line.
    if (!headerWritten && (number == headerAt || (headerAt == 0 && number == firstRun))) {
      out += header;
      headerWritten = true;
    }
    // Old marked lines are left out. A last line without a newline gets one, so that a check can
    // follow it on a line of its own.
    if (!startsWith(line, kMarker)) {
      out += line;
      if (out.back() != '\n') {
        out += end;
      }
    }
    const auto run = runEnds.find(number);
    // `next` only moves forward through the sorted records: with runs ending at 100 and 130, check
    // 60 follows the first, and 120 and 130 follow the second.
    for (; run != runEnds.end() && next != records.end() && next->first <= run->second; ++next) {
      out += lineOf(checkLine(next->second));
    }
  }
  // Reached when the text has neither a header nor a run line to put one before.
  if (!headerWritten) {
    out += header;
  }
  // Records past the end of the last run have no run line to follow and go at the end.
  for (; next != records.end(); ++next) {
    out += lineOf(checkLine(next->second));
  }
  if (text.size() > bodyAt && text.back() != '\n') {
    out.resize(out.size() - end.size());
  }
  return out;
}

namespace {

bool sameFile(const struct stat& a, const struct stat& b) {
#ifdef _WIN32
  // Windows' stat() has no inode, a device that fstat() and stat() give apart, and the
  // modification time to the second only.
  return a.st_size == b.st_size && a.st_mtime == b.st_mtime;
#else
  // Size and modification time stand in for the content, while device and inode show another file
  // put under the same name.
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_size == b.st_size &&
         a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec;
#endif
}

// Line numbers count as well as keys and counts, because rewrite() places the checks by the
// replayed script's numbers. Changed comments alone do not make a difference here.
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

// Reads errno, so it has to be called before a close() or unlink() that could change it.
std::string failure(const char* what) {
  return std::string(what) + ": " + std::strerror(errno);
}

}  // namespace

// Until the final rename only the temporary file is written to, so each earlier return leaves the
// target's content alone; those after its creation also remove the temporary file.
int RecordingCheck::rewriteFile(const std::string& path, const Script& script,
                                const std::string& version, const std::string& digest,
                                const std::map<std::uint64_t, std::string>& records, bool& changed,
                                std::string& error) {
  changed = false;
  // A symlink's target is rewritten, and the link stays.
  char* resolved = realpath(path.c_str(), nullptr);
  if (!resolved) {
    error = failure("cannot read it again");
    return ExitStatus::kCannotRun;
  }
  const std::string target = resolved;
  std::free(resolved);
  // Not blocking: a named pipe put there since the replay would wait for a writer.
  const int fd = open(target.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  struct stat before {};
  if (fd == -1 || fstat(fd, &before) != 0) {
    error = failure("cannot read it again");
    if (fd != -1) {
      close(fd);
    }
    return ExitStatus::kCannotRun;
  }
  // Closes `fd`, so it serves only until the file has been read; later refusals set the error
  // themselves.
  const auto refuse = [&error, fd](const std::string& why) {
    close(fd);
    error = "refused: " + why + "; it is left as it was";
    return ExitStatus::kBadInput;
  };
  if (!S_ISREG(before.st_mode)) {
    return refuse("not a regular file");
  }
  // access() lets root write regardless of the mode, so the write bits are looked at too. The
  // rename itself needs rights to the folder only and would replace a read-only file.
  if (access(target.c_str(), W_OK) != 0 || (before.st_mode & 0222) == 0) {
    return refuse("it is read-only");
  }
  if (before.st_nlink > 1) {
    return refuse("it has " + std::to_string(before.st_nlink) +
                  " names (hard links), which a new file would part");
  }
  const FileId id{before.st_dev, before.st_ino};
  const char* const written =
      "another program has it open for writing (a game still recording it?)";
  // This function's own descriptor is read-only, so it is not taken for a writer.
  if (id.openForWriting()) {
    return refuse(written);
  }
  std::string text;
  char buffer[1 << 16];
  ssize_t got;
  while ((got = ::read(fd, buffer, sizeof buffer)) != 0) {
    if (got < 0 && errno == EINTR) {
      continue;
    }
    if (got < 0) {
      error = failure("cannot read it again");
      close(fd);
      return ExitStatus::kCannotRun;
    }
    text.append(buffer, static_cast<std::size_t>(got));
  }
  struct stat after {};
  if (fstat(fd, &after) != 0 || !sameFile(before, after)) {
    return refuse("it changed while it was read");
  }
  close(fd);
  Script reread;
  // The text just read must still hold the runs that were replayed, or the new records would
  // belong to other keys.
  if (!reread.parse(text) || !sameRuns(reread, script)) {
    error = "refused: it changed since it was replayed; it is left as it was";
    return ExitStatus::kBadInput;
  }
  const std::string fresh = rewrite(text, script, version, digest, records);
  if (fresh == text) {
    return ExitStatus::kOk;
  }

  // A name of its own, made here: never one that was there, nor a link's target.
  std::string next = target + ".XXXXXX";
  // mkostemp() fills in the X's within `next`, which then holds the real name for the unlink and
  // rename below. Being beside the target keeps both on one file system, as rename() requires.
  const int out = mkostemp(next.data(), O_CLOEXEC);
  if (out == -1) {
    error = failure("cannot write it");
    return ExitStatus::kCannotRun;
  }
  bool whole = fchmod(out, before.st_mode & 07777) == 0;
  if (before.st_uid != geteuid() || before.st_gid != getegid()) {
    // Kept where this user may (root, or a group of the user's); the mode is kept anyway.
    whole = (fchown(out, before.st_uid, before.st_gid) == 0 || errno == EPERM) && whole;
  }
  // A write may take only part of the text, so `done` carries on from there. One that takes
  // nothing is reported as a full disk, since it sets no errno.
  for (std::size_t done = 0; whole && done < fresh.size();) {
    const ssize_t put = ::write(out, fresh.data() + done, fresh.size() - done);
    if (put < 0 && errno == EINTR) {
      continue;
    }
    if (put == 0) {
      errno = ENOSPC;
    }
    whole = put > 0;
    done += whole ? static_cast<std::size_t>(put) : 0;
  }
  // The new file is whole on disk before it takes the old one's name.
  whole = whole && fsync(out) == 0;
  // close() stands first so that it runs even when an earlier step failed.
  whole = close(out) == 0 && whole;
  if (!whole) {
    error = failure("cannot write it");
    unlink(next.c_str());
    return ExitStatus::kCannotRun;
  }
  // A game may have opened it since: the last look before it is replaced.
  struct stat last {};
  // Compared with the state at the first open, and by path, so this also notices a file renamed
  // into its place meanwhile.
  const bool still = stat(target.c_str(), &last) == 0 && sameFile(before, last);
  if (!still || id.openForWriting()) {
    unlink(next.c_str());
    error = "refused: " + std::string(still ? written : "it changed while it was rewritten") +
            "; it is left as it was";
    return ExitStatus::kBadInput;
  }
  // The name passes from the old file to the new in one step: whoever opens it gets one or the
  // other, whole.
  if (std::rename(next.c_str(), target.c_str()) != 0) {
    error = failure("cannot write it");
    unlink(next.c_str());
    return ExitStatus::kCannotRun;
  }
  changed = true;
  return ExitStatus::kOk;
}
