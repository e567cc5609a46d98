#include "window/SfmlMessages.h"

#include <SFML/System/Err.hpp>

#include "base/ErrorText.h"
#include "base/LibraryLines.h"

namespace {

// The starts of the lines dropped. The context's warning comes in three lines.
const char* const kDropped[] = {
    "Setting vertical sync not supported",
    "Warning: The created OpenGL context does not fully meet the settings that were requested",
    "Requested: version = ",
    "Created: version = ",
};

}  // namespace

void SfmlMessages::follow() {
  if (LibraryLines::asWritten()) {
    return;
  }
  // Never destroyed: SFML may still write while the program's statics are torn down.
  static SfmlMessages* const messages = new SfmlMessages;
  sf::err().rdbuf(messages);
}

std::string SfmlMessages::said(const std::string& line) {
  std::string text = line;
  while (!text.empty() && (text.back() == '\r' || text.back() == ' ')) {
    text.pop_back();
  }
  if (text.empty()) {
    return "";
  }
  for (const char* start : kDropped) {
    if (text.rfind(start, 0) == 0) {
      return "";
    }
  }
  return ErrorText::line("ostrevanne", text);
}

int SfmlMessages::overflow(int c) {
  if (c == traits_type::eof()) {
    return traits_type::not_eof(c);
  }
  if (c == '\n') {
    flushLine();
  } else {
    pending += static_cast<char>(c);
  }
  return c;
}

int SfmlMessages::sync() {
  // std::endl flushes after its newline; a flush without one keeps the line open.
  return 0;
}

void SfmlMessages::flushLine() {
  const std::string line = said(pending);
  pending.clear();
  *out << line;
}
