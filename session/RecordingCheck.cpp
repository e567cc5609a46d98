#include "session/RecordingCheck.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "session/Script.h"
#include "session/TraceDiff.h"

namespace {

const std::string kVersion = std::string(RecordingCheck::kMarker) + " version ";
const std::string kData = std::string(RecordingCheck::kMarker) + " data ";
const std::string kCheck = std::string(RecordingCheck::kMarker) + " check ";

bool startsWith(const std::string& text, const std::string& start) {
  return text.compare(0, start.size(), start) == 0;
}

// The pass a check line's record is of, or 0 when it names none.
std::uint64_t tickOf(const std::string& record) {
  TraceDiff::Value value;
  if (!TraceDiff::parse(record, value)) {
    return 0;
  }
  const TraceDiff::Value* tick = value.member("tick");
  if (!tick || tick->kind != TraceDiff::Value::kScalar || tick->text.empty() ||
      tick->text.size() > 18) {
    return 0;
  }
  std::uint64_t n = 0;
  for (char c : tick->text) {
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
    passes += line.count;
  }
  for (const MarkedLine& line : script.marked) {
    const std::string prefix = "script line " + std::to_string(line.number) + ": ";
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
  std::size_t headerAt = 0;
  for (const MarkedLine& line : script.marked) {
    if (startsWith(line.text, kVersion) || startsWith(line.text, kData)) {
      headerAt = line.number;
      break;
    }
  }
  const std::string header = versionLine(version) + dataLine(digest);

  std::string out;
  auto next = records.begin();
  std::size_t start = 0;
  bool headerWritten = false;
  for (std::size_t number = 1; start < text.size(); ++number) {
    std::size_t end = text.find('\n', start);
    end = end == std::string::npos ? text.size() : end + 1;
    const std::string line = text.substr(start, end - start);
    start = end;
    if (!headerWritten && (number == headerAt || (headerAt == 0 && number == firstRun))) {
      out += header;
      headerWritten = true;
    }
    if (!startsWith(line, kMarker)) {
      out += line;
      if (out.back() != '\n') {
        out += '\n';
      }
    }
    const auto run = runEnds.find(number);
    for (; run != runEnds.end() && next != records.end() && next->first <= run->second; ++next) {
      out += checkLine(next->second);
    }
  }
  if (!headerWritten) {
    out += header;
  }
  for (; next != records.end(); ++next) {
    out += checkLine(next->second);
  }
  return out;
}

bool RecordingCheck::rewriteFile(const std::string& path, const Script& script,
                                 const std::string& version, const std::string& digest,
                                 const std::map<std::uint64_t, std::string>& records, bool& changed,
                                 std::string& error) {
  changed = false;
  std::FILE* file = std::fopen(path.c_str(), "rb");
  std::string text;
  if (file) {
    char buffer[1 << 16];
    std::size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
      text.append(buffer, got);
    }
  }
  if (!file || std::ferror(file)) {
    error = "cannot read it again: " + std::string(std::strerror(errno));
    if (file) {
      std::fclose(file);
    }
    return false;
  }
  std::fclose(file);
  const std::string fresh = rewrite(text, script, version, digest, records);
  if (fresh == text) {
    return true;
  }
  const std::string next = path + ".new";
  std::FILE* written = std::fopen(next.c_str(), "wb");
  const bool whole = written && std::fwrite(fresh.data(), 1, fresh.size(), written) == fresh.size();
  const bool closed = written && std::fclose(written) == 0;
  if (!whole || !closed || std::rename(next.c_str(), path.c_str()) != 0) {
    error = "cannot write it: " + std::string(std::strerror(errno));
    std::remove(next.c_str());
    return false;
  }
  changed = true;
  return true;
}
