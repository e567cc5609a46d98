// The unit tests run with no display. The actors hold SFML textures (a level's load takes
// the two sheets), and every sf::Texture, even an empty one never drawn, asks SFML for an
// OpenGL context when it is made, which needs an X display: without one SFML aborts. These
// two definitions, linked into the unit test program, stand in for SFML's own (the program's
// symbols come before a shared library's), so a texture is an inert handle here. A unit
// test that uploads or draws a picture would crash: such a test belongs to the display
// tests (ostrevanne-tests).

#include <SFML/Window/GlResource.hpp>

sf::GlResource::GlResource() {}
sf::GlResource::~GlResource() {}
