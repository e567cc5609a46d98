/*
 * Drives a Shell pass by pass over an offscreen window and checks two things: the order of the
 * calls it makes and the pixels it leaves. The window and the test levels append to one shared
 * log, which is compared whole, so an extra, missing or misplaced call fails the test. A test sets
 * the fields of a level, loads it through makeCurrent, runs pass and then reads the log and the
 * frame. A pass sets its 256x240 view after the level has drawn, so the first frame comes out 1:1
 * and later ones 2:1, and pixel positions depend on which pass is looked at.
 */
#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RectangleShape.hpp>
#include <climits>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "session/MusicLog.h"
#include "session/OffscreenWindow.h"
#include "session/ScriptedKeys.h"
#include "shell/Shell.h"

// The shell seen from levels of the tests' own: each writes its calls into a shared log
// and draws a rectangle of its own colour, so frames have content without any picture file.

namespace {

using Log = std::vector<std::string>;

// These colours must differ from one another and from the green clear colour, since frames are
// judged by exact pixel equality.
const sf::Color kTileColour(0, 0, 255);
const sf::Color kLevelColour(255, 0, 0);
const sf::Color kCornerColour(255, 255, 0);

// The offscreen window with the calls that a pass makes on it written into the log, and
// events of the test's choosing waiting in its queue.
class LoggedWindow : public OffscreenWindow {
 public:
  explicit LoggedWindow(Log& log) : log(log) {}

  // Hands out the queued events oldest first and returns false once none are left, which ends a
  // polling loop; the event is then left untouched.
  bool pollEvent(sf::Event& event) override {
    if (events.empty()) {
      return false;
    }
    event = events.front();
    events.pop_front();
    return true;
  }
  void close() override {
    log.push_back("close");
    OffscreenWindow::close();
  }
  // Any colour but green is logged as "clear other", so a wrong clear colour fails the same log
  // comparison as a wrong order.
  void clear(const sf::Color& colour) override {
    log.push_back(colour == sf::Color::Green ? "clear green" : "clear other");
    OffscreenWindow::clear(colour);
  }
  // Only the size of the view is logged, cut to whole numbers; its centre shows only in the pixels
  // of a later frame.
  void setView(const sf::View& view) override {
    const sf::Vector2f size = view.getSize();
    log.push_back("view " + std::to_string(static_cast<int>(size.x)) + "x" +
                  std::to_string(static_cast<int>(size.y)));
    OffscreenWindow::setView(view);
  }
  void display() override {
    log.push_back("display");
    OffscreenWindow::display();
  }

  Log& log;
  std::deque<sf::Event> events;
};

// A level steered through its public fields: map and columnCountOnLoad take effect at the next
// load, result and drawing at the next update.
class TestLevel : public Level {
 public:
  TestLevel(std::string name, Log& log) : name(std::move(name)), log(log) {}

  // Each load overwrites hasTileMap, columnCount and columns, so a test that wants a value load
  // would not give must set it afterwards. The map is read through its pointer here, so the
  // fixture must still be alive whenever the level is loaded again.
  void load(sf::Texture&, sf::Texture&) override {
    log.push_back(name + ".load");
    hasTileMap = map != nullptr;
    columnCount = columnCountOnLoad;
    columns.clear();
    if (map) {
      columns = map->columns;
    }
  }
  std::int32_t update(sf::RenderTarget& window, const KeyState&) override {
    log.push_back(name + ".update");
    // A default rectangle has zero width, so a level draws nothing unless the test gives it a
    // drawing.
    if (drawing.width > 0) {
      sf::RectangleShape shape({drawing.width, drawing.height});
      shape.setPosition(drawing.left, drawing.top);
      shape.setFillColor(kLevelColour);
      window.draw(shape);
    }
    return result;
  }
  void unload() override { log.push_back(name + ".unload"); }

  std::string name;
  Log& log;
  const TileFixture* map = nullptr;  // none: hasTileMap false
  std::int32_t columnCountOnLoad = 16;
  // -1 names no level, so the shell stays where it is.
  std::int32_t result = -1;
  sf::FloatRect drawing;  // drawn by every update, in world pixels
};

// A shell made as the program makes it, then given three test levels; level `a` is
// loaded and current, and the tile image is a plain 16x16 square.
class ShellTest : public ::testing::Test {
 protected:
  ShellTest() {
    window.create();
    shell = std::make_unique<Shell>(window, keys, music);
    sf::Image tile;
    tile.create(16, 16, kTileColour);
    shell->tileTexture.loadFromImage(tile);
    // The true argument resets the sprite to the whole 16x16 image; without it the sprite could
    // keep the rectangle of an earlier texture.
    shell->tileSprite.setTexture(shell->tileTexture, true);
    shell->levels = {&a, &b, &c};
    makeCurrent(0);
  }

  // Loads a level and selects it directly, without a pass and without unloading the one before.
  // Clearing the log last keeps this load out of what the test expects. Call it again after
  // changing a level's map or columnCountOnLoad, because the constructor has already loaded level
  // a with the defaults.
  void makeCurrent(std::int32_t index) {
    shell->levels[index]->load(shell->heroTexture, shell->enemyTexture);
    shell->currentIndex = index;
    log.clear();
  }

  // The held keys are replaced on every call, so a pass without arguments releases whatever the
  // previous one held.
  void pass(std::initializer_list<sf::Keyboard::Key> keys = {}) {
    this->keys.held = keysOf(keys);
    shell->pass();
  }

  sf::Image frame() const { return window.getTexture().copyToImage(); }

  // The comma expression calls holdDisplayOpen() while the members are being initialised. As the
  // first member it runs before the window, the shell and their graphics objects are built, so it
  // must stay first.
  bool displayHeld = (holdDisplayOpen(), true);
  Log log;
  LoggedWindow window{log};
  ScriptedKeys keys;
  MusicLog music;
  std::unique_ptr<Shell> shell;
  TestLevel a{"a", log};
  TestLevel b{"b", log};
  TestLevel c{"c", log};
};

// The 16x15 cells of a frame drawn 1:1: '#' where a tile fills the cell, '.' where it
// shows the clear colour, '?' for anything else. Both corners of a cell are looked at, so
// a tile out of place shows as well as a missing one.
std::vector<std::string> cellsOf(const sf::Image& frame) {
  std::vector<std::string> rows;
  for (unsigned r = 0; r < 15; ++r) {
    std::string row;
    for (unsigned c = 0; c < 16; ++c) {
      // Cell (c 2, r 1) is judged by pixels (32, 16) and (47, 31). A tile shifted by even one
      // pixel misses one of the corners and turns the cell into '?'.
      const sf::Color first = frame.getPixel(16 * c, 16 * r);
      const sf::Color last = frame.getPixel(16 * c + 15, 16 * r + 15);
      if (first == kTileColour && last == kTileColour) {
        row += '#';
      } else if (first == sf::Color::Green && last == sf::Color::Green) {
        row += '.';
      } else {
        row += '?';
      }
    }
    rows.push_back(row);
  }
  return rows;
}

// Looks at every pixel, and so also finds marks between the corners that cellsOf samples.
bool allGreen(const sf::Image& frame) {
  for (unsigned y = 0; y < frame.getSize().y; ++y) {
    for (unsigned x = 0; x < frame.getSize().x; ++x) {
      if (frame.getPixel(x, y) != sf::Color::Green) {
        return false;
      }
    }
  }
  return true;
}

const std::vector<std::string> kNoCells(15, "................");

TEST_F(ShellTest, PassRunsClearTileMapUpdateSwitchViewDisplayInOrder) {
  TileFixture mapA({"#..............#"});
  TileFixture mapB({"", "", "", "", "", "", "", "", "", "", "", "", "", "", "################"});
  a.map = &mapA;
  b.map = &mapB;
  makeCurrent(0);
  a.result = 1;
  a.drawing = {0, 0, 8, 8};  // over the top-left quarter of tile (0, 0)

  pass();
  EXPECT_EQ(log, (Log{"clear green", "a.update", "a.unload", "b.load", "view 256x240", "display"}));
  EXPECT_EQ(shell->currentIndex, 1);
  // The switching pass still draws the old level's map, under the level's own drawing.
  const sf::Image switching = frame();
  std::vector<std::string> expectA = kNoCells;
  // The 8x8 drawing covers the first corner of tile (0, 0) but not its last, so the two corners
  // differ and the cell reads '?'.
  expectA[0] = "?..............#";
  EXPECT_EQ(cellsOf(switching), expectA);
  EXPECT_EQ(switching.getPixel(3, 3), kLevelColour);
  EXPECT_EQ(switching.getPixel(12, 12), kTileColour);

  log.clear();
  pass();
  EXPECT_EQ(log, (Log{"clear green", "b.update", "view 256x240", "display"}));
  // From the second pass on the world is drawn 2:1: tile row 14 fills window rows 448-479.
  const sf::Image next = frame();
  EXPECT_EQ(next.getPixel(0, 448), kTileColour);
  EXPECT_EQ(next.getPixel(511, 479), kTileColour);
  EXPECT_EQ(next.getPixel(0, 447), sf::Color::Green);
  // At 2:1 the old map's tile (0, 0) would cover pixels 0 to 31 both ways, so green here shows
  // that the old map is no longer drawn.
  EXPECT_EQ(next.getPixel(31, 31), sf::Color::Green);
}

struct SwitchCase {
  const char* name;
  std::int32_t result;
  Log expected;
  std::int32_t indexAfter;
};

// GoogleTest finds this overload by argument type and prints the case's name in failures instead
// of its raw bytes.
void PrintTo(const SwitchCase& c, std::ostream* os) {
  *os << c.name;
}

class ShellSwitchTest : public ShellTest, public ::testing::WithParamInterface<SwitchCase> {};

// Starts from the middle level, so that there is a valid index on either side: 0 goes down, 2 goes
// up, and 1 is the level itself, which must be neither unloaded nor loaded again.
TEST_P(ShellSwitchTest, SwitchesOnlyToAnotherListedLevel) {
  const SwitchCase& param = GetParam();
  makeCurrent(1);
  b.result = param.result;

  pass();
  EXPECT_EQ(log, param.expected);
  EXPECT_EQ(shell->currentIndex, param.indexAfter);

  // Whichever level is current now is the one updated next.
  log.clear();
  pass();
  ASSERT_GE(log.size(), 2u);
  // Entry 0 is the clear, so entry 1 is the update of the current level. The cast holds because
  // the fixture fills the list with TestLevel objects only.
  EXPECT_EQ(log[1], static_cast<TestLevel*>(shell->levels[param.indexAfter])->name + ".update");
}

const Log kStay{"clear green", "b.update", "view 256x240", "display"};

// With three levels, 3 is the first index past the end; the two int extremes catch a range check
// that looks at one side only or overflows.
INSTANTIATE_TEST_SUITE_P(
    ShellResults, ShellSwitchTest,
    ::testing::Values(
        SwitchCase{"MinusOne", -1, kStay, 1}, SwitchCase{"MostNegative", INT_MIN, kStay, 1},
        SwitchCase{"OwnIndex", 1, kStay, 1},
        SwitchCase{"Lower",
                   0,
                   {"clear green", "b.update", "b.unload", "a.load", "view 256x240", "display"},
                   0},
        SwitchCase{"Higher",
                   2,
                   {"clear green", "b.update", "b.unload", "c.load", "view 256x240", "display"},
                   2},
        SwitchCase{"JustPastTheEnd", 3, kStay, 1}, SwitchCase{"FarPastTheEnd", INT_MAX, kStay, 1}),
    [](const ::testing::TestParamInfo<SwitchCase>& test) { return test.param.name; });

// The log is not cleared between the two passes, so it shows the whole round trip: a is loaded
// anew on the way back although it was loaded before.
TEST_F(ShellTest, ALevelLeftAndAskedForAgainIsLoadedAgain) {
  a.result = 1;
  pass();
  b.result = 0;
  pass();
  EXPECT_EQ(log, (Log{"clear green", "a.update", "a.unload", "b.load", "view 256x240", "display",
                      "clear green", "b.update", "b.unload", "a.load", "view 256x240", "display"}));
  EXPECT_EQ(shell->currentIndex, 0);
}

// hasTileMap and columnCount are given apart from the cells, so a case can make them disagree with
// the map.
struct MapCase {
  const char* name;
  std::vector<const char*> rows;  // the level's cells, TileFixture style
  bool hasTileMap;
  std::int32_t columnCount;
  std::vector<std::string> drawn;  // the cells the first frame shows
};

void PrintTo(const MapCase& c, std::ostream* os) {
  *os << c.name;
}

class ShellTileMapTest : public ShellTest, public ::testing::WithParamInterface<MapCase> {};

TEST_P(ShellTileMapTest, DrawsTheCellsOfTheCurrentLevel) {
  const MapCase& param = GetParam();
  TileFixture map({});
  for (std::size_t r = 0; r < param.rows.size(); ++r) {
    for (std::size_t c = 0; param.rows[r][c] != '\0'; ++c) {
      const char cell = param.rows[r][c];
      // Cells are indexed column first. '#' becomes 1, a digit its own value and anything else 0,
      // so the row "#2" sets cells[0][0] to 1 and cells[1][0] to 2.
      map.cells[c][r] = cell == '#' ? 1 : (cell >= '0' && cell <= '9' ? cell - '0' : 0);
    }
  }
  a.map = &map;
  a.columnCountOnLoad = param.columnCount;
  makeCurrent(0);
  // Must follow makeCurrent, because load sets hasTileMap to true whenever there is a map.
  a.hasTileMap = param.hasTileMap;

  pass();
  const sf::Image first = frame();
  EXPECT_EQ(cellsOf(first), param.drawn);
  // The world fills only the top-left quarter of the first frame; nothing spills past it.
  EXPECT_EQ(first.getPixel(256, 0), sf::Color::Green);
  EXPECT_EQ(first.getPixel(0, 240), sf::Color::Green);
  if (param.drawn == kNoCells) {
    EXPECT_TRUE(allGreen(first));
  }
}

const std::vector<const char*> kFull(15, "################");

// The count must lie between 0 and 16; a larger one would make the rows longer than 16 cells, and
// they could never match a frame.
std::vector<std::string> firstColumns(int count) {
  std::vector<std::string> rows(15, std::string(16, '.'));
  for (auto& row : rows) {
    row.replace(0, count, std::string(count, '#'));
  }
  return rows;
}

INSTANTIATE_TEST_SUITE_P(
    ShellMaps, ShellTileMapTest,
    ::testing::Values(
        MapCase{"NoTileMapWithFullCells", kFull, false, 16, kNoCells},
        MapCase{"NoTileMapWithAColumnCountPastTheColumns", kFull, false, 100000, kNoCells},
        MapCase{"ZeroColumns", kFull, true, 0, kNoCells},
        MapCase{"NegativeColumnCount", kFull, true, -1, kNoCells},
        MapCase{"MostNegativeColumnCount", kFull, true, INT_MIN, kNoCells},
        MapCase{"OnlyTheFirstColumnsCounted", kFull, true, 3, firstColumns(3)},
        MapCase{"AllColumns", kFull, true, 16, firstColumns(16)},
        // Any non-zero value is drawn; columns and rows are not swapped.
        MapCase{"CellValues",
                {"#2", "..9", "", "", "", "", "", "", "", "", "", "", "", "", "3..............1"},
                true,
                16,
                {"##..............", "..#.............", "................", "................",
                 "................", "................", "................", "................",
                 "................", "................", "................", "................",
                 "................", "................", "#..............#"}}),
    [](const ::testing::TestParamInfo<MapCase>& test) { return test.param.name; });

struct CloseCase {
  const char* name;
  KeyState keys;
  std::vector<sf::Event::EventType> events;
  bool closes;
};

void PrintTo(const CloseCase& c, std::ostream* os) {
  *os << c.name;
}

class ShellCloseTest : public ShellTest, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(ShellCloseTest, ClosesOnEscapeOrACloseRequestAndStillRunsThePass) {
  const CloseCase& param = GetParam();
  for (sf::Event::EventType type : param.events) {
    sf::Event event;
    event.type = type;
    // The key part of the event union has meaning only for key events, so it is filled in for
    // those alone.
    if (type == sf::Event::KeyPressed) {
      event.key = {sf::Keyboard::Escape, false, false, false, false};
    }
    window.events.push_back(event);
  }
  a.drawing = {0, 0, 8, 8};
  a.result = 1;
  keys.held = param.keys;

  shell->pass();
  // One pass must empty the whole queue, not take a single event from it.
  EXPECT_TRUE(window.events.empty());
  EXPECT_EQ(window.isOpen(), !param.closes);
  Log expected{"clear green", "a.update", "a.unload", "b.load", "view 256x240", "display"};
  if (param.closes) {
    // The close comes before the clear; the rest of the pass, the level switch included, is the
    // same as without it.
    expected.insert(expected.begin(), "close");
  }
  EXPECT_EQ(log, expected);
  // The closing pass is drawn all the same.
  EXPECT_EQ(frame().getPixel(3, 3), kLevelColour);
}

// The close request sits between two other events, so it must be found when it is neither first
// nor last in the queue.
INSTANTIATE_TEST_SUITE_P(
    ShellInputs, ShellCloseTest,
    ::testing::Values(
        CloseCase{"Escape", keysOf({sf::Keyboard::Escape}), {}, true},
        CloseCase{
            "EscapeAmongOthers", keysOf({sf::Keyboard::Left, sf::Keyboard::Escape}), {}, true},
        CloseCase{
            "OtherKeys",
            keysOf({sf::Keyboard::Return, sf::Keyboard::A, sf::Keyboard::S, sf::Keyboard::Left,
                    sf::Keyboard::Right, sf::Keyboard::Down, sf::Keyboard::Space}),
            {},
            false},
        CloseCase{"CloseRequestAmongOtherEvents",
                  {},
                  {sf::Event::Resized, sf::Event::Closed, sf::Event::GainedFocus},
                  true},
        // Only the live key state closes; an Escape key event is one more ignored event.
        CloseCase{"OtherEventsOnly", {}, {sf::Event::KeyPressed, sf::Event::Resized}, false}),
    [](const ::testing::TestParamInfo<CloseCase>& test) { return test.param.name; });

TEST_F(ShellTest, FirstFrameIsDrawnOneToOneAndLaterFramesTwoToOne) {
  a.drawing = {0, 0, 8, 8};
  // The last world pixel, bottom right, drawn by a second level-coloured square.
  class Corner : public TestLevel {
   public:
    using TestLevel::TestLevel;
    std::int32_t update(sf::RenderTarget& window, const KeyState& keys) override {
      TestLevel::update(window, keys);
      sf::RectangleShape pixel({1, 1});
      pixel.setPosition(255, 239);
      pixel.setFillColor(kCornerColour);
      window.draw(pixel);
      return -1;
    }
  } corner("corner", log);
  corner.drawing = a.drawing;
  shell->levels[0] = &corner;
  makeCurrent(0);

  pass();
  const sf::Image first = frame();
  EXPECT_EQ(first.getPixel(0, 0), kLevelColour);
  EXPECT_EQ(first.getPixel(7, 7), kLevelColour);
  EXPECT_EQ(first.getPixel(8, 8), sf::Color::Green);
  EXPECT_EQ(first.getPixel(255, 239), kCornerColour);
  EXPECT_EQ(first.getPixel(256, 240), sf::Color::Green);
  EXPECT_EQ(first.getPixel(511, 479), sf::Color::Green);

  // At 2:1 the 8x8 square covers pixels 0 to 15, and world pixel (255, 239) covers 510 to 511 by
  // 478 to 479. The third pass shows that the scale stays at two and does not grow with each pass.
  for (int n = 2; n <= 3; ++n) {
    SCOPED_TRACE("pass " + std::to_string(n));
    pass();
    const sf::Image later = frame();
    EXPECT_EQ(later.getPixel(15, 15), kLevelColour);
    EXPECT_EQ(later.getPixel(16, 16), sf::Color::Green);
    EXPECT_EQ(later.getPixel(509, 477), sf::Color::Green);
    EXPECT_EQ(later.getPixel(510, 478), kCornerColour);
    EXPECT_EQ(later.getPixel(511, 479), kCornerColour);
  }
}

}  // namespace
