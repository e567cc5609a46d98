// The one stone block of the stage. It is drawn whole in every solid cell, so
// a wall, a floor or a pillar is this block repeated: the mortar runs along
// its bottom row and right column and meets the next block's lit top-left
// edge, which reads as coursed masonry; the floating block, alone, reads as
// one stone lit from the upper left.
#include "tools/art/Art.h"
#include "tools/art/Palette.h"
#include "tools/art/Pixmap.h"

namespace art {

namespace {

constexpr std::string_view block = R"(
333333333333332k
332222222222221k
322223222222221k
322222222223221k
322222222222221k
312222222222221k
321222222222221k
322222222322221k
322222222222221k
322222222222121k
322322222221221k
322222222222221k
322222312222221k
322222222222221k
211111111111111k
kkkkkkkkkkkkkkkk
)";

}  // namespace

sf::Image renderTile() {
  sf::Image tile = filledImage(16, 16, colour::none);
  paintGrid(tile, 0, 0, block);
  return tile;
}

}  // namespace art
