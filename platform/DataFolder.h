#pragma once

#include <string>

// Where the programs read their pictures and music. They load img/ and music/ relative to
// the working directory; an installed program enters its installed data folder first, found
// by a path relative to the executable itself, so the installed tree works from any folder
// and may be moved. A program in the build tree finds no such folder and stays where it was
// started (the source tree, as scripts/run does it).
namespace DataFolder {

// The working directory the program started in: read once, on the first call (enter()
// makes that call before it changes the folder). Empty when it cannot be read.
const std::string& startingFolder();

// PATH as given by the user, made absolute against startingFolder(); an absolute or empty
// PATH, or one given where the starting folder is unknown, comes back as it is.
std::string absolute(const std::string& path);

// The data folder for the executable at EXECUTABLE (an absolute path): FROM_EXECUTABLE,
// taken relative to the executable's folder unless it is absolute, when that folder holds
// img/; otherwise empty.
std::string find(const std::string& executable, const std::string& fromExecutable);

// At start-up: enters the folder named by OSTREVANNE_DATA if it is set, otherwise the data
// folder of the running executable (/proc/self/exe) with the installed layout's relative
// path. Returns whether the folder was changed.
bool enter();

}  // namespace DataFolder
