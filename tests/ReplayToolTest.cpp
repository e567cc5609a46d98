#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <SFML/Graphics/Image.hpp>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

// ostrevanne-replay run as the program it is: a child process with a script on standard
// input or in a file, its trace and its errors read back from files.

extern char** environ;

namespace {

namespace fs = std::filesystem;

struct Outcome {
  int status = -1;  // exit status; -1 when ended by a signal
  std::string out;
  std::string err;

  std::vector<std::string> lines() const {
    std::vector<std::string> result;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);) {
      result.push_back(line);
    }
    return result;
  }
};

std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeFile(const fs::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// The raw text of a field of a JSON line: a number, true/false, or a whole [...] or {...}.
// Enough for the replay's records, whose names are plain and whose strings hold no brackets.
std::string field(const std::string& line, const std::string& name) {
  const std::string key = "\"" + name + "\":";
  const std::size_t at = line.find(key);
  if (at == std::string::npos) {
    return "<no " + name + ">";
  }
  std::size_t i = at + key.size();
  const std::size_t start = i;
  int depth = 0;
  for (; i < line.size(); ++i) {
    const char c = line[i];
    if (c == '[' || c == '{') {
      ++depth;
    } else if (c == ']' || c == '}') {
      if (depth == 0) {
        break;
      }
      if (--depth == 0) {
        ++i;
        break;
      }
    } else if (c == ',' && depth == 0) {
      break;
    }
  }
  return line.substr(start, i - start);
}

bool has(const std::string& line, const std::string& name) {
  return line.find("\"" + name + "\":") != std::string::npos;
}

class ReplayToolTest : public ::testing::Test {
 protected:
  ReplayToolTest() {
    char pattern[] = "/tmp/ostrevanne-replay-test-XXXXXX";
    if (mkdtemp(pattern)) {
      dir = pattern;
    } else {
      ADD_FAILURE() << "no temporary folder";
    }
  }
  ~ReplayToolTest() override {
    if (!dir.empty()) {
      fs::remove_all(dir);
    }
  }

  // Runs the tool in `dir` with `input` on standard input.
  Outcome run(const std::vector<std::string>& args, const std::string& input = "",
              bool withDisplay = true) {
    if (dir.empty()) {
      return {};
    }
    writeFile(dir / "stdin", input);
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
      if (withDisplay || std::strncmp(*e, "DISPLAY=", 8) != 0) {
        env.push_back(*e);
      }
    }
    std::vector<char*> envp;
    for (std::string& e : env) {
      envp.push_back(e.data());
    }
    envp.push_back(nullptr);
    std::vector<std::string> argStrings{OSTREVANNE_REPLAY};
    argStrings.insert(argStrings.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : argStrings) {
      argv.push_back(a.data());
    }
    argv.push_back(nullptr);
    const std::string dirName = dir.string();
    const std::string in = (dir / "stdin").string();
    const std::string out = (dir / "stdout").string();
    const std::string err = (dir / "stderr").string();

    const pid_t child = fork();
    if (child == 0) {
      // Only calls that are safe between fork and exec.
      const int inFd = open(in.c_str(), O_RDONLY);
      const int outFd = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      const int errFd = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (inFd < 0 || outFd < 0 || errFd < 0 || chdir(dirName.c_str()) != 0 || dup2(inFd, 0) < 0 ||
          dup2(outFd, 1) < 0 || dup2(errFd, 2) < 0) {
        _exit(127);
      }
      execve(argv[0], argv.data(), envp.data());
      _exit(127);
    }
    Outcome result;
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child) {
      ADD_FAILURE() << "could not run " << argv[0];
      return result;
    }
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.out = readFile(out);
    result.err = readFile(err);
    return result;
  }

  Outcome runScript(const std::string& script, std::vector<std::string> args = {}) {
    writeFile(dir / "script", script);
    args.push_back("script");
    return run(args);
  }

  fs::path dir;
};

// A run that was refused: one line on standard error, nothing on standard output.
void expectRefused(const Outcome& run, int status, const std::string& errorText) {
  EXPECT_EQ(run.status, status);
  EXPECT_EQ(run.out, "");
  ASSERT_FALSE(run.err.empty());
  EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
  EXPECT_NE(run.err.find(errorText), std::string::npos) << run.err;
}

TEST_F(ReplayToolTest, LeavingTheTitleAndWalkingRight) {
  const Outcome r = run({},
                        "# leave the title screen at once, then walk right for a second\n"
                        "1 Return\n60 Right\n");
  ASSERT_EQ(r.status, 0) << r.err;
  const std::vector<std::string> lines = r.lines();
  ASSERT_EQ(lines.size(), 61u);
  EXPECT_EQ(field(lines[0], "tick"), "1");
  EXPECT_EQ(field(lines[0], "level"), "1");
  EXPECT_EQ(field(lines[0], "open"), "true");
  EXPECT_TRUE(has(lines[0], "title"));
  EXPECT_EQ(field(lines[0], "music"), "[\"stop\"]");
  EXPECT_FALSE(has(lines[0], "player"));
  for (std::size_t i = 1; i < lines.size(); ++i) {
    SCOPED_TRACE(lines[i]);
    EXPECT_EQ(field(lines[i], "tick"), std::to_string(i + 1));
    EXPECT_EQ(field(lines[i], "level"), "1");
    EXPECT_EQ(field(lines[i], "open"), "true");
    EXPECT_TRUE(has(lines[i], "player"));
    EXPECT_TRUE(has(lines[i], "enemy"));
    EXPECT_FALSE(has(lines[i], "title"));
  }
}

TEST_F(ReplayToolTest, TitleRecordsCarryTheMusicCallsOfTheirPass) {
  const Outcome r = run({}, "4249\n");
  ASSERT_EQ(r.status, 0) << r.err;
  const std::vector<std::string> lines = r.lines();
  ASSERT_EQ(lines.size(), 4249u);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const int pass = static_cast<int>(i) + 1;
    const std::string music = field(lines[i], "music");
    const char* want = pass == 200    ? "[\"play\"]"
                       : pass == 4249 ? "[\"stop\",\"offset 8.556\",\"play\"]"
                                      : "[]";
    if (music != want) {
      ADD_FAILURE() << "pass " << pass << ": music " << music << ", want " << want;
      break;
    }
  }
  EXPECT_EQ(field(lines[201], "titleTicks"), "1");
  EXPECT_EQ(field(lines[201], "starsRect"), "[256,0,256,240]");
  EXPECT_EQ(field(lines[201], "titlePos"), "[20,146]");
  EXPECT_EQ(field(lines[200 + 892], "titleY"), "53");
  EXPECT_EQ(field(lines[4248], "titleTicks"), "519");
  EXPECT_EQ(field(lines[4248], "titlePos"), "[20,146]");
}

struct BadScript {
  const char* name;
  std::string script;
  int line;
};

void PrintTo(const BadScript& c, std::ostream* os) {
  *os << c.name;
}

class ReplayScriptErrorTest : public ReplayToolTest,
                              public ::testing::WithParamInterface<BadScript> {};

TEST_P(ReplayScriptErrorTest, RefusesTheWholeScriptNamingTheLine) {
  const BadScript& param = GetParam();
  expectRefused(run({}, param.script), 2, "script line " + std::to_string(param.line) + ": ");
}

using namespace std::string_literals;

INSTANTIATE_TEST_SUITE_P(
    ReplayScriptErrors, ReplayScriptErrorTest,
    ::testing::Values(
        BadScript{"UnknownKey", "1 Q\n", 1}, BadScript{"KeyInTheWrongCase", "2 right\n", 1},
        BadScript{"TrailingComment", "# walk\n3 Right # to the wall\n", 2},
        BadScript{"CountZero", "0\n", 1}, BadScript{"CountNegative", "-5 Right\n", 1},
        BadScript{"CountWithAPlusSign", "+5\n", 1},
        BadScript{"CountJustPastTheLimit", "10000001\n", 1},
        BadScript{"CountOfThirtyDigits", "123456789012345678901234567890\n", 1},
        // 2^64 + 1: would read as 1 if the count wrapped around.
        BadScript{"CountPastSixtyFourBits", "18446744073709551617\n", 1},
        BadScript{"CountNotANumber", "three\n", 1}, BadScript{"CountWithLetters", "3x Right\n", 1},
        BadScript{"CountWithADecimalPoint", "1.5\n", 1},
        BadScript{"NulInTheCount", "1\0 Right\n"s, 1}, BadScript{"NulInAKey", "1 Ri\0ght\n"s, 1},
        BadScript{"HighBytesAsAKey", "5 \xff\xfe\n", 1},
        BadScript{"HighBytesAsTheCount", "\xc3\xa9\n", 1},
        // Everything is checked before the first pass: no record of the good lines either.
        BadScript{"ErrorAfterGoodLines", "2\n\n# wait, then walk\n3 Right\n1 Jump\n", 5},
        BadScript{"ErrorAfterCrLfLines", "1\r\n1\r\nx\r\n", 3}),
    [](const ::testing::TestParamInfo<BadScript>& info) { return info.param.name; });

struct GoodScript {
  const char* name;
  std::string script;
  std::size_t passes;
  int lastLevel;
};

void PrintTo(const GoodScript& c, std::ostream* os) {
  *os << c.name;
}

class ReplayScriptFormTest : public ReplayToolTest,
                             public ::testing::WithParamInterface<GoodScript> {};

TEST_P(ReplayScriptFormTest, RunsOnePassPerCountedTick) {
  const GoodScript& param = GetParam();
  const Outcome r = runScript(param.script);
  ASSERT_EQ(r.status, 0) << r.err;
  const std::vector<std::string> lines = r.lines();
  ASSERT_EQ(lines.size(), param.passes) << r.out;
  if (param.passes == 0) {
    EXPECT_EQ(r.out, "");
    return;
  }
  for (std::size_t i = 0; i < lines.size(); ++i) {
    EXPECT_EQ(field(lines[i], "tick"), std::to_string(i + 1));
  }
  EXPECT_EQ(field(lines.back(), "level"), std::to_string(param.lastLevel));
}

INSTANTIATE_TEST_SUITE_P(
    ReplayScriptForms, ReplayScriptFormTest,
    ::testing::Values(GoodScript{"LeadingZeros", "0003\n", 3, 0},
                      GoodScript{"ManyLeadingZeros", "000000000000000000000002 Return\n", 2, 1},
                      GoodScript{"CrLf", "2\r\n1 Return\r\n", 3, 1},
                      GoodScript{"Tabs", "\t2\t\n1\tDown\t Return \n", 3, 1},
                      GoodScript{"BlankAndCommentLines", "\n   \n# note\n \t# indented\n2\n\n", 2,
                                 0},
                      GoodScript{"CommentedOutKeys", "#1 Return\n1\n", 1, 0},
                      GoodScript{"KeyListedTwice", "1 Return Return\n", 1, 1},
                      GoodScript{"NoFinalNewline", "2\n1 Return", 3, 1},
                      GoodScript{"Empty", "", 0, 0},
                      GoodScript{"OnlyComments", "# nothing to do\n\n", 0, 0}),
    [](const ::testing::TestParamInfo<GoodScript>& info) { return info.param.name; });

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

// A run with pictures of the test's own in its working directory: a plain tile and a
// plain logo, so that frames show what the pass drew.
class ReplayPictureTest : public ReplayToolTest {
 protected:
  ReplayPictureTest() {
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
  const Outcome r = runScript("3\n", {"--shot", "1=one.png", "--shot", "2=two.png",
                                      "--shot=2=again.png", "--shot", "4=never.png"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.lines().size(), 3u);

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
  const Outcome r = runScript("1 Return\n1 Escape\n5\n", {"--shot", "2=closing.png"});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::vector<std::string> lines = r.lines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(field(lines[0], "open"), "true");
  EXPECT_EQ(field(lines[1], "open"), "false");
  EXPECT_EQ(field(lines[1], "level"), "1");
  EXPECT_TRUE(has(lines[1], "player"));
  // The closing pass drew stage one's room: its walls are tiles, its inside is clear.
  const sf::Image closing = shot("closing.png");
  EXPECT_EQ(closing.getPixel(1, 1), kTile);
  EXPECT_EQ(closing.getPixel(510, 478), kTile);
  EXPECT_EQ(closing.getPixel(16 * 2 * 8, 16 * 2 * 3), sf::Color::Green);

  // On the title screen too the closing pass still runs its update.
  const Outcome title = runScript("3\n1 Escape\n4\n");
  ASSERT_EQ(title.status, 0) << title.err;
  const std::vector<std::string> titleLines = title.lines();
  ASSERT_EQ(titleLines.size(), 4u);
  EXPECT_EQ(field(titleLines[3], "open"), "false");
  EXPECT_EQ(field(titleLines[3], "splashTicks"), "196");
}

TEST_F(ReplayToolTest, WithoutADisplayItCannotRun) {
  expectRefused(run({}, "3\n", false), 1, "display");
}

}  // namespace
