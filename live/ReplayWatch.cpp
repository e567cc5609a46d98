/*
 * Steers the playing of a recorded script: it decides whether each pass runs, keeps the window
 * answering while none does, and shows the progress in the title. The caller asks runsPass() each
 * turn, then either plays a pass and calls passed(), or calls idle(). steer() changes the pause,
 * the queued steps and the speed that these read.
 */
#include "live/ReplayWatch.h"

#include <SFML/System/Sleep.hpp>

#include "session/Script.h"
#include "window/GameWindow.h"

ReplayWatch::ReplayWatch(GameWindow& window, FrameTarget& frame, const Script& script)
    : window(window), frame(frame) {
  // A script line stands for `count` passes, so lines of 60 and 120 make 180.
  for (const ScriptLine& line : script.lines) {
    passes += line.count;
  }
}

bool ReplayWatch::runsPass() {
  if (!paused) {
    return true;
  }
  // Each call uses up one step, so three presses of Right let three passes through before the
  // watching rests again.
  if (steps > 0) {
    --steps;
    return true;
  }
  return false;
}

void ReplayWatch::idle() {
  sf::Event event;
  while (frame.pollEvent(event)) {
    // No pass runs to see these: they end the watching here.
    if (event.type == sf::Event::Closed ||
        (event.type == sf::Event::KeyPressed && event.key.code == sf::Keyboard::Escape)) {
      window.close();
    }
  }
  retitle();
  // Whole-number division makes this 16 milliseconds; without the wait a paused replay would spin.
  sf::sleep(sf::milliseconds(1000 / 60));
}

void ReplayWatch::passed() {
  ++shown;
  retitle();
}

namespace {

std::string rateOf(int speed) {
  // 3 gives "8x", 0 gives "1x" and -3 gives "1/8x". The negative speed is turned round first,
  // since a shift by a negative count is undefined.
  return speed >= 0 ? std::to_string(1 << speed) + "x" : "1/" + std::to_string(1 << -speed) + "x";
}

}  // namespace

std::string ReplayWatch::title() const {
  return "Ostrevanne (replay: pass " + std::to_string(shown) + " of " + std::to_string(passes) +
         ", " + rateOf(speed) + (paused ? ", paused)" : ")");
}

std::string ReplayWatch::state() const {
  // The font writes the rate's x as a capital.
  return "PASS " + std::to_string(shown) + " OF " + std::to_string(passes) + "  " + rateOf(speed) +
         (paused ? "  PAUSED" : "");
}

void ReplayWatch::steer(sf::Keyboard::Key key) {
  switch (key) {
    case sf::Keyboard::Space:
      paused = !paused;
      // Steps not yet run are dropped, or they would run at the next pause.
      steps = 0;
      // The pacer counts afresh from the pass after the pause.
      window.restartPacing();
      break;
    case sf::Keyboard::Right:
      if (paused) {
        ++steps;
      }
      break;
    case sf::Keyboard::Up:
    case sf::Keyboard::Down: {
      const int next = speed + (key == sf::Keyboard::Up ? 1 : -1);
      // At either limit the key does nothing, and the pacer is not told again.
      if (next >= kSlowest && next <= kFastest) {
        speed = next;
        window.setPassRate(speed);
      }
      break;
    }
    default:
      break;
  }
}

void ReplayWatch::retitle() {
  const std::string now = title();
  // shownTitle changes only when the window takes the title, so clearing it in windowRemade() is
  // enough to have a new window titled.
  if (now != shownTitle && window.isOpen()) {
    window.setTitle(now);
    shownTitle = now;
  }
}
