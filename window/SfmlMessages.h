#pragma once

#include <iostream>
#include <streambuf>
#include <string>

// SFML's own lines (sf::err()), in the game's words: those that mean nothing to a player
// ("Setting vertical sync not supported", the OpenGL context that differs from the one
// asked for, which the game does not depend on) are dropped, and every other one is a line
// as the game's error rules make it (base/ErrorText.h). With OSTREVANNE_DEBUG
// (base/LibraryLines.h) they are left as SFML writes them.
class SfmlMessages : public std::streambuf {
 public:
  // Puts the game's rules on sf::err() for the rest of the run (none with OSTREVANNE_DEBUG).
  static void follow();

  // The line to say for SFML's LINE (no newline), with its newline; empty when dropped.
  static std::string said(const std::string& line);

  // Standard error as the game says it (the log file follows it too).
  std::ostream* out = &std::cerr;

 protected:
  int overflow(int c) override;
  int sync() override;

 private:
  void flushLine();
  std::string pending;
};
