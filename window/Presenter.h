#pragma once

#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/System/Vector2.hpp>
#include <SFML/Window/WindowHandle.hpp>
#include <cstdint>
#include <memory>
#include <vector>

#include "process/DisplayHandle.h"

// Shows the world's 256x240 picture in the game's window through X instead of OpenGL, where
// that is cheaper: on a software renderer (Mesa's llvmpipe or softpipe) every pixel OpenGL
// writes runs a compiled shader, and a full-screen picture has over five times the
// 512x480 window's pixels. Here the world is read back once, scaled by the whole factor on
// the CPU and put with shared memory (or scaled by the server, or put plainly; see
// XWindowPicture), and the bars are the window's background.
//
// OpenGL keeps the window on a GPU (where scaling is nearly free and a read-back would
// stall it), below 1x, and on a visual whose pixels are laid out otherwise. The
// OSTREVANNE_PRESENT environment variable forces the way: "gl" always OpenGL, "x" through
// X wherever the window allows it, on a GPU too.
//
// It draws on a connection of its own, opened on first use; the shared segment is attached
// on it too, since the server takes a segment from the connection that puts with it.
class Presenter {
 public:
  enum class Choice { Auto, Gl, X };

  Presenter();
  ~Presenter();
  Presenter(const Presenter&) = delete;
  Presenter& operator=(const Presenter&) = delete;

  // Shows `world` (drawn, and its display() called) in `window` of `size` at whole `scale`
  // with its top-left corner at `left`,`top`; false when OpenGL should draw this pass.
  // Makes the window's resources again when the window or its size changed.
  bool present(sf::RenderTexture& world, sf::WindowHandle window, sf::Vector2u size, float scale,
               sf::Vector2f origin);
  // Whether the picture should go through X where the window allows it: on a software
  // renderer, or as OSTREVANNE_PRESENT forces. Asks the current GL context's renderer
  // the first time.
  bool wanted();
  // The window was drawn on by OpenGL meanwhile: the next present() puts the whole picture.
  void putWhole();
  // Whether the window still shows the picture last shown through X: none since, nor an
  // expose or putWhole() (the next present() then puts it whole).
  bool intact();
  // Frees the window's resources; call before the window it draws on is closed or made
  // anew. The next present() makes them again.
  void release();
  // How the last pass was shown: "x-shm", "x-render", "x-put" or "gl", as the window's
  // _OSTREVANNE_PRESENT property names it.
  const char* way() const;

  Choice choice;
  bool software = false;  // the renderer, known after the first present()
  bool rendererKnown = false;
  DisplayHandle display = nullptr;
  bool connectionTried = false;
  // The system's resources that show the picture in one window (under X an XWindowPicture).
  struct Surface;
  std::unique_ptr<Surface> picture;
  // The window and size last tried, and whether they could not be shown through X: not
  // tried again until either changes.
  sf::WindowHandle window{};
  sf::Vector2u size;
  float scale = 0.0f;
  bool refused = false;
  std::vector<std::uint32_t> pixels;  // the world read back
};
