// Where the world's picture goes in windows of every shape: the largest whole scale that
// fits, centred; a fractional one only below the world's own size.

#include <gtest/gtest.h>

#include "window/GameWindow.h"

namespace {

TEST(GameWindowFit, LargestWholeScaleCentred) {
  struct Case {
    unsigned width, height;
    float scale, left, top;
  };
  const Case cases[] = {
      {512, 480, 2, 0, 0},       // the defined window: 2x, filling it
      {256, 240, 1, 0, 0},       // --scale 1
      {768, 720, 3, 0, 0},       // --scale 3
      {2048, 1920, 8, 0, 0},     // --scale 8
      {900, 480, 2, 194, 0},     // wider: bars left and right
      {512, 700, 2, 0, 110},     // taller: bars above and below
      {1024, 960, 4, 0, 0},      //
      {1280, 1024, 4, 128, 32},  // a full screen of 1280x1024
      {1920, 1080, 4, 448, 60},  //
      {767, 719, 2, 127, 119},   // one pixel short of 3x in each direction
      {513, 481, 2, 0, 0},       // a remainder of one pixel stays on the right and bottom
      {128, 120, 0.5f, 0, 0},    // below 1x the scale is fractional
      {200, 240, 200.0f / 256, 0, 26},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    const GameWindow::Picture p = GameWindow::fit({c.width, c.height});
    EXPECT_EQ(p.scale, c.scale);
    EXPECT_EQ(p.origin.x, c.left);
    EXPECT_EQ(p.origin.y, c.top);
  }
}

}  // namespace
