// ostrevanne-screensaver-stand-in: owns org.freedesktop.ScreenSaver on the session bus and
// answers Inhibit (with cookies 1, 2, ...) and UnInhibit, printing one line for each call
// ("ready" once the name is owned, then "Inhibit APP REASON" and "UnInhibit COOKIE"), so a
// test sees what the game asks of a desktop. Runs until killed.
#include <dbus/dbus.h>

#include <cstdio>

int main() {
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
        reply = dbus_message_new_method_return(message);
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
