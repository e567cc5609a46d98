/*
 * Runs a table of single key presses through windowKeyOf, whose answer depends on the key, Alt,
 * the bindings and whether a run is being watched. Several keys appear twice with just one of
 * these changed, so the pair shows what decides: Return with and without Alt, Right and Down with
 * and without watching, M free and then bound to jump.
 */
#include <gtest/gtest.h>

#include "input/KeyBindings.h"
#include "live/WindowKeys.h"

// What each key pressed in the window asks between passes, with and without bindings and
// the watcher.

namespace {

using K = sf::Keyboard;

TEST(WindowKeys, EachKeyAsksForOneThing) {
  KeyBindings jumpOnM;
  // Replaces the jump's whole list of keys, so M is its only key here.
  jumpOnM.actions[jumpOnM.actionNamed("jump")].keys = {K::M};
  const KeyBindings defaults;
  struct Case {
    const char* name;
    K::Key code;
    bool alt;
    // A reference to one of the two locals above, which must outlive the table.
    const KeyBindings& bindings;
    bool watching;
    WindowKey asks;
  };
  const Case cases[] = {
      {"F11", K::F11, false, defaults, false, WindowKey::FullScreen},
      {"Alt+Enter", K::Return, true, defaults, false, WindowKey::FullScreen},
      {"Alt+Enter, watching", K::Return, true, defaults, true, WindowKey::FullScreen},
      {"Enter alone is the game's", K::Return, false, defaults, false, WindowKey::None},
      {"F12", K::F12, false, defaults, false, WindowKey::Screenshot},
      {"M", K::M, false, defaults, false, WindowKey::Volume},
      {"M bound to jump is the jump's", K::M, false, jumpOnM, false, WindowKey::None},
      {"minus", K::Hyphen, false, defaults, false, WindowKey::Volume},
      {"equals", K::Equal, false, defaults, false, WindowKey::Volume},
      {"Space while watching", K::Space, false, defaults, true, WindowKey::Watcher},
      {"Right while watching", K::Right, false, defaults, true, WindowKey::Watcher},
      {"Right in play is the game's", K::Right, false, defaults, false, WindowKey::None},
      {"Up while watching", K::Up, false, defaults, true, WindowKey::Watcher},
      {"Down while watching", K::Down, false, defaults, true, WindowKey::Watcher},
      {"Down in play is the game's", K::Down, false, defaults, false, WindowKey::None},
      {"Escape is a game key", K::Escape, false, defaults, true, WindowKey::None},
  };
  for (const Case& c : cases) {
    // The braces zero the other modifiers, so a case differs only in what it sets.
    sf::Event::KeyEvent key{};
    key.code = c.code;
    key.alt = c.alt;
    EXPECT_EQ(windowKeyOf(key, c.bindings, c.watching), c.asks) << c.name;
  }
}

}  // namespace
