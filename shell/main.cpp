#include <iostream>

#include "shell/DisplayConnection.h"
#include "shell/GameWindow.h"
#include "shell/LiveKeys.h"
#include "shell/LiveMusic.h"
#include "shell/Shell.h"

int main() {
  const DisplayConnection display;
  if (!display.isOpen()) {
    std::cerr << "ostrevanne: cannot open the game window: no X display (is DISPLAY set?)\n";
    return 1;
  }
  // Without a sound device no audio object is made at all, and the game plays silent.
  LiveMusic music;
  if (music.silent()) {
    std::cerr << "ostrevanne: no sound device; playing without sound\n";
  }

  GameWindow window(sf::VideoMode(512, 480, 32), "Ostrevanne", sf::Style::Default,
                    sf::ContextSettings(0, 0, 0, 2, 0));
  if (!window.isOpen()) {
    std::cerr << "ostrevanne: cannot open the game window\n";
    return 1;
  }
  LiveKeys keys;

  // The live side of every seam, chosen here.
  Shell shell(window, keys, music);
  while (window.isOpen()) {
    shell.pass();
  }
  return 0;
}
