// The file layer every room's files go through, one side a system: the same cases hold for
// both (this file builds for Windows too), names beyond ASCII among them.

#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/stat.h>
#endif

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "base/Files.h"

namespace {

namespace fs = std::filesystem;

// A folder of the test's own, removed with it; its name has letters beyond ASCII, as a
// player's may.
struct Scratch {
  fs::path path;
  Scratch() {
    // A random number in the name keeps runs going on at the same time, or a folder left by an
    // earlier one, from sharing files.
    std::random_device seed;
    // u8path reads the bytes as UTF-8 on both systems; a path built from the plain string would go
    // through the local code page on Windows.
    path = fs::temp_directory_path() /
           fs::u8path("ostrevanne-files-\xc5\x81ukasz-" + std::to_string(seed()));
    fs::create_directories(path);
  }
  ~Scratch() {
    // With an error code given, a failed removal is reported there rather than thrown, which out
    // of a destructor would end the whole test program.
    std::error_code ignored;
    fs::remove_all(path, ignored);
  }
  // The layer's own spelling of a name in the folder: UTF-8.
  std::string at(const std::string& name) const { return (path / fs::u8path(name)).u8string(); }
};

// Binary, so that "\n" stays one byte on Windows and sizes match the caps. The stream is a
// temporary: it is flushed and closed before put returns, and a file already there is truncated.
void put(const std::string& path, const std::string& text) {
  std::ofstream(fs::u8path(path), std::ios::binary) << text;
}

// A file that cannot be opened gives "" just as an empty one does, so a test that expects "" must
// show in some other way that the file exists.
std::string contents(const std::string& path) {
  std::ifstream in(fs::u8path(path), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(Files, ReadGivesTheBytesOfARegularFileOnlyAndMindsTheCap) {
  const Scratch scratch;
  struct Case {
    const char* name;
    void (*make)(const std::string&);
    std::uint64_t most;
    Files::Cap cap;
    Files::Read result;
    const char* text;
  };
  // Around a cap of 10: ten bytes are read whole, while eleven are kTooLarge and give no text at
  // all. With kStart and a cap of 4, the same eleven bytes are a success that gives "0123".
  const Case cases[] = {
      {"missing", [](const std::string&) {}, 10, Files::Cap::kWhole, Files::Read::kMissing, ""},
      {"empty", [](const std::string& p) { put(p, ""); }, 10, Files::Cap::kWhole,
       Files::Read::kRead, ""},
      {"at the cap", [](const std::string& p) { put(p, "0123456789"); }, 10, Files::Cap::kWhole,
       Files::Read::kRead, "0123456789"},
      {"a byte past it", [](const std::string& p) { put(p, "0123456789a"); }, 10,
       Files::Cap::kWhole, Files::Read::kTooLarge, ""},
      {"its start only", [](const std::string& p) { put(p, "0123456789a"); }, 4, Files::Cap::kStart,
       Files::Read::kRead, "0123"},
      {"a folder", [](const std::string& p) { fs::create_directory(fs::u8path(p)); }, 10,
       Files::Cap::kWhole, Files::Read::kFolder, ""},
  };
  // Numbers the paths, so that no case finds what an earlier one made; "missing" relies on nothing
  // being at its path.
  int n = 0;
  for (const Case& c : cases) {
    const std::string path = scratch.at("f\xc3\xa9" + std::to_string(n++));
    c.make(path);
    // Filled beforehand to show that read replaces the text even when it fails: the missing, too
    // large and folder cases expect "" here.
    std::string text = "left over";
    Files::Error error;
    EXPECT_EQ(Files::read(path, c.most, text, error, c.cap), c.result) << c.name;
    EXPECT_EQ(text, c.text) << c.name;
    EXPECT_EQ(error.missing, c.result == Files::Read::kMissing) << c.name;
  }
}

TEST(Files, ReplaceLeavesTheNewBodyAloneInThePlaceAndNoTemporary) {
  const Scratch scratch;
  const std::string path = scratch.at("state.ini");
  Files::Error error;
  // Made where nothing was, then put over what is there.
  for (const char* body : {"first\n", "second, longer\n", ""}) {
    ASSERT_EQ(Files::replace(path, body, error), Files::Replace::kDone) << error.text;
    EXPECT_EQ(contents(path), body);
  }
  // The last body was empty, which contents cannot tell from a missing file; the listing shows
  // that state.ini is there, and that nothing else is.
  EXPECT_EQ(Files::names(scratch.path.u8string(), 10), std::vector<std::string>{"state.ini"});
}

TEST(Files, ALastLookThatRefusesLeavesTheOldFileAsItWas) {
  const Scratch scratch;
  const std::string path = scratch.at("rec.txt");
  put(path, "old\n");
  std::string asked;
  Files::Error error;
  // The last look is handed the path about to be replaced. The words it returns refuse the
  // replacement and come back as error.text.
  const auto refuse = [&asked](const std::string& target) {
    asked = target;
    return std::string("someone writes it");
  };
  EXPECT_EQ(Files::replace(path, "new\n", error, refuse), Files::Replace::kRefused);
  EXPECT_EQ(error.text, "someone writes it");
  // Both sides are made absolute, so the test does not depend on how the layer spells the path it
  // hands over.
  EXPECT_EQ(Files::absolute(asked), Files::absolute(path));
  EXPECT_EQ(contents(path), "old\n");
  EXPECT_EQ(Files::names(scratch.path.u8string(), 10), std::vector<std::string>{"rec.txt"});
}

#ifndef _WIN32
TEST(Files, ReplaceKeepsTheModeAndALinkAndMakesANewFilePrivate) {
  const Scratch scratch;
  const std::string target = scratch.at("target.txt");
  const std::string link = scratch.at("link.txt");
  put(target, "old\n");
  // Mode 0640, unlike the 0600 expected of a new file below, so a replacement that lost the old
  // mode would show.
  fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  fs::create_symlink(target, link);
  Files::Error error;
  ASSERT_EQ(Files::replace(link, "new\n", error), Files::Replace::kDone) << error.text;
  // is_symlink looks at the link itself: replacing it by a regular file would fail here, even with
  // the right text in it.
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(contents(target), "new\n");
  EXPECT_EQ(fs::status(target).permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);

  const std::string fresh = scratch.at("fresh.txt");
  ASSERT_EQ(Files::replace(fresh, "x", error), Files::Replace::kDone) << error.text;
  EXPECT_EQ(fs::status(fresh).permissions(), fs::perms::owner_read | fs::perms::owner_write);
}

TEST(Files, ANamedPipeIsNoRegularFileAndNeverWaitedOn) {
  const Scratch scratch;
  const std::string pipe = scratch.at("pipe");
  // Nothing in this test opens the pipe for writing, so a plain blocking open for reading would
  // hang here.
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  std::string text;
  Files::Error error;
  EXPECT_EQ(Files::read(pipe, 10, text, error), Files::Read::kNotRegular);
  const std::optional<Files::Info> info = Files::look(pipe, error);
  // Ends the test before the next line dereferences an empty optional.
  ASSERT_TRUE(info);
  EXPECT_EQ(info->kind, Files::Kind::kPipe);
}

// A regular file that says it is empty yet holds more (as /proc's do) passes the look at
// its size, and its unchanged look after: only the count of what was read meets the cap.
TEST(Files, AFileGrownPastTheCapAsItIsReadIsTooLarge) {
  std::string text;
  Files::Error error;
  EXPECT_EQ(Files::read("/proc/self/maps", 16, text, error, Files::Cap::kWhole),
            Files::Read::kTooLarge);
  // The bytes taken in before the cap was passed must not be left in the text.
  EXPECT_EQ(text, "");
}
#endif

TEST(Files, MakeFoldersMakesEachMissingOneAndRefusesAFileInTheWay) {
  const Scratch scratch;
  Files::Error error;
  // Three levels are missing, and the separators are mixed: the system's own, then a forward
  // slash, which Windows takes too.
  const std::string deep = scratch.at("a") + Files::kSeparator + "b\xc3\xa9" + "/c";
  EXPECT_TRUE(Files::makeFolders(deep, 0700, error)) << error.text;
  EXPECT_TRUE(fs::is_directory(fs::u8path(deep)));
  EXPECT_TRUE(Files::makeFolders(deep, 0700, error)) << "there already";
  const std::string file = scratch.at("file");
  put(file, "");
  // The file stands in the way first as a parent, then as the last folder itself.
  EXPECT_FALSE(Files::makeFolders(file + "/under", 0700, error));
  EXPECT_FALSE(Files::makeFolders(file, 0700, error));
  EXPECT_FALSE(error.text.empty());
}

TEST(Files, MakeNewNeverTakesAFileThatWasThere) {
  const Scratch scratch;
  const std::string path = scratch.at("shot.png");
  Files::Error error;
  EXPECT_TRUE(Files::makeNew(path, 0644, error));
  // Writes into the file makeNew has just made, so that a second makeNew that truncated it would
  // be caught by the contents below.
  put(path, "kept");
  EXPECT_FALSE(Files::makeNew(path, 0644, error));
  EXPECT_TRUE(error.exists);
  EXPECT_EQ(contents(path), "kept");
}

TEST(Files, IdentityIsTheFileNotThePath) {
  const Scratch scratch;
  const std::string a = scratch.at("a");
  const std::string b = scratch.at("b");
  // The same text in both files, so the ids cannot differ on account of the contents.
  put(a, "1");
  put(b, "1");
  Files::Error error;
  // Dereferences the result of look unchecked, so it is for paths that exist.
  const auto idOf = [&error](const std::string& path) { return Files::look(path, error)->id; };
  EXPECT_EQ(idOf(a), idOf(scratch.at(".") + "/a"));
  EXPECT_FALSE(idOf(a) == idOf(b));
  // A hard link is a second name for the same file: c shares the id of a, and the link count goes
  // from 1 to 2.
  fs::create_hard_link(fs::u8path(a), fs::u8path(scratch.at("c")));
  EXPECT_EQ(idOf(a), idOf(scratch.at("c")));
  EXPECT_EQ(Files::look(a, error)->links, 2u);
}

TEST(Files, NamesStopAtTheirBound) {
  const Scratch scratch;
  for (int i = 0; i < 5; ++i) {
    put(scratch.at(std::to_string(i)), "");
  }
  // Which three of the five names come back is left open; only the count is tested.
  EXPECT_EQ(Files::names(scratch.path.u8string(), 3).size(), 3u);
  EXPECT_EQ(Files::names(scratch.path.u8string(), 100).size(), 5u);
  // A folder that does not exist gives an empty list.
  EXPECT_TRUE(Files::names(scratch.at("none"), 100).empty());
}

TEST(Files, FolderOfCutsAtTheLastSeparator) {
  struct Case {
    const char* path;
    const char* folder;
  };
  // The separator itself is cut off too, and a bare name has the folder "". In the Windows path
  // the last separator is a backslash, and the forward slash before it stays as written.
  const Case cases[] = {
      {"/a/b/state.ini", "/a/b"},
      {"state.ini", ""},
#ifdef _WIN32
      {"C:\\Users\\\xc5\x81ukasz\\AppData/Ostrevanne\\state.ini",
       "C:\\Users\\\xc5\x81ukasz\\AppData/Ostrevanne"},
#endif
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Files::folderOf(c.path), c.folder) << c.path;
  }
}

TEST(Files, VariablesAreSetAndUnset) {
  const char* const name = "OSTREVANNE_FILES_TEST";
  ASSERT_TRUE(Files::setVariable(name, std::string("\xc5\x81ukasz")));
  EXPECT_EQ(Files::variable(name), std::optional<std::string>("\xc5\x81ukasz"));
  // nullopt removes the variable, and reading it then gives nullopt rather than an empty string.
  // It also leaves the environment, which the whole process shares, without the test's variable.
  ASSERT_TRUE(Files::setVariable(name, std::nullopt));
  EXPECT_EQ(Files::variable(name), std::nullopt);
}

}  // namespace
