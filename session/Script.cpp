/*
 * Turns the text of a replay script into runs of passes, and a run back into its line. load() and
 * take() choose the source and note its identity in `file`, then read() gathers the bytes within
 * the size limits and hands them to parse(), which fills `lines` and `marked`. Reading stops at
 * the first fault, with false returned and the reason in `error`.
 */
#include "session/Script.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "base/ErrorText.h"
#include "base/Files.h"
#include "base/WholeNumber.h"
#include "session/RecordingCheck.h"

namespace {

bool isBlank(char c) {
  return c == ' ' || c == '\t';
}

using ErrorText::quoted;

}  // namespace

bool Script::parse(const std::string& text) {
  lines.clear();
  marked.clear();
  error.clear();
  const std::string byteOrderMark = "\xef\xbb\xbf";
  // The mark is three bytes and no blank: left in, it would join the first word and spoil it as a
  // count or a comment.
  std::size_t start = text.compare(0, byteOrderMark.size(), byteOrderMark) == 0 ? 3 : 0;
  for (std::size_t number = 1; start < text.size(); ++number) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) {
      end = text.size();
    }
    std::size_t i = start;
    const std::size_t lineStart = start;
    start = end + 1;
    if (end > i && text[end - 1] == '\r') {
      --end;
    }

    // The words, on spaces and tabs, are taken one at a time where they stand in the
    // text: a line of millions of words costs no more than its bytes.
    std::size_t wordEnd = i;
    // Moves i and wordEnd to the next word and returns false when the line has no more; from "60
    // X" it gives 0 to 2, then 4 to 5.
    const auto nextWord = [&text, &i, &wordEnd, end]() {
      i = wordEnd;
      while (i < end && isBlank(text[i])) {
        ++i;
      }
      wordEnd = i;
      while (wordEnd < end && !isBlank(text[wordEnd])) {
        ++wordEnd;
      }
      return wordEnd > i;
    };
    if (!nextWord() || text[i] == '#') {
      const std::size_t markerSize = std::strlen(RecordingCheck::kMarker);
      // Looked for at the very start of the line, so an indented marker is a plain comment. The
      // one byte kept past the limit lets RecordingCheck::read() tell an overlong line.
      if (text.compare(lineStart, markerSize, RecordingCheck::kMarker) == 0) {
        marked.push_back(
            {number,
             text.substr(lineStart, std::min(end - lineStart, RecordingCheck::kLongestLine + 1))});
      }
      continue;
    }

    const std::string prefix = "script line " + std::to_string(number) + ": ";
    const WholeNumber::Reading count =
        WholeNumber::read(std::string_view(text).substr(i, wordEnd - i), kMaxCount);
    if (!count.isNumber) {
      error = prefix + quoted(text.substr(i, wordEnd - i)) + " is not a count";
      return false;
    }
    // Within this range the count fits the 32 bits it is cast to below.
    if (count.value < 1 || count.value > kMaxCount) {
      error = prefix + "count " + quoted(text.substr(i, wordEnd - i)) + " is not from 1 to " +
              std::to_string(kMaxCount);
      return false;
    }

    ScriptLine parsed{static_cast<std::uint32_t>(count.value), {}, number};
    while (nextWord()) {
      bool known = false;
      for (const auto& [name, key] : kGameKeys) {
        // The whole word must match the name, case included.
        if (text.compare(i, wordEnd - i, name) == 0) {
          parsed.keys.set(key);
          known = true;
        }
      }
      if (!known) {
        error = prefix + "unknown key " + quoted(text.substr(i, wordEnd - i));
        return false;
      }
    }
    lines.push_back(parsed);
  }
  return true;
}

std::string Script::lineText(const ScriptLine& line) {
  std::string text = std::to_string(line.count);
  for (const GameKey& k : kGameKeys) {
    if (line.keys.isDown(k.key)) {
      text += ' ';
      text += k.name;
    }
  }
  text += '\n';
  return text;
}

bool Script::load(const std::string& path) {
  // Read with stdio: a stream reading a folder throws from inside its buffer.
  const std::string source = quoted(path);
  this->file.reset();
  std::FILE* file = Files::openStream(path, "rb");
  if (!file) {
    lines.clear();
    error = "cannot read script " + source + ": " + std::strerror(errno);
    return false;
  }
  // Taken from the open stream rather than the path, so it names the file being read even if the
  // path comes to mean another.
  this->file = FileId::of(fileno(file));
  const bool read = this->read(file, source);
  std::fclose(file);
  return read;
}

bool Script::take(const std::string& name, bool inputClosed) {
  if (name != "-") {
    return load(name);
  }
  if (inputClosed) {
    lines.clear();
    error = "cannot read script from standard input: it is closed";
    return false;
  }
  // Standard input may be a file too (`< script.txt`), which no output may then write over.
  file = FileId::of(fileno(stdin));
  return read(stdin, "from standard input");
}

bool Script::read(std::FILE* file, const std::string& source) {
  lines.clear();
  marked.clear();
  std::string text;
  std::size_t newlines = 0;
  char buffer[1 << 16];
  std::size_t got;
  while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
    text.append(buffer, got);
    for (std::size_t i = 0; i < got; ++i) {
      newlines += buffer[i] == '\n';
    }
    if (text.size() > kMaxBytes) {
      error = "script too long: more than " + std::to_string(kMaxBytes >> 20) + " MiB";
      return false;
    }
    if (newlines > kMaxLines) {
      break;
    }
  }
  // fread() gives 0 both at the end and on an error; ferror() tells them apart, so a half-read
  // script is not parsed.
  if (std::ferror(file)) {
    error = "cannot read script " + source + ": " + std::strerror(errno);
    return false;
  }
  // A last line without a newline counts too: 1000000 newlines and a tail make 1000001 lines, one
  // too many.
  const bool unended = !text.empty() && text.back() != '\n';
  if (newlines + (unended ? 1 : 0) > kMaxLines) {
    error = "script too long: more than " + std::to_string(kMaxLines) + " lines";
    return false;
  }
  return parse(text);
}
