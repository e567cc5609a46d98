#pragma once

#include "actors/Actor.h"
#include "shell/KeyState.h"

// The hero: keyboard walking and turning, a jump with one mid-air boost, crouching, and
// the upright, stretched and crouching sword thrusts.
class Player : public Actor {
 public:
  // Animation rows, by action, and the rows themselves: firstColumn, frameCount, frameDelay.
  static constexpr int kStand = 0;
  static constexpr int kWalk = 1;
  static constexpr int kCrouch = 2;
  static constexpr int kThrust = 3;
  static constexpr int kCrouchThrust = 4;
  static constexpr int kFall = 5;
  static constexpr int kRise = 6;
  static constexpr int kActions = 7;
  static constexpr AnimEntry kAnimations[kActions] = {
      {5, 1, 0},   // kStand
      {0, 3, 0},   // kWalk
      {9, 1, 0},   // kCrouch
      {6, 2, 8},   // kThrust
      {10, 1, 8},  // kCrouchThrust
      {2, 1, 0},   // kFall: airborne, falling
      {9, 1, 0},   // kRise: airborne, rising or at the top
  };

  static constexpr float kWalkingJumpSpeed = -4.5f;
  static constexpr float kStandingJumpKick = 4.0f;  // taken off vy for a jump from rest
  static constexpr float kBoostAtSpeed = -2.0f;
  static constexpr float kBoostSpeed = -3.0f;
  static constexpr int kWindUpTicks = 5;  // the thrust's first frame, cut short

  // The wall knock-back's sword cell, from the cell of the hero's centre and feet: one
  // column ahead, two rows up (one when crouched).
  static constexpr int kSwordCellRowsUp = 2;
  static constexpr int kCrouchedSwordCellRowsDown = 1;

  // The sword box: the crouched blade's bottom kSwordBase pixels above the feet, the
  // upright blade's kUprightSwordRaise higher; the box is the outer kSwordReach pixels of
  // the hero's cell on the side it faces.
  static constexpr float kSwordBase = 9.0f;
  static constexpr int kSwordHeight = 4;
  static constexpr int kUprightSwordRaise = 10;
  static constexpr int kSwordReach = 8;

  // Keys, thrust, crouch and jump, the action, the sword box; then moveAndDraw.
  void step(sf::RenderTarget& window, const TileMap::Columns& columns, const KeyState& keys);

  // The frame whose blade counts: frame 1 of an upright thrust, the one frame of a
  // crouching one.
  bool showsThrustFrame() const { return attacking && frame == (crouching ? 0 : 1); }

  AnimEntry animations[8];       // the hero's animation table, by action
  bool attacking;                // a thrust is in play
  bool crouching;                // the posture, frozen while a thrust is in play
  bool jumpLatch;                // S made a jump and is not yet seen up on the ground
  bool attackKeyWasDown;         // A was down at the end of the last tick's keys
  std::int32_t longAttackTicks;  // the length of a stretched standing thrust (30)
  std::int32_t attackTicks;      // a normal thrust's length, where a stretch is decided
  std::int32_t attackLength;     // the thrust in play's: attackTicks or longAttackTicks
  std::int32_t attackTimer;      // ticks counted in the thrust in play
  std::int32_t swordLeft;        // the sword box, world pixels, from the position
  std::int32_t swordRight;       //   before this tick's move
  std::int32_t swordTop;
  std::int32_t swordBottom;
};
