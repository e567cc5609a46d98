#pragma once

#include <SFML/Window/Event.hpp>

class KeyBindings;

// What a key pressed in the game's window asks of the live game between passes, named in
// one place. These keys never reach the game's own passes. Pause has its own rules
// (PauseState: its keys are the player's to choose, and a pad's button and the focus pause
// too); Escape is a game key, read with the others.
//   F11, Alt+Enter   full screen and back; never bound
//   F12              a screenshot; never bound
//   M, -, =          mute, quieter, louder; a binding of the key wins
//   Space, Right, Up, Down   the watcher's, under --replay only (the keyboard plays nothing
//                    then)
enum class WindowKey { None, FullScreen, Screenshot, Volume, Watcher };

WindowKey windowKeyOf(const sf::Event::KeyEvent& key, const KeyBindings& bindings, bool watching);
