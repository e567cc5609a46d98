#pragma once

#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/Sprite.hpp>
#include <cstdint>
#include <vector>

#include "actors/AnimEntry.h"
#include "shell/TileMap.h"

// The record every moving thing begins with, and the shared second half of its tick.
// Positions and speeds are floats in world pixels (per tick); `x` is the horizontal
// centre, `y` the feet. Every float result is stored back into its field before it is
// used again, so the arithmetic below is written one operation per statement where the
// order of rounding matters.
class Actor {
 public:
  static constexpr int kDefaultFrameDelay = 4;  // what a frameDelay of 0 stands for
  static constexpr int kMaxSnapLifts = 64;      // bound on the landing snap
  static constexpr int kAirborneBoxDrop = 8;    // an airborne body box is this much shorter
  // The feet probes' columns: round((x + kLeftFootShift) / 16) - 1, and
  // round((x - kRightFootShift) / 16).
  static constexpr float kLeftFootShift = 3.0f;
  static constexpr float kRightFootShift = 4.0f;
  // A grounded actor without drive stops once its speed is below this (a double bound).
  static constexpr double kRestSpeed = 0.2;
  static constexpr float kCeilingPushDown = 1.0f;  // a head hitting a ceiling drops this much

  // Body box, tile probes, speeds, wall and ceiling, landing snap, move, animation and
  // draw, in that order, once. The kind's own stage has run just before.
  void moveAndDraw(sf::RenderTarget& window, const TileMap::Columns& columns, const AnimEntry& row);

  sf::Sprite sprite;
  std::int32_t active;
  std::int32_t health;
  std::int32_t drawOffsetY;
  std::int32_t height;
  std::int32_t width;
  std::int32_t action;
  std::int32_t sheetRow;
  std::int32_t boxLeft;
  std::int32_t boxRight;
  std::int32_t boxTop;
  std::int32_t boxBottom;
  std::int32_t lastFrame;
  std::int32_t flipOffset;
  std::int32_t curFirstColumn;
  std::int32_t curRow;
  std::int32_t curFrameDelay;
  std::int32_t frameTimer;
  std::int32_t frame;
  bool onGround;
  bool blockedRight;
  bool blockedLeft;
  bool hitCeiling;
  bool walking;
  bool drawnFacingRight;
  bool facingRight;
  bool jumpBoosted;
  float maxFallSpeed;
  float vy;
  float gravity;
  float maxWalkSpeed;
  float vx;
  float acceleration;
  float x;
  float y;

  // The values every actor starts from before its kind's own values are applied.
  void setDefaults(sf::Texture& texture);

 private:
  void computeBox();
  void probeTiles(const TileMap::Columns& columns);
  void updateSpeeds();
  void collideAndSnap();
  void animate(const AnimEntry& row);
  void draw(sf::RenderTarget& window);
};
