#include "actors/Actor.h"

#include <cmath>

#include "shell/TileMap.h"

namespace {

// C round: halves away from zero.
int roundToInt(double v) {
  return static_cast<int>(std::round(v));
}
int floorToInt(double v) {
  return static_cast<int>(std::floor(v));
}

}  // namespace

void Actor::setDefaults(sf::Texture& texture) {
  active = 1;
  health = 1;
  drawOffsetY = 0;
  height = 16;
  width = 16;
  action = 0;
  sheetRow = 0;
  boxLeft = 0;
  boxRight = 0;
  boxTop = 0;
  boxBottom = 0;
  flipOffset = 0;
  curFrameDelay = kDefaultFrameDelay;
  frameTimer = 0;
  onGround = false;
  blockedRight = false;
  blockedLeft = false;
  hitCeiling = false;
  walking = false;
  drawnFacingRight = true;  // the sprite has never been mirrored
  facingRight = true;
  jumpBoosted = false;
  maxFallSpeed = 5.0f;
  vy = 0.0f;
  gravity = 0.25f;
  maxWalkSpeed = 1.5f;
  vx = 0.0f;
  acceleration = 0.1f;
  x = 0.0f;
  y = 0.0f;
  // The step sets the texture rectangle on every tick before it draws.
  sprite.setTexture(texture, false);
}

void Actor::moveAndDraw(sf::RenderTarget& window, const TileMap::Columns& columns,
                        const AnimEntry& row) {
  computeBox();
  probeTiles(columns);
  updateSpeeds();
  collideAndSnap();
  x = x + vx;
  y = y + vy;
  animate(row);
  draw(window);
}

void Actor::computeBox() {
  boxLeft = static_cast<std::int32_t>(x - static_cast<float>(width / 2));
  boxRight = boxLeft + width;
  boxBottom = static_cast<std::int32_t>(y);
  // onGround is still last tick's: an airborne actor's box is 8 pixels shorter on top.
  boxTop = boxBottom - height + (onGround ? 0 : kAirborneBoxDrop);
}

void Actor::probeTiles(const TileMap::Columns& columns) {
  using TileMap::tileUnits;
  const int feetRow = floorToInt(tileUnits(y));
  const int feetLeft = roundToInt(tileUnits(x + kLeftFootShift)) - 1;
  const int feetRight = roundToInt(tileUnits(x - kRightFootShift));
  const int side = roundToInt(tileUnits(x));
  const int head = boxTop / TileMap::kCellSize;

  onGround =
      TileMap::solid(columns, feetLeft, feetRow) || TileMap::solid(columns, feetRight, feetRow);
  blockedRight =
      TileMap::solid(columns, side, feetRow - 1) || TileMap::solid(columns, side, feetRow - 2);
  blockedLeft = TileMap::solid(columns, side - 1, feetRow - 1) ||
                TileMap::solid(columns, side - 1, feetRow - 2);
  hitCeiling = TileMap::solid(columns, feetLeft, head) || TileMap::solid(columns, feetRight, head);
}

void Actor::updateSpeeds() {
  if (onGround) {
    vy = 0.0f;
  } else if (vy < maxFallSpeed) {
    vy = vy + gravity;
  }

  if (walking) {
    // The drive follows the facing, not a key; the last step may overshoot the limit.
    if (facingRight) {
      if (vx < maxWalkSpeed) {
        vx = vx + acceleration;
      }
    } else if (vx > -maxWalkSpeed) {
      vx = vx - acceleration;
    }
  } else if (onGround) {
    if (vx > 0.0f) {
      vx = vx - acceleration;
    }
    if (vx < 0.0f) {
      vx = vx + acceleration;
    }
    // The rest bounds are doubles: a float holding 0.2 lies just above 0.2 and is kept.
    const double v = vx;
    if ((v > 0.0 && v < kRestSpeed) || (v < 0.0 && v > -kRestSpeed)) {
      vx = 0.0f;
    }
  }
}

void Actor::collideAndSnap() {
  if ((vx > 0.0f && blockedRight) || (vx < 0.0f && blockedLeft)) {
    vx = 0.0f;
  }
  if (hitCeiling) {
    vy = 0.0f;
    y = y + kCeilingPushDown;
  }
  if (onGround) {
    // Lift the feet onto the top edge of the cell they sank into. y stays on the quarter
    // grid, so with a gravity of 0.25 this ends within 63 lifts; the bound only matters
    // for a gravity off that grid.
    for (int lift = 0; lift < kMaxSnapLifts; ++lift) {
      const double cells = TileMap::tileUnits(y);
      if (cells == std::round(cells)) {
        break;
      }
      y = y - gravity;
    }
  }
}

void Actor::animate(const AnimEntry& row) {
  curFrameDelay = row.frameDelay != 0 ? row.frameDelay : kDefaultFrameDelay;

  if (row.firstColumn != curFirstColumn || sheetRow != curRow || row.frameCount - 1 != lastFrame) {
    curFirstColumn = row.firstColumn;
    curRow = sheetRow;
    lastFrame = row.frameCount - 1;
    // Set to the last frame so that the advance below wraps to frame 0 on this tick.
    frame = row.frameCount - 1;
    frameTimer = 0;
  }

  if (drawnFacingRight != facingRight) {
    sprite.scale(-1.0f, 1.0f);
    drawnFacingRight = facingRight;
  }
  flipOffset = drawnFacingRight ? 0 : width;

  if (frameTimer <= 0) {
    frame = frame < lastFrame ? frame + 1 : 0;
    frameTimer = curFrameDelay;
  } else {
    frameTimer = frameTimer - 1;
  }
}

void Actor::draw(sf::RenderTarget& window) {
  sprite.setTextureRect(
      sf::IntRect((frame + curFirstColumn) * width, curRow * height, width, height));
  // A mirrored sprite extends left of its position; flipOffset keeps it over the same cells.
  const float left = x - static_cast<float>(width / 2) + static_cast<float>(flipOffset);
  const float top = y - static_cast<float>(height) + static_cast<float>(drawOffsetY);
  sprite.setPosition(std::round(left), std::round(top));
  window.draw(sprite, sf::RenderStates::Default);
}
