// The live keys without a live keyboard: the pad's mapping onto the game keys, the focus
// rule over keyboard and pad together, and a script played in the window.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestSupport.h"
#include "input/Gamepad.h"
#include "input/LiveKeys.h"
#include "session/ReplayKeys.h"
#include "session/ScriptedKeys.h"

namespace {

using K = sf::Keyboard;
using G = Gamepad;

KeyState keysIn(const std::vector<K::Key>& keys) {
  KeyState state;
  for (K::Key key : keys) {
    state.set(key);
  }
  return state;
}

Gamepad::State connectedPad() {
  Gamepad::State pad;
  pad.connected = true;
  return pad;
}

TEST(Gamepad, MapsOntoTheGameKeys) {
  struct Case {
    const char* name;
    void (*hold)(Gamepad::State&);
    std::vector<K::Key> keys;
  };
  const Case cases[] = {
      {"nothing held", [](Gamepad::State&) {}, {}},
      {"D-pad left", [](Gamepad::State& p) { p.buttons[G::kDpadLeft] = true; }, {K::Left}},
      {"D-pad right", [](Gamepad::State& p) { p.buttons[G::kDpadRight] = true; }, {K::Right}},
      {"D-pad down", [](Gamepad::State& p) { p.buttons[G::kDpadDown] = true; }, {K::Down}},
      {"D-pad up: no key", [](Gamepad::State& p) { p.buttons[G::kDpadUp] = true; }, {}},
      {"D-pad down and right",
       [](Gamepad::State& p) { p.buttons[G::kDpadRight] = p.buttons[G::kDpadDown] = true; },
       {K::Right, K::Down}},
      {"stick left past half way", [](Gamepad::State& p) { p.x = -51; }, {K::Left}},
      {"stick right past half way", [](Gamepad::State& p) { p.x = 51; }, {K::Right}},
      {"stick down past half way", [](Gamepad::State& p) { p.y = 51; }, {K::Down}},
      {"stick at half way: nothing", [](Gamepad::State& p) { p.x = 50, p.y = 50; }, {}},
      {"stick just short of it", [](Gamepad::State& p) { p.x = -49.9f; }, {}},
      {"stick up: no key", [](Gamepad::State& p) { p.y = -100; }, {}},
      {"south jumps", [](Gamepad::State& p) { p.buttons[G::kSouth] = true; }, {K::S}},
      {"west thrusts", [](Gamepad::State& p) { p.buttons[G::kWest] = true; }, {K::A}},
      {"Start is Return", [](Gamepad::State& p) { p.buttons[G::kStart] = true; }, {K::Return}},
      // The numbers a pad gives itself mean nothing until the settings file binds them.
      {"every other button, numbered ones too: nothing",
       [](Gamepad::State& p) {
         for (int b = 0; b < G::kButtonCount; ++b) {
           p.buttons[static_cast<std::size_t>(b)] = b != G::kSouth && b != G::kWest &&
                                                    b != G::kStart && b != G::kDpadLeft &&
                                                    b != G::kDpadRight && b != G::kDpadDown;
         }
       },
       {}},
      {"all at once, and still no Escape",
       [](Gamepad::State& p) {
         p.buttons.fill(true);
         p.x = 100, p.y = 100;
       },
       {K::Left, K::Right, K::Down, K::S, K::A, K::Return}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Gamepad::State pad = connectedPad();
    c.hold(pad);
    EXPECT_EQ(Gamepad::keys(pad), keysIn(c.keys)) << "connected";
    pad.connected = false;
    EXPECT_EQ(Gamepad::keys(pad), KeyState()) << "a pad pulled out holds nothing";
  }
}

TEST(LiveKeys, KeyboardAndPadTogetherOnlyWithTheFocus) {
  Gamepad::State pad = connectedPad();
  pad.buttons[Gamepad::kSouth] = true;
  const KeyState keyboard = keysOf({K::Right, K::Escape});

  EXPECT_EQ(LiveKeys::combine(true, keyboard, pad), keysOf({K::Right, K::Escape, K::S}));
  EXPECT_EQ(LiveKeys::combine(true, keyboard, Gamepad::State()), keyboard);
  EXPECT_EQ(LiveKeys::combine(true, KeyState(), pad), keysOf({K::S}));
  // Without the focus nothing counts: keys typed into another program, a pad in use there.
  EXPECT_EQ(LiveKeys::combine(false, keyboard, pad), KeyState());
}

TEST(ReplayKeys, PlaysTheScriptPassByPassWithThePlayersEscapeOnly) {
  Script script;
  ASSERT_TRUE(script.parse("2 Right\n# a comment\n1 A S\n"));
  ScriptedKeys player;
  ReplayKeys replay(script, player);

  player.held = keysOf({K::Left, K::Return});  // the player's keys do not drive it
  EXPECT_EQ(replay.read(), keysOf({K::Right}));
  player.held = keysOf({K::Left, K::Escape});  // but Escape still ends it
  EXPECT_EQ(replay.read(), keysOf({K::Right, K::Escape}));
  player.held = KeyState();
  EXPECT_FALSE(replay.finished());
  EXPECT_EQ(replay.read(), keysOf({K::A, K::S}));
  EXPECT_TRUE(replay.finished());
  EXPECT_EQ(replay.read(), KeyState()) << "past its end a script holds nothing";
}

}  // namespace
