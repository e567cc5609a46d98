#include <SFML/OpenGL.hpp>
#include <SFML/Window/Event.hpp>
#include <cstdio>

#include "bench/PacingRun.h"
#include "shell/GameWindow.h"

// The floor the game is measured against: the game's window with its settings and its
// pacer, cleared and presented, nothing else.
int main(int argc, char** argv) {
  int passes = 1800;
  if (!readIntOption(argc, argv, "passes", passes)) {
    std::fprintf(stderr, "usage: ostrevanne-pacing-empty [--passes N]\n");
    return 2;
  }
  GameWindow window(sf::VideoMode(512, 480, 32), "Ostrevanne", sf::Style::Default,
                    sf::ContextSettings(0, 0, 0, 2, 0));
  if (!window.isOpen()) {
    std::fprintf(stderr, "ostrevanne-pacing-empty: cannot open the window\n");
    return 1;
  }
  PacingRun run(passes);
  // The pacer restarts its count after a stall, so its start is taken after the first pass.
  PacingRun::Clock::time_point firstPresented;
  for (int pass = 0; pass < passes; ++pass) {
    sf::Event event;
    while (window.pollEvent(event)) {
    }
    window.clear(sf::Color::Green);
    window.display();
    run.passPresented();
    if (pass == 0) {
      firstPresented = window.pacer.start;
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
