// The real game (shell/main.cpp, built in here with its main renamed) with SDL's virtual
// pads plugged into it, so that a system test plays it with a pad on a machine without
// input devices. The pads go through SDL's real mapping layer, exactly as a real pad does;
// nothing of this is in the shipped game.
//
//   ostrevanne-pad-game --guid NAME   prints the GUID SDL gives a virtual pad of NAME (for
//                                     an SDL_GAMECONTROLLERCONFIG line) and exits
//   ostrevanne-pad-game ARG...        the game with ARG..., the pads as PAD_COMMANDS (a
//                                     file, a named pipe) says, one command a line:
//     plug NAME      plugs in a pad of NAME (12 numbered buttons, 2 axes, a hat)
//     press B        holds down its button B (its own number)
//     release B      lets it go
//     tap B          presses B and lets it go at once, each taken into SDL as it happens,
//                    as a real pad's events wait in the kernel for SDL's next look: a press
//                    and its release between two reads of the game
//     unplug         pulls it out

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>

int ostrevanneMain(int argc, char** argv);

namespace {

// NAME must outlive the pad: SDL keeps the pointer.
SDL_VirtualJoystickDesc padOf(const char* name) {
  SDL_VirtualJoystickDesc desc{};
  desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
  desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
  desc.naxes = 2;
  desc.nbuttons = 12;
  desc.nhats = 1;
  desc.vendor_id = 0x0f0f;
  desc.product_id = 0x0202;
  desc.name = name;
  return desc;
}

void drive(const std::string& path) {
  std::ifstream commands(path);
  SDL_Joystick* pad = nullptr;
  SDL_JoystickID id = -1;
  std::string name;  // outlives the pad: SDL keeps the pointer
  for (std::string line; std::getline(commands, line);) {
    std::istringstream words(line);
    std::string command;
    words >> command;
    if (command == "plug") {
      std::getline(words >> std::ws, name);
      SDL_VirtualJoystickDesc desc = padOf(name.c_str());
      const int index = SDL_JoystickAttachVirtualEx(&desc);
      pad = index < 0 ? nullptr : SDL_JoystickOpen(index);
      id = pad ? SDL_JoystickInstanceID(pad) : -1;
    } else if ((command == "press" || command == "release") && pad) {
      int button = 0;
      words >> button;
      SDL_JoystickSetVirtualButton(pad, button, command == "press" ? 1 : 0);
    } else if (command == "tap" && pad) {
      int button = 0;
      words >> button;
      // SDL's pads may be updated from any thread: they are locked meanwhile.
      SDL_JoystickSetVirtualButton(pad, button, 1);
      SDL_JoystickUpdate();
      SDL_JoystickSetVirtualButton(pad, button, 0);
      SDL_JoystickUpdate();
    } else if (command == "unplug" && pad) {
      SDL_JoystickClose(pad);
      pad = nullptr;
      for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        if (SDL_JoystickGetDeviceInstanceID(i) == id) {
          SDL_JoystickDetachVirtual(i);
        }
      }
    } else {
      std::cerr << "ostrevanne-pad-game: no command " << line << "\n";
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  // As the game's own start asks: SDL must leave the game's signals to it.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  // Virtual pads need SDL's joystick layer, which the game's start then shares; kept off
  // the session bus as the game keeps it (LivePads), and for the same reason.
  const char* bus = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  const std::string playersBus = bus ? bus : "";
  setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1);
  const int status = SDL_InitSubSystem(SDL_INIT_JOYSTICK);
  if (bus) {
    setenv("DBUS_SESSION_BUS_ADDRESS", playersBus.c_str(), 1);
  } else {
    unsetenv("DBUS_SESSION_BUS_ADDRESS");
  }
  if (status != 0) {
    std::cerr << "ostrevanne-pad-game: " << SDL_GetError() << "\n";
    return 1;
  }
  if (argc == 3 && std::string(argv[1]) == "--guid") {
    SDL_VirtualJoystickDesc desc = padOf(argv[2]);
    const int index = SDL_JoystickAttachVirtualEx(&desc);
    char guid[64] = "";
    SDL_JoystickGetGUIDString(SDL_JoystickGetDeviceGUID(index), guid, sizeof guid);
    std::printf("%s\n", guid);
    return 0;
  }
  if (const char* commands = std::getenv("PAD_COMMANDS")) {
    // Ends with the program; it blocks only in reading its commands.
    std::thread(drive, std::string(commands)).detach();
  }
  return ostrevanneMain(argc, argv);
}
