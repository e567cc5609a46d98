#pragma once

#include <string>
#include <vector>

// The program's arguments as UTF-8, whatever the system passed: on Windows main()'s argv
// is in the ANSI code page, which loses letters; the wide command line has them all.
class CommandLine {
 public:
  CommandLine(int argc, char** argv);

  int count() const { return static_cast<int>(pointers.size()) - 1; }
  // argv's shape: count() strings, then a null pointer.
  char** values() { return pointers.data(); }

 private:
  std::vector<std::string> words;
  std::vector<char*> pointers;
};
