#include "window/GameWindow.h"

#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/VertexArray.hpp>
#include <algorithm>
#include <chrono>
#include <cmath>

#include "shell/World.h"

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
  // Each new window starts with the desktop's auto-repeat on, which would make a key held
  // into many presses.
  setKeyRepeatEnabled(false);
  // The world image's draws set their GL states once per target, not per context: in the
  // new window's context they would draw nothing (the clear alone shows) until something
  // else there set them, as the window's own draws do on the GL path.
  worldImage.resetGLStates();
  focused = hasFocus();
  layOut();
  watch.follow(getSystemHandle());
  pictureDue = true;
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
  // Through X the 512x480 window too is cheaper: a quarter of the pixels drawn, and the
  // same picture, every world position being a whole world pixel.
  direct = size.x == World::kWindowWidth && size.y == World::kWindowHeight && !presenter.wanted();
  if (direct && !wasDirect) {
    sf::RenderWindow::setView(worldImage.getView());
  }
}

bool GameWindow::pollEvent(sf::Event& event) {
  // A full-screen toggle is done once the window's events are all read: making the window
  // again drops whatever the old one still had queued. First the keyboard is held on the
  // game's own connection, so that between the old window and the new one no key is lost,
  // and what came to the old window before the hold is read, to the caller too: a press
  // among it may undo the toggle. An even count leaves the mode as it was.
  while (!sf::RenderWindow::pollEvent(event)) {
    const bool toggle = pendingToggles % 2 != 0 && sf::RenderWindow::isOpen();
    if (!grab) {
      if (!toggle) {
        pendingToggles = 0;
        return false;
      }
      grab.emplace(keyboard);
      continue;
    }
    if (toggle) {
      toggleFullScreen();
    }
    // The toggles asked for while the keyboard was held count for the new window.
    pendingToggles = grab->release();
    grab.reset();
  }
  if (repeats(event)) {
    return pollEvent(event);
  }
  take(event);
  return true;
}

bool GameWindow::repeats(const sf::Event& event) {
  // SFML drops the desktop's repeat (a release and a press sent together) only when it
  // reads both at once. At rest the game reads the window the moment the release comes,
  // and may see the press apart (P held would resume the pause it began): then a press
  // this soon after its key's release is the repeat's, as no hand is so quick. In play the
  // events of a pass are read together, and scripts' quick presses stay presses.
  constexpr auto kRepeatGap = std::chrono::milliseconds(10);
  // Only a key event holds a key: the event is a union.
  if ((event.type != sf::Event::KeyReleased && event.type != sf::Event::KeyPressed) ||
      event.key.code < 0 || event.key.code >= sf::Keyboard::KeyCount) {
    return false;
  }
  const auto now = std::chrono::steady_clock::now();
  auto& last = released[static_cast<std::size_t>(event.key.code)];
  if (event.type == sf::Event::KeyReleased) {
    last = now;
    return false;
  }
  return resting && now - last < kRepeatGap;
}

void GameWindow::take(const sf::Event& event) {
  switch (event.type) {
    case sf::Event::GainedFocus:
      focused = true;
      pictureDue = true;
      break;
    case sf::Event::LostFocus:
      focused = false;
      pictureDue = true;
      break;
    case sf::Event::Resized:
      layOut();
      pictureDue = true;
      break;
    default:
      break;
  }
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
  if (drawsDirect()) {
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

void GameWindow::rest(int timeoutMs) {
  // At rest the window shows OpenGL's pause picture over what X put there.
  presenter.putWhole();
  if (!pictureDue) {
    watch.wait(timeoutMs);
  }
  resting = true;
  if (watch.exposed) {
    watch.exposed = false;
    pictureDue = true;
  }
}

void GameWindow::pace() {
  if (paceNext) {
    pacer.wait();
  }
  paceNext = true;
}

void GameWindow::displayUnseen() {
  resting = false;
  watch.read();
  pace();
}

void GameWindow::display() {
  resting = false;
  watch.read();
  if (!watch.visible || watch.minimised()) {
    // Nobody sees it: drawn, not shown, nor even finished (the renderer then need not
    // carry the drawing out); what keeps a frame finishes it (LiveFrame).
    pace();
    return;
  }
  if (direct) {
    // Back to 512x480 from a size shown through X: the window is OpenGL's alone again.
    presenter.release();
  } else {
    worldImage.display();
    const sf::Vector2u size = getSize();
    const Picture picture = fit(size);
    if (presenter.present(worldImage, getSystemHandle(), size, picture.scale, picture.origin)) {
      pace();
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
  pace();
}
