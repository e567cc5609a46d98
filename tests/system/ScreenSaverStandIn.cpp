// ostrevanne-screensaver-stand-in: owns org.freedesktop.ScreenSaver on the session bus and
// answers Inhibit (with cookies 1, 2, ...) and UnInhibit, printing one line for each call
// ("ready" once the name is owned, then "Inhibit APP REASON" and "UnInhibit COOKIE"), so a
// test sees what the game asks of a desktop. Runs until killed. With "no-release", the
// UnInhibit calls are printed and never answered.
//
// Or a session bus gone wrong, as a Unix socket at PATH, "ready" once it listens:
//   silent PATH    listens and never answers (nor takes the connection)
//   hangs-up PATH  takes each connection and closes it at once
#include <dbus/dbus.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

int badBus(const std::string& how, const char* path) {
  const int listening = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un where{};
  where.sun_family = AF_UNIX;
  std::strncpy(where.sun_path, path, sizeof where.sun_path - 1);
  if (listening < 0 || bind(listening, reinterpret_cast<sockaddr*>(&where), sizeof where) != 0 ||
      listen(listening, 16) != 0) {
    std::perror("stand-in: the socket");
    return 1;
  }
  std::printf("ready\n");
  std::fflush(stdout);
  for (;;) {
    if (how == "silent") {
      pause();
    } else {
      const int taken = accept(listening, nullptr, nullptr);
      if (taken >= 0) {
        close(taken);
      }
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && (std::strcmp(argv[1], "silent") == 0 || std::strcmp(argv[1], "hangs-up") == 0)) {
    return badBus(argv[1], argv[2]);
  }
  const bool answersRelease = !(argc == 2 && std::strcmp(argv[1], "no-release") == 0);
  DBusError error;
  dbus_error_init(&error);
  DBusConnection* bus = dbus_bus_get(DBUS_BUS_SESSION, &error);
  if (!bus) {
    std::fprintf(stderr, "stand-in: no session bus: %s\n", error.message);
    return 1;
  }
  if (dbus_bus_request_name(bus, "org.freedesktop.ScreenSaver", DBUS_NAME_FLAG_DO_NOT_QUEUE,
                            &error) != DBUS_REQUEST_NAME_REPLY_PRIMARY_OWNER) {
    std::fprintf(stderr, "stand-in: the name is taken\n");
    return 1;
  }
  std::printf("ready\n");
  std::fflush(stdout);
  dbus_uint32_t next = 1;
  while (dbus_connection_read_write(bus, -1)) {
    while (DBusMessage* message = dbus_connection_pop_message(bus)) {
      DBusMessage* reply = nullptr;
      if (dbus_message_is_method_call(message, "org.freedesktop.ScreenSaver", "Inhibit")) {
        const char* application = "";
        const char* reason = "";
        dbus_message_get_args(message, nullptr, DBUS_TYPE_STRING, &application, DBUS_TYPE_STRING,
                              &reason, DBUS_TYPE_INVALID);
        std::printf("Inhibit %s %s\n", application, reason);
        reply = dbus_message_new_method_return(message);
        dbus_uint32_t cookie = next++;
        dbus_message_append_args(reply, DBUS_TYPE_UINT32, &cookie, DBUS_TYPE_INVALID);
      } else if (dbus_message_is_method_call(message, "org.freedesktop.ScreenSaver", "UnInhibit")) {
        dbus_uint32_t cookie = 0;
        dbus_message_get_args(message, nullptr, DBUS_TYPE_UINT32, &cookie, DBUS_TYPE_INVALID);
        std::printf("UnInhibit %u\n", cookie);
        if (answersRelease) {
          reply = dbus_message_new_method_return(message);
        }
      }
      std::fflush(stdout);
      if (reply) {
        dbus_connection_send(bus, reply, nullptr);
        dbus_message_unref(reply);
      }
      dbus_message_unref(message);
    }
  }
  return 0;
}
