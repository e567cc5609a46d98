#pragma once

#include "actors/Actor.h"

// The hero: keyboard walking and turning, a jump with one mid-air boost, crouching, and
// the upright, stretched and crouching sword thrusts.
class Player : public Actor {
 public:
  // Animation rows, by action.
  static constexpr int kStand = 0;
  static constexpr int kWalk = 1;
  static constexpr int kCrouch = 2;
  static constexpr int kThrust = 3;
  static constexpr int kCrouchThrust = 4;
  static constexpr int kFall = 5;
  static constexpr int kRise = 6;

  static constexpr float kWalkingJumpSpeed = -4.5f;
  static constexpr float kStandingJumpKick = 4.0f;  // taken off vy for a jump from rest
  static constexpr float kBoostAtSpeed = -2.0f;
  static constexpr float kBoostSpeed = -3.0f;
  static constexpr int kWindUpTicks = 5;  // the thrust's first frame, cut short

  // Keys, thrust, crouch and jump, the action, the sword box; then moveAndDraw.
  void step(sf::RenderTarget& window, const std::vector<std::int32_t*>& columns);

  // The frame whose blade counts: frame 1 of an upright thrust, the one frame of a
  // crouching one.
  bool showsThrustFrame() const { return attacking && frame == (crouching ? 0 : 1); }

  AnimEntry animations[8];
  bool attacking;
  bool crouching;
  bool jumpLatch;
  bool attackKeyWasDown;
  std::int32_t longAttackTicks;
  std::int32_t attackTicks;
  std::int32_t attackLength;
  std::int32_t attackTimer;
  std::int32_t swordLeft;
  std::int32_t swordRight;
  std::int32_t swordTop;
  std::int32_t swordBottom;
};
