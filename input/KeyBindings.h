#pragma once

#include <SFML/Window/Keyboard.hpp>
#include <string>
#include <vector>

#include "input/Gamepad.h"
#include "shell/KeyState.h"

// Which keys and pad buttons drive each of the game's actions. The game itself only ever
// sees its own keys (S to jump, A to thrust...): a binding turns the physical keys held into
// those, so recordings and traces are the same whatever keys the player chose.
//
// Escape and F11 are never bound: Escape always quits and F11 always toggles full screen,
// so no binding can lock the player out.
class KeyBindings {
 public:
  static constexpr std::size_t kMaxPerAction = 2;
  static constexpr int kPauseButton = 6;  // Back, on the common layout of a standard pad

  struct Action {
    const char* name;           // as the settings file names it
    sf::Keyboard::Key gameKey;  // what the game reads for it
    std::vector<sf::Keyboard::Key> keys;
    std::vector<int> buttons;  // pad buttons
  };

  // The defaults: every action on its game key, the pad on its standard layout.
  KeyBindings();

  // The game keys that the physical keys and pad buttons held give.
  KeyState gameKeys(const KeyState& physical) const;
  // Each pad button's game key, sf::Keyboard::Unknown for none.
  Gamepad::ButtonKeys padKeys() const;
  // Every physical key to look at: the bound ones and Escape.
  std::vector<sf::Keyboard::Key> physicalKeys() const;
  // True when some action has `key`: it then acts for that action only.
  bool binds(sf::Keyboard::Key key) const;

  // Which action `name` is (case ignored), or actions.size().
  std::size_t actionNamed(const std::string& name) const;
  // The key SFML calls `name`, or one of the other names players use for it (Return for
  // Enter, Minus for Hyphen, Equals for Equal, Esc, a bare digit...), case ignored; else
  // Unknown.
  static sf::Keyboard::Key keyNamed(const std::string& name);
  static std::string nameOf(sf::Keyboard::Key key);
  // Why `key` can never be bound, or empty.
  static std::string unbindable(sf::Keyboard::Key key);

  std::vector<Action> actions;
};
