/*
 * Sorts one key press into the window action it asks for: the key code decides alone, except that
 * Return also needs Alt, the volume keys must be unbound, and the watcher's keys need a recording
 * playing.
 */
#include "live/WindowKeys.h"

#include "input/KeyBindings.h"

WindowKey windowKeyOf(const sf::Event::KeyEvent& key, const KeyBindings& bindings, bool watching) {
  using K = sf::Keyboard;
  switch (key.code) {
    case K::F11:
      return WindowKey::FullScreen;
    case K::Return:
      return key.alt ? WindowKey::FullScreen : WindowKey::None;
    case K::F12:
      return WindowKey::Screenshot;
    case K::M:
    case K::Hyphen:
    case K::Equal:
      return bindings.binds(key.code) ? WindowKey::None : WindowKey::Volume;
    case K::Space:
    case K::Right:
    case K::Up:
    case K::Down:
      return watching ? WindowKey::Watcher : WindowKey::None;
    default:
      return WindowKey::None;
  }
}
