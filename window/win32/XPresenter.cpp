#include "window/x11/XPresenter.h"

// Windows draws every window through OpenGL: what X does on a software renderer there,
// Windows' own drivers do. The presenter never takes a pass.
class XWindowPicture {};

XPresenter::XPresenter() : choice(Choice::Gl) {}

XPresenter::~XPresenter() = default;

bool XPresenter::present(sf::RenderTexture&, sf::WindowHandle, sf::Vector2u, float, sf::Vector2f) {
  return false;
}

bool XPresenter::wanted() {
  return false;
}

void XPresenter::putWhole() {}

bool XPresenter::intact() {
  return false;
}

void XPresenter::release() {}

const char* XPresenter::way() const {
  return "gl";
}
