/*
 * Picks the folder that holds the game's data and turns names into paths inside it. find() gathers
 * the environment variable, the source tree and the program's own path for search(), which settles
 * on the first that is given and checks it with problem(). The result is only returned: until
 * use() stores a folder, file() hands names back unchanged.
 */
#include "base/DataFolder.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <vector>

// From the install layout (cmake/Install.cmake); this default is the plain
// `cmake --install --prefix P` one, for a build configured without it.
#ifndef OSTREVANNE_DATA_FROM_EXECUTABLE
#define OSTREVANNE_DATA_FROM_EXECUTABLE "../share/ostrevanne"
#endif

namespace DataFolder {

namespace {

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
    // The size doubles from 4096 bytes; a path that still fills 2 MiB gives an empty result, as a
    // failed readlink does.
    if (buffer.size() > (1u << 20)) {
      return {};
    }
    buffer.resize(buffer.size() * 2);
  }
}

bool holdsSomething(const std::string& folder) {
  DIR* const entries = opendir(folder.c_str());
  if (!entries) {
    return false;
  }
  bool found = false;
  // Even an empty folder lists "." and "..", so these two do not count.
  while (const dirent* entry = readdir(entries)) {
    if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0) {
      found = true;
      break;
    }
  }
  closedir(entries);
  return found;
}

std::string noFolder(const std::string& what) {
  return "no data folder: " + what +
         " (OSTREVANNE_DATA may name the folder that holds img/ and music/)";
}

// The data folder in use; empty: names are taken as they are.
std::string& chosen() {
  static std::string folder;
  return folder;
}

}  // namespace

std::string problem(const std::string& folder) {
  struct stat info;
  if (stat(folder.c_str(), &info) != 0) {
    return errno == ENOENT ? "no such folder" : std::strerror(errno);
  }
  if (!S_ISDIR(info.st_mode)) {
    return "not a folder";
  }
  const std::string img = folder + "/img";
  if (stat(img.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
    return "no img/ folder in it";
  }
  if (!holdsSomething(img)) {
    return "its img/ folder is empty";
  }
  return {};
}

Search search(const char* variable, const std::string& tree, const std::string& executable,
              const std::string& fromExecutable) {
  Search found;
  // An unset or empty variable is passed over, but one that names a bad folder ends the search
  // with an error: there is no fallback to the tree or the executable.
  if (variable && *variable) {
    const std::string why = problem(variable);
    if (!why.empty()) {
      found.error = std::string("OSTREVANNE_DATA=") + variable + ": " + why;
      found.badVariable = true;
    } else {
      found.folder = variable;
    }
    return found;
  }
  if (!tree.empty()) {
    const std::string why = problem(tree);
    if (!why.empty()) {
      found.error = noFolder("the source tree " + tree + ": " + why);
    } else {
      found.folder = tree;
    }
    return found;
  }
  // An empty path from readExecutable() has no slash, so it ends here too.
  const std::size_t slash = executable.rfind('/');
  if (slash == std::string::npos || fromExecutable.empty()) {
    found.error = noFolder("cannot tell where this program is");
    return found;
  }
  // The cut keeps the slash: /opt/bin/game with ../share/ostrevanne gives
  // /opt/bin/../share/ostrevanne, which realpath shortens to /opt/share/ostrevanne.
  std::string folder =
      fromExecutable[0] == '/' ? fromExecutable : executable.substr(0, slash + 1) + fromExecutable;
  // Without the "bin/../" where the folder is there, for the lines that name it or its files.
  char resolved[PATH_MAX];
  // realpath fails on a missing folder; the unresolved path then stays, and problem() reports it.
  if (realpath(folder.c_str(), resolved)) {
    folder = resolved;
  }
  if (const std::string why = problem(folder); !why.empty()) {
    found.error = noFolder(folder + ": " + why);
    return found;
  }
  found.folder = folder;
  return found;
}

Search find(const std::string& tree) {
  return search(std::getenv("OSTREVANNE_DATA"), tree, readExecutable(),
                OSTREVANNE_DATA_FROM_EXECUTABLE);
}

void use(const std::string& folder) {
  chosen() = folder;
}

std::string file(const std::string& name) {
  const std::string& folder = chosen();
  if (folder.empty() || name.empty() || name[0] == '/') {
    return name;
  }
  return folder.back() == '/' ? folder + name : folder + "/" + name;
}

}  // namespace DataFolder
