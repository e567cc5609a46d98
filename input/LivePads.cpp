#include "input/LivePads.h"

#include <SDL.h>

#include <optional>
#include <sstream>
#include <string>

#include "base/Files.h"

namespace {

// SDL's axes run from -32768 to 32767; the game's from -100 to 100, as SFML had them.
float axisOf(Sint16 value) {
  return static_cast<float>(value) * (100.0f / 32767.0f);
}

}  // namespace

LivePads::LivePads(std::string mappingsFile) : mappings(std::move(mappingsFile)) {
  // The game catches its own signals; no window of SDL's exists to have the focus, so the
  // pads are read whatever SDL thinks, and LiveKeys applies the game window's focus.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
  // The game's names are places (south, west). SDL would report a Nintendo pad's face
  // buttons by their letters, whose A sits east; by place, its bottom one is south too.
  SDL_SetHint(SDL_HINT_GAMECONTROLLER_USE_BUTTON_LABELS, "0");
  // SDL's start connects to the session bus, which reading pads does not need. Without an
  // address, libdbus would try to launch a bus of its own through X (and lose memory when
  // it cannot); an address it cannot use keeps SDL off the bus. The game's own is put back.
  // SDL's start would read SDL_GAMECONTROLLERCONFIG_FILE too, a named pipe for ever, and
  // all its lines at a cost that grows as their square: it is read here, as the player's
  // file is.
  const std::optional<std::string> playersBus = Files::variable("DBUS_SESSION_BUS_ADDRESS");
  const std::optional<std::string> sdlsFile = Files::variable("SDL_GAMECONTROLLERCONFIG_FILE");
  Files::setVariable("DBUS_SESSION_BUS_ADDRESS", "disabled:");
  Files::setVariable("SDL_GAMECONTROLLERCONFIG_FILE", std::nullopt);
  const int status = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
  Files::setVariable("DBUS_SESSION_BUS_ADDRESS", playersBus);
  Files::setVariable("SDL_GAMECONTROLLERCONFIG_FILE", sdlsFile);
  if (status != 0) {
    startNotes.push_back(std::string("no gamepads: ") + SDL_GetError());
    return;
  }
  started = true;
  // SDL's file first, as SDL would have read it, then the player's: a later line wins.
  for (const std::string& path : {sdlsFile.value_or(""), mappings}) {
    if (path.empty()) {
      continue;
    }
    if (const std::string problem = readMappings(path); !problem.empty()) {
      startNotes.push_back(path + ": not read (" + problem + ")");
    }
  }
}

namespace {

// A mapping's GUID with the parts SDL may leave out of a match blanked (the name's CRC, the
// version), so that every line SDL could take for a pad is among those given it.
std::string mappingKey(std::string guid) {
  if (guid.size() == 32) {
    guid.replace(4, 4, "....");
    guid.replace(24, 4, "....");
  }
  return guid;
}

// Whether a mapping line is for this system, as SDL's file reader judges it: its
// "platform:" field names SDL_GetPlatform(), any case.
bool forThisSystem(const std::string& line) {
  const std::string field = "platform:";
  const std::size_t at = line.find(field);
  if (at == std::string::npos) {
    return false;
  }
  const std::size_t from = at + field.size();
  const std::size_t comma = line.find(',', from);
  return comma != std::string::npos &&
         SDL_strcasecmp(line.substr(from, comma - from).c_str(), SDL_GetPlatform()) == 0;
}

}  // namespace

std::string LivePads::readMappings(const std::string& path) {
  // The one guard on the pads' files: a regular file, and not too large. Read here, not by
  // SDL, which would take a folder's or a pipe's size for a file's.
  std::string text;
  Files::Error error;
  switch (Files::read(path, kMaxMappingsSize, text, error)) {
    case Files::Read::kRead:
      break;
    case Files::Read::kMissing:
      return "";
    case Files::Read::kFolder:
      return "it is a folder";
    case Files::Read::kNotRegular:
      return "it is not a regular file";
    case Files::Read::kTooLarge:
      return "it is larger than 4 MiB";
    case Files::Read::kChanged:
      return "it cannot be read";
    case Files::Read::kFailed:
      return error.text;
  }
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') {
      line.pop_back();
    }
    if (line.empty() || line[0] == '#' || !forThisSystem(line)) {
      continue;
    }
    mappingLines.emplace_back(mappingKey(line.substr(0, line.find(','))), line);
  }
  return "";
}

LivePads::~LivePads() {
  if (!started) {
    return;
  }
  for (const Pad& pad : pads) {
    if (pad.controller) {
      SDL_GameControllerClose(pad.controller);
    } else {
      SDL_JoystickClose(pad.joystick);
    }
  }
  SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  // What SDL's start opened for every subsystem (its D-Bus connection, its hints) goes only
  // with SDL_Quit; not while another part of the program still uses SDL.
  if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) {
    SDL_Quit();
  }
}

void LivePads::poll() {
  for (const std::string& line : startNotes) {
    say(line);
  }
  startNotes.clear();
  pressed.clear();
  touched = false;
  if (!started) {
    return;
  }
  // The events and the buttons' state are read as one: another thread may update SDL's
  // pads (SDL_JoystickUpdate) between the two, and a press would then count twice. While
  // they are locked no pad's event can come, so the queue empties.
  SDL_LockJoysticks();
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    take(event);
  }
  const Gamepad::State held = pads.empty() ? Gamepad::State() : read(pads.front());
  SDL_UnlockJoysticks();
  state = taps.seenBy(held, pressed);
  const auto past = [](float axis) {
    return axis < -Gamepad::kPastHalfWay || axis > Gamepad::kPastHalfWay;
  };
  touched = !pressed.empty() || past(state.x) || past(state.y);
}

bool LivePads::waiting() {
  if (!started) {
    return false;
  }
  SDL_PumpEvents();
  // The axes are left out: a stick's every twitch would end the rest.
  return SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_JOYHATMOTION, SDL_JOYDEVICEREMOVED) > 0 ||
         SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_CONTROLLERBUTTONDOWN,
                        SDL_CONTROLLERDEVICEREMOVED) > 0;
}

void LivePads::take(const SDL_Event& event) {
  // The presses of the first pad, by its kind: a pad SDL knows by its named buttons, one it
  // does not by its numbers and its first hat.
  const Pad* first = pads.empty() ? nullptr : &pads.front();
  switch (event.type) {
    case SDL_JOYDEVICEADDED:
      add(event.jdevice.which);
      break;
    case SDL_JOYDEVICEREMOVED:
      remove(event.jdevice.which);
      break;
    case SDL_CONTROLLERBUTTONDOWN:
      if (first && first->controller && event.cbutton.which == first->id &&
          event.cbutton.button < Gamepad::kNamedCount) {
        taps.down(Gamepad::kNamed + event.cbutton.button);
      }
      break;
    case SDL_JOYBUTTONDOWN:
      if (first && !first->controller && event.jbutton.which == first->id &&
          event.jbutton.button < Gamepad::kRawCount) {
        taps.down(event.jbutton.button);
      }
      break;
    case SDL_JOYHATMOTION:
      if (first && !first->controller && event.jhat.which == first->id && event.jhat.hat == 0) {
        const std::pair<Uint8, int> ways[] = {{SDL_HAT_UP, Gamepad::kDpadUp},
                                              {SDL_HAT_DOWN, Gamepad::kDpadDown},
                                              {SDL_HAT_LEFT, Gamepad::kDpadLeft},
                                              {SDL_HAT_RIGHT, Gamepad::kDpadRight}};
        for (const auto& [bit, button] : ways) {
          if (event.jhat.value & bit) {
            taps.down(button);
          }
        }
      }
      break;
    default:
      break;
  }
}

void LivePads::say(const std::string& line) const {
  if (notice) {
    notice(line);
  }
}

void LivePads::add(int deviceIndex) {
  // The files' lines for this pad, before SDL judges whether it knows it.
  char guid[64] = "";
  SDL_JoystickGetGUIDString(SDL_JoystickGetDeviceGUID(deviceIndex), guid, sizeof guid);
  const std::string key = mappingKey(guid);
  for (const auto& [lineKey, line] : mappingLines) {
    if (lineKey == key) {
      SDL_GameControllerAddMapping(line.c_str());
    }
  }
  Pad pad{-1, nullptr, nullptr, ""};
  if (SDL_IsGameController(deviceIndex)) {
    pad.controller = SDL_GameControllerOpen(deviceIndex);
    pad.joystick = pad.controller ? SDL_GameControllerGetJoystick(pad.controller) : nullptr;
  } else {
    pad.joystick = SDL_JoystickOpen(deviceIndex);
  }
  if (!pad.joystick) {
    say(std::string("a pad was plugged in but cannot be opened: ") + SDL_GetError());
    return;
  }
  pad.id = SDL_JoystickInstanceID(pad.joystick);
  for (const Pad& other : pads) {
    if (other.id == pad.id) {
      return;  // SDL's count of opens went up; one close will do for both
    }
  }
  const char* name = SDL_JoystickName(pad.joystick);
  pad.name = name && *name ? name : "a pad";
  say("pad connected: " + pad.name +
      (pad.controller ? "" : " (SDL does not know it: its buttons go by number)"));
  pads.push_back(pad);
}

void LivePads::remove(int id) {
  for (auto it = pads.begin(); it != pads.end(); ++it) {
    if (it->id == id) {
      say("pad gone: " + it->name);
      if (it->controller) {
        SDL_GameControllerClose(it->controller);
      } else {
        SDL_JoystickClose(it->joystick);
      }
      pads.erase(it);
      return;
    }
  }
}

Gamepad::State LivePads::read(const Pad& pad) {
  Gamepad::State s;
  s.connected = true;
  if (pad.controller) {
    // By name alone: its numbers too would make a button that is both bound act twice.
    s.known = true;
    for (int b = 0; b < Gamepad::kNamedCount && b < SDL_CONTROLLER_BUTTON_MAX; ++b) {
      s.buttons[static_cast<std::size_t>(Gamepad::kNamed) + static_cast<std::size_t>(b)] =
          SDL_GameControllerGetButton(pad.controller, static_cast<SDL_GameControllerButton>(b)) !=
          0;
    }
    s.x = axisOf(SDL_GameControllerGetAxis(pad.controller, SDL_CONTROLLER_AXIS_LEFTX));
    s.y = axisOf(SDL_GameControllerGetAxis(pad.controller, SDL_CONTROLLER_AXIS_LEFTY));
    return s;
  }
  // Unknown to SDL: its numbered buttons, the first two axes as the stick and the first hat
  // as the D-pad, as most pads have them.
  const int raw = SDL_JoystickNumButtons(pad.joystick);
  for (int b = 0; b < raw && b < Gamepad::kRawCount; ++b) {
    s.buttons[static_cast<std::size_t>(b)] = SDL_JoystickGetButton(pad.joystick, b) != 0;
  }
  if (SDL_JoystickNumAxes(pad.joystick) >= 2) {
    s.x = axisOf(SDL_JoystickGetAxis(pad.joystick, 0));
    s.y = axisOf(SDL_JoystickGetAxis(pad.joystick, 1));
  }
  if (SDL_JoystickNumHats(pad.joystick) >= 1) {
    const Uint8 hat = SDL_JoystickGetHat(pad.joystick, 0);
    s.buttons[Gamepad::kDpadUp] = (hat & SDL_HAT_UP) != 0;
    s.buttons[Gamepad::kDpadDown] = (hat & SDL_HAT_DOWN) != 0;
    s.buttons[Gamepad::kDpadLeft] = (hat & SDL_HAT_LEFT) != 0;
    s.buttons[Gamepad::kDpadRight] = (hat & SDL_HAT_RIGHT) != 0;
  }
  return s;
}
