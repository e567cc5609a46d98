/*
 * Sits between a replay and its window, passing drawing and events on while reading the steering
 * keys on the way. runsPass() says whether a pass may run, passed() counts one, and idle() serves
 * a turn without one. Idle turns still poll events, so a paused replay can be stepped or resumed.
 * The window title follows this state.
 */
#include "live/ReplayWatch.h"

#include <SFML/System/Sleep.hpp>

#include "session/Script.h"
#include "window/GameWindow.h"

ReplayWatch::ReplayWatch(GameWindow& window, FrameTarget& next, const Script& script)
    : window(window), next(next) {
  // Each script line covers count passes: lines of 10 and 20 make a total of 30.
  for (const ScriptLine& line : script.lines) {
    passes += line.count;
  }
}

bool ReplayWatch::runsPass() {
  if (!paused) {
    return true;
  }
  // Each step lets one pass through and leaves the replay paused.
  if (steps > 0) {
    --steps;
    return true;
  }
  return false;
}

void ReplayWatch::idle() {
  sf::Event event;
  while (pollEvent(event)) {
    // No pass runs to see these: they end the watching here.
    if (event.type == sf::Event::Closed ||
        (event.type == sf::Event::KeyPressed && event.key.code == sf::Keyboard::Escape)) {
      window.close();
    }
  }
  retitle();
  // About 16 ms of rest keeps a paused replay from spinning.
  sf::sleep(sf::milliseconds(1000 / 60));
}

void ReplayWatch::passed() {
  ++shown;
  retitle();
}

std::string ReplayWatch::title() const {
  // The speed is a power of two: 2 shows as 4x, 0 as 1x and -1 as 1/2x.
  const std::string rate =
      speed >= 0 ? std::to_string(1 << speed) + "x" : "1/" + std::to_string(1 << -speed) + "x";
  return "Ostrevanne (replay: pass " + std::to_string(shown) + " of " + std::to_string(passes) +
         ", " + rate + (paused ? ", paused)" : ")");
}

void ReplayWatch::steer(const sf::Event& event) {
  if (event.type != sf::Event::KeyPressed) {
    return;
  }
  switch (event.key.code) {
    case sf::Keyboard::Space:
      paused = !paused;
      // Steps not yet run are dropped, or they would run at the next pause.
      steps = 0;
      // The pacer counts afresh from the pass after the pause.
      window.pacer.started = false;
      break;
    case sf::Keyboard::Right:
      if (paused) {
        ++steps;
      }
      break;
    case sf::Keyboard::Up:
    case sf::Keyboard::Down: {
      // This local hides the frame target of the same name. At either limit the key changes
      // nothing and the pacer is left alone.
      const int next = speed + (event.key.code == sf::Keyboard::Up ? 1 : -1);
      if (next >= kSlowest && next <= kFastest) {
        speed = next;
        window.pacer.speed = speed;
        window.pacer.started = false;
      }
      break;
    }
    case sf::Keyboard::F11:
      // A new window, with the plain title.
      shownTitle.clear();
      break;
    default:
      break;
  }
}

void ReplayWatch::retitle() {
  const std::string now = title();
  // The title is remembered only once set; clearing shownTitle therefore forces the next call to
  // set it again.
  if (now != shownTitle && window.isOpen()) {
    window.setTitle(now);
    shownTitle = now;
  }
}

bool ReplayWatch::isOpen() const {
  return next.isOpen();
}

bool ReplayWatch::pollEvent(sf::Event& event) {
  if (!next.pollEvent(event)) {
    return false;
  }
  // Steering does not consume the event: the caller receives it as well.
  steer(event);
  return true;
}

void ReplayWatch::close() {
  next.close();
}

void ReplayWatch::clear(const sf::Color& colour) {
  next.clear(colour);
}

sf::RenderTarget& ReplayWatch::world() {
  return next.world();
}

void ReplayWatch::setView(const sf::View& view) {
  next.setView(view);
}

// Displaying does not advance the pass count; only passed() does.
void ReplayWatch::display() {
  next.display();
}
