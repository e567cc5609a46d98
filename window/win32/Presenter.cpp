#include "window/Presenter.h"

// Windows draws every window through OpenGL: what X does on a software renderer there,
// Windows' own drivers do. The presenter never takes a pass.
struct Presenter::Surface {};

Presenter::Presenter() : choice(Choice::Gl) {}

Presenter::~Presenter() = default;

bool Presenter::present(sf::RenderTexture&, sf::WindowHandle, sf::Vector2u, float, sf::Vector2f) {
  return false;
}

bool Presenter::wanted() {
  return false;
}

void Presenter::putWhole() {}

bool Presenter::intact() {
  return false;
}

void Presenter::release() {}

const char* Presenter::way() const {
  return "gl";
}
