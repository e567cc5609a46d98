#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <SFML/Graphics/Image.hpp>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "Json.h"
#include "ReplayRun.h"

// ostrevanne-replay run as the program it is: a child process with a script on standard
// input or in a file, its trace and its errors read back from files.

namespace {

namespace fs = std::filesystem;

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

  ReplayOutcome runScript(const std::string& script, std::vector<std::string> args = {}) {
    writeFile(dir / "script", script);
    args.push_back("script");
    return run(args);
  }

  ScratchDir scratch;
  const fs::path& dir = scratch.path;
  fs::path data;  // the tool's data folder; empty: the source tree
};

// A run that was refused: one line on standard error, nothing on standard output.
void expectRefused(const ReplayOutcome& run, int status, const std::string& errorText) {
  EXPECT_EQ(run.status, status);
  EXPECT_EQ(run.out, "");
  ASSERT_FALSE(run.err.empty());
  EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
  EXPECT_NE(run.err.find(errorText), std::string::npos) << run.err;
}

TEST_F(ReplayToolTest, LeavingTheTitleAndWalkingRight) {
  const ReplayOutcome r = run({},
                              "# leave the title screen at once, then walk right for a second\n"
                              "1 Return\n60 Right\n");
  ASSERT_EQ(r.status, 0) << r.err;
  const std::vector<Json> records = r.records();
  ASSERT_EQ(records.size(), 61u);
  EXPECT_EQ(records[0]["tick"].source, "1");
  EXPECT_EQ(records[0]["level"].source, "1");
  EXPECT_EQ(records[0]["open"].source, "true");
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
    const int pass = static_cast<int>(i) + 1;
    const std::string music = records[i]["title"]["music"].source;
    const char* want = pass == 200    ? "[\"play\"]"
                       : pass == 4249 ? "[\"stop\",\"offset 8.556\",\"play\"]"
                                      : "[]";
    if (music != want) {
      ADD_FAILURE() << "pass " << pass << ": music " << music << ", want " << want;
      break;
    }
  }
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
  EXPECT_EQ(records.back()["level"].source, "1");
}

TEST_F(ReplayToolTest, AnUnreadableScriptIsNamed) {
  expectRefused(run({"no-such-script"}, "1\n"), 2, "no-such-script");
  fs::create_directory(dir / "a-folder");
  expectRefused(run({"a-folder"}, "1\n"), 2, "a-folder");
}

class ReplayShotArgumentTest : public ReplayToolTest,
                               public ::testing::WithParamInterface<std::vector<std::string>> {};

TEST_P(ReplayShotArgumentTest, RefusesABadShot) {
  fs::create_directory(dir / "shots");
  expectRefused(run(GetParam(), "1\n"), 2, "");
  EXPECT_TRUE(fs::is_empty(dir / "shots")) << "a refused run saved a picture";
}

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

// A frame never takes the place of the script, nor of another frame, whatever the names:
// refused in one line, status 2, with every file as it was.
struct ShotAliasCase {
  const char* name;
  std::vector<std::string> args;
};

void PrintTo(const ShotAliasCase& c, std::ostream* out) {
  *out << c.name;
}

class ReplayShotAliasTest : public ReplayToolTest,
                            public ::testing::WithParamInterface<ShotAliasCase> {};

TEST_P(ReplayShotAliasTest, IsRefused) {
  writeFile(dir / "s.png", "3\n");
  fs::create_symlink("s.png", dir / "link.png");
  // The files the tool's standard input is read from and its trace written to.
  fs::create_symlink("stdin", dir / "stdin.png");
  fs::create_symlink("stdout", dir / "stdout.png");
  expectRefused(run(GetParam().args, "3\n"), 2, "--shot");
  EXPECT_EQ(readFile(dir / "s.png"), "3\n");
  EXPECT_EQ(readFile(dir / "stdin"), "3\n");
  EXPECT_FALSE(fs::exists(dir / "a.png"));
}

INSTANTIATE_TEST_SUITE_P(
    Aliases, ReplayShotAliasTest,
    ::testing::Values(
        ShotAliasCase{"TheScript", {"--shot", "2=s.png", "s.png"}},
        ShotAliasCase{"TheScriptThroughALink", {"--shot", "2=link.png", "s.png"}},
        ShotAliasCase{"TheScriptOnStandardInput", {"--shot", "2=stdin.png", "-"}},
        ShotAliasCase{"TheScriptOnStandardInputByDefault", {"--shot", "2=stdin.png"}},
        ShotAliasCase{"TheTrace", {"--shot", "2=stdout.png", "s.png"}},
        ShotAliasCase{"TwoFramesInOneFile", {"--shot", "1=a.png", "--shot", "2=a.png"}},
        ShotAliasCase{"TwoFramesInOneFileByTwoNames", {"--shot", "1=a.png", "--shot=2=./a.png"}}));

// A run with pictures of the test's own in its data folder: a plain tile and a plain logo,
// so that frames show what the pass drew.
class ReplayPictureTest : public ReplayToolTest {
 protected:
  ReplayPictureTest() {
    data = dir;
    fs::create_directory(dir / "img");
    sf::Image tile;
    tile.create(16, 16, kTile);
    tile.saveToFile((dir / "img" / "tiles.png").string());
    sf::Image logo;
    logo.create(256, 240, kLogo);
    logo.saveToFile((dir / "img" / "logo.png").string());
  }

  sf::Image shot(const std::string& name) {
    sf::Image image;
    EXPECT_TRUE(image.loadFromFile((dir / name).string())) << name;
    EXPECT_EQ(image.getSize(), sf::Vector2u(512, 480)) << name;
    return image;
  }

  const sf::Color kTile{0, 0, 255};
  const sf::Color kLogo{255, 0, 255};
};

TEST_F(ReplayPictureTest, ShotsSaveTheFramesOfPassesThatRan) {
  const ReplayOutcome r = runScript("3\n", {"--shot", "1=one.png", "--shot", "2=two.png",
                                            "--shot=2=again.png", "--shot", "4=never.png"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.records().size(), 3u);

  // The first frame is drawn 1:1, the next ones 2:1.
  const sf::Image one = shot("one.png");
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
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0]["open"].source, "true");
  EXPECT_EQ(records[1]["open"].source, "false");
  EXPECT_EQ(records[1]["level"].source, "1");
  EXPECT_TRUE(records[1].has("player"));
  // The closing pass drew stage one's room: its walls are tiles, its inside is clear.
  const sf::Image closing = shot("closing.png");
  EXPECT_EQ(closing.getPixel(1, 1), kTile);
  EXPECT_EQ(closing.getPixel(510, 478), kTile);
  EXPECT_EQ(closing.getPixel(16 * 2 * 8, 16 * 2 * 3), sf::Color::Green);

  // On the title screen too the closing pass still runs its update.
  const ReplayOutcome title = runScript("3\n1 Escape\n4\n");
  ASSERT_EQ(title.status, 0) << title.err;
  const std::vector<Json> titleRecords = title.records();
  ASSERT_EQ(titleRecords.size(), 4u);
  EXPECT_EQ(titleRecords[3]["open"].source, "false");
  EXPECT_EQ(titleRecords[3]["title"]["splashTicks"].source, "196");
}

// --rewrite-checks on the files a player may have: what it writes keeps the file's place,
// mode and first bytes, and what it refuses (one line, status 2) is left as it was.
struct RewriteCase {
  const char* name;
  std::string text;  // of rec.txt, the file rewritten
  std::function<void(const fs::path&)> before;
  int status;
  // What must hold afterwards; the file, when rewritten, also replays with status 0.
  std::function<void(const fs::path&)> after;
};

void PrintTo(const RewriteCase& c, std::ostream* out) {
  *out << c.name;
}

mode_t modeOf(const fs::path& path) {
  struct stat info {};
  EXPECT_EQ(lstat(path.c_str(), &info), 0) << path;
  return info.st_mode;
}

class RewriteChecksTest : public ReplayToolTest,
                          public ::testing::WithParamInterface<RewriteCase> {};

TEST_P(RewriteChecksTest, NeverHarmsAFile) {
  const RewriteCase& c = GetParam();
  writeFile(dir / "rec.txt", c.text);
  if (c.before) {
    c.before(dir);
  }
  const std::string original = readFile(dir / "rec.txt");
  const ReplayOutcome r = run({"--rewrite-checks", "rec.txt"});
  ASSERT_EQ(r.status, c.status) << r.out << r.err;
  const std::string now = readFile(dir / "rec.txt");
  if (c.status == 0) {
    EXPECT_NE(now.find("#@ check {\"tick\":3,"), std::string::npos) << now;
    const ReplayOutcome replayed = run({"--verify", "rec.txt"});
    EXPECT_EQ(replayed.status, 0) << replayed.out << replayed.err;
  } else {
    EXPECT_EQ(now, original);
    EXPECT_EQ(r.out.find('\n'), r.out.size() - 1) << r.out;
    EXPECT_NE(r.out.find("rec.txt: refused: "), std::string::npos) << r.out;
  }
  if (c.after) {
    c.after(dir);
  }
}

const std::string kByteOrderMark = "\xef\xbb\xbf";

INSTANTIATE_TEST_SUITE_P(
    Files, RewriteChecksTest,
    ::testing::Values(
        RewriteCase{"ANewBesideItThatIsALink", "3\n",
                    [](const fs::path& d) {
                      writeFile(d / "notes.txt", "important notes\n");
                      fs::create_symlink("notes.txt", d / "rec.txt.new");
                    },
                    0,
                    [](const fs::path& d) {
                      EXPECT_EQ(readFile(d / "notes.txt"), "important notes\n");
                      EXPECT_TRUE(fs::is_symlink(d / "rec.txt.new"));
                      EXPECT_FALSE(fs::is_symlink(d / "rec.txt"));
                    }},
        RewriteCase{"ANewBesideItThatIsAFile", "3\n",
                    [](const fs::path& d) { writeFile(d / "rec.txt.new", "mine\n"); }, 0,
                    [](const fs::path& d) { EXPECT_EQ(readFile(d / "rec.txt.new"), "mine\n"); }},
        RewriteCase{"ItsModeIsKept", "3\n",
                    [](const fs::path& d) { fs::permissions(d / "rec.txt", fs::perms(0600)); }, 0,
                    [](const fs::path& d) { EXPECT_EQ(modeOf(d / "rec.txt") & 07777, 0600u); }},
        RewriteCase{"ALinkStaysALinkAndItsTargetIsRewritten", "3\n",
                    [](const fs::path& d) {
                      fs::rename(d / "rec.txt", d / "target.txt");
                      fs::create_symlink("target.txt", d / "rec.txt");
                    },
                    0,
                    [](const fs::path& d) {
                      EXPECT_TRUE(fs::is_symlink(d / "rec.txt"));
                      EXPECT_NE(readFile(d / "target.txt").find("#@ check"), std::string::npos);
                    }},
        RewriteCase{"AByteOrderMarkStaysFirst", kByteOrderMark + "3\n", nullptr, 0,
                    [](const fs::path& d) {
                      EXPECT_EQ(readFile(d / "rec.txt").rfind(kByteOrderMark + "#@ version ", 0),
                                0u);
                    }},
        RewriteCase{"AVersionRightAfterAByteOrderMark",
                    kByteOrderMark + "#@ version 0.0.1\n#@ data fnv1a64 00\n3\n", nullptr, 0,
                    [](const fs::path& d) {
                      const std::string text = readFile(d / "rec.txt");
                      EXPECT_EQ(text.rfind(kByteOrderMark + "#@ version ", 0), 0u);
                      EXPECT_EQ(text.find("0.0.1"), std::string::npos) << text;
                    }},
        RewriteCase{"CarriageReturnsAreKept", "# made elsewhere\r\n3\r\n", nullptr, 0,
                    [](const fs::path& d) {
                      const std::string text = readFile(d / "rec.txt");
                      std::size_t lines = 0;
                      for (std::size_t i = 0; i < text.size(); ++i) {
                        if (text[i] == '\n') {
                          ++lines;
                          EXPECT_TRUE(i > 0 && text[i - 1] == '\r') << "line " << lines;
                        }
                      }
                      EXPECT_EQ(lines, 5u) << text;
                    }},
        RewriteCase{"NoFinalNewlineStaysSo", "# one line\n3", nullptr, 0,
                    [](const fs::path& d) {
                      const std::string text = readFile(d / "rec.txt");
                      EXPECT_NE(text.back(), '\n');
                      EXPECT_NE(text.find("\n3\n#@ check "), std::string::npos) << text;
                    }},
        RewriteCase{"AReadOnlyFileIsRefused", "3\n",
                    [](const fs::path& d) { fs::permissions(d / "rec.txt", fs::perms(0444)); }, 2,
                    [](const fs::path& d) { EXPECT_EQ(modeOf(d / "rec.txt") & 07777, 0444u); }},
        RewriteCase{"AFileOfTwoNamesIsRefused", "3\n",
                    [](const fs::path& d) { fs::create_hard_link(d / "rec.txt", d / "other.txt"); },
                    2, nullptr}));

// A device node in the recording's place is no recording: replaced by a regular file, /dev's
// null would be gone. Only root may make one.
TEST_F(ReplayToolTest, RewriteChecksRefusesADeviceNode) {
  if (geteuid() != 0) {
    GTEST_SKIP() << "making a device node takes root";
  }
  ASSERT_EQ(mknod((dir / "rec.txt").c_str(), S_IFCHR | 0666, makedev(1, 3)), 0);
  const ReplayOutcome r = run({"--rewrite-checks", "rec.txt"});
  EXPECT_EQ(r.status, 2) << r.out << r.err;
  EXPECT_NE(r.out.find("rec.txt: refused: not a regular file"), std::string::npos) << r.out;
  EXPECT_TRUE(S_ISCHR(modeOf(dir / "rec.txt")));
}

// A game still recording the file holds it open for writing: a rewrite would replace it
// under the game, whose later passes would go to a file no longer there.
TEST_F(ReplayToolTest, RewriteChecksRefusesAFileStillBeingWritten) {
  writeFile(dir / "rec.txt", "3\n");
  const int writer = open((dir / "rec.txt").c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
  ASSERT_NE(writer, -1);
  const ReplayOutcome r = run({"--rewrite-checks", "rec.txt"});
  close(writer);
  EXPECT_EQ(r.status, 2) << r.out << r.err;
  EXPECT_EQ(readFile(dir / "rec.txt"), "3\n");
  EXPECT_NE(r.out.find("rec.txt: refused: "), std::string::npos) << r.out;
}

// --verify says ok only of checks it compared, and what a recording holds reaches the
// terminal as the error lines do: control bytes escaped, the line short.
struct VerifyCase {
  const char* name;
  std::string text;
  int status;
  std::string said;  // part of the one line on standard output, after "rec.txt: "
};

void PrintTo(const VerifyCase& c, std::ostream* out) {
  *out << c.name;
}

// One line of at most 512 bytes, its newline aside, without a control byte.
void expectOneShortLine(const std::string& text) {
  const std::string start = text.substr(0, 600);
  ASSERT_FALSE(text.empty());
  EXPECT_EQ(text.find('\n'), text.size() - 1) << start;
  EXPECT_LE(text.size(), 513u) << start;
  std::size_t controls = 0;
  for (const char c : text.substr(0, text.size() - 1)) {
    controls += static_cast<unsigned char>(c) < 0x20 || c == 0x7f;
  }
  EXPECT_EQ(controls, 0u) << start;
}

class VerifyTest : public ReplayToolTest, public ::testing::WithParamInterface<VerifyCase> {};

TEST_P(VerifyTest, SaysWhatItVerifiedInOneShortLine) {
  const VerifyCase& c = GetParam();
  writeFile(dir / "rec.txt", c.text);
  const ReplayOutcome verified = run({"--verify", "rec.txt"});
  EXPECT_EQ(verified.status, c.status) << verified.out.substr(0, 600) << verified.err;
  expectOneShortLine(verified.out);
  EXPECT_EQ(verified.out.rfind("rec.txt: ", 0), 0u) << verified.out.substr(0, 600);
  EXPECT_NE(verified.out.find(c.said), std::string::npos) << verified.out.substr(0, 600);
  EXPECT_EQ(verified.err, "");
  // Replayed, what it says goes to standard error, one short line each.
  const ReplayOutcome replayed = run({"rec.txt"});
  std::size_t start = 0;
  for (std::size_t end; (end = replayed.err.find('\n', start)) != std::string::npos;
       start = end + 1) {
    expectOneShortLine(replayed.err.substr(start, end + 1 - start));
  }
  EXPECT_EQ(start, replayed.err.size()) << replayed.err.substr(0, 600);
}

const std::string kVersionLine = "#@ version " OSTREVANNE_VERSION "\n";

INSTANTIATE_TEST_SUITE_P(
    Recordings, VerifyTest,
    ::testing::Values(
        VerifyCase{"AnEmptyFile", "", 4, "not verified: no checks"},
        VerifyCase{"NoMarkedLines", "# a recording without its #@ lines\n3\n", 4,
                   "not verified: no checks"},
        VerifyCase{"AHeaderWithoutAnyCheck", kVersionLine + "3\n", 4, "not verified: no checks"},
        VerifyCase{"ACheckValueThatDrawsOnTheTerminal",
                   kVersionLine + "3\n#@ check {\"tick\":3,\"x\":\"\x1b[2J\x1b[31m\"}\n", 3,
                   "x is missing here, \"\\x1b[2J\\x1b[31m\" in the recording"},
        VerifyCase{"AVersionThatDrawsOnTheTerminal", "#@ version \x1b[2J\n3\n", 4,
                   "made by version \\x1b[2J (this is"},
        VerifyCase{
            "ACheckFarLongerThanAnyRecord",
            kVersionLine + "3\n#@ check {\"tick\":3,\"x\":\"" + std::string(1 << 20, 'x') + "\"}\n",
            2, "script line 3: "}));

TEST_F(ReplayToolTest, WithoutADisplayItCannotRun) {
  expectRefused(run({}, "3\n", false), 1, "display");
}

}  // namespace
