// The pads through SDL's game controller layer, with SDL's virtual pads: they go through
// SDL's real mapping layer, so a mapping given by SDL_GAMECONTROLLERCONFIG or by a
// gamecontrollerdb.txt decides which named button a numbered one is, as on a real pad.

#include <SDL.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <future>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "ReplayRun.h"
#include "input/Gamepad.h"
#include "input/LivePads.h"

namespace {

using K = sf::Keyboard;
using G = Gamepad;

// A pad numbered as hid-playstation numbers a PlayStation pad (Cross 0, Circle 1,
// Triangle 2, Square 3, Share 8, Options 9), where the old fixed numbers put the thrust on
// the top button and Start nowhere.
const char* const kPlayStationMapping =
    "a:b0,b:b1,y:b2,x:b3,back:b8,start:b9,leftx:a0,lefty:a1,dpup:h0.1,dpright:h0.2,"
    "dpdown:h0.4,dpleft:h0.8,platform:Linux,";

KeyState keysIn(const std::vector<K::Key>& keys) {
  KeyState state;
  for (const K::Key key : keys) {
    state.set(key);
  }
  return state;
}

SDL_VirtualJoystickDesc padOf(const char* name, SDL_JoystickType type) {
  SDL_VirtualJoystickDesc desc{};
  desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
  desc.type = static_cast<Uint16>(type);
  desc.naxes = 2;
  desc.nbuttons = 12;
  desc.nhats = 1;
  desc.vendor_id = 0x0f0f;
  desc.product_id = 0x0101;
  desc.name = name;
  return desc;
}

// The GUID SDL gives a virtual pad of `name`, for a mapping line: found with SDL's
// joystick subsystem alone, before the pads' own start reads SDL_GAMECONTROLLERCONFIG.
std::string guidOf(const char* name, SDL_JoystickType type = SDL_JOYSTICK_TYPE_GAMECONTROLLER) {
  // Off the session bus, as LivePads keeps SDL (the tests have none to offer).
  setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1);
  EXPECT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK), 0) << SDL_GetError();
  unsetenv("DBUS_SESSION_BUS_ADDRESS");
  SDL_VirtualJoystickDesc desc = padOf(name, type);
  const int index = SDL_JoystickAttachVirtualEx(&desc);
  char guid[64] = "";
  SDL_JoystickGetGUIDString(SDL_JoystickGetDeviceGUID(index), guid, sizeof guid);
  SDL_JoystickDetachVirtual(index);
  SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
  return guid;
}

std::string mappingLine(const char* name,
                        SDL_JoystickType type = SDL_JOYSTICK_TYPE_GAMECONTROLLER) {
  return guidOf(name, type) + "," + name + "," + kPlayStationMapping;
}

// A virtual pad plugged in while the pads run, and its buttons as a test presses them.
class VirtualPad {
 public:
  VirtualPad(const char* name, SDL_JoystickType type = SDL_JOYSTICK_TYPE_GAMECONTROLLER) {
    SDL_VirtualJoystickDesc desc = padOf(name, type);
    index = SDL_JoystickAttachVirtualEx(&desc);
    EXPECT_GE(index, 0) << SDL_GetError();
    joystick = SDL_JoystickOpen(index);
    EXPECT_NE(joystick, nullptr) << SDL_GetError();
    id = SDL_JoystickInstanceID(joystick);
  }
  ~VirtualPad() { unplug(); }

  void button(int b, bool down) { SDL_JoystickSetVirtualButton(joystick, b, down ? 1 : 0); }
  // A virtual pad is read only when SDL updates its pads; a real one's events wait in the
  // kernel for that. This takes each change into SDL at once, as a real pad's would be.
  void now(int b, bool down) {
    button(b, down);
    SDL_JoystickUpdate();
  }
  void tap(int b) {
    now(b, true);
    now(b, false);
  }
  void hatNow(Uint8 value) {
    hat(value);
    SDL_JoystickUpdate();
  }
  void axis(int a, Sint16 value) { SDL_JoystickSetVirtualAxis(joystick, a, value); }
  void hat(Uint8 value) { SDL_JoystickSetVirtualHat(joystick, 0, value); }
  void release() {
    for (int b = 0; b < 12; ++b) {
      button(b, false);
    }
    axis(0, 0);
    axis(1, 0);
    hat(SDL_HAT_CENTERED);
  }
  void unplug() {
    if (joystick) {
      SDL_JoystickClose(joystick);
      joystick = nullptr;
      // Detached by its index among the devices now, which others' coming may have moved.
      for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        if (SDL_JoystickGetDeviceInstanceID(i) == id) {
          SDL_JoystickDetachVirtual(i);
        }
      }
    }
  }

 private:
  int index = -1;
  SDL_Joystick* joystick = nullptr;
  SDL_JoystickID id = -1;
};

// LivePads with its lines kept.
struct Pads {
  explicit Pads(const std::string& mappings = "") : pads(mappings) {
    pads.notice = [this](const std::string& line) { lines.push_back(line); };
  }
  KeyState keys() const { return Gamepad::keys(pads.first()); }

  LivePads pads;
  std::vector<std::string> lines;
};

struct GamepadCase {
  const char* name;
  void (*press)(VirtualPad&);
  std::vector<K::Key> keys;
};

// The words name a pad's button only where the pad has it: a pad SDL does not know has no
// Start or Back, only its numbers and its hat.
TEST(Gamepad, TheButtonNamedIsOneThePadHas) {
  struct Case {
    const char* name;
    bool connected, known;
    std::vector<int> buttons;
    std::optional<int> named;
  };
  const Case cases[] = {
      {"no pad", false, false, {G::kBack}, std::nullopt},
      {"a pad SDL knows: its name", true, true, {G::kBack, 8}, G::kBack},
      {"the same, the number first", true, true, {8, G::kBack}, G::kBack},
      {"a pad SDL does not know: no name", true, false, {G::kBack}, std::nullopt},
      {"the same, with a number bound", true, false, {G::kBack, 8}, 8},
      {"the same, button 0", true, false, {G::kStart, 0}, 0},
      {"its hat is the D-pad", true, false, {G::kDpadUp}, G::kDpadUp},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Gamepad::State pad;
    pad.connected = c.connected;
    pad.known = c.known;
    EXPECT_EQ(Gamepad::firstActing(c.buttons, pad), c.named);
  }
}

TEST(LivePads, AMappedPadPlaysByItsButtonsNames) {
  setenv("SDL_GAMECONTROLLERCONFIG", mappingLine("Numbered Pad").c_str(), 1);
  Pads p;
  VirtualPad pad("Numbered Pad");
  p.pads.poll();
  ASSERT_TRUE(p.pads.first().connected);
  EXPECT_EQ(p.lines, std::vector<std::string>{"pad connected: Numbered Pad"});

  const GamepadCase cases[] = {
      {"nothing", [](VirtualPad&) {}, {}},
      {"Cross (0) is south: jump", [](VirtualPad& v) { v.button(0, true); }, {K::S}},
      {"Square (3) is west: thrust", [](VirtualPad& v) { v.button(3, true); }, {K::A}},
      {"Triangle (2), where the thrust was: nothing", [](VirtualPad& v) { v.button(2, true); }, {}},
      {"Options (9) is Start: Return", [](VirtualPad& v) { v.button(9, true); }, {K::Return}},
      {"the hat is the D-pad", [](VirtualPad& v) { v.hat(SDL_HAT_LEFTDOWN); }, {K::Left, K::Down}},
      {"the stick past half way", [](VirtualPad& v) { v.axis(0, 20000); }, {K::Right}},
      {"the stick short of it", [](VirtualPad& v) { v.axis(0, -16000); }, {}},
  };
  for (const GamepadCase& c : cases) {
    SCOPED_TRACE(c.name);
    pad.release();
    c.press(pad);
    p.pads.poll();
    EXPECT_EQ(p.keys(), keysIn(c.keys));
  }
}

TEST(LivePads, APadSDLDoesNotKnowGoesByNumbers) {
  unsetenv("SDL_GAMECONTROLLERCONFIG");
  Pads p;
  VirtualPad pad("Odd Stick", SDL_JOYSTICK_TYPE_UNKNOWN);
  p.pads.poll();
  ASSERT_EQ(p.lines.size(), 1u);
  EXPECT_EQ(p.lines[0],
            "pad connected: Odd Stick (SDL does not know it: its buttons go by number)");
  pad.button(0, true);
  pad.button(5, true);
  pad.hat(SDL_HAT_RIGHT);
  p.pads.poll();
  const Gamepad::State& s = p.pads.first();
  EXPECT_TRUE(s.buttons[0] && s.buttons[5] && !s.buttons[1]);
  EXPECT_FALSE(s.buttons[G::kSouth]) << "no names without a mapping";
  // The first hat still walks; numbered buttons act once bound.
  EXPECT_EQ(p.keys(), keysIn({K::Right}));
  G::ButtonKeys bound = G::standardButtons();
  bound[5] = K::A;
  EXPECT_EQ(Gamepad::keys(s, bound), keysIn({K::Right, K::A}));
}

TEST(LivePads, MappingsFromTheConfigFolder) {
  unsetenv("SDL_GAMECONTROLLERCONFIG");
  const std::string line = mappingLine("Filed Pad");
  const ScratchDir scratch;
  const std::string file = (scratch.path / "gamecontrollerdb.txt").string();
  writeFile(file, "# the player's own pads\n" + line + "\n");
  {
    // A missing file is no mapping and no complaint; one that cannot be read is a line.
    Pads none((scratch.path / "missing.txt").string());
    none.pads.poll();
    EXPECT_TRUE(none.lines.empty()) << none.lines[0];
  }
  {
    Pads folder(scratch.path.string());
    folder.pads.poll();
    EXPECT_EQ(folder.lines,
              std::vector<std::string>{scratch.path.string() + ": not read (it is a folder)"});
  }
  {
    // Opened to be read, a named pipe without a writer would hold the start for ever.
    const std::string pipe = (scratch.path / "pipe.txt").string();
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    Pads fifo(pipe);
    fifo.pads.poll();
    EXPECT_EQ(fifo.lines, std::vector<std::string>{pipe + ": not read (it is not a regular file)"});
  }
  Pads p(file);
  VirtualPad pad("Filed Pad");
  pad.button(3, true);  // Square, west by the file's mapping
  p.pads.poll();
  EXPECT_EQ(p.lines, std::vector<std::string>{"pad connected: Filed Pad"});
  EXPECT_EQ(p.keys(), keysIn({K::A}));
}

// Both files of mappings, the player's and the one SDL_GAMECONTROLLERCONFIG_FILE names, are
// read as SDL's own file reader reads one: this system's lines alone; a pad takes its own
// when it is plugged in, with or without the name's CRC in its GUID.
TEST(LivePads, EachPadTakesItsLinesOfEitherFile) {
  unsetenv("SDL_GAMECONTROLLERCONFIG");
  // Of no type, which SDL would give a mapping of its own.
  const std::string line = mappingLine("Listed Pad", SDL_JOYSTICK_TYPE_UNKNOWN);
  std::string withoutCrc = line;
  withoutCrc.replace(4, 4, "0000");
  std::string otherSystem = line;
  otherSystem.replace(otherSystem.find("platform:Linux"), 14, "platform:Mac OS X");
  struct Case {
    const char* name;
    bool sdlsFile;  // named by SDL_GAMECONTROLLERCONFIG_FILE, else the player's
    std::string text;
    bool known;
  };
  const std::string others = "# many pads\n" + mappingLine("Other Pad") + "\n";
  const Case cases[] = {
      {"the player's file", false, others + line + "\n", true},
      {"SDL's file", true, others + line + "\r\n", true},
      {"a GUID without the name's CRC", false, withoutCrc + "\n", true},
      {"another system's line", false, otherSystem + "\n", false},
      {"a line without a system", false, line.substr(0, line.find("platform:")) + "\n", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ScratchDir scratch;
    const std::string file = (scratch.path / "gamecontrollerdb.txt").string();
    writeFile(file, c.text);
    if (c.sdlsFile) {
      setenv("SDL_GAMECONTROLLERCONFIG_FILE", file.c_str(), 1);
    }
    Pads p(c.sdlsFile ? "" : file);
    unsetenv("SDL_GAMECONTROLLERCONFIG_FILE");
    VirtualPad pad("Listed Pad", SDL_JOYSTICK_TYPE_UNKNOWN);
    pad.button(3, true);
    p.pads.poll();
    EXPECT_EQ(p.pads.first().known, c.known) << p.lines[0];
    EXPECT_EQ(p.keys(), c.known ? keysIn({K::A}) : KeyState());
  }
}

// Neither file is read when it is not a regular file: a named pipe would hold the start
// until something wrote to it (here a writer frees a reader still waiting after 5 s, so
// that a fault fails the test rather than hangs it).
TEST(LivePads, AMappingFileThatIsNoFileIsRefused) {
  unsetenv("SDL_GAMECONTROLLERCONFIG");
  struct Case {
    const char* name;
    bool sdlsFile;
    bool pipe;  // else a folder
    const char* why;
  };
  const Case cases[] = {
      {"the player's, a pipe", false, true, "it is not a regular file"},
      {"SDL's, a pipe", true, true, "it is not a regular file"},
      {"SDL's, a folder", true, false, "it is a folder"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ScratchDir scratch;
    std::string path = scratch.path.string();
    if (c.pipe) {
      path = (scratch.path / "gamecontrollerdb.txt").string();
      ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
    }
    std::promise<void> read;
    bool freed = false;
    std::thread writer([path, pipe = c.pipe, done = read.get_future(), &freed] {
      if (done.wait_for(std::chrono::seconds(5)) != std::future_status::ready && pipe) {
        const int fd = open(path.c_str(), O_WRONLY | O_NONBLOCK);
        if (fd >= 0) {
          freed = true;  // a reader had it open
          close(fd);
        }
      }
    });
    if (c.sdlsFile) {
      setenv("SDL_GAMECONTROLLERCONFIG_FILE", path.c_str(), 1);
    }
    {
      Pads p(c.sdlsFile ? "" : path);
      unsetenv("SDL_GAMECONTROLLERCONFIG_FILE");
      p.pads.poll();
      EXPECT_EQ(p.lines, std::vector<std::string>{path + ": not read (" + c.why + ")"});
    }
    read.set_value();
    writer.join();
    EXPECT_FALSE(freed) << "the start waited on the pipe";
  }
}

TEST(LivePads, PlugAndUnplugWhilePlaying) {
  setenv("SDL_GAMECONTROLLERCONFIG", (mappingLine("One") + "\n" + mappingLine("Two")).c_str(), 1);
  Pads p;
  p.pads.poll();
  EXPECT_FALSE(p.pads.first().connected);
  EXPECT_TRUE(p.lines.empty());

  VirtualPad one("One");
  VirtualPad two("Two");
  one.button(0, true);
  two.button(3, true);
  p.pads.poll();
  EXPECT_EQ(p.lines, (std::vector<std::string>{"pad connected: One", "pad connected: Two"}));
  // The first to come plays; the pressed buttons are those just pressed, once.
  EXPECT_EQ(p.keys(), keysIn({K::S}));
  // A pad SDL knows goes by its names alone: Cross is south, not 0 as well.
  EXPECT_EQ(p.pads.pressed, (std::vector<int>{G::kSouth}));
  EXPECT_TRUE(p.pads.touched);
  p.pads.poll();
  EXPECT_TRUE(p.pads.pressed.empty()) << "held, not pressed again";
  EXPECT_FALSE(p.pads.touched);

  one.unplug();
  p.pads.poll();
  EXPECT_EQ(p.lines.back(), "pad gone: One");
  EXPECT_EQ(p.keys(), keysIn({K::A})) << "the second pad plays on";
  two.unplug();
  p.pads.poll();
  EXPECT_EQ(p.lines.back(), "pad gone: Two");
  EXPECT_FALSE(p.pads.first().connected);
  EXPECT_EQ(p.keys(), KeyState()) << "nothing held once every pad is gone";
}

// A press between two reads counts as held for the next pass, and as a press, on either
// kind of pad; one held over a read is pressed once.
TEST(LivePads, APressBetweenTwoReadsIsHeldForTheNext) {
  setenv("SDL_GAMECONTROLLERCONFIG", mappingLine("Tapped Pad").c_str(), 1);
  struct Case {
    const char* name;
    bool known;
    bool heldFirst;                // Cross held at the first read
    void (*between)(VirtualPad&);  // after it
    std::vector<K::Key> keys;      // the next read's
    std::vector<int> pressed;
    std::vector<K::Key> after;  // the read after that
  };
  const Case cases[] = {
      {"nothing", true, false, [](VirtualPad&) {}, {}, {}, {}},
      {"Cross tapped", true, false, [](VirtualPad& v) { v.tap(0); }, {K::S}, {G::kSouth}, {}},
      {"Cross held over the read",
       true,
       false,
       [](VirtualPad& v) { v.now(0, true); },
       {K::S},
       {G::kSouth},
       {K::S}},
      {"Cross held, let go and tapped again",
       true,
       true,
       [](VirtualPad& v) {
         v.now(0, false);
         v.tap(0);
       },
       {K::S},
       {G::kSouth},
       {}},
      {"a numbered button tapped, on a pad SDL does not know",
       false,
       false,
       [](VirtualPad& v) { v.tap(5); },
       {K::A},
       {5},
       {}},
      {"the hat tapped left, on a pad SDL does not know",
       false,
       false,
       [](VirtualPad& v) {
         v.hatNow(SDL_HAT_LEFT);
         v.hatNow(SDL_HAT_CENTERED);
       },
       {K::Left},
       {G::kDpadLeft},
       {}},
  };
  G::ButtonKeys bound = G::standardButtons();
  bound[5] = K::A;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Pads p;
    VirtualPad pad(c.known ? "Tapped Pad" : "Tapped Stick",
                   c.known ? SDL_JOYSTICK_TYPE_GAMECONTROLLER : SDL_JOYSTICK_TYPE_UNKNOWN);
    pad.now(0, c.heldFirst);
    p.pads.poll();
    ASSERT_EQ(p.pads.first().known, c.known);
    c.between(pad);
    p.pads.poll();
    EXPECT_EQ(Gamepad::keys(p.pads.first(), bound), keysIn(c.keys));
    EXPECT_EQ(p.pads.pressed, c.pressed);
    p.pads.poll();
    EXPECT_EQ(Gamepad::keys(p.pads.first(), bound), keysIn(c.after));
    EXPECT_TRUE(p.pads.pressed.empty());
  }
}

// At rest the game looks at the pads once a frame while one is connected: a button, or a
// pad plugged in or out, ends the rest; the stick's twitches do not.
TEST(LivePads, AtRestAButtonIsSeenAtTheNextLook) {
  setenv("SDL_GAMECONTROLLERCONFIG", mappingLine("Resting Pad").c_str(), 1);
  Pads p;
  p.pads.poll();
  EXPECT_EQ(p.pads.lookEveryMs(), 0) << "no pad, no looks";
  VirtualPad pad("Resting Pad");
  EXPECT_TRUE(p.pads.waiting()) << "plugged in";
  p.pads.poll();
  EXPECT_GT(p.pads.lookEveryMs(), 0);
  EXPECT_FALSE(p.pads.waiting());
  pad.axis(0, 20000);
  EXPECT_FALSE(p.pads.waiting()) << "the stick";
  pad.button(8, true);
  EXPECT_TRUE(p.pads.waiting()) << "Share";
  p.pads.poll();
  EXPECT_FALSE(p.pads.waiting()) << "read by the poll";
  pad.unplug();
  EXPECT_TRUE(p.pads.waiting()) << "pulled out";
}

// Numbers are for a pad SDL does not know: on one it knows, a number bound beside the
// names (thrust = 0, where 0 is south) does not make south thrust too.
TEST(LivePads, NumbersActOnlyOnAPadSDLDoesNotKnow) {
  setenv("SDL_GAMECONTROLLERCONFIG", mappingLine("Known Pad").c_str(), 1);
  G::ButtonKeys bound = G::standardButtons();
  bound[0] = K::A;
  struct Case {
    const char* name;
    SDL_JoystickType type;
    std::vector<K::Key> keys;  // with its button 0 held
  };
  const Case cases[] = {
      {"Known Pad", SDL_JOYSTICK_TYPE_GAMECONTROLLER, {K::S}},
      {"Unknown Pad", SDL_JOYSTICK_TYPE_UNKNOWN, {K::A}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Pads p;
    VirtualPad pad(c.name, c.type);
    pad.button(0, true);
    p.pads.poll();
    EXPECT_EQ(Gamepad::keys(p.pads.first(), bound), keysIn(c.keys));
  }
}

}  // namespace
