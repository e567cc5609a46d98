#include "window/GameWindow.h"

#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/VertexArray.hpp>
#include <algorithm>
#include <cmath>

#include "shell/World.h"
#include "window/x11/KeyboardGrab.h"

namespace {

const char* const kTitle = "Ostrevanne";

// The bits a pixel the window asks for. SFML gives the window the visual nearest to them,
// and X refuses a window deeper than the screen (BadMatch): a screen of fewer than 24 bits
// (16 under VNC, say) gets its own depth. A 24-bit screen keeps the 32 it always got, the
// visual every frame has been drawn through.
unsigned windowBits() {
  const unsigned desktop = sf::VideoMode::getDesktopMode().bitsPerPixel;
  return desktop >= 24 ? 32 : desktop;
}

}  // namespace

GameWindow::Picture GameWindow::fit(sf::Vector2u size) {
  const float across = static_cast<float>(size.x) / World::kWidth;
  const float down = static_cast<float>(size.y) / World::kHeight;
  float scale = std::min(across, down);
  // Whole scales keep every world pixel square; only a window smaller than the world
  // itself gets a fractional one.
  if (scale >= 1.0f) {
    scale = std::floor(scale);
  }
  const float left = std::floor((static_cast<float>(size.x) - scale * World::kWidth) / 2);
  const float top = std::floor((static_cast<float>(size.y) - scale * World::kHeight) / 2);
  return {scale, {std::max(left, 0.0f), std::max(top, 0.0f)}};
}

bool GameWindow::open(sf::Vector2u size, bool startFullScreen) {
  windowedSize = size;
  if (!worldImage.create(World::kWidth, World::kHeight)) {
    return false;
  }
  // Before the shell first sets the world view, a target shows its default view: 1:1 with
  // the window's pixels. The world image starts with the view that gives the same picture
  // as a 512x480 window's default view, scaled.
  worldImage.setView(sf::View(sf::FloatRect(0, 0, World::kWindowWidth, World::kWindowHeight)));
  return create(startFullScreen);
}

bool GameWindow::create(bool full) {
  presenter.release();
  const sf::ContextSettings settings(0, 0, 0, 2, 0);
  if (full) {
    sf::RenderWindow::create(sf::VideoMode::getDesktopMode(), kTitle, sf::Style::Fullscreen,
                             settings);
  } else {
    sf::RenderWindow::create(sf::VideoMode(windowedSize.x, windowedSize.y, windowBits()), kTitle,
                             sf::Style::Default, settings);
  }
  fullScreen = full;
  if (!sf::RenderWindow::isOpen()) {
    return false;
  }
  // The world image's draws set their GL states once per target, not per context: in the
  // new window's context they would draw nothing (the clear alone shows) until something
  // else there set them, as the window's own draws do on the GL path.
  worldImage.resetGLStates();
  focused = hasFocus();
  layOut();
  return true;
}

void GameWindow::toggleFullScreen() {
  if (!fullScreen) {
    windowedSize = getSize();
  }
  const sf::View view = worldImage.getView();
  // A new window in the same GL context group: the textures live on.
  if (!create(!fullScreen)) {
    return;
  }
  setView(view);
}

void GameWindow::layOut() {
  const sf::Vector2u size = getSize();
  if (!fullScreen) {
    windowedSize = size;
  }
  const bool wasDirect = direct;
  direct = size.x == World::kWindowWidth && size.y == World::kWindowHeight;
  if (direct && !wasDirect) {
    sf::RenderWindow::setView(worldImage.getView());
  }
}

bool GameWindow::pollEvent(sf::Event& event) {
  // F11 is applied once the window's events are all read: making the window again drops
  // whatever the old one still had queued, further F11 presses among them. An even count
  // leaves the mode as it was; the new window's own events are read after it.
  while (!sf::RenderWindow::pollEvent(event)) {
    const bool toggle = pendingToggles % 2 != 0;
    pendingToggles = 0;
    if (!toggle || !sf::RenderWindow::isOpen()) {
      return false;
    }
    remake();
  }
  take(event);
  return true;
}

void GameWindow::take(const sf::Event& event) {
  switch (event.type) {
    case sf::Event::GainedFocus:
      focused = true;
      break;
    case sf::Event::LostFocus:
      focused = false;
      break;
    case sf::Event::Resized:
      layOut();
      break;
    case sf::Event::KeyPressed:
      if (focused) {
        pressed.push_back(event.key.code);
      }
      if (event.key.code == sf::Keyboard::F11) {
        ++pendingToggles;
      }
      break;
    default:
      break;
  }
}

void GameWindow::remake() {
  // Between the old window and the new one no window of the game's can take a key: the
  // keyboard is held on the game's own connection meanwhile, and its F11 presses count.
  KeyboardGrab grab(keyboard);
  // What came to the old window before the grab goes with it unless read now.
  sf::Event event;
  while (sf::RenderWindow::pollEvent(event)) {
    take(event);
    if (event.type == sf::Event::Closed) {
      close();
      return;
    }
  }
  // Another press among them undoes the toggle that was due.
  if (pendingToggles % 2 == 0) {
    toggleFullScreen();
  }
  pendingToggles = grab.release();
}

void GameWindow::drawBars(sf::Vector2u size, const sf::FloatRect& picture) {
  const float width = static_cast<float>(size.x);
  const float height = static_cast<float>(size.y);
  const float right = picture.left + picture.width;
  const float bottom = picture.top + picture.height;
  const sf::FloatRect bars[] = {
      {0, 0, width, picture.top},                          // above
      {0, bottom, width, height - bottom},                 // below
      {0, picture.top, picture.left, picture.height},      // left
      {right, picture.top, width - right, picture.height}  // right
  };
  sf::VertexArray quads(sf::Quads);
  for (const sf::FloatRect& bar : bars) {
    if (bar.width <= 0 || bar.height <= 0) {
      continue;
    }
    const float r = bar.left + bar.width;
    const float b = bar.top + bar.height;
    for (const sf::Vector2f corner : {sf::Vector2f(bar.left, bar.top), sf::Vector2f(bar.left, b),
                                      sf::Vector2f(r, b), sf::Vector2f(r, bar.top)}) {
      quads.append(sf::Vertex(corner, sf::Color::Black));
    }
  }
  sf::RenderWindow::draw(quads, sf::RenderStates(sf::BlendNone));
}

sf::RenderTarget& GameWindow::world() {
  if (direct) {
    return *this;
  }
  return worldImage;
}

void GameWindow::clear(const sf::Color& colour) {
  world().clear(colour);
}

void GameWindow::setView(const sf::View& view) {
  worldImage.setView(view);
  if (direct) {
    sf::RenderWindow::setView(view);
  }
}

void GameWindow::display() {
  if (direct) {
    // Back to 512x480 from a size shown through X: the window is OpenGL's alone again.
    presenter.release();
  } else {
    worldImage.display();
    const sf::Vector2u size = getSize();
    const Picture picture = fit(size);
    if (presenter.present(worldImage, getSystemHandle(), size, picture.scale, picture.origin)) {
      pacer.wait();
      return;
    }
    sf::RenderWindow::setView(
        sf::View(sf::FloatRect(0, 0, static_cast<float>(size.x), static_cast<float>(size.y))));
    // The picture and the bars around it cover every window pixel once, unblended: the
    // software renderer pays for each pixel written, and a full-window clear beneath the
    // picture would write most of them twice.
    sf::Sprite image(worldImage.getTexture());
    image.setScale(picture.scale, picture.scale);
    image.setPosition(picture.origin);
    sf::RenderWindow::draw(image, sf::RenderStates(sf::BlendNone));
    drawBars(size, image.getGlobalBounds());
  }
  sf::RenderWindow::display();
  pacer.wait();
}
