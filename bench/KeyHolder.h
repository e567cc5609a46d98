#pragma once

#include <SFML/Window/Keyboard.hpp>
#include <vector>

#include "process/DisplayHandle.h"
#include "session/ScriptedKeys.h"

// Holds keys on the X server itself (XTest), so that the game reads them live from the
// keyboard state as in play, round trips included. libXtst is opened at run time because
// only its library, not its header, comes with the X client packages; without it the keys
// are held in `scripted` instead, and live() says so.
class KeyHolder {
 public:
  // With no display the keys are scripted.
  KeyHolder(DisplayHandle display, ScriptedKeys& scripted);
  ~KeyHolder();
  KeyHolder(const KeyHolder&) = delete;
  KeyHolder& operator=(const KeyHolder&) = delete;

  bool live() const { return fakeKey != nullptr; }

  // Exactly these keys are down from now on.
  void hold(const std::vector<sf::Keyboard::Key>& keys);

 private:
  using FakeKeyEvent = int (*)(DisplayHandle, unsigned int, int, unsigned long);

  void send(sf::Keyboard::Key key, bool down);

  DisplayHandle display;
  ScriptedKeys& scripted;
  FakeKeyEvent fakeKey = nullptr;
  std::vector<sf::Keyboard::Key> held;
};
