// The game's command line: what each option sets, and the one-line errors for what it does
// not know, given before anything else is touched.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "input/KeyBindings.h"
#include "live/Options.h"

namespace {

struct Parsed {
  bool ok;
  Options options;
};

Parsed parse(std::vector<std::string> args) {
  args.insert(args.begin(), "ostrevanne");
  std::vector<char*> argv;
  for (std::string& arg : args) {
    argv.push_back(arg.data());
  }
  Parsed result{false, {}};
  result.ok = result.options.parse(static_cast<int>(argv.size()), argv.data());
  return result;
}

TEST(Options, NoneGivesTheDefinedGame) {
  const Parsed p = parse({});
  ASSERT_TRUE(p.ok);
  EXPECT_EQ(p.options.scale, 0u);
  EXPECT_FALSE(p.options.fullScreen);
  EXPECT_TRUE(p.options.recordPath.empty());
  EXPECT_TRUE(p.options.tracePath.empty());
  EXPECT_TRUE(p.options.replayPath.empty());
}

TEST(Options, EachOptionInBothSpellings) {
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--record", "r.txt", "--trace", "t.jsonl", "--replay", "p.txt",
                                 "--scale", "3", "--fullscreen"},
        std::vector<std::string>{"--record=r.txt", "--trace=t.jsonl", "--replay=p.txt", "--scale=3",
                                 "--fullscreen"}}) {
    SCOPED_TRACE(args[0]);
    const Parsed p = parse(args);
    ASSERT_TRUE(p.ok) << p.options.error;
    EXPECT_EQ(p.options.recordPath, "r.txt");
    EXPECT_EQ(p.options.tracePath, "t.jsonl");
    EXPECT_EQ(p.options.replayPath, "p.txt");
    EXPECT_EQ(p.options.scale, 3u);
    EXPECT_TRUE(p.options.fullScreen);
  }
  EXPECT_TRUE(parse({"--help"}).options.help);
  EXPECT_TRUE(parse({"-h"}).options.help);
  EXPECT_TRUE(parse({"--version"}).options.version);
  EXPECT_EQ(parse({"--scale", "1"}).options.scale, 1u);
  EXPECT_EQ(parse({"--scale", "8"}).options.scale, 8u);
  // Numbers are read alike everywhere: leading zeros are the same number.
  EXPECT_EQ(parse({"--scale", "03"}).options.scale, 3u);
  // A value that looks like an option is still the value: "--record --trace" records there.
  EXPECT_EQ(parse({"--record", "--trace"}).options.recordPath, "--trace");
}

TEST(Options, BadInputIsNamedInOneLine) {
  struct Case {
    std::vector<std::string> args;
    std::string error;
  };
  const Case cases[] = {
      {{"--bogus"}, "unknown option \"--bogus\""},
      {{"-v"}, "unknown option \"-v\""},  // -h is the only short option
      {{"script.txt"}, "unknown option \"script.txt\""},
      {{"--scale", "0"}, "--scale \"0\" is not a whole number from 1 to 8"},
      {{"--scale", "9"}, "--scale \"9\" is not a whole number from 1 to 8"},
      {{"--scale", "x"}, "--scale \"x\" is not a whole number from 1 to 8"},
      {{"--scale", "3.0"}, "--scale \"3.0\" is not a whole number from 1 to 8"},
      {{"--scale", "+3"}, "--scale \"+3\" is not a whole number from 1 to 8"},
      {{"--scale", "18446744073709551619"},
       "--scale \"18446744073709551619\" is not a whole number from 1 to 8"},
      {{"--scale", "-2"}, "--scale \"-2\" is not a whole number from 1 to 8"},
      {{"--scale"}, "--scale needs a value"},
      {{"--record"}, "--record needs a value"},
      {{"--trace="}, "--trace needs a value"},
      {{"--help=1"}, "--help takes no value"},
      {{"--fullscreen=yes"}, "--fullscreen takes no value"},
      {{"--version=1"}, "--version takes no value"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[0]);
    const Parsed p = parse(c.args);
    EXPECT_FALSE(p.ok);
    EXPECT_EQ(p.options.error, c.error);
  }
  // However long the word, and whatever bytes it holds, the message stays one short line.
  for (const std::string& word :
       {"--" + std::string(5000, 'x') + "\n", std::string("--a\nb\x1b[31m")}) {
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{word}, std::vector<std::string>{"--scale", word}}) {
      const Parsed p = parse(args);
      EXPECT_FALSE(p.ok);
      EXPECT_LT(p.options.error.size(), 120u);
      for (const char c : p.options.error) {
        EXPECT_TRUE(c >= 0x20 && c < 0x7f) << p.options.error;
      }
    }
  }
  EXPECT_EQ(parse({"--a\nb\x1b[31m"}).options.error, "unknown option \"--a\\x0ab\\x1b[31m\"");
}

TEST(Options, ScaleLargerThanTheScreenTakesTheLargestThatFits) {
  struct Case {
    unsigned asked, width, height, fits;
  };
  const Case cases[] = {
      {8, 1280, 1024, 4},  // 1024x960
      {4, 1280, 1024, 4},  // fits as asked
      {5, 1280, 1200, 5},  // exactly the screen
      {8, 1024, 768, 3},   // the height decides: 4 would be 1024x960
      {8, 1920, 1080, 4},  // the height: 4x240 = 960, 5x240 = 1200
      {3, 767, 1000, 2},   // a pixel short across
      {2, 200, 100, 1},    // nothing fits: the smallest
      {1, 1280, 1024, 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Options::fittingScale(c.asked, c.width, c.height), c.fits)
        << c.asked << " on " << c.width << "x" << c.height;
  }
}

TEST(Options, UsageNamesEveryOptionKeyAndFile) {
  const std::string usage = Options::usage("/c/ostrevanne/settings.ini", "/s/ostrevanne/state.ini",
                                           "/s/ostrevanne/ostrevanne.log");
  for (const char* text : {"--record FILE", "--trace FILE", "--replay FILE", "--fullscreen",
                           "--scale N", "-h, --help", "--version", "F11, Alt+Enter", "F12", "P,",
                           "M ", "- and =", "settings.ini    /c/ostrevanne/settings.ini\n",
                           "state.ini       /s/ostrevanne/state.ini\n",
                           "ostrevanne.log  /s/ostrevanne/ostrevanne.log\n"}) {
    EXPECT_NE(usage.find(text), std::string::npos) << text;
  }
  // The keys it says cannot be moved are those the bindings refuse, in the keys' order.
  std::vector<std::string> fixed;
  for (int key = 0; key < sf::Keyboard::KeyCount; ++key) {
    if (!KeyBindings::unbindable(static_cast<sf::Keyboard::Key>(key)).empty()) {
      fixed.push_back(KeyBindings::nameOf(static_cast<sf::Keyboard::Key>(key)));
    }
  }
  ASSERT_GE(fixed.size(), 2u);
  std::string named = "all but " + fixed[0];
  for (std::size_t i = 1; i + 1 < fixed.size(); ++i) {
    named += ", " + fixed[i];
  }
  named += " and " + fixed.back() + " can be moved";
  EXPECT_NE(usage.find(named), std::string::npos) << named;
  // The watcher's keys.
  for (const char* text : {"Space ", "Right ", "Up, Down "}) {
    EXPECT_NE(usage.find(text), std::string::npos) << text;
  }
  // Without a home there is no file, and the help says why instead of an empty path.
  const std::string homeless = Options::usage("", "", "");
  EXPECT_NE(homeless.find("settings.ini    none (neither HOME nor XDG_CONFIG_HOME"),
            std::string::npos)
      << homeless;
  EXPECT_NE(homeless.find("state.ini       none (neither HOME nor XDG_STATE_HOME"),
            std::string::npos)
      << homeless;
  EXPECT_NE(homeless.find("ostrevanne.log  none (neither HOME nor XDG_STATE_HOME"),
            std::string::npos)
      << homeless;
}

}  // namespace
