/*
 * Checks DataFolder::find against throwaway folder trees, and DataFolder::absolute against the
 * test process's own working directory. The fixture makes only the games folder, so each find test
 * first creates the share or data folders it needs; the executable is just a path, with no file
 * behind it. The tests of absolute use no tree and rely on the process still being in the folder
 * it started in.
 */
#include "platform/DataFolder.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

// How the programs find their pictures and music, and how they keep the player's paths
// pointing where the player meant once they have entered the data folder.

namespace fs = std::filesystem;

namespace {

// A stand-in install tree in a fresh temporary folder, removed afterwards.
class InstallTree : public ::testing::Test {
 protected:
  void SetUp() override {
    root = fs::temp_directory_path() /
           ("ostrevanne-datafolder-" + std::to_string(getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // A tree left under the same name by an interrupted run could hold an img folder and upset the
    // tests that expect nothing.
    fs::remove_all(root);
    // The games folder has to exist: a path through games/.. does not resolve on POSIX without it.
    fs::create_directories(root / "games");
  }
  void TearDown() override { fs::remove_all(root); }

  std::string executable() const { return (root / "games" / "ostrevanne").string(); }

  fs::path root;
};

TEST_F(InstallTree, FindsTheFolderRelativeToTheExecutable) {
  fs::create_directories(root / "share/games/ostrevanne/img");
  const std::string found = DataFolder::find(executable(), "../share/games/ostrevanne");
  ASSERT_FALSE(found.empty());
  // Compares the folders themselves, not their spelling, so a result that still contains ".."
  // passes.
  EXPECT_TRUE(fs::equivalent(found, root / "share/games/ostrevanne"));
}

TEST_F(InstallTree, TakesAnAbsoluteFolderAsItIs) {
  fs::create_directories(root / "data/img");
  EXPECT_EQ(DataFolder::find(executable(), (root / "data").string()), (root / "data").string());
}

// Each of these leaves the program in its working directory.
TEST_F(InstallTree, FindsNothingWithoutAnImgFolder) {
  fs::create_directories(root / "share/games/ostrevanne/music");
  // A folder that would qualify, so the two calls below with no folder in the executable path come
  // back empty for that reason alone.
  fs::create_directories(root / "share/ostrevanne/img");
  std::ofstream(root / "share/games/ostrevanne/img.png") << "x";
  EXPECT_EQ(DataFolder::find(executable(), "../share/games/ostrevanne"), "")
      << "a folder without img/";
  EXPECT_EQ(DataFolder::find(executable(), "../share/nothing"), "") << "no folder at all";
  EXPECT_EQ(DataFolder::find("ostrevanne", "../share/ostrevanne"), "")
      << "an executable path without a folder";
  EXPECT_EQ(DataFolder::find("", "../share/ostrevanne"), "") << "an unknown executable";
  EXPECT_EQ(DataFolder::find(executable(), ""), "") << "no relative path";
}

TEST_F(InstallTree, FindsNothingWhereImgIsAFile) {
  fs::create_directories(root / "share/ostrevanne");
  std::ofstream(root / "share/ostrevanne/img") << "not a folder";
  EXPECT_EQ(DataFolder::find(executable(), "../share/ostrevanne"), "");
}

TEST(DataFolderAbsolute, ResolvesAgainstTheStartingFolder) {
  const std::string start = DataFolder::startingFolder();
  ASSERT_FALSE(start.empty());
  struct Case {
    std::string given, expected;
  };
  // Joined as plain text: "../up.txt" keeps its dots, and an empty path stays empty instead of
  // becoming the starting folder.
  for (const Case& c : {Case{"trace.json", start + "/trace.json"},
                        Case{"shots/a.png", start + "/shots/a.png"},
                        Case{"../up.txt", start + "/../up.txt"},
                        Case{"/tmp/abs.png", "/tmp/abs.png"},
                        Case{"", ""}}) {
    EXPECT_EQ(DataFolder::absolute(c.given), c.expected) << "given \"" << c.given << "\"";
  }
}

// The whole point: a program that has changed its folder still resolves against the old.
TEST(DataFolderAbsolute, KeepsTheStartingFolderAfterAChange) {
  const fs::path start = fs::current_path();
  ASSERT_EQ(DataFolder::startingFolder(), start.string());
  fs::current_path(fs::temp_directory_path());
  const std::string resolved = DataFolder::absolute("script.txt");
  const std::string folder = DataFolder::startingFolder();
  // The working directory belongs to the whole process, so it is put back before the checks and
  // before another test runs.
  fs::current_path(start);
  EXPECT_EQ(folder, start.string());
  EXPECT_EQ(resolved, (start / "script.txt").string());
}

}  // namespace
