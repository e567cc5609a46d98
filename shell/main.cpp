#include <iostream>

#include "shell/DataFolder.h"
#include "shell/DisplayConnection.h"
#include "shell/GameWindow.h"
#include "shell/MusicTrack.h"
#include "shell/Platform.h"
#include "shell/Shell.h"

int main() {
  // An installed game reads its pictures and music from its own data folder; paths given
  // on the command line go through DataFolder::absolute.
  DataFolder::enter();
  const DisplayConnection display;
  if (!display.isOpen()) {
    std::cerr << "ostrevanne: cannot open the game window: no X display (is DISPLAY set?)\n";
    return 1;
  }
  // Without a sound device no audio object is made at all, and the game plays silent.
  MusicTrack::soundEnabled = Platform::soundDeviceAvailable();
  if (!MusicTrack::soundEnabled) {
    std::cerr << "ostrevanne: no sound device; playing without sound\n";
  }

  // Paced by its own display() to 60 passes a second (see GameWindow), not by
  // setFramerateLimit.
  GameWindow window(sf::VideoMode(512, 480, 32), "Ostrevanne", sf::Style::Default,
                    sf::ContextSettings(0, 0, 0, 2, 0));
  if (!window.isOpen()) {
    std::cerr << "ostrevanne: cannot open the game window\n";
    return 1;
  }

  Shell shell;
  while (window.isOpen()) {
    shell.pass(window);
  }
  return 0;
}
