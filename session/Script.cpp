#include "session/Script.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "session/RecordingCheck.h"

namespace {

bool isBlank(char c) {
  return c == ' ' || c == '\t';
}
bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

// Keeps an error message on one line and readable whatever bytes the script holds.
std::string quoted(const std::string& word) {
  constexpr std::size_t kShown = 40;
  std::string out = "\"";
  for (std::size_t i = 0; i < word.size() && i < kShown; ++i) {
    const unsigned char c = static_cast<unsigned char>(word[i]);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c >= 0x20 && c < 0x7f) {
      out += static_cast<char>(c);
    } else {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02x", c);
      out += hex;
    }
  }
  if (word.size() > kShown) {
    out += "...";
  }
  return out + "\"";
}

}  // namespace

bool Script::parse(const std::string& text) {
  lines.clear();
  marked.clear();
  error.clear();
  const std::string byteOrderMark = "\xef\xbb\xbf";
  std::size_t start = text.compare(0, byteOrderMark.size(), byteOrderMark) == 0 ? 3 : 0;
  for (std::size_t number = 1; start < text.size(); ++number) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) {
      end = text.size();
    }
    std::string line = text.substr(start, end - start);
    start = end + 1;
    if (!line.empty() && line.back() == '\r') {
      line.pop_back();
    }

    // Split into words on spaces and tabs.
    std::vector<std::string> words;
    std::size_t i = 0;
    while (i < line.size()) {
      while (i < line.size() && isBlank(line[i])) {
        ++i;
      }
      std::size_t j = i;
      while (j < line.size() && !isBlank(line[j])) {
        ++j;
      }
      if (j > i) {
        words.push_back(line.substr(i, j - i));
      }
      i = j;
    }
    if (words.empty() || words[0][0] == '#') {
      if (line.rfind(RecordingCheck::kMarker, 0) == 0) {
        marked.push_back({number, line});
      }
      continue;
    }

    const std::string prefix = "script line " + std::to_string(number) + ": ";
    const std::string& countWord = words[0];
    std::uint64_t count = 0;
    for (char c : countWord) {
      if (!isDigit(c)) {
        error = prefix + quoted(countWord) + " is not a count";
        return false;
      }
      // Saturates above the limit, so that no count of any length can overflow.
      count = count > kMaxCount ? count : count * 10 + static_cast<std::uint64_t>(c - '0');
    }
    if (count < 1 || count > kMaxCount) {
      error =
          prefix + "count " + quoted(countWord) + " is not from 1 to " + std::to_string(kMaxCount);
      return false;
    }

    ScriptLine parsed{static_cast<std::uint32_t>(count), {}, number};
    for (std::size_t k = 1; k < words.size(); ++k) {
      bool known = false;
      for (const auto& [name, key] : kGameKeys) {
        if (words[k] == name) {
          parsed.keys.set(key);
          known = true;
        }
      }
      if (!known) {
        error = prefix + "unknown key " + quoted(words[k]);
        return false;
      }
    }
    lines.push_back(parsed);
  }
  return true;
}

bool Script::load(const std::string& path) {
  // Read with stdio: a stream reading a folder throws from inside its buffer.
  const std::string source = "\"" + path + "\"";
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) {
    lines.clear();
    error = "cannot read script " + source + ": " + std::strerror(errno);
    return false;
  }
  const bool read = this->read(file, source);
  std::fclose(file);
  return read;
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
  if (std::ferror(file)) {
    error = "cannot read script " + source + ": " + std::strerror(errno);
    return false;
  }
  const bool unended = !text.empty() && text.back() != '\n';
  if (newlines + (unended ? 1 : 0) > kMaxLines) {
    error = "script too long: more than " + std::to_string(kMaxLines) + " lines";
    return false;
  }
  return parse(text);
}
