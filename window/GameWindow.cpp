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
    window.create(sf::VideoMode::getDesktopMode(), kTitle, sf::Style::Fullscreen, settings);
  } else {
    window.create(sf::VideoMode(windowedSize.x, windowedSize.y, windowBits()), kTitle,
                  sf::Style::Default, settings);
    // Centred on the screen: SFML's own place takes its y from the screen's width.
    const sf::VideoMode screen = sf::VideoMode::getDesktopMode();
    const auto middle = [](unsigned whole, unsigned part) {
      return std::max(0, (static_cast<int>(whole) - static_cast<int>(part)) / 2);
    };
    window.setPosition(
        {middle(screen.width, windowedSize.x), middle(screen.height, windowedSize.y)});
  }
  fullScreen = full;
  if (!window.isOpen()) {
    return false;
  }
  // Each new window starts with the desktop's auto-repeat on, which would make a key held
  // into many presses.
  window.setKeyRepeatEnabled(false);
  // The world image's draws set their GL states once per target, not per context: in the
  // new window's context they would draw nothing (the clear alone shows) until something
  // else there set them, as the window's own draws do on the GL path.
  worldImage.resetGLStates();
  focused = window.hasFocus();
  layOut();
  watch.follow(window.getSystemHandle());
  pictureDue = true;
  putLast = false;
  return true;
}

void GameWindow::toggleFullScreen() {
  if (!fullScreen) {
    windowedSize = window.getSize();
  }
  const sf::View view = worldImage.getView();
  // A new window in the same GL context group: the textures live on.
  if (!create(!fullScreen)) {
    return;
  }
  setView(view);
}

void GameWindow::layOut() {
  const sf::Vector2u size = window.getSize();
  if (!fullScreen) {
    windowedSize = size;
  }
  const bool wasDirect = direct;
  // Through X the 512x480 window too is cheaper: a quarter of the pixels drawn, and the
  // same picture, every world position being a whole world pixel.
  direct = size.x == World::kWindowWidth && size.y == World::kWindowHeight && !presenter.wanted();
  if (direct && !wasDirect) {
    window.setView(worldImage.getView());
  }
}

bool GameWindow::pollEvent(sf::Event& event) {
  // A full-screen toggle is done once the window's events are all read: making the window
  // again drops whatever the old one still had queued. First the keyboard is held on the
  // game's own connection, so that between the old window and the new one no key is lost,
  // and what came to the old window before the hold is read, to the caller too: a press
  // among it may undo the toggle. An even count leaves the mode as it was.
  while (!window.pollEvent(event)) {
    const bool toggle = pendingToggles % 2 != 0 && window.isOpen();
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
  // A press the desktop's auto-repeat made, which SFML let through.
  if (keyRepeats.repeats(event, resting, std::chrono::steady_clock::now())) {
    return pollEvent(event);
  }
  take(event);
  return true;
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
      putLast = false;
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
  window.draw(quads, sf::RenderStates(sf::BlendNone));
}

sf::RenderTarget& GameWindow::world() {
  if (drawsDirect()) {
    return window;
  }
  return worldImage;
}

void GameWindow::clear(const sf::Color& colour) {
  world().clear(colour);
}

void GameWindow::setView(const sf::View& view) {
  worldImage.setView(view);
  if (direct) {
    window.setView(view);
  }
}

void GameWindow::rest(int timeoutMs) {
  // At rest the window shows OpenGL's pause picture over what X put there.
  presenter.putWhole();
  putLast = false;
  const int every = outside.every && outside.came ? outside.every() : 0;
  if (!pictureDue && every <= 0) {
    watch.wait(timeoutMs);
  } else if (!pictureDue) {
    for (int left = timeoutMs; left > 0 && !watch.wait(std::min(every, left)) && !outside.came();
         left -= every) {
    }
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
  putLast = false;
  watch.read();
  pace();
}

void GameWindow::displayShown() {
  resting = false;
  watch.read();
  pace();
}

void GameWindow::display() {
  resting = false;
  putLast = false;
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
    const sf::Vector2u size = window.getSize();
    const Picture picture = fit(size);
    if (presenter.present(worldImage, window.getSystemHandle(), size, picture.scale,
                          picture.origin)) {
      putLast = true;
      pace();
      return;
    }
    window.setView(
        sf::View(sf::FloatRect(0, 0, static_cast<float>(size.x), static_cast<float>(size.y))));
    // The picture and the bars around it cover every window pixel once, unblended: the
    // software renderer pays for each pixel written, and a full-window clear beneath the
    // picture would write most of them twice.
    sf::Sprite image(worldImage.getTexture());
    image.setScale(picture.scale, picture.scale);
    image.setPosition(picture.origin);
    window.draw(image, sf::RenderStates(sf::BlendNone));
    drawBars(size, image.getGlobalBounds());
  }
  window.display();
  pace();
}
