/*
 * Reads the world's texture back from OpenGL and hands the pixels to an XWindowPicture, on an X
 * connection opened by the first pass that gets that far. present() decides pass by pass, and a
 * false return leaves the drawing to OpenGL. The window, size and scale last tried are kept
 * between passes, so the picture is made again only when one of them changes or release() has
 * cleared the window.
 */
#include "window/Presenter.h"

#include <X11/Xlib.h>

#include <SFML/OpenGL.hpp>
#include <cstdlib>
#include <cstring>
#include <string>

#include "shell/World.h"
#include "window/x11/XWindowPicture.h"

namespace {

Presenter::Choice chosen() {
  const char* value = std::getenv("OSTREVANNE_PRESENT");
  if (value && std::strcmp(value, "gl") == 0) {
    return Presenter::Choice::Gl;
  }
  if (value && std::strcmp(value, "x") == 0) {
    return Presenter::Choice::X;
  }
  return Presenter::Choice::Auto;
}

}  // namespace

// Under X the window's resources are an XWindowPicture.
struct Presenter::Surface : XWindowPicture {};

Presenter::Presenter() : choice(chosen()), picture(std::make_unique<Surface>()) {}

Presenter::~Presenter() {
  release();
  // The picture was made on this connection, so it goes before the connection closes.
  picture.reset();
  if (display) {
    XCloseDisplay(display);
  }
}

void Presenter::release() {
  picture->release();
  // No window has the handle 0, so the next present() sees a change and makes the picture again.
  window = 0;
  refused = false;
}

void Presenter::putWhole() {
  picture->putWhole();
}

bool Presenter::intact() {
  return picture->intact();
}

bool Presenter::wanted() {
  if (choice != Choice::Auto) {
    return choice == Choice::X;
  }
  if (!rendererKnown) {
    // Asked once: a null answer is kept too, and counts as no software renderer.
    rendererKnown = true;
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    software = renderer && (std::strstr(renderer, "llvmpipe") || std::strstr(renderer, "softpipe"));
  }
  return software;
}

const char* Presenter::way() const {
  switch (picture->way) {
    case XWindowPicture::Way::Shm:
      return "x-shm";
    case XWindowPicture::Way::Render:
      return "x-render";
    case XWindowPicture::Way::Put:
      return "x-put";
    case XWindowPicture::Way::Off:
      break;
  }
  return "gl";
}

bool Presenter::present(sf::RenderTexture& world, unsigned long onto, sf::Vector2u now, float at,
                        sf::Vector2f origin) {
  // A context must be current before wanted() asks for the renderer and before the read-back.
  if (choice == Choice::Gl || at < 1.0f || !world.setActive(true)) {
    release();
    return false;
  }
  if (!wanted()) {
    return false;
  }
  // The origin is not compared: fit() derives it from the size.
  if (onto != window || now != size || at != scale) {
    release();
    window = onto;
    size = now;
    scale = at;
    if (!connectionTried) {
      connectionTried = true;
      display = XOpenDisplay(nullptr);
      if (display) {
        XWindowPicture::watchErrors(display);
      }
    }
    XWindowAttributes attributes{};
    // Stops at the first failure, so make() runs only with a connection, the window's attributes
    // and a yes from fits().
    refused = !display || !XGetWindowAttributes(display, onto, &attributes) ||
              !XWindowPicture::fits(display, attributes) ||
              !picture->make(
                  display, onto, attributes,
                  {static_cast<int>(at), static_cast<int>(origin.x), static_cast<int>(origin.y)});
  }
  if (refused) {
    return false;
  }
  pixels.resize(static_cast<std::size_t>(World::kWidth) * World::kHeight);
  // From the texture itself, whichever framebuffer the context has bound: after F11 the
  // new window's context is current, and the texture is what every context shares.
  sf::Texture::bind(&world.getTexture());
  glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  sf::Texture::bind(nullptr);
  picture->show({pixels.data()});
  return true;
}
