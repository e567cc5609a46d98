#include "live/PauseScreen.h"

#include <SFML/Graphics/Sprite.hpp>
#include <chrono>
#include <cmath>
#include <thread>

#include "audio/LiveMusic.h"
#include "base/DataFile.h"
#include "live/LiveFrame.h"
#include "shell/World.h"
#include "window/GameWindow.h"

PauseScreen::PauseScreen() {
  DataFile("img/paused.png", DataFile::kPicture).loadInto(sign);
}

void PauseScreen::show(LiveFrame& frame) {
  GameWindow& window = frame.window;
  sf::Event event;
  while (frame.pollEvent(event)) {
    if (event.type == sf::Event::Closed ||
        (event.type == sf::Event::KeyPressed && event.key.code == sf::Keyboard::Escape)) {
      window.close();
    }
  }
  if (!window.isOpen()) {
    return;
  }
  // Drawn on the window itself, past GameWindow's world-image path, in window pixels.
  sf::RenderWindow& screen = window;
  const sf::Vector2u size = screen.getSize();
  screen.setView(
      sf::View(sf::FloatRect(0, 0, static_cast<float>(size.x), static_cast<float>(size.y))));
  screen.clear(sf::Color::Black);
  const GameWindow::Picture picture = GameWindow::fit(size);
  if (frame.hasKept) {
    sf::Sprite last(frame.kept);
    last.setScale(picture.scale / frame.keptScale, picture.scale / frame.keptScale);
    last.setPosition(picture.origin);
    screen.draw(last, sf::RenderStates(sf::BlendNone));
  }
  const sf::Vector2u signSize = sign.getSize();
  if (signSize.x > 0) {
    // Centred on the world, in world pixels, so it looks like the game's own pictures.
    sf::Sprite over(sign);
    over.setScale(picture.scale, picture.scale);
    const float left = std::floor((World::kWidth - static_cast<float>(signSize.x)) / 2);
    const float top = std::floor((World::kHeight - static_cast<float>(signSize.y)) / 2);
    over.setPosition(picture.origin.x + left * picture.scale,
                     picture.origin.y + top * picture.scale);
    screen.draw(over);
  }
  screen.display();
  std::this_thread::sleep_for(std::chrono::milliseconds(1000 / kShowsPerSecond));
}

void PauseScreen::pauseChanged(bool paused, GameWindow& window, LiveMusic& music) {
  if (paused) {
    music.hold();
    return;
  }
  music.release();
  // The next pass draws with the view the last one left, as if no pause had been.
  window.setView(window.worldImage.getView());
  window.pacer.started = false;
}
