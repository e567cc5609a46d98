#include "live/PauseScreen.h"

#include <SFML/Graphics/Sprite.hpp>
#include <cmath>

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
  // At rest until the window has an event, or a pad's button may have come (SFML reads
  // the pads as it reads the window's events).
  window.rest(kRestMs);
  sf::Event event;
  while (frame.pollEvent(event)) {
    if (event.type == sf::Event::Closed ||
        (event.type == sf::Event::KeyPressed && event.key.code == sf::Keyboard::Escape)) {
      window.close();
    }
  }
  if (!window.isOpen() || !window.pictureDue) {
    return;
  }
  window.pictureDue = false;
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
}

void PauseScreen::pauseChanged(bool paused, GameWindow& window, LiveMusic& music) {
  if (paused) {
    music.hold();
    // The sign goes up at once, not a pass later.
    window.pictureDue = true;
    return;
  }
  music.release();
  // The next pass draws with the view the last one left, as if no pause had been.
  window.restoreWorldView();
  window.restartPacing();
}
