/*
 * Runs the window while the game is paused: it waits briefly, handles events and redraws the kept
 * frame with the sign and overlay only when something has changed. show() is one such turn;
 * stale() compares the sign's line and the overlay with what was drawn last, and draw() rebuilds
 * the sign when its line differs. draw() leaves the window with a view in window pixels, so
 * pauseChanged() must put the world's view back before passes resume.
 */
#include "live/PauseScreen.h"

#include <SFML/Graphics/Sprite.hpp>
#include <cmath>
#include <optional>

#include "audio/LiveMusic.h"
#include "base/DataFile.h"
#include "live/LiveFrame.h"
#include "live/PauseState.h"
#include "overlay/KeyWords.h"
#include "overlay/PixelText.h"
#include "shell/World.h"
#include "window/GameWindow.h"

// PAUSE and TEXT are kept by reference and must outlive this object. The tablet's width serves as
// the test for a loaded picture: stale() and draw() leave the sign out unless it is kTabletWidth.
PauseScreen::PauseScreen(const PauseState& pause, const PixelText& text)
    : pause(pause), text(text) {
  DataFile("img/paused.png", DataFile::kPicture).loadInto(tablet);
}

void PauseScreen::show(LiveFrame& frame) {
  GameWindow& window = frame.window;
  // What changed since the last turn (a notice, a pad) is drawn at once, and what the
  // events bring is drawn on this turn.
  window.pictureDue = window.pictureDue || stale();
  // At rest until the window has an event, or a pad's button may have come.
  window.rest(kRestMs);
  sf::Event event;
  while (frame.pollEvent(event)) {
    if (event.type == sf::Event::Closed ||
        (event.type == sf::Event::KeyPressed && event.key.code == sf::Keyboard::Escape)) {
      window.close();
    }
  }
  // Asked again after the events, which may have changed the keys' line or the overlay. A window
  // closed just above is not drawn.
  if (!window.isOpen() || !(window.pictureDue || stale())) {
    return;
  }
  window.pictureDue = false;
  draw(frame);
}

// The line counts only with a usable tablet. Without one draw() never updates shownLine, so the
// comparison would stay unequal and the picture would be redrawn every turn.
bool PauseScreen::stale() const {
  return (overlayChanged && overlayChanged()) ||
         (tablet.getSize().x == kTabletWidth &&
          line(pause, padConnected && padConnected(), text) != shownLine);
}

void PauseScreen::draw(LiveFrame& frame, bool withSign) {
  GameWindow& window = frame.window;
  // Drawn on the window itself, past GameWindow's world-image path, in window pixels.
  sf::RenderWindow& screen = window;
  const sf::Vector2u size = screen.getSize();
  screen.setView(
      sf::View(sf::FloatRect(0, 0, static_cast<float>(size.x), static_cast<float>(size.y))));
  screen.clear(sf::Color::Black);
  const GameWindow::Picture picture = GameWindow::fit(size);
  if (frame.hasKept) {
    sf::Sprite last(frame.kept);
    // The kept frame has its own scale: one kept at 2 and shown in a picture at 3 is enlarged by
    // 1.5.
    last.setScale(picture.scale / frame.keptScale, picture.scale / frame.keptScale);
    last.setPosition(picture.origin);
    screen.draw(last, sf::RenderStates(sf::BlendNone));
  }
  if (withSign && tablet.getSize().x == kTabletWidth) {
    const std::string now = line(pause, padConnected && padConnected(), text);
    // The sign is composed and uploaded again only for a new line or the first time.
    if (now != shownLine || signTexture.getSize().x == 0) {
      shownLine = now;
      signTexture.loadFromImage(sign(tablet, text, now));
    }
    // Centred on the world, in world pixels, so it looks like the game's own pictures.
    const sf::Vector2u signSize = signTexture.getSize();
    sf::Sprite over(signTexture);
    over.setScale(picture.scale, picture.scale);
    const float left = std::floor((World::kWidth - static_cast<float>(signSize.x)) / 2);
    const float top = std::floor((World::kHeight - static_cast<float>(signSize.y)) / 2);
    over.setPosition(picture.origin.x + left * picture.scale,
                     picture.origin.y + top * picture.scale);
    screen.draw(over);
  }
  // After the sign, so that the overlay lies on top of it.
  frame.drawOverlay(screen, picture);
  screen.display();
}

// Tries all keys with the pad's button, then the first key with the button, then the first key
// alone. The text has room for 220 pixels, kMostWidth less both margins. The last try is returned
// even if it is wider.
std::string PauseScreen::line(const PauseState& pause, bool padConnected, const PixelText& text) {
  const std::optional<int> button = padConnected && !pause.padButtons.empty()
                                        ? std::optional<int>(pause.padButtons[0])
                                        : std::nullopt;
  // With no keys the range is empty, since stepping past begin() would be invalid.
  std::vector<sf::Keyboard::Key> first(pause.keys.begin(),
                                       pause.keys.begin() + (pause.keys.empty() ? 0 : 1));
  std::string said;
  for (const auto& [keys, pad] : {std::pair{pause.keys, button}, std::pair{first, button},
                                  std::pair{first, std::optional<int>()}}) {
    said = "PRESS " + KeyWords::either(keys, pad) + " TO PLAY ON";
    if (text.width(said) + 2 * kLineMargin <= kMostWidth) {
      break;
    }
  }
  return said;
}

// Widens the tablet by repeating one column on each side of the word. A line of 150 pixels gives a
// width of 170 and 50 extra: columns 0 to 19 stay, column 20 fills 20 to 44, the middle moves to
// 45 to 124, column 100 fills 125 to 149, and the right edge ends at 169. TABLET must be
// kTabletWidth wide.
sf::Image PauseScreen::sign(const sf::Image& tablet, const PixelText& text,
                            const std::string& line) {
  const int width =
      std::min(kMostWidth, std::max(kTabletWidth, text.width(line) + 2 * kLineMargin));
  const int height = static_cast<int>(tablet.getSize().y);
  const int extra = width - kTabletWidth;
  // An odd extra puts the spare column on the right: 45 splits into 22 and 23.
  const int leftExtra = extra / 2;
  sf::Image result;
  result.create(static_cast<unsigned>(width), static_cast<unsigned>(height));
  const auto copy = [&](int from, int to, int columns) {
    result.copy(tablet, static_cast<unsigned>(to), 0, sf::IntRect(from, 0, columns, height));
  };
  copy(0, 0, kLeftStretch);
  for (int x = 0; x < leftExtra; ++x) {
    copy(kLeftStretch, kLeftStretch + x, 1);
  }
  copy(kLeftStretch, kLeftStretch + leftExtra, kRightStretch - kLeftStretch);
  for (int x = 0; x < extra - leftExtra; ++x) {
    copy(kRightStretch, kRightStretch + leftExtra + x, 1);
  }
  copy(kRightStretch, kRightStretch + extra, kTabletWidth - kRightStretch);
  text.write(result, (width - text.width(line)) / 2, kLineTop, line, PixelText::kSign);
  return result;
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
  // Otherwise the time spent paused would count against the passes that follow.
  window.restartPacing();
}
