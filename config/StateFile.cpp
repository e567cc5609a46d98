#include "config/StateFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>

#include "base/Switch.h"
#include "base/WholeNumber.h"
#include "config/IniFile.h"
#include "config/PlayerFile.h"

namespace {

// A temporary of ours that a game killed while writing left: the state file's name, a dot
// and mkstemp's six letters or digits, a regular file, and untouched for a while (no game
// takes more than a moment from making its temporary to renaming it).
constexpr std::time_t kStaleSeconds = 30;

bool staleTemporary(const std::string& folder, const std::string& stem, const char* entry,
                    std::time_t now) {
  const std::string name = entry;
  if (name.size() != stem.size() + 7 || name.compare(0, stem.size(), stem) != 0 ||
      name[stem.size()] != '.') {
    return false;
  }
  for (std::size_t i = stem.size() + 1; i < name.size(); ++i) {
    const char c = name[i];
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) {
      return false;
    }
  }
  struct stat info {};
  return lstat((folder + "/" + name).c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
         now - info.st_mtime > kStaleSeconds;
}

}  // namespace

void StateFile::load(const std::string& path) {
  if (path.empty()) {
    return;
  }
  IniFile file;
  if (!file.read(path)) {
    problem = path + ": cannot be read (" + file.error +
              "); using the defaults, and the file is replaced when the game ends";
    return;
  }
  apply(path, file);
}

void StateFile::apply(const std::string& path, const IniFile& file) {
  // Read into a copy: one bad line and none of it counts.
  StateFile read;
  for (const IniFile::Line& line : file.lines) {
    bool good = line.kind == IniFile::Line::kSection
                    ? line.section == "window" || line.section == "music"
                    : line.kind == IniFile::Line::kEntry;
    if (good && line.kind == IniFile::Line::kEntry) {
      const std::string at = line.section + "/" + line.key;
      if (at == "window/fullscreen") {
        good = Switch::read(line.value, read.fullScreen);
      } else if (at == "window/width") {
        good = WholeNumber::readInRange(line.value, 1, kMaxSide, read.windowSize.x);
      } else if (at == "window/height") {
        good = WholeNumber::readInRange(line.value, 1, kMaxSide, read.windowSize.y);
      } else if (at == "music/volume") {
        good = WholeNumber::readInRange(line.value, 0, Volume::kMax, read.volume);
      } else if (at == "music/muted") {
        good = Switch::read(line.value, read.muted);
      } else {
        good = false;
      }
    }
    if (!good) {
      problem = path + ":" + std::to_string(line.number) +
                ": not a state this game wrote; using the defaults, and the file is replaced "
                "when the game ends";
      return;
    }
  }
  fullScreen = read.fullScreen;
  windowSize = atLeastTheWorld(read.windowSize);
  volume = read.volume;
  muted = read.muted;
}

void StateFile::keepWindow(const WindowAtStart& start, bool fullScreenNow,
                           sf::Vector2u windowedSizeNow) {
  if (fullScreenNow != start.fullScreen) {
    fullScreen = fullScreenNow;
  }
  if (windowedSizeNow != start.windowedSize) {
    windowSize = atLeastTheWorld(windowedSizeNow);
  }
}

sf::Vector2u StateFile::atLeastTheWorld(sf::Vector2u size) {
  return {std::max(size.x, unsigned{World::kWidth}), std::max(size.y, unsigned{World::kHeight})};
}

std::string StateFile::text() const {
  const StateFile defaults;
  std::string out = "# What ostrevanne remembers; it rewrites this file whenever it ends.\n";
  std::string window;
  if (fullScreen != defaults.fullScreen) {
    window += "fullscreen = " + std::string(fullScreen ? "true" : "false") + "\n";
  }
  if (windowSize != defaults.windowSize) {
    window += "width = " + std::to_string(windowSize.x) + "\n";
    window += "height = " + std::to_string(windowSize.y) + "\n";
  }
  if (!window.empty()) {
    out += "[window]\n" + window;
  }
  std::string music;
  if (volume != defaults.volume) {
    music += "volume = " + std::to_string(volume) + "\n";
  }
  if (muted != defaults.muted) {
    music += "muted = " + std::string(muted ? "true" : "false") + "\n";
  }
  if (!music.empty()) {
    out += "[music]\n" + music;
  }
  return out;
}

bool StateFile::save(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (path.empty() || slash == std::string::npos) {
    return true;  // no state folder: nothing is remembered
  }
  const std::string folder = path.substr(0, slash);
  if (!PlayerFile::makeFolders(folder)) {
    error = "cannot make " + folder + ": " + std::strerror(errno);
    return false;
  }
  removeStaleTemporaries(path);
  std::string temporary = path + ".XXXXXX";
  const int fd = mkostemp(temporary.data(), O_CLOEXEC);
  if (fd < 0) {
    error = "cannot write in " + folder + ": " + std::strerror(errno);
    return false;
  }
  const std::string body = text();
  bool written = true;
  for (std::size_t done = 0; written && done < body.size();) {
    const ssize_t put = ::write(fd, body.data() + done, body.size() - done);
    if (put < 0 && errno == EINTR) {
      continue;
    }
    written = put > 0;
    done += written ? static_cast<std::size_t>(put) : 0;
  }
  // The new file is whole on disk before it takes the old one's name.
  written = written && fsync(fd) == 0;
  written = (::close(fd) == 0) && written;
  if (!written || std::rename(temporary.c_str(), path.c_str()) != 0) {
    error = "cannot write " + path + ": " + std::strerror(errno);
    ::unlink(temporary.c_str());
    return false;
  }
  return true;
}

void StateFile::removeStaleTemporaries(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  const std::string folder = path.substr(0, slash);
  const std::string stem = path.substr(slash + 1);
  DIR* const dir = opendir(folder.c_str());
  if (!dir) {
    return;
  }
  const std::time_t now = std::time(nullptr);
  while (const dirent* entry = readdir(dir)) {
    if (staleTemporary(folder, stem, entry->d_name, now)) {
      ::unlink((folder + "/" + entry->d_name).c_str());
    }
  }
  closedir(dir);
}

sf::Vector2u StateFile::shrunkToFit(sf::Vector2u size, sf::Vector2u screen) {
  if (size.x <= screen.x && size.y <= screen.y) {
    return size;
  }
  const unsigned width = World::kWidth;
  const unsigned height = World::kHeight;
  const unsigned scale = std::max(1u, std::min(screen.x / width, screen.y / height));
  return {scale * width, scale * height};
}
