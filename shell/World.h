#pragma once

// The world's size in world pixels, and the window the game is defined with: the world
// at twice its size. Everything that needs either takes it from here.
namespace World {
constexpr int kWidth = 256;
constexpr int kHeight = 240;
constexpr int kWindowScale = 2;
constexpr unsigned kWindowWidth = kWidth * kWindowScale;
constexpr unsigned kWindowHeight = kHeight * kWindowScale;
}  // namespace World
