/*
 * Builds the live game in order of dependence: display check, music, window, keys, shell, runner,
 * with later parts handed the earlier ones. A failed display check or window ends open() early
 * with the error set and the later members empty. running(), close() and pass() dereference those
 * members, so they are for use only after open() has returned true.
 */
#include "platform/LiveGame.h"

#include <iostream>

#include "platform/ErrorText.h"
#include "platform/Options.h"
#include "shell/World.h"

bool LiveGame::open(const Options& options, const Script* script) {
  if (const std::string problem = display.problem(); !problem.empty()) {
    error = "cannot open the game window: " + problem;
    return false;
  }
  // Without a sound device no audio object is made at all, and the game plays silent.
  liveMusic.emplace();
  if (liveMusic->silent()) {
    std::cerr << "ostrevanne: no sound device; playing without sound\n";
  }
  // This points into the optional: emptying or replacing liveMusic would leave the log with a
  // dangling pointer.
  music.next = &*liveMusic;

  unsigned scale = options.scale;
  if (scale != 0) {
    // A window larger than the screen would hang off it.
    const sf::VideoMode screen = sf::VideoMode::getDesktopMode();
    const unsigned fits = Options::fittingScale(scale, screen.width, screen.height);
    if (fits != scale) {
      std::cerr << ErrorText::line("ostrevanne", "--scale " + std::to_string(scale) +
                                                     " does not fit the " +
                                                     std::to_string(screen.width) + "x" +
                                                     std::to_string(screen.height) +
                                                     " screen; using --scale " +
                                                     std::to_string(fits));
      scale = fits;
    }
  }
  // A scale of 0 skipped the fit above and takes the World's own window size.
  const sf::Vector2u size = scale == 0
                                ? sf::Vector2u(World::kWindowWidth, World::kWindowHeight)
                                : sf::Vector2u(scale * World::kWidth, scale * World::kHeight);
  window.emplace();
  if (!window->open(size, options.fullScreen)) {
    error = "cannot open the game window";
    return false;
  }
  // F11's re-creation holds the keyboard on the game's own connection meanwhile.
  window->keyboard = display.display;
  layout.emplace(display.display);
  player.emplace(*window, *layout);
  if (script) {
    replay.emplace(*script, *player);
  }
  // The cast makes both arms a KeySource, so the shell reads a script and the player alike.
  shell =
      std::make_unique<Shell>(*window, replay ? static_cast<KeySource&>(*replay) : *player, music);
  runner.emplace(*shell, music, *window);
  return true;
}
