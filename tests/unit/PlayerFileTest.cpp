// The one guarded reader of the player's small files: whatever stands at the path, it
// answers at once, with the text of a regular file or a reason, and never more than its cap.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "ReplayRun.h"
#include "config/PlayerFile.h"

namespace {

TEST(PlayerFile, ReadsRegularFilesOnlyAndUpToItsCap) {
  const ScratchDir scratch;
  const std::filesystem::path path = scratch.path / "user-dirs.dirs";
  struct Case {
    const char* name;
    void (*make)(const std::filesystem::path&);
    bool read;
    bool missing;
    const char* error;  // a part of it; empty: none
    std::size_t bytes;  // of the text read
  };
  const Case cases[] = {
      {"missing", [](const std::filesystem::path&) {}, true, true, "", 0},
      {"a small file", [](const std::filesystem::path& p) { writeFile(p, "a = b\n"); }, true, false,
       "", 6},
      {"exactly the cap",
       [](const std::filesystem::path& p) {
         writeFile(p, std::string(PlayerFile::kMaxBytes, 'x'));
       },
       true, false, "", PlayerFile::kMaxBytes},
      {"a byte over the cap",
       [](const std::filesystem::path& p) {
         writeFile(p, std::string(PlayerFile::kMaxBytes + 1, 'x'));
       },
       false, false, "it is larger than 64 KiB", 0},
      // Opened blocking, a named pipe without a writer waits for ever.
      {"a named pipe", [](const std::filesystem::path& p) { mkfifo(p.c_str(), 0600); }, false,
       false, "it is not a regular file", 0},
      // Read to its end, /dev/zero never ends.
      {"a link to /dev/zero",
       [](const std::filesystem::path& p) { std::filesystem::create_symlink("/dev/zero", p); },
       false, false, "it is not a regular file", 0},
      {"a folder", [](const std::filesystem::path& p) { std::filesystem::create_directory(p); },
       false, false, "it is a folder", 0},
      {"a dangling link",
       [](const std::filesystem::path& p) { std::filesystem::create_symlink("nowhere", p); }, true,
       true, "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(path);
    c.make(path);
    PlayerFile file;
    EXPECT_EQ(file.read(path.string()), c.read);
    EXPECT_EQ(file.missing, c.missing);
    EXPECT_NE(file.error.find(c.error), std::string::npos) << file.error;
    EXPECT_EQ(file.error.empty(), std::string(c.error).empty()) << file.error;
    EXPECT_EQ(file.text.size(), c.bytes);
  }
  // A cap of its own.
  writeFile(path, "0123456789");
  PlayerFile small;
  EXPECT_FALSE(small.read(path.string(), 9));
  EXPECT_TRUE(small.read(path.string(), 10));
  EXPECT_EQ(small.text, "0123456789");
  // A regular file that says it is empty yet holds more (as /proc's do) meets the cap as it
  // is read.
  std::filesystem::remove(path);
  std::filesystem::create_symlink("/proc/self/maps", path);
  EXPECT_FALSE(small.read(path.string(), 16));
  EXPECT_EQ(small.error, "it is larger than 0 KiB");
  EXPECT_EQ(small.text, "");
}

}  // namespace
