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

// An empty list gives a default KeyState, which is what the rows that expect no key compare with.
KeyState keysIn(const std::vector<K::Key>& keys) {
  KeyState state;
  for (K::Key key : keys) {
    state.set(key);
  }
  return state;
}

// The axes and buttons keep their defaults, so a row's hold function sets only the controls it is
// about; the row "nothing held" checks that those defaults press no key.
Gamepad::State connectedPad() {
  Gamepad::State pad;
  pad.connected = true;
  return pad;
}

TEST(Gamepad, MapsOntoTheGameKeys) {
  struct Case {
    const char* name;
    // A plain function pointer is enough because the lambdas in the table capture nothing; one
    // that captured would not convert.
    void (*hold)(Gamepad::State&);
    std::vector<K::Key> keys;
  };
  // The stick rows fix the threshold as strictly beyond 50: 51 and -51 press a key, 50 and -49.9
  // do not.
  const Case cases[] = {
      {"nothing held", [](Gamepad::State&) {}, {}},
      {"D-pad left", [](Gamepad::State& p) { p.povX = -100; }, {K::Left}},
      {"D-pad right", [](Gamepad::State& p) { p.povX = 100; }, {K::Right}},
      {"D-pad down", [](Gamepad::State& p) { p.povY = 100; }, {K::Down}},
      {"D-pad up: no key", [](Gamepad::State& p) { p.povY = -100; }, {}},
      {"D-pad down and right",
       [](Gamepad::State& p) { p.povX = 100, p.povY = 100; },
       {K::Right, K::Down}},
      {"stick left past half way", [](Gamepad::State& p) { p.x = -51; }, {K::Left}},
      {"stick right past half way", [](Gamepad::State& p) { p.x = 51; }, {K::Right}},
      {"stick down past half way", [](Gamepad::State& p) { p.y = 51; }, {K::Down}},
      {"stick at half way: nothing", [](Gamepad::State& p) { p.x = 50, p.y = 50; }, {}},
      {"stick just short of it", [](Gamepad::State& p) { p.x = -49.9f; }, {}},
      {"stick up: no key", [](Gamepad::State& p) { p.y = -100; }, {}},
      {"button 0 jumps", [](Gamepad::State& p) { p.buttons[0] = true; }, {K::S}},
      {"button 2 thrusts", [](Gamepad::State& p) { p.buttons[2] = true; }, {K::A}},
      {"button 7 (Start) is Return", [](Gamepad::State& p) { p.buttons[7] = true; }, {K::Return}},
      {"every other button: nothing",
       [](Gamepad::State& p) {
         // Running to SFML's full button count and leaving out the three mapped ones catches a
         // stray mapping on any other button.
         for (unsigned b = 0; b < sf::Joystick::ButtonCount; ++b) {
           p.buttons[b] = b != 0 && b != 2 && b != 7;
         }
       },
       {}},
      {"all at once, and still no Escape",
       [](Gamepad::State& p) {
         for (bool& b : p.buttons) {
           b = true;
         }
         // The D-pad points left while the stick points right, and the row expects both Left and
         // Right: the two sources add up and neither overrides the other.
         p.povX = -100, p.x = 100, p.povY = 100;
       },
       {K::Left, K::Right, K::Down, K::S, K::A, K::Return}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Gamepad::State pad = connectedPad();
    c.hold(pad);
    EXPECT_EQ(Gamepad::keys(pad), keysIn(c.keys)) << "connected";
    // The controls are still held here and only the flag changes, so keys() has to look at
    // connected itself.
    pad.connected = false;
    EXPECT_EQ(Gamepad::keys(pad), KeyState()) << "a pad pulled out holds nothing";
  }
}

TEST(LiveKeys, KeyboardAndPadTogetherOnlyWithTheFocus) {
  Gamepad::State pad = connectedPad();
  // The pad gives S, which the keyboard state lacks, so the first check below can tell the union
  // from either source alone.
  pad.buttons[Gamepad::kJumpButton] = true;
  const KeyState keyboard = keysOf({K::Right, K::Escape});

  EXPECT_EQ(LiveKeys::combine(true, keyboard, pad), keysOf({K::Right, K::Escape, K::S}));
  EXPECT_EQ(LiveKeys::combine(true, keyboard, Gamepad::State()), keyboard);
  EXPECT_EQ(LiveKeys::combine(true, KeyState(), pad), keysOf({K::S}));
  // Without the focus nothing counts: keys typed into another program, a pad in use there.
  EXPECT_EQ(LiveKeys::combine(false, keyboard, pad), KeyState());
}

TEST(ReplayKeys, PlaysTheScriptPassByPassWithThePlayersEscapeOnly) {
  // The script lasts three passes: two with Right, then one with A and S; its comment line takes
  // none. Every read() uses up a pass, so the order of the calls below matters.
  Script script;
  ASSERT_TRUE(script.parse("2 Right\n# a comment\n1 A S\n"));
  ScriptedKeys player;
  // The later changes to player.held must show in what replay reads, so player has to outlive it.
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
