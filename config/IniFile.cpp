#include "config/IniFile.h"

#include "config/PlayerFile.h"

namespace {

std::string trimmed(const std::string& text) {
  const char* const space = " \t\r";
  const std::size_t first = text.find_first_not_of(space);
  if (first == std::string::npos) {
    return "";
  }
  return text.substr(first, text.find_last_not_of(space) - first + 1);
}

// `line` without a comment at its end: a `#` or `;` after a space or a tab. No key name,
// switch or number holds one, so nothing the reader wants is cut.
std::string uncommented(const std::string& line) {
  for (std::size_t i = 1; i < line.size(); ++i) {
    if ((line[i] == '#' || line[i] == ';') && (line[i - 1] == ' ' || line[i - 1] == '\t')) {
      return line.substr(0, i);
    }
  }
  return line;
}

}  // namespace

bool IniFile::read(const std::string& path) {
  PlayerFile file;
  const bool read = file.read(path);
  missing = file.missing;
  error = file.error;
  if (read) {
    parse(file.text);
  }
  return read;
}

void IniFile::parse(const std::string& text) {
  lines.clear();
  std::string section;
  // An editor's byte order mark is no part of the first line.
  const std::string bom = "\xef\xbb\xbf";
  std::size_t start = text.compare(0, bom.size(), bom) == 0 ? bom.size() : 0;
  for (int number = 1; start <= text.size(); ++number) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) {
      end = text.size();
    }
    const std::string line = trimmed(uncommented(text.substr(start, end - start)));
    start = end + 1;
    if (line.empty() || line[0] == '#' || line[0] == ';') {
      continue;
    }
    if (line.front() == '[') {
      if (line.back() != ']') {
        lines.push_back({number, Line::kBad, section, "", line});
        continue;
      }
      section = trimmed(line.substr(1, line.size() - 2));
      lines.push_back({number, Line::kSection, section, "", ""});
      continue;
    }
    const std::size_t eq = line.find('=');
    if (eq == std::string::npos) {
      lines.push_back({number, Line::kBad, section, "", line});
      continue;
    }
    lines.push_back(
        {number, Line::kEntry, section, trimmed(line.substr(0, eq)), trimmed(line.substr(eq + 1))});
  }
}

std::string IniFile::shown(const std::string& text) {
  std::string out;
  for (const char c : text.substr(0, 40)) {
    out += c >= 0x20 && c < 0x7f ? c : '?';
  }
  return out;
}
