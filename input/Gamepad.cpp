/*
 * Turns setting words into button numbers and back, and a pad's state into game keys. Numbers
 * below kRawCount are a pad's own buttons; those from kNamed on index kNames, so the table's order
 * has to match the header's constants. Both kinds share one state array and one key map, which
 * keys walks side by side.
 */
#include "input/Gamepad.h"

#include <cctype>

#include "base/WholeNumber.h"

namespace {

// WORD and NAME the same but for the case of ASCII letters.
bool sameName(const std::string& word, const char* name) {
  std::size_t i = 0;
  for (; i < word.size() && name[i]; ++i) {
    if (std::tolower(static_cast<unsigned char>(word[i])) !=
        std::tolower(static_cast<unsigned char>(name[i]))) {
      return false;
    }
  }
  // Both must end together, or "dp" would pass for "dpup".
  return i == word.size() && !name[i];
}

// The named buttons, in SDL_GameControllerButton's order; the face buttons by where they
// sit, since their letters differ from maker to maker.
const char* const kNames[Gamepad::kNamedCount] = {
    "south",     "east",       "west",         "north",         "back",    "guide",   "start",
    "leftstick", "rightstick", "leftshoulder", "rightshoulder", "dpup",    "dpdown",  "dpleft",
    "dpright",   "misc1",      "paddle1",      "paddle2",       "paddle3", "paddle4", "touchpad",
};

}  // namespace

int Gamepad::buttonNamed(const std::string& word) {
  // A number, by the one reader of numbers; a word of digits out of range is no name.
  if (int button = 0; WholeNumber::readInRange(word, 0, kRawCount - 1, button)) {
    return button;
  }
  if (!word.empty() && word.find_first_not_of("0123456789") == std::string::npos) {
    return -1;
  }
  if (word.find('\0') != std::string::npos) {
    return -1;
  }
  // "Start" matches entry 6 in any case and gives 32 + 6 = 38.
  for (int i = 0; i < kNamedCount; ++i) {
    if (sameName(word, kNames[i])) {
      return kNamed + i;
    }
  }
  return -1;
}

std::string Gamepad::nameOf(int button) {
  if (button >= 0 && button < kRawCount) {
    return std::to_string(button);
  }
  // 38 gives "start"; -1 and 53, one past the last button, give "none".
  return button >= kNamed && button < kButtonCount ? kNames[button - kNamed] : "none";
}

std::string Gamepad::allNames() {
  std::string out;
  for (const char* name : kNames) {
    out += (out.empty() ? "" : ", ") + std::string(name);
  }
  return out;
}

bool Gamepad::acts(int button, bool known) {
  if (button >= kNamed && button < kButtonCount) {
    return known || (button >= kDpadUp && button <= kDpadRight);
  }
  return !known && button >= 0 && button < kRawCount;
}

std::optional<int> Gamepad::firstActing(const std::vector<int>& buttons, const State& pad) {
  for (const int button : buttons) {
    if (pad.connected && acts(button, pad.known)) {
      return button;
    }
  }
  return std::nullopt;
}

Gamepad::ButtonKeys Gamepad::standardButtons() {
  ButtonKeys buttons;
  // A fresh array holds indeterminate values, so each button is set to no key before the three
  // defaults go in.
  buttons.fill(sf::Keyboard::Unknown);
  buttons[kSouth] = sf::Keyboard::S;
  buttons[kWest] = sf::Keyboard::A;
  buttons[kStart] = sf::Keyboard::Return;
  return buttons;
}

KeyState Gamepad::keys(const State& pad, const ButtonKeys& buttons) {
  KeyState keys;
  if (!pad.connected) {
    return keys;
  }
  const auto held = [&pad](int button) { return pad.buttons[static_cast<std::size_t>(button)]; };
  // The comparison is strict: a stick at exactly -50 presses nothing, one at -51 does. The D-pad
  // and the stick are joined, so letting go of one keeps the key while the other holds it.
  keys.set(sf::Keyboard::Left, held(kDpadLeft) || pad.x < -kPastHalfWay);
  keys.set(sf::Keyboard::Right, held(kDpadRight) || pad.x > kPastHalfWay);
  keys.set(sf::Keyboard::Down, held(kDpadDown) || pad.y > kPastHalfWay);
  for (std::size_t b = 0; b < buttons.size(); ++b) {
    // Several buttons may share a game key; any one of them held is enough.
    if (pad.buttons[b] && buttons[b] != sf::Keyboard::Unknown) {
      keys.set(buttons[b]);
    }
  }
  return keys;
}
