// What the game remembers: the state file read back as written, only what differs from
// the defaults written, a file that is not the game's read as the defaults, the window
// shrunk to the screen, and the volume keys.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "ReplayRun.h"
#include "audio/Volume.h"
#include "config/StateFile.h"
#include "session/MusicLog.h"

namespace {

// Parses in memory and applies to a fresh StateFile, so these tests touch no disk and whatever the
// text leaves out stays at its default. The name passed to apply is the one the tests of a bad
// file look for at the head of the problem message.
StateFile readText(const std::string& text) {
  IniFile file;
  file.parse(text);
  StateFile state;
  state.apply("state.ini", file);
  return state;
}

TEST(StateFile, ReadsBackWhatItWrites) {
  struct Case {
    const char* name;
    // A plain function pointer, which the lambdas below convert to because they capture nothing.
    // Each one changes a fresh StateFile, so the body shows only what differs from 512x480, volume
    // 100, windowed and not muted.
    void (*set)(StateFile&);
    const char* body;  // the text after the comment line
  };
  const Case cases[] = {
      {"the defaults: nothing", [](StateFile&) {}, ""},
      {"full screen", [](StateFile& s) { s.fullScreen = true; }, "[window]\nfullscreen = true\n"},
      {"a size",
       [](StateFile& s) {
         s.windowSize = {768, 720};
       },
       "[window]\nwidth = 768\nheight = 720\n"},
      {"one side of the size changed: both written", [](StateFile& s) { s.windowSize.x = 600; },
       "[window]\nwidth = 600\nheight = 480\n"},
      {"the height alone changed: both written", [](StateFile& s) { s.windowSize.y = 600; },
       "[window]\nwidth = 512\nheight = 600\n"},
      {"the volume", [](StateFile& s) { s.volume = 0; }, "[music]\nvolume = 0\n"},
      {"muted", [](StateFile& s) { s.muted = true; }, "[music]\nmuted = true\n"},
      {"everything",
       [](StateFile& s) {
         s.fullScreen = true, s.windowSize = {300, 250}, s.volume = 40, s.muted = true;
       },
       "[window]\nfullscreen = true\nwidth = 300\nheight = 250\n[music]\nvolume = 40\nmuted = "
       "true\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StateFile written;
    c.set(written);
    const std::string text = written.text();
    // Fatal, because the next check cuts the text after its first newline and takes what went
    // before as the comment line. Without that line the cut would eat a section header instead.
    ASSERT_EQ(text.substr(0, 1), "#");
    EXPECT_EQ(text.substr(text.find('\n') + 1), c.body);
    const StateFile read = readText(text);
    EXPECT_EQ(read.problem, "");
    EXPECT_EQ(read.fullScreen, written.fullScreen);
    EXPECT_EQ(read.windowSize, written.windowSize);
    EXPECT_EQ(read.volume, written.volume);
    EXPECT_EQ(read.muted, written.muted);
  }
}

TEST(StateFile, ReadsEachRangeToItsEnds) {
  // The default volume is 100 and is never written, so its top is read here from text; a
  // size below the world's is read and then raised to it.
  struct Case {
    const char* text;
    sf::Vector2u windowSize;
    unsigned volume;
  };
  // These are the accepting side of each limit; the refusing side is in the next test, where a
  // width of 0 or 16385 and a volume of 101 turn the whole file away. A width of 1 is therefore a
  // valid reading, raised to 256 afterwards, and not a problem.
  const Case cases[] = {
      {"[window]\nwidth = 1\nheight = 1\n", {256, 240}, 100},  // read, then the world's size
      {"[window]\nwidth = 16384\nheight = 16384\n", {16384, 16384}, 100},
      {"[music]\nvolume = 0\n", {512, 480}, 0},
      {"[music]\nvolume = 100\n", {512, 480}, 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const StateFile s = readText(c.text);
    EXPECT_EQ(s.problem, "");
    EXPECT_EQ(s.windowSize, c.windowSize);
    EXPECT_EQ(s.volume, c.volume);
  }
}

TEST(StateFile, AFileNotTheGamesIsTheDefaults) {
  // The first two texts carry a good width of 768 before the bad line, so getting 512x480 back
  // shows that one bad line discards the good ones too. The last literal is split in two because a
  // hex escape takes every hex digit after it and would swallow the E. Converting it to
  // std::string stops at the first zero byte, so the parser sees it only up to \x03.
  const char* const texts[] = {
      "[window]\nwidth = 768\nheight = 720\nwhat\n",
      "[window]\nwidth = 768\nheight = -1\n",
      "[window]\nwidth = 0\n",
      "[window]\nwidth = 16385\n",
      "[window]\nfullscreen = yes please\n",
      "[music]\nvolume = 101\n",
      "[music]\nvolume = 7.5\n",
      "[music]\nloud = true\n",
      "[sound]\nvolume = 10\n",
      "width = 768\n",
      "\x7f"
      "ELF\x02\x01\x01\n\x03\x00>\x00",
  };
  for (const char* text : texts) {
    SCOPED_TRACE(text);
    const StateFile s = readText(text);
    EXPECT_NE(s.problem.find("state.ini:"), std::string::npos);
    EXPECT_NE(s.problem.find("using the defaults, and the file is replaced"), std::string::npos)
        << s.problem;
    EXPECT_EQ(s.windowSize, sf::Vector2u(512, 480));
    EXPECT_FALSE(s.fullScreen);
    EXPECT_EQ(s.volume, 100);
  }
}

TEST(StateFile, SavesAtomicallyAndMakesItsFolder) {
  const ScratchDir scratch;
  // Neither folder above the file exists yet, so save has to make two levels.
  const std::string path = (scratch.path / "state" / "ostrevanne" / "state.ini").string();
  StateFile first;
  first.volume = 30;
  ASSERT_TRUE(first.save(path)) << first.error;
  EXPECT_EQ(readFile(path), first.text());
  // The word struct is needed: the function stat hides the type of the same name.
  struct stat folder {};
  ASSERT_EQ(stat((scratch.path / "state").c_str(), &folder), 0);
  // The mask drops the file type bits that st_mode also holds. 0700 leaves the folder to its owner
  // alone, and it is checked on the outer of the two folders made.
  EXPECT_EQ(folder.st_mode & 0777, 0700u);

  StateFile loaded;
  loaded.load(path);
  EXPECT_EQ(loaded.volume, 30);
  // Nothing is left beside it.
  EXPECT_EQ(
      std::distance(std::filesystem::directory_iterator(scratch.path / "state" / "ostrevanne"),
                    std::filesystem::directory_iterator()),
      1);

  // A state file that cannot be read, replaced whole by the next save.
  writeFile(path, std::string(100000, 'x'));
  // After the failed load the object holds the defaults, so the save that follows writes only the
  // comment line, the same text as an untouched StateFile gives.
  StateFile garbage;
  garbage.load(path);
  EXPECT_NE(garbage.problem.find("cannot be read"), std::string::npos) << garbage.problem;
  EXPECT_TRUE(garbage.save(path)) << garbage.error;
  EXPECT_EQ(readFile(path), StateFile().text());

  // Where the folder cannot be made: false, and a reason.
  writeFile(scratch.path / "file", "");
  // A regular file stands where the parent folder should be, so making the folder fails whatever
  // rights the tests run with; taking away permissions would not stop root.
  StateFile blocked;
  EXPECT_FALSE(blocked.save((scratch.path / "file" / "ostrevanne" / "state.ini").string()));
  EXPECT_NE(blocked.error.find("cannot make"), std::string::npos) << blocked.error;
}

TEST(StateFile, ReadsByTheSettingsRules) {
  // The numbers and switches of settings.ini; a window below the world's size is raised.
  struct Case {
    const char* text;
    bool fullScreen;
    sf::Vector2u size;
    int volume;
  };
  // Switches are read in any case, and leading zeros do not count against a number. Each side is
  // raised on its own: 1000x100 becomes 1000x240, the width untouched. The last text opens with a
  // UTF-8 byte order mark and ends in a comment, and neither may spoil the reading.
  const Case cases[] = {
      {"[window]\nfullscreen = on\n", true, {512, 480}, 100},
      {"[window]\nfullscreen = No\n", false, {512, 480}, 100},
      {"[music]\nvolume = 000000050\n", false, {512, 480}, 50},
      {"[window]\nwidth = 1\nheight = 1\n", false, {256, 240}, 100},
      {"[window]\nwidth = 1000\nheight = 100\n", false, {1000, 240}, 100},
      {"\xef\xbb\xbf[window]\nwidth = 600 # mine\n", false, {600, 480}, 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const StateFile s = readText(c.text);
    EXPECT_EQ(s.problem, "");
    EXPECT_EQ(s.fullScreen, c.fullScreen);
    EXPECT_EQ(s.windowSize, c.size);
    EXPECT_EQ(s.volume, c.volume);
  }
}

TEST(StateFile, KeepsWhatThePlayerDidWithTheWindowNotWhatAnOptionAsked) {
  using Start = StateFile::WindowAtStart;
  struct Case {
    const char* name;
    bool remembered;  // full screen, with 600x500 as the remembered window
    // The window as the run opened it, after any option: full screen first, then the size.
    // keepWindow compares it with the window at the end, and what did not change leaves the
    // remembered value alone. With --scale 3 the run starts and ends at 768x720, so 600x500 stays;
    // resized to 800x720, that is kept instead.
    Start start;
    bool fullScreenNow;
    sf::Vector2u sizeNow;
    bool fullScreen;  // what the next run gets
    sf::Vector2u size;
  };
  // Differs from both the default 512x480 and the 768x720 of the option, so a wrong result shows
  // which source it came from.
  const sf::Vector2u kept{600, 500};
  const Case cases[] = {
      {"no option, nothing done", false, {false, kept}, false, kept, false, kept},
      {"no option, F11", false, {false, kept}, true, kept, true, kept},
      {"no option, resized", false, {false, kept}, false, {900, 700}, false, {900, 700}},
      {"--fullscreen, nothing done", false, {true, kept}, true, kept, false, kept},
      {"--fullscreen, F11 back to the window", true, {true, kept}, false, kept, false, kept},
      {"--scale 3, nothing done", false, {false, {768, 720}}, false, {768, 720}, false, kept},
      {"--scale 3 over a full screen, nothing done",
       true,
       {false, {768, 720}},
       false,
       {768, 720},
       true,
       kept},
      {"--scale 3, resized", false, {false, {768, 720}}, false, {800, 720}, false, {800, 720}},
      {"--scale 3, F11: full screen, and the window it came back to is the option's",
       false,
       {false, {768, 720}},
       true,
       {768, 720},
       true,
       kept},
      {"a remembered size too large for the screen, shrunk",
       false,
       {false, {5000, 5000}},
       false,
       {768, 720},
       false,
       {768, 720}},
      {"resized to 1x1: the world's own size",
       false,
       {false, kept},
       false,
       {1, 1},
       false,
       {256, 240}},
      {"resized to 1000x1", false, {false, kept}, false, {1000, 1}, false, {1000, 240}},
      {"resized in height alone", false, {false, kept}, false, {600, 700}, false, {600, 700}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StateFile state;
    state.fullScreen = c.remembered;
    state.windowSize = kept;
    state.keepWindow(c.start, c.fullScreenNow, c.sizeNow);
    EXPECT_EQ(state.fullScreen, c.fullScreen);
    EXPECT_EQ(state.windowSize, c.size);
  }
}

TEST(StateFile, ASaveRemovesOnlyItsOwnStaleTemporaries) {
  const ScratchDir scratch;
  const std::filesystem::path folder = scratch.path / "ostrevanne";
  std::filesystem::create_directories(folder);
  // Writes a small file and, if asked, sets its time back. The age is what separates a leftover
  // from the temporary of a game still saving, which must not lose its file.
  const auto make = [&folder](const char* name, bool old) {
    writeFile(folder / name, "[window]\n");
    if (old) {
      // Touched two minutes ago, as a temporary of a game killed then.
      std::filesystem::last_write_time(
          folder / name, std::filesystem::file_time_type::clock::now() - std::chrono::minutes(2));
    }
  };
  // Removal takes the state file's own name, a dot and exactly six letters or digits, on a file
  // old enough. The names kept below each miss by one thing: five characters, seven, a hyphen, or
  // another file's name.
  make("state.ini.AbC123", true);   // a killed game's: removed
  make("state.ini.xyz789", true);   // another: removed
  make("state.ini.Fresh1", false);  // a game writing now: kept
  make("state.ini.abc12", true);    // not mkstemp's pattern: kept
  make("state.ini.abc1234", true);
  make("state.ini.ab-123", true);
  make("other.ini.ABCDEF", true);
  make("notes.txt", true);
  // Six letters after the dot, so the name alone would match; a folder must still be there after
  // the save.
  std::filesystem::create_directory(folder / "state.ini.FOLDER");
  StateFile state;
  state.volume = 20;
  ASSERT_TRUE(state.save((folder / "state.ini").string())) << state.error;
  std::vector<std::string> left;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    left.push_back(entry.path().filename().string());
  }
  // A directory is listed in no fixed order. The sort is by bytes, which puts capitals before
  // small letters and the hyphen before both. Comparing the full list also catches a temporary
  // left by this save itself.
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left,
            (std::vector<std::string>{"notes.txt", "other.ini.ABCDEF", "state.ini",
                                      "state.ini.FOLDER", "state.ini.Fresh1", "state.ini.ab-123",
                                      "state.ini.abc12", "state.ini.abc1234"}));
  EXPECT_EQ(readFile(folder / "state.ini"), state.text());
}

TEST(StateFile, ShrunkToFitTheScreen) {
  struct Case {
    sf::Vector2u size, screen, fitted;
  };
  // A size that fits on both sides is returned as it is; one side too large is enough to replace
  // it. The replacement is the largest whole multiple of 256x240 that fits: 1024x768 has room for
  // 4 across but only 3 down, giving 768x720, and 1920x1080 gives 4 times, 1024x960. On 200x200
  // not even one fits, and one is still the least.
  const Case cases[] = {
      {{512, 480}, {1024, 768}, {512, 480}},
      {{1024, 768}, {1024, 768}, {1024, 768}},  // the screen itself fits
      {{5000, 5000}, {1024, 768}, {768, 720}},
      {{1025, 100}, {1024, 768}, {768, 720}},
      {{3000, 2000}, {1920, 1080}, {1024, 960}},
      {{800, 600}, {200, 200}, {256, 240}},  // never below the world's own size
  };
  for (const Case& c : cases) {
    EXPECT_EQ(StateFile::shrunkToFit(c.size, c.screen), c.fitted)
        << c.size.x << "x" << c.size.y << " on " << c.screen.x << "x" << c.screen.y;
  }
}

TEST(Volume, KeysStepMuteAndStop) {
  using K = sf::Keyboard;
  struct Case {
    const char* name;
    int level;
    bool muted;
    std::vector<K::Key> presses;
    int endLevel;
    bool endMuted;
    float gain;
  };
  // A step is 10 and stops at 0 and 100. Muting leaves the level alone and only brings the gain to
  // 0, so unmuting needs no saved copy, and a step while muted moves 70 to 60 unheard. Add and
  // Subtract are the keypad's keys, which do nothing here.
  const Case cases[] = {
      {"down a step", 100, false, {K::Hyphen}, 90, false, 90},
      {"up a step", 50, false, {K::Equal}, 60, false, 60},
      {"not past 100", 100, false, {K::Equal, K::Equal}, 100, false, 100},
      {"not under 0", 10, false, {K::Hyphen, K::Hyphen, K::Hyphen}, 0, false, 0},
      {"mute", 70, false, {K::M}, 70, true, 0},
      {"unmute: the level as it was", 70, true, {K::M}, 70, false, 70},
      {"a step while muted stays muted", 70, true, {K::Hyphen}, 60, true, 0},
      {"other keys: nothing", 70, false, {K::A, K::S, K::Add, K::Subtract}, 70, false, 70},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Volume v;
    v.level = c.level;
    v.muted = c.muted;
    for (const K::Key key : c.presses) {
      v.press(key);
    }
    EXPECT_EQ(v.level, c.endLevel);
    EXPECT_EQ(v.muted, c.endMuted);
    // Compared exactly: the gain is on the level's own scale, and whole numbers up to 100 have
    // exact floats.
    EXPECT_EQ(v.gain(), c.gain);
  }
}

// The outer log passes the volume on to the one it wraps, and neither adds it to its calls, so
// traces compare equal at any volume.
TEST(Volume, ReachesTheMusicButNotTheTrace) {
  MusicLog inner;
  MusicLog log(&inner);
  log.setVolume(40);
  EXPECT_EQ(inner.volume, 40);
  EXPECT_TRUE(log.calls.empty());
  EXPECT_TRUE(inner.calls.empty());
}

}  // namespace
