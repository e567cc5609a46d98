#include <SFML/OpenGL.hpp>
#include <SFML/Window/Keyboard.hpp>
#include <cstdio>
#include <iostream>
#include <string>

#include "audio/LiveMusic.h"
#include "bench/KeyHolder.h"
#include "bench/PacingRun.h"
#include "bench/StageOneKeys.h"
#include "input/KeyboardLayout.h"
#include "input/LiveKeys.h"
#include "input/LivePads.h"
#include "process/DisplayConnection.h"
#include "session/ScriptedKeys.h"
#include "shell/Shell.h"
#include "shell/World.h"
#include "window/GameWindow.h"

// The game as shell/main.cpp starts and runs it, for a set number of passes: the title
// phase, then Return, then stage one played. Each pass is timed at its end, after its
// display and the pacer's wait.
int main(int argc, char** argv) {
  int passes = 1800;
  int titlePasses = 900;
  int scale = 0;
  if (!readIntOption(argc, argv, "passes", passes) ||
      !readIntOption(argc, argv, "title-passes", titlePasses) ||
      !readIntOption(argc, argv, "scale", scale)) {
    std::fprintf(stderr,
                 "usage: ostrevanne-pacing-game [--passes N] [--title-passes M] "
                 "[--scripted-keys] [--fullscreen] [--scale K]\n");
    return 2;
  }

  const DisplayConnection display;
  if (const std::string problem = display.problem(); !problem.empty()) {
    std::cerr << "ostrevanne-pacing-game: " << problem << "\n";
    return 1;
  }
  // --scripted-keys: held in the scripted side instead of on the X server, to see what live
  // reads cost. --fullscreen: the game full screen in the desktop's mode.
  bool scripted = false;
  bool fullScreen = false;
  for (int i = 1; i < argc; ++i) {
    scripted = scripted || std::string(argv[i]) == "--scripted-keys";
    fullScreen = fullScreen || std::string(argv[i]) == "--fullscreen";
  }
  LiveMusic music;
  GameWindow window;
  // --scale K: a window of K times the world, as the game's own option opens.
  const sf::Vector2u size = scale == 0
                                ? sf::Vector2u(World::kWindowWidth, World::kWindowHeight)
                                : sf::Vector2u(static_cast<unsigned>(scale) * World::kWidth,
                                               static_cast<unsigned>(scale) * World::kHeight);
  if (!window.open(size, fullScreen)) {
    std::cerr << "ostrevanne-pacing-game: cannot open the game window\n";
    return 1;
  }
  ScriptedKeys scriptedKeys;
  KeyboardLayout layout(display.display);
  const KeyBindings bindings;  // the game's own keys: no settings file is read
  const LivePads pads;         // none is plugged in here: the keyboard plays
  LiveKeys liveKeys(window, layout, bindings, pads);
  KeyHolder keys(scripted ? nullptr : display.display, scriptedKeys);
  KeySource& keySource = keys.live() ? static_cast<KeySource&>(liveKeys) : scriptedKeys;
  Shell shell(window, keySource, music);
  PacingRun run(passes);
  PacingRun::Clock::time_point firstPresented;
  for (int pass = 0; pass < passes && window.isOpen(); ++pass) {
    if (pass < titlePasses - 1) {
      keys.hold({});
    } else if (pass == titlePasses - 1) {
      keys.hold({sf::Keyboard::Return});
    } else {
      keys.hold(stageOneKeysAt(pass - titlePasses));
    }
    shell.pass();
    run.passPresented();
    if (pass == 0) {
      firstPresented = window.pacing().start;
    }
  }
  keys.hold({});

  std::printf("keys %s\n", keys.live() ? "live" : "scripted");
  std::printf("window %ux%u\n", window.getSize().x, window.getSize().y);
  std::printf("present %s\n", window.presentWay());
  std::printf("renderer %s\n", reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
  std::printf("stage_one_reached %d\n", shell.currentIndex == 1 ? 1 : 0);
  // Where the keys took the hero: the same for live and scripted keys when every key
  // change reached the server before its pass.
  std::printf("hero_x %.2f\n", static_cast<double>(shell.stageOne.player.x));
  PacingRun::reportStartup(firstPresented);
  run.reportPhase("all", 0, passes - 1);
  // The switching pass loads pictures, and the passes after it compile new shaders.
  run.reportPhase("title", PacingRun::kSettlePasses, titlePasses - 2);
  run.reportPhase("stage", titlePasses + PacingRun::kSettlePasses, passes - 1);
  PacingRun::reportPeakMemory();
  PacingRun::reportThreads();
  return 0;
}
