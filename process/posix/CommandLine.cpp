#include "process/CommandLine.h"

// POSIX hands main() the bytes as they were given.
CommandLine::CommandLine(int argc, char** argv) : words(argv, argv + argc) {
  for (std::string& word : words) {
    pointers.push_back(word.data());
  }
  pointers.push_back(nullptr);
}
