#pragma once

#include "actors/Actor.h"

// The hopping enemy: a two-frame animation with its first frame cut short, a hop every
// 101 steps, and a drift of one pixel per tick in its patrol direction while airborne.
class Enemy : public Actor {
 public:
  static constexpr int kFullFrameTimer = 20;  // compared as a number, not read from the row
  static constexpr int kShortFrameTimer = 4;
  static constexpr float kPatrolX = 16.0f;  // right of this a grounded frame 0 creeps
  static constexpr float kCreepSpeed = 0.25f;
  static constexpr float kAirSpeed = 1.0f;
  static constexpr float kHopSpeed = -2.0f;
  static constexpr float kWalkingHopSpeed = -3.0f;

  // The enemy's own stage (patrol speed, frame-0 shortening, hop), then moveAndDraw.
  void step(sf::RenderTarget& window, const TileMap::Columns& columns);

  AnimEntry animations[1];
  std::int32_t hopInterval;
  std::int32_t hopTimer;
  bool spareFlag;
  bool movingLeft;
  bool hitLatched;
  bool swordOverlap;
};
