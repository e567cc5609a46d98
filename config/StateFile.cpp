/*
 * Reads the remembered window and music settings from an INI file and writes them back as text.
 * load splits the file through IniFile and hands the lines to apply, which takes all of them or
 * none. keepWindow then folds in what changed in the window since the start, and save replaces the
 * file with what text gives, after clearing old temporaries. A failed load leaves its message in
 * problem, a failed save in error.
 */
#include "config/StateFile.h"

#include <algorithm>
#include <ctime>

#include "base/Files.h"
#include "base/Switch.h"
#include "base/WholeNumber.h"
#include "config/IniFile.h"
#include "config/PlayerFile.h"

namespace {

// A temporary of ours that a game killed while writing left: the state file's name, a dot
// and mkstemp's six letters or digits, a regular file, and untouched for a while (no game
// takes more than a moment from making its temporary to renaming it).
constexpr std::time_t kStaleSeconds = 30;

bool staleTemporary(const std::string& folder, const std::string& stem, const std::string& name,
                    std::time_t now) {
  // The 7 is the dot and six characters: beside state.ini, state.ini.a1B2c3 has 9 + 7 = 16 and
  // passes. The length is tested first, so name[stem.size()] is in range.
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
  Files::Error error;
  const std::optional<Files::Info> info =
      Files::look(folder + Files::kSeparator + name, error, true);
  // modified is divided from nanoseconds down to seconds. The comparison is strict: a file 30
  // seconds old stays, one of 31 goes.
  return info && info->kind == Files::Kind::kRegular &&
         now - info->modified / 1000000000 > kStaleSeconds;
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
  // A missing file gets here too, with no lines, and apply then sets the four fields to their
  // defaults.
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
      // The match is exact, case included. An entry before any section becomes "/key", which
      // matches nothing, so the whole file is refused.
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
  // A side smaller than the world's is raised here, not refused.
  windowSize = atLeastTheWorld(read.windowSize);
  volume = read.volume;
  muted = read.muted;
}

void StateFile::keepWindow(const WindowAtStart& start, bool fullScreenNow,
                           sf::Vector2u windowedSizeNow) {
  // Only a change since the start is kept: a window that opened at another size than the
  // remembered one, and was left alone, does not overwrite it.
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
  // Both sides are written when either differs, so the pair stays together.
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
  const std::string folder = Files::folderOf(path);
  if (path.empty() || folder.empty()) {
    return true;  // no state folder: nothing is remembered
  }
  // Private, as the XDG folders are.
  Files::Error failure;
  if (!Files::makeFolders(folder, 0700, failure)) {
    error = "cannot make " + folder + ": " + failure.text;
    return false;
  }
  removeStaleTemporaries(path);
  if (Files::replace(path, text(), failure) != Files::Replace::kDone) {
    error = "cannot write " + path + ": " + failure.text;
    return false;
  }
  return true;
}

void StateFile::removeStaleTemporaries(const std::string& path) {
  const std::string folder = Files::folderOf(path);
  // The + 1 steps over the separator, so the path needs a folder part; save has returned already
  // for one without.
  const std::string stem = path.substr(folder.size() + 1);
  const std::time_t now = std::time(nullptr);
  // The state folder holds a few files; a bound all the same.
  for (const std::string& name : Files::names(folder, 100000)) {
    if (staleTemporary(folder, stem, name, now)) {
      Files::remove(folder + Files::kSeparator + name);
    }
  }
}

sf::Vector2u StateFile::shrunkToFit(sf::Vector2u size, sf::Vector2u screen) {
  if (size.x <= screen.x && size.y <= screen.y) {
    return size;
  }
  const unsigned width = World::kWidth;
  const unsigned height = World::kHeight;
  // Whole division counts how many worlds fit along each side, and the smaller count wins: were
  // the world 400 by 300, a 1920 by 1080 screen would give min(4, 3) = 3, so 1200 by 900. The
  // floor of 1 keeps a screen smaller than the world from giving a size of zero.
  const unsigned scale = std::max(1u, std::min(screen.x / width, screen.y / height));
  return {scale * width, scale * height};
}
