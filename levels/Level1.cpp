#include "levels/Level1.h"

Level1::Level1() {
  // The animation bookkeeping that load leaves alone starts at 0, so that each actor's
  // first step restarts its animation.
  for (Actor* actor : {static_cast<Actor*>(&enemy), static_cast<Actor*>(&player)}) {
    actor->curFirstColumn = 0;
    actor->curRow = 0;
    actor->lastFrame = 0;
    actor->frame = 0;
  }
}

void Level1::load(sf::Texture& heroTexture, sf::Texture& enemyTexture) {
  hasTileMap = true;
  columnCount = kColumns;
  for (int c = 0; c < kColumns; ++c) {
    for (int r = 0; r < kRows; ++r) {
      tiles[c][r] = kMap[r][c];
    }
  }
  for (int c = 0; c < kColumns; ++c) {
    columns.push_back(tiles[c]);
  }

  player.setDefaults(heroTexture);
  player.drawOffsetY = 1;
  player.height = 32;
  player.width = 48;
  player.x = 96.0f;
  player.y = 192.0f;
  player.swordLeft = 0;
  player.swordRight = 0;
  player.swordTop = 0;
  player.swordBottom = 0;
  player.attacking = false;
  player.crouching = false;
  player.jumpLatch = false;
  player.attackKeyWasDown = false;
  player.longAttackTicks = 30;
  player.attackTicks = 14;
  player.attackLength = 14;
  player.attackTimer = 0;
  for (int i = 0; i < Player::kActions; ++i) {
    player.animations[i] = Player::kAnimations[i];
  }

  enemy.setDefaults(enemyTexture);
  enemy.height = 16;
  enemy.width = 16;
  enemy.x = 32.0f;
  enemy.y = 32.0f;
  enemy.spareFlag = false;
  enemy.movingLeft = false;
  enemy.hitLatched = false;
  enemy.swordOverlap = false;
  enemy.hopInterval = 100;
  enemy.hopTimer = 0;
  enemy.animations[0] = {0, 2, 20};
}

std::int32_t Level1::update(sf::RenderTarget& window, const KeyState& keys) {
  if (enemy.health != 0) {
    // Everything the hit test reads is as last tick left it, so it looks at a copy taken
    // before anything moves this tick.
    const Player snapshot = player;
    swordHitTest(snapshot);
    enemy.step(window, columns);
  }
  player.step(window, columns, keys);
  return -1;
}

void Level1::unload() {}

void Level1::swordHitTest(const Player& snapshot) {
  if (!snapshot.showsThrustFrame()) {
    enemy.swordOverlap = false;
    enemy.hitLatched = false;
    return;
  }
  // Edges count: boxes that share only an edge or a corner overlap.
  enemy.swordOverlap = true;
  if (snapshot.swordLeft > enemy.boxRight) {
    enemy.swordOverlap = false;
  }
  if (snapshot.swordRight < enemy.boxLeft) {
    enemy.swordOverlap = false;
  }
  if (snapshot.swordTop > enemy.boxBottom) {
    enemy.swordOverlap = false;
  }
  if (snapshot.swordBottom < enemy.boxTop) {
    enemy.swordOverlap = false;
  }
  // The latch holds for the whole run of thrust-frame ticks: one hit point per thrust.
  if (enemy.swordOverlap && !enemy.hitLatched) {
    enemy.health = enemy.health - 1;
    enemy.hitLatched = true;
  }
}
