#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "input/Gamepad.h"
#include "input/KeyTaps.h"

union SDL_Event;

struct _SDL_GameController;
struct _SDL_Joystick;

// The pads as SDL's game controller layer reads them: its subsystem alone (SDL draws
// nothing and opens no window; SFML does the rest), so that every pad SDL's mapping
// database knows (and any that SDL_GAMECONTROLLERCONFIG or a gamecontrollerdb.txt adds)
// has the same named buttons. Pads come and go while the game runs; the game plays with
// the first one still connected. SDL is portable, so this serves every system.
class LivePads {
 public:
  // Starts SDL's game controller subsystem and reads the mappings of MAPPINGS, a
  // gamecontrollerdb.txt (none when it is missing), and of the file SDL_GAMECONTROLLERCONFIG_FILE
  // names, which SDL would otherwise read itself. A pad takes its lines when it is plugged
  // in: SDL's adding costs the square of the lines, and a file may hold thousands. Whatever
  // fails is said through `notice` at the first poll(); the game then plays without pads.
  explicit LivePads(std::string mappings = "");
  ~LivePads();
  LivePads(const LivePads&) = delete;
  LivePads& operator=(const LivePads&) = delete;

  // Takes SDL's news since the last call: pads plugged in and out (a line each through
  // `notice`), and the first pad's state, with the buttons pressed since the last call
  // (PadTaps: a button pressed and let go since counts as held).
  void poll();

  // For a game at rest: whether a pad's button, hat or plugging waits for poll(), looking
  // at the pads afresh, since SDL's news come with no event the window's wait could see.
  bool waiting();
  // How often a game at rest looks (waiting()): once a frame while a pad is connected, so
  // that its press ends the rest at once; never without one, whose plugging in can wait
  // for the rest's end.
  int lookEveryMs() const { return started && !pads.empty() ? kLookMs : 0; }

  // The first pad as the last poll() left it; not connected when there is none.
  const Gamepad::State& first() const { return state; }
  // The first pad's buttons that went down in the last poll(), and whether anything on it
  // moved at all (a button or the stick past half way).
  std::vector<int> pressed;
  bool touched = false;

  // Where the pads' lines go: one short line each, without a newline ("pad connected:
  // NAME"); none when unset.
  std::function<void(const std::string&)> notice;

  struct Pad {
    int id;                           // SDL's instance id
    _SDL_GameController* controller;  // null for a pad SDL does not know
    _SDL_Joystick* joystick;
    std::string name;
  };
  std::vector<Pad> pads;  // in the order they came

 private:
  // A file of mappings larger than this is not read: far more than any list of pads needs.
  static constexpr long kMaxMappingsSize = 4L << 20;
  static constexpr int kLookMs = 1000 / 60;
  // Keeps this system's mappings of the file at PATH; why not, or empty (a missing file too).
  std::string readMappings(const std::string& path);
  void say(const std::string& line) const;
  void take(const SDL_Event& event);
  void add(int deviceIndex);
  void remove(int id);
  static Gamepad::State read(const Pad& pad);

  bool started = false;
  std::string mappings;
  std::vector<std::string> startNotes;  // said at the first poll, once `notice` is set
  // The files' mappings for this system, each line by its GUID as mappingKey() has it.
  std::vector<std::pair<std::string, std::string>> mappingLines;
  PadTaps taps;
  Gamepad::State state;
};
