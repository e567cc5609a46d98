#include "process/CommandLine.h"

#include <windows.h>
// After windows.h, whose types it uses.
#include <shellapi.h>

namespace {

std::string utf8(const wchar_t* wide) {
  const int size = WideCharToMultiByte(CP_UTF8, 0, wide, -1, nullptr, 0, nullptr, nullptr);
  if (size <= 1) {
    return {};
  }
  std::string text(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide, -1, text.data(), size, nullptr, nullptr);
  text.resize(static_cast<std::size_t>(size) - 1);
  return text;
}

}  // namespace

// From the wide command line, split by Windows' own rules (those of main()'s argv).
CommandLine::CommandLine(int argc, char** argv) {
  int wideCount = 0;
  wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &wideCount);
  if (wide && wideCount == argc) {
    for (int i = 0; i < wideCount; ++i) {
      words.push_back(utf8(wide[i]));
    }
  } else {
    words.assign(argv, argv + argc);  // split otherwise: argv's own count stands
  }
  LocalFree(wide);
  for (std::string& word : words) {
    pointers.push_back(word.data());
  }
  pointers.push_back(nullptr);
}
