#include "platform/DataFolder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

// From the install layout (cmake/Install.cmake); this default is the plain
// `cmake --install --prefix P` one, for a build configured without it.
#ifndef OSTREVANNE_DATA_FROM_EXECUTABLE
#define OSTREVANNE_DATA_FROM_EXECUTABLE "../share/ostrevanne"
#endif

namespace DataFolder {

namespace {

std::string readCurrentFolder() {
  std::vector<char> buffer(4096);
  while (getcwd(buffer.data(), buffer.size()) == nullptr) {
    if (errno != ERANGE || buffer.size() > (1u << 20)) {
      return {};
    }
    buffer.resize(buffer.size() * 2);
  }
  return buffer.data();
}

std::string readExecutable() {
  std::vector<char> buffer(4096);
  for (;;) {
    const ssize_t got = readlink("/proc/self/exe", buffer.data(), buffer.size());
    if (got < 0) {
      return {};
    }
    // A full buffer may hold a cut path: try again with more room.
    if (static_cast<std::size_t>(got) < buffer.size()) {
      return std::string(buffer.data(), static_cast<std::size_t>(got));
    }
    if (buffer.size() > (1u << 20)) {
      return {};
    }
    buffer.resize(buffer.size() * 2);
  }
}

bool isFolder(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace

const std::string& startingFolder() {
  static const std::string folder = readCurrentFolder();
  return folder;
}

std::string absolute(const std::string& path) {
  if (path.empty() || path[0] == '/' || startingFolder().empty()) {
    return path;
  }
  const std::string& base = startingFolder();
  return base.back() == '/' ? base + path : base + "/" + path;
}

std::string find(const std::string& executable, const std::string& fromExecutable) {
  const std::size_t slash = executable.rfind('/');
  if (slash == std::string::npos || fromExecutable.empty()) {
    return {};
  }
  std::string folder =
      fromExecutable[0] == '/' ? fromExecutable : executable.substr(0, slash + 1) + fromExecutable;
  if (!isFolder(folder + "/img")) {
    return {};
  }
  return folder;
}

bool enter() {
  startingFolder();
  // A folder named by the environment comes first: scripts/run points the build tree's game
  // at the source tree that way, and leaves it in the player's folder.
  const char* given = std::getenv("OSTREVANNE_DATA");
  const std::string folder = given && *given
                                 ? std::string(given)
                                 : find(readExecutable(), OSTREVANNE_DATA_FROM_EXECUTABLE);
  return !folder.empty() && chdir(folder.c_str()) == 0;
}

}  // namespace DataFolder
