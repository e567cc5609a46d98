// The player's settings file: what each kind of line binds, what a bad one reports and
// keeps, the file as the system may hand it over, and where it is looked for.

#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <string>
#include <vector>

#include "ReplayRun.h"
#include "config/PlayerFolders.h"
#include "config/SettingsFile.h"
#include "input/KeyBindings.h"

namespace {

using K = sf::Keyboard;

// Runs text through the parser and the settings in memory, with no file on disk. The name given to
// apply heads each report, so a problem on the third line of text starts with "settings.ini:3:".
// Lines the parser cannot use come out in problems as well, so nothing else has to be checked
// here.
SettingsFile applied(const std::string& text) {
  IniFile file;
  file.parse(text);
  SettingsFile settings;
  settings.apply("settings.ini", file);
  return settings;
}

// The reference points into s, so s must outlive its use. A temporary from applied() will do
// inside one expression, as it lives until that expression ends. The index is used unchecked: name
// has to be an action's.
const KeyBindings::Action& action(const SettingsFile& s, const char* name) {
  return s.bindings.actions[s.bindings.actionNamed(name)];
}

// Each line gets its newline, the last one too, so a caller comparing with a single expected
// report has to add "\n" to it.
std::string joined(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& line : lines) {
    out += line + "\n";
  }
  return out;
}

// Names are separated by one blank with none at either end, and an empty list gives an empty
// string.
std::string keyNames(const std::vector<K::Key>& keys) {
  std::string out;
  for (const K::Key key : keys) {
    out += (out.empty() ? "" : " ") + KeyBindings::nameOf(key);
  }
  return out;
}

// The problems of loading PATH, and then jump's keys, as a user other than root: run in a
// child process, which gives root up first when it has it.
std::string loadedAsAPlayer(const std::string& path) {
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) {
    return "no pipe";
  }
  // Giving root up with setuid cannot be taken back, so it happens in a child; the parent keeps
  // its rights for the tests that follow.
  const pid_t child = fork();
  if (child == 0) {
    close(pipeEnds[0]);
    std::string said;
    const passwd* nobody = getpwnam("nobody");
    // 65534 stands in for both ids when the system has no user called nobody.
    const uid_t uid = nobody ? nobody->pw_uid : 65534;
    const gid_t gid = nobody ? nobody->pw_gid : 65534;
    // The order matters: once setuid has given root away, the process may no longer change its
    // groups, so the extra groups and the group id go first. A run that is not root skips all
    // three calls and loads the file as it is.
    if (geteuid() == 0 && (setgroups(0, nullptr) != 0 || setgid(gid) != 0 || setuid(uid) != 0)) {
      said = "cannot give root up\n";
    } else {
      SettingsFile s;
      s.load(path);
      said = joined(s.problems) + "jump: " + keyNames(action(s, "jump").keys) + "\n";
    }
    // A write that fails or stops short turns into exit status 1, which the parent reports, so a
    // cut message cannot pass for a whole one.
    const bool whole =
        write(pipeEnds[1], said.data(), said.size()) == static_cast<ssize_t>(said.size());
    // _exit ends the child on the spot. A return would let it carry on with the test program as a
    // second copy, and exit would run the exit handlers and flush the output buffers it inherited
    // from the parent.
    _exit(whole ? 0 : 1);
  }
  // The parent's own copy of the write end has to go before the loop: while any writer is open,
  // read waits for more instead of returning 0, and the loop would never end.
  close(pipeEnds[1]);
  std::string heard;
  char buffer[512];
  // The text may come in pieces, so they are appended until read gives 0 at the end, or -1 on an
  // error. Reading comes before waitpid so that a child with more to say than the pipe holds is
  // not left stuck in its write.
  for (ssize_t got; (got = read(pipeEnds[0], buffer, sizeof buffer)) > 0;) {
    heard.append(buffer, static_cast<std::size_t>(got));
  }
  close(pipeEnds[0]);
  int status = 0;
  // A failed fork is tested first, because waitpid with -1 would wait for any child at all. Each
  // failure adds a line to the text, so the caller's comparison fails and shows what was heard.
  if (child == -1 || waitpid(child, &status, 0) != child || !WIFEXITED(status) ||
      WEXITSTATUS(status) != 0) {
    heard += "the child failed\n";
  }
  return heard;
}

TEST(SettingsFile, BindsKeysAndReportsWhatItCannotUse) {
  struct Case {
    const char* name;
    const char* text;
    const char* action;
    std::vector<K::Key> keys;          // the action's keys afterwards
    std::vector<std::string> reports;  // the problems' lines, in order, each a part of one
  };
  const Case cases[] = {
      {"no file's lines: the defaults", "", "jump", {K::S}, {}},
      {"one key", "[keys]\njump = Space\n", "jump", {K::Space}, {}},
      {"two keys", "[keys]\njump = S Space\n", "jump", {K::S, K::Space}, {}},
      {"names in any case, comments, spaces",
       "# mine\n[keys]\n ; the jump\n  jump=space  \n",
       "jump",
       {K::Space},
       {}},
      {"Return and Enter alike",
       "[keys]\nstart = Enter\nthrust = Return\n",
       "thrust",
       {},
       {"settings.ini:3: Return is bound to start already; thrust keeps A"}},
      {"three keys: the default",
       "[keys]\njump = Q W E\n",
       "jump",
       {K::S},
       {"settings.ini:2: jump takes one or two key names; jump keeps S"}},
      {"no key: the default",
       "[keys]\njump =\n",
       "jump",
       {K::S},
       {"settings.ini:2: jump takes one or two key names"}},
      {"a name SFML does not know",
       "[keys]\njump = Space Spacebar\n",
       "jump",
       {K::S},
       {"settings.ini:2: \"Spacebar\" is not a key name; jump keeps S"}},
      {"Escape refused",
       "[keys]\nthrust = Escape\n",
       "thrust",
       {K::A},
       {"settings.ini:2: Escape cannot be bound: Escape always quits; thrust keeps A"}},
      {"F11 refused",
       "[keys]\nleft = F11 J\n",
       "left",
       {K::Left},
       {"settings.ini:2: F11 cannot be bound: F11 always toggles full screen; left keeps Left"}},
      {"F12 refused",
       "[keys]\nthrust = F12\n",
       "thrust",
       {K::A},
       {"settings.ini:2: F12 cannot be bound: F12 always saves a screenshot; thrust keeps A"}},
      {"a key bound twice: refused for the second",
       "[keys]\njump = Space\nthrust = Space Z\n",
       "thrust",
       {K::Z},
       {"settings.ini:3: Space is bound to jump already; thrust has Z"}},
      {"the second's only key taken: it keeps its default",
       "[keys]\njump = Q\nthrust = Q\n",
       "thrust",
       {K::A},
       {"settings.ini:3: Q is bound to jump already; thrust keeps A"}},
      {"another action's default, while that action keeps it",
       "[keys]\nthrust = S\n",
       "thrust",
       {K::A},
       {"settings.ini:2: S is bound to jump already; thrust keeps A"}},
      {"two actions swap their keys", "[keys]\njump = A\nthrust = S\n", "jump", {K::A}, {}},
      {"a taken default goes back to its action first: nobody is left without a key",
       "[keys]\njump = A\nthrust = A\n",
       "jump",
       {K::S},
       {"settings.ini:2: A is bound to thrust already; jump keeps S"}},
      {"the same key twice on one line counts once, with a word",
       "[keys]\njump = Q Q\n",
       "jump",
       {K::Q},
       {"settings.ini:2: \"Q\" names Q again; it counts once"}},
      {"an action set twice: the first line counts",
       "[keys]\njump = Q\njump = W\n",
       "jump",
       {K::Q},
       {"settings.ini:3: jump is set on line 2 already; this line is not read"}},
      {"an unknown action, reported and the rest read",
       "[keys]\nfly = Q\njump = W\n",
       "jump",
       {K::W},
       {"settings.ini:2: unknown action fly in [keys]"}},
      {"an unknown section: reported once, its lines not read",
       "[colours]\nsky = blue\njump = Q\n[keys]\njump = W\n",
       "jump",
       {K::W},
       {"settings.ini:1: unknown section [colours]; its lines are not read"}},
      {"a line before any section",
       "jump = Q\n[keys]\n",
       "jump",
       {K::S},
       {"settings.ini:1: jump stands before any section; it is not read"}},
      {"lines that are not INI, each reported, the good ones kept",
       "[keys]\nwhat is this\njump = Q\n[keys\n",
       "jump",
       {K::Q},
       {"settings.ini:2: \"what is this\" is not a line of the form",
        "settings.ini:4: \"[keys\" is not a line of the form"}},
      {"an unknown [general] setting",
       "[general]\nloud = yes\n",
       "jump",
       {K::S},
       {"settings.ini:2: unknown setting loud in [general]"}},
      {"CR LF line ends", "[keys]\r\njump = Space\r\n", "jump", {K::Space}, {}},
      {"the pause moved", "[keys]\npause = Space\n", "pause", {K::Space}, {}},
      {"the pause's default is taken while the pause keeps it",
       "[keys]\nthrust = P\n",
       "thrust",
       {K::A},
       {"settings.ini:2: P is bound to pause already; thrust keeps A"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const SettingsFile s = applied(c.text);
    // This row concerns two actions, so its keys column stays empty and both are checked here. The
    // row is found by words of its name: renamed, it would fall to the other branch and compare
    // thrust's A with an empty list.
    if (std::string(c.name).find("Return and Enter") != std::string::npos) {
      EXPECT_EQ(action(s, "start").keys, std::vector<K::Key>{K::Enter});
      EXPECT_EQ(action(s, "thrust").keys, std::vector<K::Key>{K::A}) << "Return is start's";
    } else {
      EXPECT_EQ(action(s, c.action).keys, c.keys);
    }
    // The sizes must agree before the loop below may use one index for both lists. It also means
    // that a problem no row expects fails the test, even when the keys are right.
    ASSERT_EQ(s.problems.size(), c.reports.size()) << joined(s.problems);
    for (std::size_t i = 0; i < c.reports.size(); ++i) {
      EXPECT_NE(s.problems[i].find(c.reports[i]), std::string::npos) << s.problems[i];
    }
  }
}

TEST(SettingsFile, ReadsTheFileAsPlayersWriteIt) {
  struct Case {
    const char* name;
    const char* text;
    const char* action;
    std::vector<K::Key> keys;          // the action's keys afterwards
    std::vector<std::string> reports;  // the problems' lines, in order, each a part of one
  };
  // Each row looks at the keys of one action only; what a row does to a second action or to
  // buttons is checked after the loop. In the row with the late byte order mark, its three bytes
  // have become part of the action's name and are reported as three question marks.
  const Case cases[] = {
      {"a byte order mark before the first section",
       "\xef\xbb\xbf[keys]\njump = Space\n",
       "jump",
       {K::Space},
       {}},
      {"a byte order mark before a comment",
       "\xef\xbb\xbf# mine\n[keys]\njump = W\n",
       "jump",
       {K::W},
       {}},
      {"a byte order mark later is no mark",
       "[keys]\n\xef\xbb\xbfjump = W\n",
       "jump",
       {K::S},
       {"settings.ini:2: unknown action ???jump in [keys]"}},
      {"section and action names in any case", "[Keys]\nJUMP = space\n", "jump", {K::Space}, {}},
      {"one action in two cases is one action set twice",
       "[KEYS]\njump = Q\nJump = W\n",
       "jump",
       {K::Q},
       {"settings.ini:3: Jump is set on line 2 already; this line is not read"}},
      {"a comment after the value", "[keys]\njump = Space ; the bar\n", "jump", {K::Space}, {}},
      {"a # comment after two keys", "[keys]\njump = Q W\t# both\n", "jump", {K::Q, K::W}, {}},
      {"a comment after a section", "[keys] ; mine\njump = Q\n", "jump", {K::Q}, {}},
      {"spaces inside a section's brackets", "[ keys\t]\njump = Q\n", "jump", {K::Q}, {}},
      {"; without a space before it is part of the word",
       "[keys]\njump = Space;x\n",
       "jump",
       {K::S},
       {"settings.ini:2: \"Space;x\" is not a key name; jump keeps S"}},
      {"Minus, Equals, digits",
       "[keys]\njump = Minus\nthrust = equals 7\n",
       "jump",
       {K::Hyphen},
       {}},
      {"SFML's own names still",
       "[keys]\njump = Hyphen Equal\n",
       "jump",
       {K::Hyphen, K::Equal},
       {}},
      {"Enter and Return alike", "[keys]\nthrust = Enter\nstart = Q\n", "thrust", {K::Enter}, {}},
      {"Esc is Escape, and refused as Escape",
       "[keys]\njump = Esc\n",
       "jump",
       {K::S},
       {"settings.ini:2: Escape cannot be bound: Escape always quits; jump keeps S"}},
      {"Return and Enter on one line: one key, said once",
       "[keys]\nstart = Return Enter\n",
       "start",
       {K::Enter},
       {"settings.ini:2: \"Enter\" names Return again; it counts once"}},
      {"one button twice: said once",
       "[pad]\njump = 1 1\n",
       "jump",
       {K::S},
       {"settings.ini:2: \"1\" names button 1 again; it counts once"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const SettingsFile s = applied(c.text);
    EXPECT_EQ(action(s, c.action).keys, c.keys);
    ASSERT_EQ(s.problems.size(), c.reports.size()) << joined(s.problems);
    for (std::size_t i = 0; i < c.reports.size(); ++i) {
      EXPECT_NE(s.problems[i].find(c.reports[i]), std::string::npos) << s.problems[i];
    }
  }
  // The loop checked only jump for this line. In [keys] a digit is a key's name, so 7 means Num7,
  // while in [pad] the same digit would be a button number.
  EXPECT_EQ(action(applied("[keys]\nthrust = equals 7\n"), "thrust").keys,
            (std::vector<K::Key>{K::Equal, K::Num7}));
  // The repeated 1 is stored once, and it stands beside south, the default name, instead of
  // replacing it.
  EXPECT_EQ(action(applied("[pad]\njump = 1 1\n"), "jump").buttons,
            (std::vector<int>{Gamepad::kSouth, 1}));
  // Section, setting and value are all in mixed case, with a comment behind. As the default is
  // true, a false here proves that the line was read.
  EXPECT_FALSE(applied("[General]\nPause_On_Focus_Loss = Off ; mine\n").pauseOnFocusLoss);
}

TEST(SettingsFile, PauseOnFocusLossIsASwitch) {
  // Every word a switch takes, each in lower, upper and mixed case. The default is true, so
  // a lost "on" word shows only as the complaint, and every row checks there is none.
  struct Case {
    const char* value;  // empty: no line at all
    bool on;
    const char* report;  // empty: none
  };
  const Case cases[] = {
      {"", true, ""},
      {"true", true, ""},
      {"yes", true, ""},
      {"on", true, ""},
      {"1", true, ""},
      {"false", false, ""},
      {"no", false, ""},
      {"off", false, ""},
      {"0", false, ""},
      {"sometimes", true, "settings.ini:2: pause_on_focus_loss takes true or false; it keeps true"},
  };
  for (const Case& c : cases) {
    // "yes" gives "YES" and "Yes" besides itself. For "1", "0" and the empty value all three
    // spellings are equal, so those rows run the same check three times.
    std::string upper = c.value;
    std::string mixed = c.value;
    for (std::size_t i = 0; i < upper.size(); ++i) {
      upper[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(upper[i])));
      mixed[i] = i == 0 ? upper[i] : mixed[i];
    }
    for (const std::string& value : {std::string(c.value), upper, mixed}) {
      SCOPED_TRACE(value);
      // An empty value stands for a text with no line at all, which tests the default and not a
      // setting with nothing after its equals sign.
      const SettingsFile s =
          applied(value.empty() ? "" : "[general]\npause_on_focus_loss = " + value + "\n");
      EXPECT_EQ(s.pauseOnFocusLoss, c.on);
      if (std::string(c.report).empty()) {
        EXPECT_TRUE(s.problems.empty()) << joined(s.problems);
      } else {
        // The report does not quote the value, so one expected text serves all three spellings. It
        // is compared whole, which also shows that there is just one problem.
        EXPECT_EQ(joined(s.problems), std::string(c.report) + "\n");
      }
    }
  }
}

TEST(SettingsFile, NoticesIsASwitch) {
  // Notices are on by default, so the line that turns them off is the one that shows the setting
  // is read.
  EXPECT_TRUE(applied("").notices);
  const SettingsFile off = applied("[general]\nnotices = false\n");
  EXPECT_FALSE(off.notices);
  EXPECT_TRUE(off.problems.empty());
}

TEST(SettingsFile, NoActionEverEndsWithoutAKey) {
  // Every action's line asks for one key of a small pool, in every order of conflicts:
  // whatever the lines, each action ends with a key, and no key is two actions'.
  const char* const names[] = {"left", "right", "down", "jump", "thrust", "start"};
  // A, S and Left are the defaults of thrust, jump and left; Q is the default of none. Six actions
  // asking for four keys means that every text holds at least one conflict, and asking for another
  // action's default is what tests the way back to the defaults.
  const char* const pool[] = {"A", "S", "Left", "Q"};
  // 4096 is 4 to the power of 6, one round for each way to give six actions a key of the pool. The
  // digits of pick in base 4 are the choices, lowest first: 27 is 3 + 2*4 + 1*16, so left asks for
  // Q, right for Left, down for S and the other three for A.
  for (unsigned pick = 0; pick < 4096; ++pick) {
    std::string text = "[keys]\n";
    for (unsigned a = 0, p = pick; a < 6; ++a, p /= 4) {
      text += std::string(names[a]) + " = " + pool[p % 4] + "\n";
    }
    const SettingsFile s = applied(text);
    std::vector<int> owners(K::KeyCount, 0);
    // This goes through all the actions of the bindings, so one that no line names, such as pause,
    // must also keep a key that nobody else has.
    for (const KeyBindings::Action& a : s.bindings.actions) {
      ASSERT_FALSE(a.keys.empty()) << a.name << " has no key with\n" << text;
      for (K::Key key : a.keys) {
        // The count is raised before it is compared, so the second sight of a key fails, whether
        // it belongs to another action or is listed twice for the same one.
        ASSERT_EQ(++owners[key], 1) << KeyBindings::nameOf(key) << " twice with\n" << text;
      }
    }
  }
}

TEST(SettingsFile, PadButtons) {
  using G = Gamepad;
  constexpr int kSouth = G::kSouth, kEast = G::kEast, kWest = G::kWest, kNorth = G::kNorth,
                kStart = G::kStart;
  struct Case {
    const char* name;
    const char* text;
    std::vector<int> jump, thrust, start;
    // Only the number of problems is checked here; the wording of refused buttons has a test of
    // its own below.
    std::size_t problems;
  };
  // Names and numbers follow different rules. A name replaces the default name: jump = East leaves
  // east alone. A number is added: jump = 1 gives south and 1. Names come first whatever the order
  // on the line, so "0 south" gives south, then 0. Numbers run from 0 to 31, the rows for 31 and
  // 32 marking the edge.
  const Case cases[] = {
      {"the defaults", "", {kSouth}, {kWest}, {kStart}, 0},
      {"by name, any case",
       "[pad]\njump = East\nthrust = north leftshoulder\n",
       {kEast},
       {kNorth, G::kNamed + 9},
       {kStart},
       0},
      // Numbers are for a pad SDL does not know: an action keeps its names for a pad it knows.
      {"by number, for a pad SDL does not know",
       "[pad]\njump = 1\nthrust = 3 4\nstart = 9\n",
       {kSouth, 1},
       {kWest, 3, 4},
       {kStart, 9},
       0},
      {"a number where a known pad has south",
       "[pad]\nthrust = 0\n",
       {kSouth},
       {kWest, 0},
       {kStart},
       0},
      {"names and numbers together", "[pad]\njump = 0 south\n", {kSouth, 0}, {kWest}, {kStart}, 0},
      {"swapped", "[pad]\njump = west\nthrust = south\n", {kWest}, {kSouth}, {kStart}, 0},
      {"up on the D-pad jumps", "[pad]\njump = dpup\n", {G::kDpadUp}, {kWest}, {kStart}, 0},
      {"the D-pad's other ways walk and crouch",
       "[pad]\njump = dpleft\nthrust = dpdown\n",
       {kSouth},
       {kWest},
       {kStart},
       2},
      {"a button bound twice", "[pad]\njump = 5\nthrust = 5\n", {kSouth, 5}, {kWest}, {kStart}, 1},
      {"a number bound twice beside a name",
       "[pad]\njump = 5\nthrust = north 5\n",
       {kSouth, 5},
       {kNorth},
       {kStart},
       1},
      {"a name bound twice", "[pad]\njump = west\n", {kSouth}, {kWest}, {kStart}, 1},
      {"two digits, up to the last number",
       "[pad]\njump = 10\nthrust = 19 31\n",
       {kSouth, 10},
       {kWest, 19, 31},
       {kStart},
       0},
      {"past the last number", "[pad]\njump = 32\n", {kSouth}, {kWest}, {kStart}, 1},
      {"neither a name nor a number",
       "[pad]\njump = x\nthrust = -1\nstart = 1.5\n",
       {kSouth},
       {kWest},
       {kStart},
       3},
      {"the axes stay as they are", "[pad]\nleft = 4\n", {kSouth}, {kWest}, {kStart}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const SettingsFile s = applied(c.text);
    EXPECT_EQ(action(s, "jump").buttons, c.jump);
    EXPECT_EQ(action(s, "thrust").buttons, c.thrust);
    EXPECT_EQ(action(s, "start").buttons, c.start);
    EXPECT_EQ(s.problems.size(), c.problems) << joined(s.problems);
    // The keyboard is not touched by [pad].
    EXPECT_EQ(action(s, "jump").keys, std::vector<K::Key>{K::S});
  }
}

// A button another action has is refused in one line, as a key is; names and numbers are
// given out apart, so what the line says is left is of the same kind.
TEST(SettingsFile, PadButtonsRefusedSayWhatIsLeft) {
  // In the second row thrust loses 5 and still has west, but the report speaks of numbers because
  // a number was refused: it keeps no numbered button. In the third row 6 is left, so the report
  // says that thrust has button 6. In the first, south is jump's by default, with no line for jump
  // at all.
  const std::pair<const char*, const char*> cases[] = {
      {"[pad]\nthrust = south\n",
       "settings.ini:2: south is bound to jump already; thrust keeps west"},
      {"[pad]\njump = 5\nthrust = 5\n",
       "settings.ini:3: button 5 is bound to jump already; thrust keeps no numbered button"},
      {"[pad]\njump = 5\nthrust = 5 6\n",
       "settings.ini:3: button 5 is bound to jump already; thrust has button 6"},
  };
  for (const auto& [text, report] : cases) {
    SCOPED_TRACE(text);
    // The whole list is compared, so the report must match to its last word and be the only one.
    EXPECT_EQ(applied(text).problems, std::vector<std::string>{report});
  }
}

TEST(KeyBindings, ThePlayersKeysBecomeTheGamesOwn) {
  // Two physical keys for jump, thrust on jump's old key, and nothing on A: together they show a
  // key that is moved, one that is shared and one that is freed.
  const SettingsFile s = applied("[keys]\njump = Space LControl\nthrust = S\n[pad]\njump = 4\n");
  struct Case {
    std::vector<K::Key> physical;
    std::vector<K::Key> game;
  };
  // The game goes on reading its own keys, S for jump and A for thrust, whatever the player
  // presses. Each physical key is translated once: Space becomes S, and that S is not turned into
  // A again, although a physical S is. Keys with unchanged bindings, and Escape, pass through as
  // they are.
  const Case cases[] = {
      {{}, {}},
      {{K::Space}, {K::S}},
      {{K::LControl}, {K::S}},
      {{K::S}, {K::A}},
      {{K::A}, {}},  // A is nobody's now
      {{K::Escape, K::Left}, {K::Escape, K::Left}},
      {{K::Space, K::S, K::Down}, {K::S, K::A, K::Down}},
  };
  for (const Case& c : cases) {
    KeyState physical;
    KeyState game;
    for (K::Key k : c.physical) {
      physical.set(k);
    }
    for (K::Key k : c.game) {
      game.set(k);
    }
    EXPECT_EQ(s.bindings.gameKeys(physical), game);
  }
  // The table is indexed by button, numbered and named alike, and holds the game's key for each.
  // Jump's button 4 and its default south therefore both give S.
  const Gamepad::ButtonKeys buttons = s.bindings.padKeys();
  EXPECT_EQ(buttons[4], K::S);
  EXPECT_EQ(buttons[Gamepad::kSouth], K::S) << "a pad SDL knows keeps its names";
  EXPECT_EQ(applied("[pad]\nthrust = 0\n").bindings.padKeys()[0], K::A) << "button 0 too";
  EXPECT_EQ(buttons[Gamepad::kWest], K::A);
  // binds answers for physical keys under the player's settings: LControl is one of jump's, while
  // A lost its action when thrust moved to S.
  EXPECT_TRUE(s.bindings.binds(K::LControl));
  EXPECT_FALSE(s.bindings.binds(K::A));
  // The defaults read exactly the game's keys, as before there were settings.
  EXPECT_EQ(KeyBindings().physicalKeys(),
            (std::vector<K::Key>{K::Escape, K::Left, K::Right, K::Down, K::S, K::A, K::Enter}));
  EXPECT_EQ(KeyBindings().padKeys(), Gamepad::standardButtons());
  // Button 0 is a button like any other.
  EXPECT_EQ(applied("[pad]\njump = 0\n").bindings.padKeys()[0], K::S);
}

TEST(KeyBindings, EveryOtherNameOfAKeyNamesIt) {
  const struct {
    const char* name;
    K::Key key;
  } cases[] = {
      {"Return", K::Enter},    {"Minus", K::Hyphen},     {"Dash", K::Hyphen},
      {"Equals", K::Equal},    {"Esc", K::Escape},       {"LCtrl", K::LControl},
      {"RCtrl", K::RControl},  {"Apostrophe", K::Quote}, {"Grave", K::Tilde},
      {"Backquote", K::Tilde}, {"Del", K::Delete},       {"Ins", K::Insert},
      {"PgUp", K::PageUp},     {"PgDn", K::PageDown},    {"0", K::Num0},
      {"1", K::Num1},          {"2", K::Num2},           {"3", K::Num3},
      {"4", K::Num4},          {"5", K::Num5},           {"6", K::Num6},
      {"7", K::Num7},          {"8", K::Num8},           {"9", K::Num9},
      {"pgdn", K::PageDown},
  };
  for (const auto& c : cases) {
    // The lookup is asked directly, without a settings file, so a wrong name shows up by itself
    // and not as a refused line. The last row repeats PgDn in lower case, as names are taken in
    // any case.
    EXPECT_EQ(KeyBindings::keyNamed(c.name), c.key) << c.name;
  }
}

TEST(SettingsFile, TheFileAsTheSystemHandsItOver) {
  const ScratchDir scratch;
  const std::filesystem::path path = scratch.path / "settings.ini";
  struct Case {
    const char* name;
    // A plain function pointer, so the lambdas of the rows cannot capture anything; the path
    // reaches them as their argument.
    void (*make)(const std::filesystem::path&);
    const char* report;  // empty: none
    bool read;           // the file's lines count
  };
  const Case cases[] = {
      {"missing: the defaults, silently", [](const std::filesystem::path&) {}, "", false},
      {"a good file", [](const std::filesystem::path& p) { writeFile(p, "[keys]\njump = Q\n"); },
       "", true},
      {"a folder", [](const std::filesystem::path& p) { std::filesystem::create_directory(p); },
       "cannot be read (it is a folder)", false},
      {"a named pipe, which must not block",
       [](const std::filesystem::path& p) { mkfifo(p.c_str(), 0600); },
       "cannot be read (it is not a regular file)", false},
      {"a symbolic link to itself",
       [](const std::filesystem::path& p) { std::filesystem::create_symlink(p, p); },
       "cannot be read (Too many levels of symbolic links)", false},
      {"10 MB of noise",
       [](const std::filesystem::path& p) {
         std::string noise(10 * 1000 * 1000, '\0');
         // The seed is fixed and unsigned arithmetic wraps, so every run makes the same noise. The
         // byte is taken from the top of x because the low bits of such a generator repeat after a
         // few steps.
         unsigned x = 1;
         for (char& c : noise) {
           x = x * 1103515245u + 12345u;
           c = static_cast<char>(x >> 24);
         }
         writeFile(p, noise);
       },
       "cannot be read (it is larger than 64 KiB)", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Every row uses the same path, so what the last one left has to go first. A symbolic link is
    // removed itself and not followed, a folder goes as well, and a path where nothing stands is
    // no error.
    std::filesystem::remove_all(path);
    c.make(path);
    SettingsFile s;
    s.load(path.string());
    const std::string report = c.report;
    if (report.empty()) {
      EXPECT_TRUE(s.problems.empty()) << joined(s.problems);
    } else {
      ASSERT_EQ(s.problems.size(), 1u) << joined(s.problems);
      // rfind from position 0 can only match at the very start, so this checks that the report
      // begins with the full path.
      EXPECT_EQ(s.problems[0].rfind(path.string() + ": ", 0), 0u) << s.problems[0];
      EXPECT_NE(s.problems[0].find(report), std::string::npos) << s.problems[0];
    }
    // Q can only have come from the file and S is jump's default, so this tells whether the lines
    // counted.
    EXPECT_EQ(action(s, "jump").keys, std::vector<K::Key>{c.read ? K::Q : K::S});
  }

  // A file the player may not read. Root reads any file, so when the tests run as root (as
  // CI does) the load runs in a child that has given root up for nobody's user.
  writeFile(path, "[keys]\njump = Q\n");
  // Mode 0 shuts out the file's owner too, so a run that is not root meets the same refusal
  // without changing its user.
  chmod(path.c_str(), 0);
  chmod(scratch.path.c_str(), 0711);  // nobody may reach the file, only not read it
  // The texts are compared whole: one problem, then jump on its default key. Any of the helper's
  // own failure lines would break the match.
  EXPECT_EQ(loadedAsAPlayer(path.string()),
            path.string() +
                ": cannot be read (Permission denied); using the default settings\n"
                "jump: S\n");
}

TEST(SettingsFile, NoiseUnderTheLimitIsReportedLineByLineUpToABound) {
  // Up to the bound every problem is shown; past it, the bound's worth and one line more.
  struct Case {
    int badLines;
    std::size_t shown;
    const char* last;  // the last problem shown, whole
  };
  const Case cases[] = {
      {20, 20,
       "settings.ini:21: \"?? garbage 19\" is not a line of the form key = value or "
       "[section]"},
      {21, 21, "settings.ini: 1 more problems not shown"},
      {500, 21, "settings.ini: 480 more problems not shown"},
  };
  static_assert(SettingsFile::kMaxProblems == 20, "the rows count on a bound of 20");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.badLines);
    std::string noise = "[keys]\n";
    for (int i = 0; i < c.badLines; ++i) {
      // The two bytes in front are not printable, and the report shows each of them as a question
      // mark.
      noise += "\x01\xfe garbage " + std::to_string(i) + "\n";
    }
    // The good line comes after all the noise, so it shows that a full list of problems stops only
    // the reports and not the reading.
    noise += "jump = Q\n";
    const SettingsFile s = applied(noise);
    // The checks below take the first and the last problem, so the test has to stop here when the
    // list is not as long as expected.
    ASSERT_EQ(s.problems.size(), c.shown) << joined(s.problems);
    EXPECT_NE(s.problems[0].find("settings.ini:2: \"?? garbage 0\" is not a line"),
              std::string::npos)
        << s.problems[0];
    EXPECT_EQ(s.problems.back(), c.last);
    EXPECT_EQ(action(s, "jump").keys, std::vector<K::Key>{K::Q});
  }
}

TEST(PlayerFolders, TheBaseFolders) {
  struct Case {
    const char* name;
    const char* home;
    const char* config;
    const char* state;
    const char* settingsFile;
    const char* stateFile;
  };
  // Each file is worked out apart: with a relative HOME and /s for the state, the settings have no
  // file, while the state still has one. An empty result means that there is none. The row with
  // trailing slashes expects a single slash at each joint.
  const Case cases[] = {
      {"the variables", "/h", "/c", "/s", "/c/ostrevanne/settings.ini", "/s/ostrevanne/state.ini"},
      {"unset: under HOME", "/h", nullptr, nullptr, "/h/.config/ostrevanne/settings.ini",
       "/h/.local/state/ostrevanne/state.ini"},
      {"empty: under HOME", "/h", "", "", "/h/.config/ostrevanne/settings.ini",
       "/h/.local/state/ostrevanne/state.ini"},
      {"relative: ignored", "/h", "c", "./s", "/h/.config/ostrevanne/settings.ini",
       "/h/.local/state/ostrevanne/state.ini"},
      {"a trailing slash", "/h/", "/c/", nullptr, "/c/ostrevanne/settings.ini",
       "/h/.local/state/ostrevanne/state.ini"},
      {"no HOME and no variables: no file", nullptr, nullptr, nullptr, "", ""},
      {"a relative HOME is no HOME", "h", nullptr, "/s", "", "/s/ostrevanne/state.ini"},
  };
  // A null pointer unsets the variable and an empty string sets it to nothing. The rows keep the
  // two apart because a program can see the difference, though both must lead to the folders under
  // HOME.
  const auto put = [](const char* name, const char* value) {
    if (value) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  };
  // The test program's own fresh folders, put back afterwards.
  std::vector<std::pair<const char*, std::string>> before;
  for (const char* name : {"HOME", "XDG_CONFIG_HOME", "XDG_STATE_HOME"}) {
    // The values are copied into strings before the first row changes them, since a pointer from
    // getenv may not outlast a later setenv.
    before.emplace_back(name, std::getenv(name) ? std::getenv(name) : "");
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    put("HOME", c.home);
    put("XDG_CONFIG_HOME", c.config);
    put("XDG_STATE_HOME", c.state);
    // The environment changes from row to row within one process, so an answer remembered from an
    // earlier call would fail here from the second row on.
    EXPECT_EQ(PlayerFolders::settingsFile(), c.settingsFile);
    EXPECT_EQ(PlayerFolders::stateFile(), c.stateFile);
  }
  for (const auto& [name, value] : before) {
    put(name, value.c_str());
  }
}

}  // namespace
