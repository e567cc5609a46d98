/*
 * Keeps a table of actions, each row joining a game key to the physical keys and pad buttons that
 * stand for it. gameKeys() and padKeys() translate through the rows, and physicalKeys() lists what
 * must be read for gameKeys() to have its input. The name functions turn text into rows and keys,
 * and keys back into text. Results are built afresh from the table at each call, so a list or map
 * taken earlier does not follow a later change to a row.
 */
#include "input/KeyBindings.h"

#include <strings.h>

#include <utility>

namespace {

using K = sf::Keyboard;

// SFML's names of its keys, in the order of sf::Keyboard::Key from A on.
const char* const kKeyNames[] = {
    "A",       "B",       "C",        "D",         "E",         "F",        "G",
    "H",       "I",       "J",        "K",         "L",         "M",        "N",
    "O",       "P",       "Q",        "R",         "S",         "T",        "U",
    "V",       "W",       "X",        "Y",         "Z",         "Num0",     "Num1",
    "Num2",    "Num3",    "Num4",     "Num5",      "Num6",      "Num7",     "Num8",
    "Num9",    "Escape",  "LControl", "LShift",    "LAlt",      "LSystem",  "RControl",
    "RShift",  "RAlt",    "RSystem",  "Menu",      "LBracket",  "RBracket", "Semicolon",
    "Comma",   "Period",  "Quote",    "Slash",     "Backslash", "Tilde",    "Equal",
    "Hyphen",  "Space",   "Enter",    "Backspace", "Tab",       "PageUp",   "PageDown",
    "End",     "Home",    "Insert",   "Delete",    "Add",       "Subtract", "Multiply",
    "Divide",  "Left",    "Right",    "Up",        "Down",      "Numpad0",  "Numpad1",
    "Numpad2", "Numpad3", "Numpad4",  "Numpad5",   "Numpad6",   "Numpad7",  "Numpad8",
    "Numpad9", "F1",      "F2",       "F3",        "F4",        "F5",       "F6",
    "F7",      "F8",      "F9",       "F10",       "F11",       "F12",      "F13",
    "F14",     "F15",     "Pause",
};
// The names are indexed by key value. This catches a wrong count, but not two names swapped.
static_assert(sizeof kKeyNames / sizeof kKeyNames[0] == K::KeyCount, "a name for every key");

// Other names a player types for a key, each beside the one SFML gives it.
const std::pair<const char*, K::Key> kAliases[] = {
    {"Return", K::Enter}, {"Minus", K::Hyphen},    {"Dash", K::Hyphen},    {"Equals", K::Equal},
    {"Esc", K::Escape},   {"LCtrl", K::LControl},  {"RCtrl", K::RControl}, {"Apostrophe", K::Quote},
    {"Grave", K::Tilde},  {"Backquote", K::Tilde}, {"Del", K::Delete},     {"Ins", K::Insert},
    {"PgUp", K::PageUp},  {"PgDn", K::PageDown},   {"0", K::Num0},         {"1", K::Num1},
    {"2", K::Num2},       {"3", K::Num3},          {"4", K::Num4},         {"5", K::Num5},
    {"6", K::Num6},       {"7", K::Num7},          {"8", K::Num8},         {"9", K::Num9},
};

}  // namespace

KeyBindings::KeyBindings()
    // One row an action. The game keys and the pad buttons are the game's own.
    : actions{
          {"left", K::Left, {K::Left}, {}},
          {"right", K::Right, {K::Right}, {}},
          {"down", K::Down, {K::Down}, {}},
          {"jump", K::S, {K::S}, {Gamepad::kJumpButton}},
          {"thrust", K::A, {K::A}, {Gamepad::kThrustButton}},
          {"start", K::Return, {K::Return}, {Gamepad::kStartButton}},
          // No game key: the pause acts between passes, on the window's own events.
          {"pause", K::Unknown, {K::P, K::Pause}, {kPauseButton}},
      } {}

KeyState KeyBindings::gameKeys(const KeyState& physical) const {
  KeyState keys;
  // Escape has no row in the table, so it is carried over by hand.
  keys.set(K::Escape, physical.isDown(K::Escape));
  for (const Action& action : actions) {
    for (const K::Key key : action.keys) {
      // Keys are set here and never cleared, so either of an action's two keys is enough, and
      // letting go of one keeps the action held while the other is down.
      if (physical.isDown(key)) {
        keys.set(action.gameKey);
      }
    }
  }
  return keys;
}

Gamepad::ButtonKeys KeyBindings::padKeys() const {
  Gamepad::ButtonKeys keys;
  keys.fill(K::Unknown);
  for (const Action& action : actions) {
    for (const int button : action.buttons) {
      // A number outside the array is passed over instead of being used as an index. When two
      // actions name the same button, the later row wins.
      if (button >= 0 && button < static_cast<int>(keys.size())) {
        keys[static_cast<std::size_t>(button)] = action.gameKey;
      }
    }
  }
  return keys;
}

std::vector<sf::Keyboard::Key> KeyBindings::physicalKeys() const {
  std::vector<K::Key> keys{K::Escape};
  for (const Action& action : actions) {
    if (action.gameKey == K::Unknown) {
      continue;  // seen in the window's events, never read off the keyboard
    }
    keys.insert(keys.end(), action.keys.begin(), action.keys.end());
  }
  return keys;
}

// Looks through the pause row too, so P counts as bound by default although physicalKeys() leaves
// it out.
bool KeyBindings::binds(sf::Keyboard::Key key) const {
  for (const Action& action : actions) {
    for (const K::Key bound : action.keys) {
      if (bound == key) {
        return true;
      }
    }
  }
  return false;
}

std::size_t KeyBindings::actionNamed(const std::string& name) const {
  // strcasecmp stops at the first zero byte, so without this test "jump", a zero byte and more
  // text would pass for "jump".
  if (name.find('\0') != std::string::npos) {
    return actions.size();
  }
  std::size_t i = 0;
  while (i < actions.size() && strcasecmp(name.c_str(), actions[i].name) != 0) {
    ++i;
  }
  return i;
}

sf::Keyboard::Key KeyBindings::keyNamed(const std::string& name) {
  if (name.find('\0') != std::string::npos) {
    return K::Unknown;
  }
  for (const auto& [alias, key] : kAliases) {
    if (strcasecmp(name.c_str(), alias) == 0) {
      return key;
    }
  }
  // The index is the key's value: "c" matches the entry at 2, which is the key C.
  for (int key = 0; key < K::KeyCount; ++key) {
    if (strcasecmp(name.c_str(), kKeyNames[key]) == 0) {
      return static_cast<K::Key>(key);
    }
  }
  return K::Unknown;
}

std::string KeyBindings::nameOf(sf::Keyboard::Key key) {
  // The table calls this key Enter. keyNamed() finds "Return" among the aliases, so the name still
  // leads back to the same key.
  if (key == K::Enter) {
    return "Return";  // as the game's scripts name it
  }
  // SFML's Unknown is -1, so without the lower bound the array would be read before its start.
  return key >= 0 && key < K::KeyCount ? kKeyNames[key] : "Unknown";
}

std::string KeyBindings::unbindable(sf::Keyboard::Key key) {
  if (key == K::Escape) {
    return "Escape always quits";
  }
  if (key == K::F11) {
    return "F11 always toggles full screen";
  }
  return "";
}
