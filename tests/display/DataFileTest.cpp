#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "ReplayRun.h"
#include "base/DataFile.h"

// Which files SFML may be given: the kind of file, its size, and a picture's PNG header.

namespace fs = std::filesystem;

namespace {

std::string bigEndian(std::uint32_t value) {
  return {static_cast<char>(value >> 24), static_cast<char>(value >> 16),
          static_cast<char>(value >> 8), static_cast<char>(value)};
}

// The first 33 bytes of a PNG W by H: signature, then the whole IHDR chunk (its depth,
// colour type, methods and check sum are never read).
std::string pngStart(std::uint32_t width, std::uint32_t height) {
  return std::string("\x89PNG\r\n\x1a\n", 8) + bigEndian(13) + "IHDR" + bigEndian(width) +
         bigEndian(height) + std::string("\x08\x06\0\0\0", 5) + bigEndian(0);
}

class DataFileTest : public ::testing::Test {
 protected:
  std::string write(const std::string& name, const std::string& bytes) const {
    writeFile(root / name, bytes);
    return (root / name).string();
  }

  ScratchDir scratch;
  const fs::path& root = scratch.path;
};

TEST_F(DataFileTest, ReadsThePictureSizeFromThePngHeader) {
  const std::string good = pngStart(4096, 4096);
  std::string otherChunk = good;
  otherChunk.replace(12, 4, "IDAT");
  std::string otherSignature = good;
  otherSignature[1] = 'p';
  const struct {
    const char* name;
    std::string bytes;
    std::string problem;
  } cases[] = {
      {"4096 a side", good, ""},
      {"4097 wide", pngStart(4097, 1), "4097x1 pixels, more than 4096 a side"},
      {"4097 tall", pngStart(1, 4097), "1x4097 pixels, more than 4096 a side"},
      // Read as a signed number this width would be -1, and pass.
      {"the widest a header holds", pngStart(0xffffffff, 1),
       "4294967295x1 pixels, more than 4096 a side"},
      {"the size cut a byte short", good.substr(0, 23), "not a PNG picture"},
      {"empty", "", "not a PNG picture"},
      {"another signature", otherSignature, "not a PNG picture"},
      {"another chunk first", otherChunk, "not a PNG picture"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DataFile::problem(write("picture.png", c.bytes), DataFile::kPicture), c.problem)
        << c.name;
  }
}

TEST_F(DataFileTest, TakesOnlyRegularFilesOfBothKinds) {
  fs::create_directory(root / "folder");
  ASSERT_EQ(mkfifo((root / "pipe").c_str(), 0600), 0);
  const struct {
    const char* name;
    std::string path;
    std::string problem;
  } cases[] = {
      {"a folder", (root / "folder").string(), "a folder, not a regular file"},
      // Opened, it would wait for a writer for ever.
      {"a named pipe", (root / "pipe").string(), "a named pipe, not a regular file"},
      {"a device", "/dev/zero", "a device, not a regular file"},
      // SFML names a missing file itself, as it always has.
      {"a missing file", (root / "missing").string(), ""},
  };
  for (const auto& c : cases) {
    for (DataFile::Kind kind : {DataFile::kPicture, DataFile::kMusic}) {
      EXPECT_EQ(DataFile::problem(c.path, kind), c.problem)
          << c.name << (kind == DataFile::kPicture ? " as a picture" : " as music");
    }
  }
}

TEST_F(DataFileTest, TakesFilesOfAtMost64MiB) {
  constexpr std::uintmax_t kMost = 64u * 1024 * 1024;
  // Sparse: the sizes cost no room on disk. The picture is a good header padded out.
  const std::string music = write("title.ogg", "OggS");
  const std::string picture = write("tiles.png", pngStart(16, 16));
  for (const std::string& path : {music, picture}) {
    const DataFile::Kind kind = path == music ? DataFile::kMusic : DataFile::kPicture;
    fs::resize_file(path, kMost);
    EXPECT_EQ(DataFile::problem(path, kind), "") << path;
    fs::resize_file(path, kMost + 1);
    EXPECT_EQ(DataFile::problem(path, kind), "67108865 bytes, more than 64 MiB") << path;
  }
}

}  // namespace
