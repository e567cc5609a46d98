#pragma once

#include <SFML/Window/Keyboard.hpp>
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "shell/KeyState.h"

// A pad drives the same game keys as the keyboard. Its buttons have the names every pad
// gets from SDL's game controller layer, whatever its maker numbers them: the D-pad or the
// left stick past half way for Left, Right and Down, south (A, Cross) to jump (S), west to
// thrust (A), Start to leave the title screen (Return); the settings file may move the
// buttons. A pad SDL does not know has only its numbered buttons (and its first hat as the
// D-pad); a pad SDL knows only its names, so that one binding never makes a button act twice.
// Nothing on the pad quits the game.
class Gamepad {
 public:
  // A button is a number: 0 to kRawCount-1 a pad's own numbering, kNamed and on the named
  // buttons in SDL's order (SDL_GameControllerButton).
  static constexpr int kRawCount = 32;
  static constexpr int kNamed = kRawCount;
  static constexpr int kNamedCount = 21;
  static constexpr int kButtonCount = kNamed + kNamedCount;
  static constexpr int kSouth = kNamed + 0;
  static constexpr int kEast = kNamed + 1;
  static constexpr int kWest = kNamed + 2;
  static constexpr int kNorth = kNamed + 3;
  static constexpr int kBack = kNamed + 4;
  static constexpr int kStart = kNamed + 6;
  static constexpr int kDpadUp = kNamed + 11;
  static constexpr int kDpadDown = kNamed + 12;
  static constexpr int kDpadLeft = kNamed + 13;
  static constexpr int kDpadRight = kNamed + 14;
  static constexpr float kPastHalfWay = 50.0f;  // axes run from -100 to 100

  // The button a settings file's word names (a name, any case, or a number from 0 to 31),
  // or -1.
  static int buttonNamed(const std::string& word);
  // As the settings file names it: "south", "7".
  static std::string nameOf(int button);
  // Every name, for a message: "south, east, ...".
  static std::string allNames();

  // One pad as read at one moment.
  struct State {
    bool connected = false;
    bool known = false;  // SDL knows it: its buttons go by name
    std::array<bool, kButtonCount> buttons{};
    float x = 0.0f;  // left stick, right positive
    float y = 0.0f;  // left stick, down positive
  };

  // Whether BUTTON can act on a pad of that kind: a name on a pad SDL knows; a number, or
  // the D-pad (its first hat), on one it does not.
  static bool acts(int button, bool known);
  // The first of BUTTONS that can act on PAD, for the words that name it; none when no pad
  // is connected or none of them can.
  static std::optional<int> firstActing(const std::vector<int>& buttons, const State& pad);

  // Each button's game key, sf::Keyboard::Unknown for none.
  using ButtonKeys = std::array<sf::Keyboard::Key, kButtonCount>;
  static ButtonKeys standardButtons();

  // The game keys a pad state holds down, its buttons as `buttons` maps them.
  static KeyState keys(const State& pad, const ButtonKeys& buttons = standardButtons());
};
