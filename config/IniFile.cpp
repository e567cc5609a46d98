#include "config/IniFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

std::string trimmed(const std::string& text) {
  const char* const space = " \t\r";
  const std::size_t first = text.find_first_not_of(space);
  if (first == std::string::npos) {
    return "";
  }
  return text.substr(first, text.find_last_not_of(space) - first + 1);
}

}  // namespace

bool IniFile::read(const std::string& path) {
  // Non-blocking, so that a named pipe in the file's place cannot hold the game up.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT) {
      missing = true;
      return true;
    }
    error = std::strerror(errno);
    return false;
  }
  struct stat info {};
  std::string text;
  if (fstat(fd, &info) != 0) {
    error = std::strerror(errno);
  } else if (S_ISDIR(info.st_mode)) {
    error = "it is a folder";
  } else if (!S_ISREG(info.st_mode)) {
    error = "it is not a regular file";
  } else if (static_cast<unsigned long long>(info.st_size) > kMaxBytes) {
    error = "it is larger than " + std::to_string(kMaxBytes / 1024) + " KiB";
  } else {
    char buffer[4096];
    for (;;) {
      const ssize_t got = ::read(fd, buffer, sizeof buffer);
      if (got < 0 && errno == EINTR) {
        continue;
      }
      if (got < 0) {
        error = std::strerror(errno);
        break;
      }
      if (got == 0) {
        break;
      }
      text.append(buffer, static_cast<std::size_t>(got));
      if (text.size() > kMaxBytes) {
        error = "it is larger than " + std::to_string(kMaxBytes / 1024) + " KiB";
        break;
      }
    }
  }
  ::close(fd);
  if (!error.empty()) {
    return false;
  }
  parse(text);
  return true;
}

void IniFile::parse(const std::string& text) {
  lines.clear();
  std::string section;
  std::size_t start = 0;
  for (int number = 1; start <= text.size(); ++number) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) {
      end = text.size();
    }
    const std::string line = trimmed(text.substr(start, end - start));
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
