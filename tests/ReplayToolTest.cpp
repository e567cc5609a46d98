#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>
#include <filesystem>
#include <string>
#include <vector>

#include "Json.h"
#include "ReplayRun.h"

// ostrevanne-replay run as the program it is: a child process with a script on standard
// input or in a file, its trace and its errors read back from files.

namespace {

namespace fs = std::filesystem;

// GoogleTest builds a new fixture object for each test, so no test sees files left by another, and
// the folder goes away with the object.
class ReplayToolTest : public ::testing::Test {
 protected:
  // Runs the tool in `dir` with `input` on standard input.
  ReplayOutcome run(const std::vector<std::string>& args, const std::string& input = "",
                    bool withDisplay = true) {
    ReplayOptions options;
    options.input = input;
    options.withDisplay = withDisplay;
    options.data = data;
    return runReplay(dir, args, options);
  }

  // Runs the tool on a script file instead of standard input. The file's name goes after the
  // options in `args`, and standard input stays empty, so the passes can only come from the file.
  ReplayOutcome runScript(const std::string& script, std::vector<std::string> args = {}) {
    writeFile(dir / "script", script);
    args.push_back("script");
    return run(args);
  }

  ScratchDir scratch;
  // Another name for the scratch folder's path, not a copy. It has to stay below `scratch`, as
  // members are initialised in the order they are declared.
  const fs::path& dir = scratch.path;
  fs::path data;  // the tool's data folder; empty: the source tree
};

// A run that was refused: one line on standard error, nothing on standard output.
void expectRefused(const ReplayOutcome& run, int status, const std::string& errorText) {
  // An empty `errorText` is found in any message, so such a caller checks only the status, the
  // single line and the silent output.
  EXPECT_EQ(run.status, status);
  EXPECT_EQ(run.out, "");
  ASSERT_FALSE(run.err.empty());
  // The first newline is also the last byte, which means exactly one line. The assertion above
  // keeps size() - 1 from wrapping round on an empty text.
  EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
  EXPECT_NE(run.err.find(errorText), std::string::npos) << run.err;
}

TEST_F(ReplayToolTest, LeavingTheTitleAndWalkingRight) {
  const ReplayOutcome r = run({},
                              "# leave the title screen at once, then walk right for a second\n"
                              "1 Return\n60 Right\n");
  ASSERT_EQ(r.status, 0) << r.err;
  const std::vector<Json> records = r.records();
  // One pass with Return and 60 with Right.
  ASSERT_EQ(records.size(), 61u);
  EXPECT_EQ(records[0]["tick"].source, "1");
  EXPECT_EQ(records[0]["level"].source, "1");
  EXPECT_EQ(records[0]["open"].source, "true");
  // The pass that takes Return still records the title screen, although its level is already 1.
  // The player and the enemy appear from the second record on.
  EXPECT_TRUE(records[0].has("title"));
  EXPECT_EQ(records[0]["title"]["music"].source, "[\"stop\"]");
  EXPECT_FALSE(records[0].has("player"));
  for (std::size_t i = 1; i < records.size(); ++i) {
    SCOPED_TRACE(records[i].source);
    EXPECT_EQ(records[i]["tick"].source, std::to_string(i + 1));
    EXPECT_EQ(records[i]["level"].source, "1");
    EXPECT_EQ(records[i]["open"].source, "true");
    EXPECT_TRUE(records[i].has("player"));
    EXPECT_TRUE(records[i].has("enemy"));
    EXPECT_FALSE(records[i].has("title"));
  }
}

TEST_F(ReplayToolTest, TitleRecordsCarryTheMusicCallsOfTheirPass) {
  const ReplayOutcome r = run({}, "4249\n");
  ASSERT_EQ(r.status, 0) << r.err;
  const std::vector<Json> records = r.records();
  ASSERT_EQ(records.size(), 4249u);
  for (std::size_t i = 0; i < records.size(); ++i) {
    // Records are indexed from 0 and passes counted from 1.
    const int pass = static_cast<int>(i) + 1;
    const std::string music = records[i]["title"]["music"].source;
    // The music field is compared as JSON source text, so the order of the calls within a pass
    // counts as well.
    const char* want = pass == 200    ? "[\"play\"]"
                       : pass == 4249 ? "[\"stop\",\"offset 8.556\",\"play\"]"
                                      : "[]";
    if (music != want) {
      ADD_FAILURE() << "pass " << pass << ": music " << music << ", want " << want;
      // One report is enough: calls that came a pass late would otherwise fail at several passes
      // with the same cause.
      break;
    }
  }
  // Index 200 + n is the record where titleTicks reads n if it goes up by one a pass: 201 gives 1,
  // and 200 + 892 below is meant the same way. By pass 4249 that would be 4048, but the record
  // must say 519, so the counter does not simply run on.
  EXPECT_EQ(records[201]["title"]["titleTicks"].source, "1");
  EXPECT_EQ(records[201]["title"]["starsRect"].source, "[256,0,256,240]");
  EXPECT_EQ(records[201]["title"]["titlePos"].source, "[20,146]");
  EXPECT_EQ(records[200 + 892]["title"]["titleY"].source, "53");
  EXPECT_EQ(records[4248]["title"]["titleTicks"].source, "519");
  EXPECT_EQ(records[4248]["title"]["titlePos"].source, "[20,146]");
}

// The script's forms are read in-process (ScriptReadTest); one bad and one good script go
// through the tool itself, to show that it reads scripts with the same reader.
TEST_F(ReplayToolTest, RefusesABadScriptWholeNamingTheLine) {
  expectRefused(run({}, "2\n\n# wait, then walk\n3 Right\n1 Jump\n"), 2, "script line 5: ");
}

TEST_F(ReplayToolTest, RunsOnePassPerCountedTickOfAScriptFile) {
  const ReplayOutcome r = runScript("2\r\n1 Return\r\n");
  ASSERT_EQ(r.status, 0) << r.err;
  const std::vector<Json> records = r.records();
  ASSERT_EQ(records.size(), 3u) << r.out;
  for (std::size_t i = 0; i < records.size(); ++i) {
    EXPECT_EQ(records[i]["tick"].source, std::to_string(i + 1));
  }
  // Return took effect although a carriage return follows it on its line.
  EXPECT_EQ(records.back()["level"].source, "1");
}

TEST_F(ReplayToolTest, AnUnreadableScriptIsNamed) {
  // Standard input holds a script that would run, so a tool that fell back to it would fail this
  // test.
  expectRefused(run({"no-such-script"}, "1\n"), 2, "no-such-script");
  // On Linux a folder can be opened for reading and fails only when it is read, so a check of the
  // opening alone would not notice it.
  fs::create_directory(dir / "a-folder");
  expectRefused(run({"a-folder"}, "1\n"), 2, "a-folder");
}

class ReplayShotArgumentTest : public ReplayToolTest,
                               public ::testing::WithParamInterface<std::vector<std::string>> {};

TEST_P(ReplayShotArgumentTest, RefusesABadShot) {
  // The folder exists beforehand, so a shot cannot be refused merely for want of it, and a picture
  // saved by mistake would show up in it.
  fs::create_directory(dir / "shots");
  expectRefused(run(GetParam(), "1\n"), 2, "");
  EXPECT_TRUE(fs::is_empty(dir / "shots")) << "a refused run saved a picture";
}

// In turn: no value, no equals sign, no pass, pass 0, a negative pass, a word, a fraction and no
// file name. In the last case a good shot comes before a bare option, and the good one must not be
// saved either.
INSTANTIATE_TEST_SUITE_P(
    ReplayShotArguments, ReplayShotArgumentTest,
    ::testing::Values(std::vector<std::string>{"--shot"}, std::vector<std::string>{"--shot", "5"},
                      std::vector<std::string>{"--shot", "=shots/a.png"},
                      std::vector<std::string>{"--shot", "0=shots/a.png"},
                      std::vector<std::string>{"--shot", "-1=shots/a.png"},
                      std::vector<std::string>{"--shot", "x=shots/a.png"},
                      std::vector<std::string>{"--shot", "1.5=shots/a.png"},
                      std::vector<std::string>{"--shot", "1="},
                      std::vector<std::string>{"--shot", "1=shots/a.png", "--shot"}));

// A run with pictures of the test's own in its data folder: a plain tile and a plain logo,
// so that frames show what the pass drew.
class ReplayPictureTest : public ReplayToolTest {
 protected:
  ReplayPictureTest() {
    // Each later run of the test passes this on as OSTREVANNE_DATA, which makes the tool draw with
    // the pictures below.
    data = dir;
    fs::create_directory(dir / "img");
    sf::Image tile;
    tile.create(16, 16, kTile);
    tile.saveToFile((dir / "img" / "tiles.png").string());
    sf::Image logo;
    logo.create(256, 240, kLogo);
    logo.saveToFile((dir / "img" / "logo.png").string());
  }

  // Loads a frame the tool saved. Its size must be 512 by 480 whatever the scale the pass was
  // drawn at.
  sf::Image shot(const std::string& name) {
    sf::Image image;
    EXPECT_TRUE(image.loadFromFile((dir / name).string())) << name;
    EXPECT_EQ(image.getSize(), sf::Vector2u(512, 480)) << name;
    return image;
  }

  // Both colours are initialised before the constructor's body runs, so it can use them although
  // they are declared last. They differ from each other and from the green the tests expect where
  // neither picture is drawn.
  const sf::Color kTile{0, 0, 255};
  const sf::Color kLogo{255, 0, 255};
};

TEST_F(ReplayPictureTest, ShotsSaveTheFramesOfPassesThatRan) {
  // Pass 2 is saved twice, once through each spelling of the option. Pass 4 lies beyond the three
  // passes of the script: its shot is no error and leaves no file.
  const ReplayOutcome r = runScript("3\n", {"--shot", "1=one.png", "--shot", "2=two.png",
                                            "--shot=2=again.png", "--shot", "4=never.png"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.records().size(), 3u);

  // The first frame is drawn 1:1, the next ones 2:1.
  const sf::Image one = shot("one.png");
  // The logo is 256 by 240, so at 1:1 its last pixel is (255, 239) and (256, 240) lies just
  // outside it. At 2:1 it fills the frame up to (511, 479).
  EXPECT_EQ(one.getPixel(0, 0), kLogo);
  EXPECT_EQ(one.getPixel(255, 239), kLogo);
  EXPECT_EQ(one.getPixel(256, 240), sf::Color::Green);
  for (const char* name : {"two.png", "again.png"}) {
    const sf::Image two = shot(name);
    EXPECT_EQ(two.getPixel(0, 0), kLogo) << name;
    EXPECT_EQ(two.getPixel(511, 479), kLogo) << name;
  }
  EXPECT_FALSE(fs::exists(dir / "never.png"));
}

TEST_F(ReplayPictureTest, EscapeEndsTheRunAfterAFullPass) {
  const ReplayOutcome r = runScript("1 Return\n1 Escape\n5\n", {"--shot", "2=closing.png"});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::vector<Json> records = r.records();
  // The script asks for seven passes, but the one with Escape is the last to run, and it still
  // gets its record and its frame.
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0]["open"].source, "true");
  EXPECT_EQ(records[1]["open"].source, "false");
  EXPECT_EQ(records[1]["level"].source, "1");
  EXPECT_TRUE(records[1].has("player"));
  // The closing pass drew stage one's room: its walls are tiles, its inside is clear.
  const sf::Image closing = shot("closing.png");
  EXPECT_EQ(closing.getPixel(1, 1), kTile);
  EXPECT_EQ(closing.getPixel(510, 478), kTile);
  // Tiles are 16 pixels wide and drawn 2:1, so this is (256, 96), the first pixel of the tile in
  // column 8, row 3, counted from 0.
  EXPECT_EQ(closing.getPixel(16 * 2 * 8, 16 * 2 * 3), sf::Color::Green);

  // On the title screen too the closing pass still runs its update.
  const ReplayOutcome title = runScript("3\n1 Escape\n4\n");
  ASSERT_EQ(title.status, 0) << title.err;
  const std::vector<Json> titleRecords = title.records();
  ASSERT_EQ(titleRecords.size(), 4u);
  EXPECT_EQ(titleRecords[3]["open"].source, "false");
  EXPECT_EQ(titleRecords[3]["title"]["splashTicks"].source, "196");
}

TEST_F(ReplayToolTest, WithoutADisplayItCannotRun) {
  // The script itself is good, so the refusal comes from the missing DISPLAY, and its status is 1,
  // not the 2 of bad input.
  expectRefused(run({}, "3\n", false), 1, "display");
}

}  // namespace
