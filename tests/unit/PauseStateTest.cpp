#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "input/Gamepad.h"
#include "live/PauseState.h"

// What pauses the live game and what resumes it, event by event.

namespace {

sf::Event key(sf::Keyboard::Key code) {
  sf::Event event{};
  event.type = sf::Event::KeyPressed;
  event.key.code = code;
  return event;
}

// SFML's own report of a pad button: the pads are SDL's, so it must do nothing.
sf::Event sfmlButton(unsigned which) {
  sf::Event event{};
  event.type = sf::Event::JoystickButtonPressed;
  event.joystickButton.joystickId = 0;
  event.joystickButton.button = which;
  return event;
}

sf::Event focus(bool gained) {
  sf::Event event{};
  event.type = gained ? sf::Event::GainedFocus : sf::Event::LostFocus;
  return event;
}

// A turn: the events of one pass and the pad's buttons pressed, with the focus each
// leaves, then judgeFocus().
struct Turn {
  std::vector<sf::Event> events;
  bool focused;
  std::vector<int> pad = {};
};

constexpr int kBack = Gamepad::kBack;

struct PauseCase {
  const char* name;
  bool pauseOnFocusLoss;
  std::vector<Turn> turns;
  std::vector<bool> pausedAfter;  // after each turn
};

void PrintTo(const PauseCase& c, std::ostream* out) {
  *out << c.name;
}

const PauseCase pauseCases[] = {
    {"P pauses and P resumes",
     true,
     {{{key(sf::Keyboard::P)}, true}, {{}, true}, {{key(sf::Keyboard::P)}, true}},
     {true, true, false}},
    {"the Pause key does the same",
     true,
     {{{key(sf::Keyboard::Pause)}, true}, {{key(sf::Keyboard::Pause)}, true}},
     {true, false}},
    {"other keys do nothing",
     true,
     {{{key(sf::Keyboard::Escape), key(sf::Keyboard::F12), key(sf::Keyboard::A)}, true}},
     {false}},
    {"the pad's Back button, with the focus",
     true,
     {{{}, true, {kBack}}, {{}, true, {kBack}}},
     {true, false}},
    {"a pad's buttons without the focus count for nothing", true, {{{}, false, {kBack}}}, {false}},
    {"the pad's other buttons do nothing",
     true,
     {{{}, true, {Gamepad::kSouth, Gamepad::kStart, 6}}},
     {false}},
    // SFML reads the same pad by its own numbers; were it heard, Back would pause twice.
    {"SFML's report of a pad button does nothing",
     true,
     {{{sfmlButton(6), sfmlButton(0)}, true}},
     {false}},
    {"the focus lost pauses, and the game stays paused when it comes back",
     true,
     {{{focus(false)}, false}, {{focus(true)}, true}, {{}, true}, {{key(sf::Keyboard::P)}, true}},
     {true, true, true, false}},
    // X moves the focus from the pointer's to the window's own with a loss and a gain
    // sent together.
    {"a loss and a gain in one turn keep the game running",
     true,
     {{{focus(false), focus(true)}, true}},
     {false}},
    {"the focus lost while paused: P still resumes",
     true,
     {{{key(sf::Keyboard::P)}, true},
      {{focus(false)}, false},
      {{focus(true), key(sf::Keyboard::P)}, true}},
     {true, true, false}},
    {"pause_on_focus_loss off: the focus goes and the game runs",
     false,
     {{{focus(false)}, false}, {{key(sf::Keyboard::P)}, false}},
     {false, true}},
};

class PauseCases : public testing::TestWithParam<PauseCase> {};

TEST_P(PauseCases, FollowTheEvents) {
  const PauseCase& c = GetParam();
  PauseState pause;
  pause.pauseOnFocusLoss = c.pauseOnFocusLoss;
  for (std::size_t t = 0; t < c.turns.size(); ++t) {
    for (const sf::Event& event : c.turns[t].events) {
      pause.handle(event);
    }
    for (const int button : c.turns[t].pad) {
      pause.padPress(button, c.turns[t].focused);
    }
    pause.judgeFocus(c.turns[t].focused);
    EXPECT_EQ(pause.paused, c.pausedAfter[t]) << "after turn " << t;
  }
}

INSTANTIATE_TEST_SUITE_P(PauseState, PauseCases, testing::ValuesIn(pauseCases));

TEST(PauseState, TellsWhenTheFrameIsToBeKept) {
  PauseState pause;
  // A pause may begin after this pass: its frame must be kept.
  EXPECT_TRUE(pause.handle(key(sf::Keyboard::P)));
  EXPECT_TRUE(pause.handle(key(sf::Keyboard::P)));
  EXPECT_TRUE(pause.handle(focus(false)));
  EXPECT_FALSE(pause.handle(key(sf::Keyboard::Left)));
  EXPECT_TRUE(pause.padPress(kBack, true));
  EXPECT_FALSE(pause.padPress(Gamepad::kSouth, true));
}

}  // namespace
