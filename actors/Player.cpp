#include "actors/Player.h"

#include <cmath>

#include "shell/TileMap.h"

// The order of these steps is the behaviour. `keys` are the pass's keys, read once before
// the pass began. Probe results (onGround, blocked*) and `walking` are
// the previous tick's until moveAndDraw runs. One function that reads top to bottom, however
// many branches its steps hold (the one exception in .clang-tidy).
// NOLINTNEXTLINE(readability-function-cognitive-complexity)
void Player::step(sf::RenderTarget& window, const TileMap::Columns& columns, const KeyState& keys) {
  // The first eight steps are one chain: the first that applies runs and ends it.
  if (keys.isDown(sf::Keyboard::A) && !attacking && !attackKeyWasDown) {
    // A thrust starts; walking, facing and action keep their values this tick.
    attacking = true;
    attackKeyWasDown = true;
    if (onGround) {
      vx = 0.0f;
    }
    attackTimer = 0;
  } else if (crouching) {
    // Crouched: no walking or jumping; the arrows only turn the hero.
    walking = false;
    if (!attacking) {
      action = kCrouch;
      const bool right = keys.isDown(sf::Keyboard::Right);
      const bool left = keys.isDown(sf::Keyboard::Left);
      if (right != left) {
        facingRight = right;
      }
    }
  } else if (keys.isDown(sf::Keyboard::S) && onGround && !jumpLatch && !attacking) {
    // A jump from the ground: lifted one gravity step so that the feet probe leaves the floor cell.
    jumpLatch = true;
    y = y - gravity;
    vy = walking ? kWalkingJumpSpeed : vy - kStandingJumpKick;
  } else if (keys.isDown(sf::Keyboard::S) && vy == kBoostAtSpeed && !jumpBoosted) {
    // The one boost, at the exact speed the rise passes through.
    vy = kBoostSpeed;
    jumpBoosted = true;
  } else if (keys.isDown(sf::Keyboard::Right) && keys.isDown(sf::Keyboard::Left)) {
    // Both arrows: stand; in the air the drive keeps going.
    action = kStand;
    if (onGround) {
      walking = false;
    }
  } else if (keys.isDown(sf::Keyboard::Right) && !blockedRight) {
    // One arrow walks that way. These two leave the action alone and do not look at the
    // thrust: the arrows turn the hero during an upright thrust.
    facingRight = true;
    walking = true;
  } else if (keys.isDown(sf::Keyboard::Left) && !blockedLeft) {
    facingRight = false;
    walking = true;
  } else {
    // No key for the chain: stand. Also reached by an arrow held against a wall.
    action = kStand;
    walking = false;
  }

  // The jump latch: only a tick that begins on the ground with S up frees the jump again.
  if (!keys.isDown(sf::Keyboard::S) && onGround) {
    jumpLatch = false;
    jumpBoosted = false;
  }
  // Crouching follows Down on the ground. The posture is frozen for the length of a thrust.
  if (!attacking) {
    crouching = onGround && keys.isDown(sf::Keyboard::Down);
  }
  // The thrust key as this tick saw it, for the next tick's thrust start.
  attackKeyWasDown = keys.isDown(sf::Keyboard::A);
  // In the air the action is the rise or the fall.
  if (!onGround) {
    action = vy > 0.0f ? kFall : kRise;
  }

  if (attacking) {
    // Knock-back off a wall that the blade meets, judged by last tick's frame.
    const int column = static_cast<int>(std::floor(TileMap::tileUnits(x))) + (facingRight ? 1 : -1);
    const int row = static_cast<int>(std::floor(TileMap::tileUnits(y))) - kSwordCellRowsUp +
                    (crouching ? kCrouchedSwordCellRowsDown : 0);
    if (TileMap::solid(columns, column, row) && showsThrustFrame()) {
      vx = facingRight ? -maxWalkSpeed : maxWalkSpeed;
    }

    if (crouching) {
      // A crouching thrust is never stretched.
      walking = false;
      action = kCrouchThrust;
      if (attackTimer >= attackLength) {
        attacking = false;
      } else {
        attackTimer = attackTimer + 1;
      }
    } else {
      // An upright thrust, stretched while A stays held on the ground.
      action = kThrust;
      if (attackTimer == 1) {
        frameTimer = kWindUpTicks;
      }
      if (attackLength == longAttackTicks) {
        // Restarts the row every tick, holding the wind-up frame through the stretch.
        lastFrame = 0;
      }
      if (attackTimer == attackTicks && keys.isDown(sf::Keyboard::A) && onGround) {
        attackLength = longAttackTicks;
      }
      if (attackTimer >= attackLength) {
        attacking = false;
        attackLength = attackTicks;
      } else {
        attackTimer = attackTimer + 1;
      }
    }

    // A thrust on the ground stops the walk.
    if (onGround) {
      walking = false;
    }
  }

  // Walking, as things stand now, so also on the tick a thrust ends.
  if (vx != 0.0f && onGround && !crouching && !attacking) {
    action = kWalk;
  }

  // The sword box, from the position before this tick's move.
  const std::int32_t swordBase = static_cast<std::int32_t>(y - kSwordBase);
  if (crouching) {
    swordBottom = swordBase;
    swordTop = swordBase - kSwordHeight;
  } else {
    swordBottom = swordBase - kUprightSwordRaise;
    swordTop = swordBase - kUprightSwordRaise - kSwordHeight;
  }
  if (facingRight) {
    swordLeft = static_cast<std::int32_t>(x + static_cast<float>(width / 2 - kSwordReach));
  } else {
    swordLeft = static_cast<std::int32_t>(x - static_cast<float>(width / 2));
  }
  swordRight = swordLeft + kSwordReach;

  moveAndDraw(window, columns, animations[action]);
}
