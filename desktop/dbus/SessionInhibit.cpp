#include "desktop/SessionInhibit.h"

#include <dbus/dbus.h>
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <mutex>

struct SessionInhibit::Line {
  std::mutex lock;
  std::condition_variable changed;
  bool wanted = false;  // the game's wish: the hold on
  bool ending = false;  // the game is closing: release, then leave
  bool done = false;    // the bus's thread has left the bus
};

namespace {

using Clock = std::chrono::steady_clock;

const char* const kService = "org.freedesktop.ScreenSaver";
const char* const kPath = "/org/freedesktop/ScreenSaver";

// The session bus as the bus's thread holds it. Every call is sent and then waited for in
// steps of reading that end by a deadline: libdbus's own blocking call does not apply its
// timeout while the connection is still authenticating, and would wait on a silent
// socket for ever.
class Bus {
 public:
  ~Bus() {
    if (connection) {
      dbus_connection_close(connection);
      dbus_connection_unref(connection);
    }
  }

  // Connects and greets the bus; false when either fails or is not answered in time.
  bool connect(const std::string& where) {
    DBusError error;
    dbus_error_init(&error);
    connection = dbus_connection_open_private(where.c_str(), &error);
    dbus_error_free(&error);
    if (!connection) {
      return false;
    }
    dbus_connection_set_exit_on_disconnect(connection, FALSE);
    // The bus's greeting, sent by hand for its timeout (dbus_bus_register waits 25 s).
    DBusMessage* reply = call(dbus_message_new_method_call(
        "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "Hello"));
    if (!reply) {
      return false;
    }
    dbus_message_unref(reply);
    return true;
  }

  // Inhibit; the cookie that ends the hold, or nothing when no service holds it.
  bool inhibit(std::uint32_t& cookie) {
    DBusMessage* message = dbus_message_new_method_call(kService, kPath, kService, "Inhibit");
    const char* application = "Ostrevanne";
    const char* reason = "playing";
    if (message && !dbus_message_append_args(message, DBUS_TYPE_STRING, &application,
                                             DBUS_TYPE_STRING, &reason, DBUS_TYPE_INVALID)) {
      dbus_message_unref(message);
      message = nullptr;
    }
    DBusMessage* reply = call(message);
    if (!reply) {
      return false;
    }
    dbus_uint32_t got = 0;
    DBusError error;
    dbus_error_init(&error);
    const bool held =
        dbus_message_get_args(reply, &error, DBUS_TYPE_UINT32, &got, DBUS_TYPE_INVALID);
    dbus_error_free(&error);
    dbus_message_unref(reply);
    cookie = got;
    return held;
  }

  bool uninhibit(std::uint32_t cookie) {
    DBusMessage* message = dbus_message_new_method_call(kService, kPath, kService, "UnInhibit");
    dbus_uint32_t which = cookie;
    if (message &&
        !dbus_message_append_args(message, DBUS_TYPE_UINT32, &which, DBUS_TYPE_INVALID)) {
      dbus_message_unref(message);
      message = nullptr;
    }
    DBusMessage* reply = call(message);
    if (!reply) {
      return false;
    }
    dbus_message_unref(reply);
    return true;
  }

 private:
  // One method call and its reply within the timeout; null on any failure, an error reply
  // (no such service) among them.
  DBusMessage* call(DBusMessage* message) {
    if (!message) {
      return nullptr;
    }
    DBusPendingCall* pending = nullptr;
    const bool sent =
        dbus_connection_send_with_reply(connection, message, &pending, SessionInhibit::kTimeoutMs);
    dbus_message_unref(message);
    if (!sent || !pending) {
      return nullptr;
    }
    const Clock::time_point deadline =
        Clock::now() + std::chrono::milliseconds(SessionInhibit::kTimeoutMs);
    while (!dbus_pending_call_get_completed(pending)) {
      const auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
      // False once the bus hung up and nothing is left to read.
      if (left <= 0 || !dbus_connection_read_write_dispatch(connection, static_cast<int>(left))) {
        break;
      }
    }
    DBusMessage* reply = nullptr;
    if (dbus_pending_call_get_completed(pending)) {
      reply = dbus_pending_call_steal_reply(pending);
    } else {
      dbus_pending_call_cancel(pending);
    }
    dbus_pending_call_unref(pending);
    if (reply && dbus_message_get_type(reply) != DBUS_MESSAGE_TYPE_METHOD_RETURN) {
      dbus_message_unref(reply);
      reply = nullptr;
    }
    return reply;
  }

  DBusConnection* connection = nullptr;
};

// The bus's thread: follows the game's wish until the game ends, or the bus fails.
void serve(const std::shared_ptr<SessionInhibit::Line>& line, const std::string& where) {
  {
    Bus bus;
    if (bus.connect(where)) {
      bool held = false;
      std::uint32_t cookie = 0;
      std::unique_lock<std::mutex> lock(line->lock);
      for (;;) {
        line->changed.wait(lock, [&] { return line->ending || line->wanted != held; });
        const bool wanted = line->wanted && !line->ending;
        if (wanted != held) {
          lock.unlock();
          const bool answered = wanted ? bus.inhibit(cookie) : bus.uninhibit(cookie);
          lock.lock();
          if (!answered) {
            // No such service, or one that does not answer: the X server's hold is the
            // one left.
            break;
          }
          held = wanted;
        }
        if (line->ending && !held) {
          break;
        }
      }
    }
  }
  const std::lock_guard<std::mutex> lock(line->lock);
  line->done = true;
  line->changed.notify_all();
}

}  // namespace

std::string SessionInhibit::address() {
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

SessionInhibit::SessionInhibit() {
  const std::string where = address();
  if (where.empty()) {
    return;
  }
  line = std::make_shared<Line>();
  // The signals that end the game are the game thread's to take: blocked here, they are
  // blocked in the thread made here too.
  sigset_t all;
  sigset_t before;
  sigfillset(&all);
  pthread_sigmask(SIG_BLOCK, &all, &before);
  worker = std::thread(serve, line, where);
  pthread_sigmask(SIG_SETMASK, &before, nullptr);
}

SessionInhibit::~SessionInhibit() {
  if (!worker.joinable()) {
    return;
  }
  std::unique_lock<std::mutex> lock(line->lock);
  line->ending = true;
  line->changed.notify_all();
  const bool left = line->changed.wait_for(lock, std::chrono::milliseconds(kTimeoutMs),
                                           [this] { return line->done; });
  lock.unlock();
  if (left) {
    worker.join();
  } else {
    // Still waiting on the bus: it ends with the process.
    worker.detach();
  }
}

void SessionInhibit::want(bool held) {
  if (!line) {
    return;
  }
  const std::lock_guard<std::mutex> lock(line->lock);
  line->wanted = held;
  line->changed.notify_all();
}
