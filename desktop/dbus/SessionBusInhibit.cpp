#include "desktop/dbus/SessionBusInhibit.h"

#include <dbus/dbus.h>
#include <sys/stat.h>

#include <cstdlib>

namespace {

const char* const kService = "org.freedesktop.ScreenSaver";
const char* const kPath = "/org/freedesktop/ScreenSaver";

// One method call and its reply, within the timeout; null on any failure.
DBusMessage* call(DBusConnection* connection, DBusMessage* message) {
  if (!message) {
    return nullptr;
  }
  DBusError error;
  dbus_error_init(&error);
  DBusMessage* reply = dbus_connection_send_with_reply_and_block(
      connection, message, SessionBusInhibit::kTimeoutMs, &error);
  dbus_message_unref(message);
  dbus_error_free(&error);
  return reply;
}

}  // namespace

std::string SessionBusInhibit::address() {
  const char* named = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  if (named && *named) {
    return named;
  }
  // Where a systemd user session keeps its bus. libdbus's own default would go on to
  // autolaunch a bus through X, which is not ours to start.
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime && *runtime == '/') {
    const std::string socket = std::string(runtime) + "/bus";
    struct stat status {};
    if (stat(socket.c_str(), &status) == 0 && S_ISSOCK(status.st_mode)) {
      return "unix:path=" + socket;
    }
  }
  return "";
}

SessionBusInhibit::SessionBusInhibit() {
  const std::string where = address();
  if (where.empty()) {
    return;
  }
  DBusError error;
  dbus_error_init(&error);
  connection = dbus_connection_open_private(where.c_str(), &error);
  dbus_error_free(&error);
  if (!connection) {
    return;
  }
  dbus_connection_set_exit_on_disconnect(connection, FALSE);
  // The bus's greeting, sent by hand for its timeout (dbus_bus_register waits 25 s).
  DBusMessage* reply =
      call(connection, dbus_message_new_method_call("org.freedesktop.DBus", "/org/freedesktop/DBus",
                                                    "org.freedesktop.DBus", "Hello"));
  if (!reply) {
    giveUp();
    return;
  }
  dbus_message_unref(reply);
}

SessionBusInhibit::~SessionBusInhibit() {
  uninhibit();
  giveUp();
}

void SessionBusInhibit::giveUp() {
  if (connection) {
    dbus_connection_close(connection);
    dbus_connection_unref(connection);
    connection = nullptr;
  }
  inhibited = false;
}

void SessionBusInhibit::inhibit() {
  if (!connection || inhibited) {
    return;
  }
  DBusMessage* message = dbus_message_new_method_call(kService, kPath, kService, "Inhibit");
  const char* application = "Ostrevanne";
  const char* reason = "playing";
  if (message && !dbus_message_append_args(message, DBUS_TYPE_STRING, &application,
                                           DBUS_TYPE_STRING, &reason, DBUS_TYPE_INVALID)) {
    dbus_message_unref(message);
    message = nullptr;
  }
  DBusMessage* reply = call(connection, message);
  dbus_uint32_t got = 0;
  DBusError error;
  dbus_error_init(&error);
  const bool held =
      reply && dbus_message_get_args(reply, &error, DBUS_TYPE_UINT32, &got, DBUS_TYPE_INVALID);
  dbus_error_free(&error);
  if (reply) {
    dbus_message_unref(reply);
  }
  if (!held) {
    // No such service, or one that does not answer: the X server's hold is the one left.
    giveUp();
    return;
  }
  cookie = got;
  inhibited = true;
}

void SessionBusInhibit::uninhibit() {
  if (!connection || !inhibited) {
    return;
  }
  inhibited = false;
  DBusMessage* message = dbus_message_new_method_call(kService, kPath, kService, "UnInhibit");
  dbus_uint32_t which = cookie;
  if (message && !dbus_message_append_args(message, DBUS_TYPE_UINT32, &which, DBUS_TYPE_INVALID)) {
    dbus_message_unref(message);
    message = nullptr;
  }
  DBusMessage* reply = call(connection, message);
  if (!reply) {
    giveUp();
    return;
  }
  dbus_message_unref(reply);
}
