#pragma once

#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Window/Event.hpp>

// The replay's stand-in for the game window: a 512x480 render texture with an open flag
// of its own and no events. Unlike a closed window it still draws after close(), so the
// closing pass's frame can be saved.
class OffscreenWindow : public sf::RenderTexture {
 public:
  static constexpr unsigned kWidth = 512;
  static constexpr unsigned kHeight = 480;

  bool open = false;

  bool create() {
    open = sf::RenderTexture::create(kWidth, kHeight);
    return open;
  }
  bool isOpen() const { return open; }
  void close() { open = false; }
  bool pollEvent(sf::Event&) { return false; }
};
