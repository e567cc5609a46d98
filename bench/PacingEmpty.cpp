#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/OpenGL.hpp>
#include <SFML/Window/Event.hpp>
#include <cstdio>

#include "bench/PacingRun.h"
#include "shell/World.h"
#include "window/FramePacer.h"

// The floor the game is measured against: a window as the game opens its own, with the
// game's pacer, cleared and presented, nothing else.
int main(int argc, char** argv) {
  int passes = 1800;
  if (!readIntOption(argc, argv, "passes", passes)) {
    std::fprintf(stderr, "usage: ostrevanne-pacing-empty [--passes N]\n");
    return 2;
  }
  sf::RenderWindow window(sf::VideoMode(World::kWindowWidth, World::kWindowHeight, 32),
                          "Ostrevanne", sf::Style::Default, sf::ContextSettings(0, 0, 0, 2, 0));
  if (!window.isOpen()) {
    std::fprintf(stderr, "ostrevanne-pacing-empty: cannot open the window\n");
    return 1;
  }
  FramePacer pacer;
  PacingRun run(passes);
  // The pacer restarts its count after a stall, so its start is taken after the first pass.
  PacingRun::Clock::time_point firstPresented;
  for (int pass = 0; pass < passes; ++pass) {
    sf::Event event;
    while (window.pollEvent(event)) {
    }
    window.clear(sf::Color::Green);
    window.display();
    pacer.wait();
    run.passPresented();
    if (pass == 0) {
      firstPresented = pacer.start;
    }
  }
  PacingRun::reportStartup(firstPresented);
  std::printf("renderer %s\n", reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
  run.reportPhase("all", 0, passes - 1);
  run.reportPhase("steady", PacingRun::kSettlePasses, passes - 1);
  PacingRun::reportPeakMemory();
  PacingRun::reportThreads();
  return 0;
}
