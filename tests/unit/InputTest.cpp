// The live keys without a live keyboard: the pad's mapping onto the game keys, the focus
// rule over keyboard and pad together, a press shorter than a pass, and a script played in
// the window.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestSupport.h"
#include "input/Gamepad.h"
#include "input/KeyTaps.h"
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

sf::Event keyEvent(sf::Event::EventType type, K::Key code) {
  sf::Event event{};
  event.type = type;
  event.key.code = code;
  return event;
}

TEST(KeyTaps, APressBetweenTwoLooksIsHeldForTheNextPass) {
  const sf::Event pressA = keyEvent(sf::Event::KeyPressed, K::A);
  const sf::Event releaseA = keyEvent(sf::Event::KeyReleased, K::A);
  // A pass: the window's events since the last look, then the keys down at this look.
  struct Pass {
    std::vector<sf::Event> events;
    std::vector<K::Key> held;
    std::vector<K::Key> seen;
  };
  struct Case {
    const char* name;
    std::vector<Pass> passes;
  };
  const Case cases[] = {
      {"a tap between two looks: held for one pass",
       {{{pressA, releaseA}, {}, {K::A}}, {{}, {}, {}}}},
      {"a key held over looks: as held, and gone at its release",
       {{{pressA}, {K::A}, {K::A}}, {{}, {K::A}, {K::A}}, {{releaseA}, {}, {}}}},
      {"a press the last look saw, its event read after it: not a second pass",
       {{{}, {K::A}, {K::A}}, {{pressA, releaseA}, {}, {}}}},
      {"two keys tapped at once, beside one held",
       {{{pressA, releaseA, keyEvent(sf::Event::KeyPressed, K::Escape)},
         {K::Left},
         {K::A, K::Escape, K::Left}}}},
      {"a release alone is no press", {{{releaseA}, {}, {}}}},
  };
  for (const Case& c : cases) {
    KeyTaps taps;
    for (std::size_t p = 0; p < c.passes.size(); ++p) {
      for (const sf::Event& event : c.passes[p].events) {
        taps.note(event);
      }
      EXPECT_EQ(taps.seenBy(keysIn(c.passes[p].held)), keysIn(c.passes[p].seen))
          << c.name << ", pass " << p;
    }
  }
}

TEST(KeyTaps, WhatNoPassSawIsForgotten) {
  KeyTaps taps;
  // Tapped while paused: the pass after the pause does not see it.
  taps.note(keyEvent(sf::Event::KeyPressed, K::Return));
  taps.forget();
  EXPECT_EQ(taps.seenBy(KeyState()), KeyState());
  // A key held at the last look before the pause, then tapped quickly after it: a new
  // press, which the next pass sees.
  taps.seenBy(keysOf({K::A}));
  taps.forget();
  taps.note(keyEvent(sf::Event::KeyPressed, K::A));
  taps.note(keyEvent(sf::Event::KeyReleased, K::A));
  EXPECT_EQ(taps.seenBy(KeyState()), keysOf({K::A}));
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
