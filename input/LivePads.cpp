#include "input/LivePads.h"

#include <SDL.h>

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
  const std::optional<std::string> playersBus = Files::variable("DBUS_SESSION_BUS_ADDRESS");
  Files::setVariable("DBUS_SESSION_BUS_ADDRESS", "disabled:");
  const int status = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
  Files::setVariable("DBUS_SESSION_BUS_ADDRESS", playersBus);
  if (status != 0) {
    startNotes.push_back(std::string("no gamepads: ") + SDL_GetError());
    return;
  }
  started = true;
  // Before the first poll, so that the pads already plugged in meet these mappings too.
  if (!mappings.empty()) {
    const std::string problem = addMappings(mappings);
    if (!problem.empty()) {
      startNotes.push_back(mappings + ": not read (" + problem + ")");
    }
  }
}

std::string LivePads::addMappings(const std::string& path) {
  // Read here, not by SDL, which would take a folder's or a pipe's size for a file's.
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
  SDL_RWops* rw = SDL_RWFromConstMem(text.data(), static_cast<int>(text.size()));
  if (!rw || SDL_GameControllerAddMappingsFromRW(rw, 1) < 0) {
    return SDL_GetError();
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
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    if (event.type == SDL_JOYDEVICEADDED) {
      add(event.jdevice.which);
    } else if (event.type == SDL_JOYDEVICEREMOVED) {
      remove(event.jdevice.which);
    }
  }
  const Gamepad::State was = state;
  state = pads.empty() ? Gamepad::State() : read(pads.front());
  for (int b = 0; b < Gamepad::kButtonCount; ++b) {
    const std::size_t i = static_cast<std::size_t>(b);
    if (state.buttons[i] && !was.buttons[i]) {
      pressed.push_back(b);
    }
  }
  const auto past = [](float axis) {
    return axis < -Gamepad::kPastHalfWay || axis > Gamepad::kPastHalfWay;
  };
  touched = !pressed.empty() || past(state.x) || past(state.y);
}

void LivePads::say(const std::string& line) const {
  if (notice) {
    notice(line);
  }
}

void LivePads::add(int deviceIndex) {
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
  const int raw = SDL_JoystickNumButtons(pad.joystick);
  for (int b = 0; b < raw && b < Gamepad::kRawCount; ++b) {
    s.buttons[static_cast<std::size_t>(b)] = SDL_JoystickGetButton(pad.joystick, b) != 0;
  }
  if (pad.controller) {
    for (int b = 0; b < Gamepad::kNamedCount && b < SDL_CONTROLLER_BUTTON_MAX; ++b) {
      s.buttons[static_cast<std::size_t>(Gamepad::kNamed) + static_cast<std::size_t>(b)] =
          SDL_GameControllerGetButton(pad.controller, static_cast<SDL_GameControllerButton>(b)) !=
          0;
    }
    s.x = axisOf(SDL_GameControllerGetAxis(pad.controller, SDL_CONTROLLER_AXIS_LEFTX));
    s.y = axisOf(SDL_GameControllerGetAxis(pad.controller, SDL_CONTROLLER_AXIS_LEFTY));
    return s;
  }
  // Unknown to SDL: the first two axes as the stick and the first hat as the D-pad, as
  // most pads have them.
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
