#include "actors/Enemy.h"

// onGround, frame and frameTimer are as the previous tick's moveAndDraw left them.
void Enemy::step(sf::RenderTarget& window, const TileMap::Columns& columns) {
  const float s = movingLeft ? -1.0f : 1.0f;

  if (frame == 0) {
    if (frameTimer == kFullFrameTimer) {
      frameTimer = kShortFrameTimer;
    }
    if (x > kPatrolX) {
      vx = onGround ? kCreepSpeed * s : kAirSpeed * s;
    } else if (!onGround) {
      vx = kAirSpeed * s;
    }
  } else if (!onGround) {
    vx = kAirSpeed * s;
  }

  // The hop comes on its count whether the enemy stands or is already in the air.
  if (hopTimer == hopInterval) {
    y = y - gravity;
    vy = walking ? kWalkingHopSpeed : kHopSpeed;
    hopTimer = 0;
  } else {
    hopTimer = hopTimer + 1;
  }

  moveAndDraw(window, columns, animations[action]);
}
