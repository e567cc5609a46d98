/*
 * Checks how a data folder is judged, found and used, by comparing the results of DataFolder with
 * tables of expected strings. The fixture builds a fresh tree on disk for each test that needs
 * real folders, and the tests add good, empty or misplaced entries before they call problem or
 * search. The error texts are compared whole, so a change of wording there must be made here too.
 * The last test works on path strings alone, through the folder that use sets for later calls of
 * file.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "base/DataFolder.h"

// How the programs find their pictures and music, or say why they cannot.

namespace fs = std::filesystem;

namespace {

// A stand-in tree in a fresh temporary folder, removed afterwards: an installed program in
// games/, its data folder in share/games/ostrevanne, and other folders beside them.
class DataTree : public ::testing::Test {
 protected:
  // The process id and the test's name keep tests that run at the same time out of each other's
  // trees.
  void SetUp() override {
    root = fs::temp_directory_path() /
           ("ostrevanne-datafolder-" + std::to_string(getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // A run that died before TearDown may have left a tree under the same name.
    fs::remove_all(root);
    // The program file is never created, but its folder must exist: the system resolves
    // games/../share through games/.
    fs::create_directories(root / "games");
  }
  void TearDown() override { fs::remove_all(root); }

  // A data folder at PATH (under root): img/ with a picture in it.
  std::string data(const std::string& path) {
    fs::create_directories(root / path / "img");
    // The temporary stream closes at the end of the statement, so the file is on disk before the
    // path is returned.
    std::ofstream(root / path / "img/tiles.png") << "x";
    return (root / path).string();
  }
  std::string at(const std::string& path) const { return (root / path).string(); }
  std::string executable() const { return at("games/ostrevanne"); }

  fs::path root;
};

TEST_F(DataTree, SaysWhyAFolderIsNoDataFolder) {
  fs::create_directories(root / "no-img/music");
  fs::create_directories(root / "uninstalled/img");
  fs::create_directories(root / "uninstalled/music");
  fs::create_directories(root / "img-a-file");
  std::ofstream(root / "img-a-file/img") << "x";
  std::ofstream(root / "a-file") << "x";
  struct Case {
    std::string folder, problem;
  };
  for (const Case& c :
       {Case{data("good"), ""}, Case{at("none"), "no such folder"},
        Case{at("a-file"), "not a folder"}, Case{at("no-img"), "no img/ folder in it"},
        Case{at("img-a-file"), "no img/ folder in it"},
        Case{at("uninstalled"), "its img/ folder is empty"}}) {
    EXPECT_EQ(DataFolder::problem(c.folder), c.problem) << c.folder;
  }
}

// OSTREVANNE_DATA first, then the source tree (for a program of the build tree), then the
// installed layout; a bad variable is the user's error, and stops the search.
TEST_F(DataTree, SearchesTheVariableTheTreeThenTheInstalledFolder) {
  const std::string given = data("given");
  const std::string tree = data("tree");
  const std::string installed = data("share/games/ostrevanne");
  // An img/ with nothing in it, as an uninstall may leave behind.
  fs::create_directories(root / "share/ostrevanne/img");
  const std::string relative = "../share/games/ostrevanne";
  // Named, like given, because the table keeps only a pointer to its characters; a temporary would
  // be gone before the loop.
  const std::string none = at("none");
  struct Case {
    const char* name;
    // Null stands for a variable that is not set.
    const char* variable;
    std::string tree, executable, fromExecutable;
    std::string folder, error;
    bool badVariable;
  };
  const std::string hint = " (OSTREVANNE_DATA may name the folder that holds img/ and music/)";
  // The installed folder is good in the row where the tree is gone, yet the result is an error: a
  // tree that is named ends the search. An existing folder is reported with its ".." resolved,
  // while games/../share/nothing keeps it.
  const Case cases[] = {
      {"the variable", given.c_str(), tree, executable(), relative, given, "", false},
      {"the variable, bad", none.c_str(), tree, executable(), relative, "",
       "OSTREVANNE_DATA=" + at("none") + ": no such folder", true},
      {"the variable empty: not set", "", tree, executable(), relative, tree, "", false},
      {"the tree", nullptr, tree, executable(), relative, tree, "", false},
      {"the tree, gone", nullptr, at("gone"), executable(), relative, "",
       "no data folder: the source tree " + at("gone") + ": no such folder" + hint, false},
      {"installed", nullptr, "", executable(), relative, installed, "", false},
      {"installed, absolute", nullptr, "", executable(), given, given, "", false},
      {"installed, emptied by an uninstall", nullptr, "", executable(), "../share/ostrevanne", "",
       "no data folder: " + at("share/ostrevanne") + ": its img/ folder is empty" + hint, false},
      {"installed, none", nullptr, "", executable(), "../share/nothing", "",
       "no data folder: " + at("games/../share/nothing") + ": no such folder" + hint, false},
      {"an unknown program", nullptr, "", "", relative, "",
       "no data folder: cannot tell where this program is" + hint, false},
      {"a program path without a folder", nullptr, "", "ostrevanne", relative, "",
       "no data folder: cannot tell where this program is" + hint, false},
  };
  for (const Case& c : cases) {
    const DataFolder::Search found =
        DataFolder::search(c.variable, c.tree, c.executable, c.fromExecutable);
    EXPECT_EQ(found.folder, c.folder) << c.name;
    EXPECT_EQ(found.error, c.error) << c.name;
    EXPECT_EQ(found.badVariable, c.badVariable) << c.name;
  }
}

TEST(DataFolderFile, NamesFilesInTheFolderInUse) {
  struct Case {
    std::string folder, name, path;
  };
  // An empty folder leaves the name as it is, a trailing slash is not doubled, and an absolute
  // name ignores the folder.
  for (const Case& c : {Case{"", "img/tiles.png", "img/tiles.png"},
                        Case{"/usr/share/games/ostrevanne", "img/tiles.png",
                             "/usr/share/games/ostrevanne/img/tiles.png"},
                        Case{"/data/", "music/title.ogg", "/data/music/title.ogg"},
                        Case{"data", "img/logo.png", "data/img/logo.png"},
                        Case{"/data", "/elsewhere/x.png", "/elsewhere/x.png"}}) {
    DataFolder::use(c.folder);
    EXPECT_EQ(DataFolder::file(c.name), c.path) << c.folder << " " << c.name;
  }
  // The folder in use outlives the test, so it is set back to empty for those that follow.
  DataFolder::use("");
}

}  // namespace
