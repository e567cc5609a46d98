#pragma once

#include <string>

// Where the programs read their pictures and music: a data folder, found once at start-up,
// under which the game's files are named by their defined relative names ("img/tiles.png").
// The working folder is never changed, so the player's paths stay the player's. The folder
// is OSTREVANNE_DATA when that is set; otherwise, for the programs built in the build tree,
// the source tree (the build knows it); otherwise, for an installed program, the installed
// data folder, found by its path relative to the program itself, so that the installed tree
// works from any folder and may be moved.
namespace DataFolder {

// The outcome of the search: the folder, or why there is none.
struct Search {
  std::string folder;
  std::string error;         // empty when the folder was found
  bool badVariable = false;  // the error is OSTREVANNE_DATA's, as the user set it
};

// Why FOLDER is not a data folder; empty when it is. A data folder holds an img/ folder with
// something in it: an uninstall removes the files and leaves their folders behind, empty.
std::string problem(const std::string& folder);

// The data folder from the value of OSTREVANNE_DATA (null or empty: not set), the source
// tree TREE (empty for an installed program), the running program's path EXECUTABLE and the
// installed data folder's path FROM_EXECUTABLE, relative to the program's folder unless it
// is absolute.
Search search(const char* variable, const std::string& tree, const std::string& executable,
              const std::string& fromExecutable);

// search() with this process's environment, its program (/proc/self/exe) and the installed
// layout's relative path.
Search find(const std::string& tree);

// Makes FOLDER the data folder that file() names files in.
void use(const std::string& folder);

// NAME in the data folder in use. NAME as it is when no folder was chosen (the unit tests,
// which run in the source tree), or when NAME is absolute.
std::string file(const std::string& name);

}  // namespace DataFolder
