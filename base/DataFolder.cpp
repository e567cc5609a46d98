/*
 * Settles which folder the game's data is read from and turns names into paths inside it. find()
 * gathers the environment variable, the source tree and the program's own path for search(), which
 * takes the first of them that is given and checks it with problem(). A source that fails the
 * check ends the search with an error; the next one is not tried. The search does not put its
 * result into use: that takes a call of use(), and until then file() returns names unchanged.
 */
#include "base/DataFolder.h"

#include <algorithm>

#include "base/Files.h"

// From the install layout (cmake/Install.cmake); this default is the plain
// `cmake --install --prefix P` one, for a build configured without it.
#ifndef OSTREVANNE_DATA_FROM_EXECUTABLE
#define OSTREVANNE_DATA_FROM_EXECUTABLE "../share/ostrevanne"
#endif

namespace DataFolder {

namespace {

bool holdsSomething(const std::string& folder) {
  return !Files::names(folder, 1).empty();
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

// An empty result means the folder is usable; otherwise the text is the reason, which search()
// puts into its error line.
std::string problem(const std::string& folder) {
  Files::Error error;
  const std::optional<Files::Info> info = Files::look(folder, error);
  if (!info) {
    return error.missing ? "no such folder" : error.text;
  }
  if (info->kind != Files::Kind::kFolder) {
    return "not a folder";
  }
  const std::string img = folder + "/img";
  const std::optional<Files::Info> imgInfo = Files::look(img, error);
  if (!imgInfo || imgInfo->kind != Files::Kind::kFolder) {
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
  // A variable that is set but empty counts as unset.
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
  // On Windows a path may hold either separator, so the last of both kinds is looked for.
  const std::size_t slash = executable.find_last_of(Files::kSeparator == '/' ? "/" : "/\\");
  if (slash == std::string::npos || fromExecutable.empty()) {
    found.error = noFolder("cannot tell where this program is");
    return found;
  }
  // The slash is kept: /usr/bin/game with ../share/ostrevanne gives /usr/bin/../share/ostrevanne.
  std::string folder =
      fromExecutable[0] == '/' ? fromExecutable : executable.substr(0, slash + 1) + fromExecutable;
  // Without the "bin/../" where the folder is there, for the lines that name it or its files.
  if (std::string resolved = Files::absolute(folder); !resolved.empty()) {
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
  const std::optional<std::string> variable = Files::variable("OSTREVANNE_DATA");
  return search(variable ? variable->c_str() : nullptr, tree, Files::executable(),
                OSTREVANNE_DATA_FROM_EXECUTABLE);
}

void use(const std::string& folder) {
  chosen() = folder;
}

std::string file(const std::string& name) {
  const std::string& folder = chosen();
  // A name starting with a slash is already a full path, so the folder is not put before it.
  if (folder.empty() || name.empty() || name[0] == '/') {
    return name;
  }
  // As the system writes paths: img/logo.png is img\\logo.png on Windows.
  std::string inFolder = name;
  std::replace(inFolder.begin(), inFolder.end(), '/', Files::kSeparator);
  // A folder given with a trailing separator does not get a second one.
  const char last = folder.back();
  return last == '/' || last == Files::kSeparator ? folder + inFolder
                                                  : folder + Files::kSeparator + inFolder;
}

}  // namespace DataFolder
