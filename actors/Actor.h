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

  sf::Sprite sprite;         // the kind's sheet; origin top-left, x scale -1 when mirrored
  std::int32_t active;       // 1 once set up; no step reads it
  std::int32_t health;       // hit points: stage one lowers the enemy's
  std::int32_t drawOffsetY;  // pixels added to the drawn top edge
  std::int32_t height;       // of a sheet cell and of the body box, pixels
  std::int32_t width;        // of a sheet cell and of the body box, pixels
  std::int32_t action;       // the row of the kind's animation table this tick
  std::int32_t sheetRow;     // the sheet row every animation is drawn from
  std::int32_t boxLeft;      // the body box, world pixels
  std::int32_t boxRight;
  std::int32_t boxTop;
  std::int32_t boxBottom;
  std::int32_t lastFrame;       // the last frame index of the animation in play
  std::int32_t flipOffset;      // added to the drawn x: 0 facing right, width facing left
  std::int32_t curFirstColumn;  // the animation in play: its first sheet column,
  std::int32_t curRow;          // its sheet row,
  std::int32_t curFrameDelay;   // its ticks a frame (never 0)
  std::int32_t frameTimer;      // ticks left before the next frame
  std::int32_t frame;           // the frame shown, 0 to lastFrame
  bool onGround;                // the probes' findings, as the last moveAndDraw left them:
  bool blockedRight;            //   feet, right side, left side and head on a solid cell
  bool blockedLeft;
  bool hitCeiling;
  bool walking;           // the horizontal drive is on this tick
  bool drawnFacingRight;  // the facing the sprite is mirrored for (true: not mirrored)
  bool facingRight;       // the facing wanted this tick
  bool jumpBoosted;       // the one mid-jump boost is used (the hero's)
  float maxFallSpeed;     // falling speed limit, pixels a tick
  float vy;               // vertical speed, pixels a tick, down positive
  float gravity;          // added to vy each airborne tick; the landing snap's step
  float maxWalkSpeed;     // horizontal drive limit, pixels a tick
  float vx;               // horizontal speed, pixels a tick, right positive
  float acceleration;     // drive and friction step a tick
  float x;                // the horizontal centre, world pixels
  float y;                // the feet: the bottom edge, world pixels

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
