#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "ReplayRun.h"
#include "desktop/Screenshot.h"
#include "window/Rescale.h"

// Where F12's pictures go, what they are called, and that none is ever written over.

namespace fs = std::filesystem;

namespace {

struct UserDirsCase {
  const char* text;
  const char* expected;
};

void PrintTo(const UserDirsCase& c, std::ostream* out) {
  *out << c.text;
}

const UserDirsCase userDirsCases[] = {
    {"XDG_PICTURES_DIR=\"$HOME/Bilder\"\n", "/home/p/Bilder"},
    {"# a comment\nXDG_MUSIC_DIR=\"$HOME/Music\"\n  XDG_PICTURES_DIR=\"/srv/shots\"\r\n",
     "/srv/shots"},
    {"XDG_PICTURES_DIR=\"$HOME\"\n", "/home/p"},
    // Neither $HOME nor absolute, unquoted, another variable: not a folder xdg-user-dirs
    // would write, so the default stands.
    {"XDG_PICTURES_DIR=\"Pictures\"\n", ""},
    {"XDG_PICTURES_DIR=$HOME/Pictures\n", ""},
    {"XDG_PICTURES_DIR=\"$HOMEWARD/x\"\n", ""},
    {"#XDG_PICTURES_DIR=\"/commented\"\n", ""},
    {"XDG_DESKTOP_DIR=\"$HOME/Desktop\"\n", ""},
    {"", ""},
    // The last line counts, as when the file is read by the shell.
    {"XDG_PICTURES_DIR=\"/first\"\nXDG_PICTURES_DIR=\"/second\"\n", "/second"},
};

TEST(Screenshot, WithoutAHomeNoFolderUnderIt) {
  EXPECT_EQ(Screenshot::picturesIn("XDG_PICTURES_DIR=\"$HOME/Shots\"\n", ""), "");
  EXPECT_EQ(Screenshot::picturesIn("XDG_PICTURES_DIR=\"/srv/shots\"\n", ""), "/srv/shots");
}

class UserDirs : public testing::TestWithParam<UserDirsCase> {};

TEST_P(UserDirs, NameThePicturesFolder) {
  EXPECT_EQ(Screenshot::picturesIn(GetParam().text, "/home/p"), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Screenshot, UserDirs, testing::ValuesIn(userDirsCases));

class ScreenshotFolder : public testing::Test {
 protected:
  void SetUp() override {
    root =
        fs::temp_directory_path() / ("ostrevanne-screenshot-" + std::to_string(getpid()) + "-" +
                                     testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root);
    fs::create_directories(root);
    picture.create(4, 2, sf::Color(10, 20, 30));
    picture.setPixel(3, 1, sf::Color(200, 100, 50));
  }
  void TearDown() override {
    fs::permissions(root, fs::perms::owner_all, fs::perm_options::add);
    fs::remove_all(root);
  }

  fs::path root;
  sf::Image picture;
};

TEST_F(ScreenshotFolder, FilesOfOneSecondGetNumbersAndNoneIsWrittenOver) {
  const std::time_t when = 1766300000;
  const std::string dir = (root / "made" / "Ostrevanne").string();
  const std::string first = Screenshot::save(picture, dir, when);
  const std::string second = Screenshot::save(picture, dir, when);
  const fs::path one = fs::path(dir) / Screenshot::name(when, 1);
  const fs::path two = fs::path(dir) / Screenshot::name(when, 2);
  EXPECT_EQ(first, "ostrevanne: screenshot saved to " + one.string());
  EXPECT_EQ(second, "ostrevanne: screenshot saved to " + two.string());
  EXPECT_EQ(two.filename().string(), one.stem().string() + "-2.png");
  // A file of another program's at the third name is left as it is.
  const fs::path three = fs::path(dir) / Screenshot::name(when, 3);
  std::ofstream(three) << "not ours";
  EXPECT_EQ(
      Screenshot::save(picture, dir, when),
      "ostrevanne: screenshot saved to " + (fs::path(dir) / Screenshot::name(when, 4)).string());
  EXPECT_EQ(fs::file_size(three), 8u);
  sf::Image back;
  ASSERT_TRUE(back.loadFromFile(two.string()));
  EXPECT_EQ(back.getSize(), picture.getSize());
  EXPECT_EQ(back.getPixel(3, 1), sf::Color(200, 100, 50));
}

// Past a thousand files of one second something is wrong: the game says so, and writes none.
TEST_F(ScreenshotFolder, AThousandFilesOfOneSecondAreTheMost) {
  const std::time_t when = 1766300000;
  const fs::path dir = root / "Ostrevanne";
  fs::create_directories(dir);
  for (unsigned n = 1; n <= 1000; ++n) {
    std::ofstream(dir / Screenshot::name(when, n)) << "";
  }
  EXPECT_EQ(Screenshot::save(picture, dir.string(), when),
            "ostrevanne: cannot save a screenshot in " + dir.string() +
                ": every name of this second is taken");
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1000);
}

TEST_F(ScreenshotFolder, AnUnwritableFolderIsOneLineAndNoFile) {
  if (geteuid() == 0) {
    // root writes anywhere; a file in the folder's place fails for anyone.
    std::ofstream(root / "Ostrevanne") << "a file";
  } else {
    fs::permissions(root, fs::perms::owner_read | fs::perms::owner_exec);
  }
  const std::string dir = (root / "Ostrevanne").string();
  const std::string line = Screenshot::save(picture, dir, 1766300000);
  EXPECT_EQ(line.rfind("ostrevanne: cannot save a screenshot in " + dir + ": ", 0), 0u) << line;
  EXPECT_EQ(line.find('\n'), std::string::npos);
}

// F12 pressed three times between two passes: three files, each its own; the presses are
// then taken. Without a folder, a line a press and no file.
TEST_F(ScreenshotFolder, EachPressNotYetTakenIsOneFile) {
  const std::string home = std::getenv("HOME") ? std::getenv("HOME") : "";
  setenv("HOME", root.c_str(), 1);
  sf::Event f12{};
  f12.type = sf::Event::KeyPressed;
  f12.key.code = sf::Keyboard::F12;
  sf::Event other = f12;
  other.key.code = sf::Keyboard::F11;
  sf::Event released = f12;
  released.type = sf::Event::KeyReleased;
  Screenshot shot;
  EXPECT_FALSE(shot.countPress(other));
  EXPECT_FALSE(shot.countPress(released));
  for (int i = 0; i < 3; ++i) {
    EXPECT_TRUE(shot.countPress(f12));
  }
  const std::vector<std::string> lines = shot.take(picture);
  ASSERT_EQ(lines.size(), 3u);
  std::vector<std::string> files;
  for (const std::string& line : lines) {
    ASSERT_EQ(line.rfind(Screenshot::kSaved, 0), 0u) << line;
    files.push_back(line.substr(std::string(Screenshot::kSaved).size()));
    EXPECT_EQ(fs::path(files.back()).parent_path(), root / "Pictures" / "Ostrevanne");
    EXPECT_TRUE(fs::is_regular_file(files.back())) << files.back();
  }
  EXPECT_NE(files[0], files[1]);
  EXPECT_NE(files[1], files[2]);
  EXPECT_TRUE(shot.take(picture).empty()) << "the presses were taken";

  unsetenv("HOME");
  shot.countPress(f12);
  EXPECT_EQ(shot.take(picture),
            std::vector<std::string>{"ostrevanne: cannot save a screenshot: neither HOME nor "
                                     "XDG_PICTURES_DIR names an absolute folder"});
  setenv("HOME", home.c_str(), 1);
  EXPECT_EQ(std::distance(fs::directory_iterator(root / "Pictures" / "Ostrevanne"),
                          fs::directory_iterator()),
            3);
}

// The folder by PlayerFolders' rules, whatever stands where user-dirs.dirs should be.
TEST(Screenshot, TheFolderByTheXdgRules) {
  const ScratchDir scratch;
  const std::string home = (scratch.path / "home").string();
  const std::string config = (scratch.path / "config").string();
  fs::create_directories(home + "/.config");
  fs::create_directories(config);
  enum How { kNone, kText, kPipe, kZero };
  struct Case {
    const char* name;
    const char* home;    // "@" is the scratch home; nullptr: unset
    const char* config;  // "@" is the scratch config folder; nullptr: unset
    How how;             // what stands at the config folder's user-dirs.dirs
    const char* text;
    const char* folder;  // "@" is the scratch home
    const char* note;    // a part of it; empty: none
  };
  const Case cases[] = {
      {"the default", "@", "@", kNone, "", "@/Pictures/Ostrevanne", ""},
      {"named by user-dirs.dirs", "@", "@", kText, "XDG_PICTURES_DIR=\"$HOME/Shots\"\n",
       "@/Shots/Ostrevanne", ""},
      // Opened blocking, F12 froze the game; read whole, it ran out of memory.
      {"a named pipe: the default, and why", "@", "@", kPipe, "", "@/Pictures/Ostrevanne",
       "user-dirs.dirs cannot be read (it is not a regular file)"},
      {"a link to /dev/zero: the same", "@", "@", kZero, "", "@/Pictures/Ostrevanne",
       "user-dirs.dirs cannot be read (it is not a regular file)"},
      {"a relative XDG_CONFIG_HOME is ignored", "@", "config", kText,
       "XDG_PICTURES_DIR=\"/elsewhere\"\n", "@/Pictures/Ostrevanne", ""},
      {"no HOME: no folder", nullptr, nullptr, kNone, "", "", ""},
      {"a relative HOME is no HOME", "home", nullptr, kNone, "", "", ""},
      {"no HOME, an absolute folder named", nullptr, "@", kText,
       "XDG_PICTURES_DIR=\"/srv/shots\"\n", "/srv/shots/Ostrevanne", ""},
      {"no HOME, a folder under it named", nullptr, "@", kText,
       "XDG_PICTURES_DIR=\"$HOME/Shots\"\n", "", ""},
  };
  const auto put = [](const char* name, const char* value, const std::string& at) {
    if (!value) {
      unsetenv(name);
    } else {
      setenv(name, std::string(value) == "@" ? at.c_str() : value, 1);
    }
  };
  std::vector<std::pair<const char*, std::string>> before;
  for (const char* name : {"HOME", "XDG_CONFIG_HOME"}) {
    before.emplace_back(name, std::getenv(name) ? std::getenv(name) : "");
  }
  const std::string userDirs = config + "/user-dirs.dirs";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    put("HOME", c.home, home);
    put("XDG_CONFIG_HOME", c.config, config);
    fs::remove_all(userDirs);
    if (c.how == kText) {
      writeFile(userDirs, c.text);
    } else if (c.how == kPipe) {
      ASSERT_EQ(mkfifo(userDirs.c_str(), 0600), 0);
    } else if (c.how == kZero) {
      fs::create_symlink("/dev/zero", userDirs);
    }
    std::string note;
    std::string folder = c.folder;
    if (!folder.empty() && folder[0] == '@') {
      folder = home + folder.substr(1);
    }
    EXPECT_EQ(Screenshot::folder(note), folder);
    EXPECT_NE(note.find(c.note), std::string::npos) << note;
    EXPECT_EQ(note.empty(), std::string(c.note).empty()) << note;
  }
  for (const auto& [name, value] : before) {
    setenv(name, value.c_str(), 1);
  }
}

TEST(Screenshot, NamesTheLocalTime) {
  // A zone 5:45 east of UTC, in POSIX form, which needs no time-zone files: 21:19:05 UTC
  // on the first of January is 03:04:05 on the second there.
  const char* const before = std::getenv("TZ");
  const std::string kept = before ? before : "";
  setenv("TZ", "XYZ-5:45", 1);
  tzset();
  const std::time_t when = 1767302345;
  EXPECT_EQ(Screenshot::name(when, 1), "ostrevanne-2026-01-02-030405.png");
  EXPECT_EQ(Screenshot::name(when, 12), "ostrevanne-2026-01-02-030405-12.png");
  if (before) {
    setenv("TZ", kept.c_str(), 1);
  } else {
    unsetenv("TZ");
  }
  tzset();
}

TEST(Screenshot, RescalesByTheNearestPixel) {
  sf::Image world;
  world.create(2, 1, sf::Color::Red);
  world.setPixel(1, 0, sf::Color::Blue);
  const sf::Image big = rescaled(world, 1, 3);
  ASSERT_EQ(big.getSize(), sf::Vector2u(6, 3));
  EXPECT_EQ(big.getPixel(2, 2), sf::Color::Red);
  EXPECT_EQ(big.getPixel(3, 0), sf::Color::Blue);
  // A frame drawn at 2 and shown at 4: each of its pixels becomes two by two.
  sf::Image frame;
  frame.create(4, 2, sf::Color::Red);
  frame.setPixel(1, 1, sf::Color::Green);
  const sf::Image four = rescaled(frame, 2, 4);
  ASSERT_EQ(four.getSize(), sf::Vector2u(8, 4));
  EXPECT_EQ(four.getPixel(2, 2), sf::Color::Green);
  EXPECT_EQ(four.getPixel(3, 3), sf::Color::Green);
  EXPECT_EQ(four.getPixel(1, 3), sf::Color::Red);
}

}  // namespace
