#include "window/WindowWatch.h"

#include <GL/glx.h>
#include <X11/Xlib.h>
#include <poll.h>

#include <chrono>
#include <thread>

namespace {

Display* watching = nullptr;
XErrorHandler before = nullptr;

// A window destroyed under the watch (F11, the close) is no fault of the game's: the
// errors of this connection are dropped, every other's goes to the handler there was.
int dropError(Display* display, XErrorEvent* event) {
  if (display == watching) {
    return 0;
  }
  return before ? before(display, event) : 0;
}

// Looks through a connection's queue without taking anything from it: whether an event
// for the window is there.
struct Look {
  Window window;
  bool found;
};

Bool lookFor(Display*, XEvent* event, XPointer at) {
  Look* look = reinterpret_cast<Look*>(at);
  if (event->xany.window == look->window) {
    look->found = true;
  }
  return False;
}

}  // namespace

WindowWatch::~WindowWatch() {
  if (display) {
    XCloseDisplay(display);
    watching = nullptr;
  }
}

bool WindowWatch::minimised() const {
  return false;
}

void WindowWatch::follow(unsigned long onto) {
  if (!connectionTried) {
    connectionTried = true;
    display = XOpenDisplay(nullptr);
    if (display) {
      watching = display;
      before = XSetErrorHandler(dropError);
    }
  }
  window = onto;
  visible = true;
  exposed = false;
  if (display) {
    XSelectInput(display, window, ExposureMask | VisibilityChangeMask | StructureNotifyMask);
    XFlush(display);
  }
}

void WindowWatch::read() {
  if (!display) {
    return;
  }
  while (XPending(display) > 0) {
    XEvent event;
    XNextEvent(display, &event);
    if (event.xany.window != window) {
      continue;  // a window made before F11's
    }
    switch (event.type) {
      case Expose:
        exposed = true;
        break;
      case VisibilityNotify:
        if (!visible && event.xvisibility.state != VisibilityFullyObscured) {
          exposed = true;
        }
        visible = event.xvisibility.state != VisibilityFullyObscured;
        break;
      case UnmapNotify:
        visible = false;
        break;
      default:
        break;
    }
  }
}

bool WindowWatch::wait(int timeoutMs) {
  Display* shared = glXGetCurrentDisplay();
  pollfd ends[2] = {};
  nfds_t count = 0;
  if (shared) {
    // Events Xlib read already are not on the socket any more. Those of SFML's other
    // windows (its hidden ones for GL contexts) are never taken, so only this window's
    // count.
    Look look{window, false};
    XEvent untaken;
    XCheckIfEvent(shared, &untaken, lookFor, reinterpret_cast<XPointer>(&look));
    if (look.found) {
      return true;
    }
    ends[count++] = {ConnectionNumber(shared), POLLIN, 0};
  }
  if (display) {
    if (XEventsQueued(display, QueuedAfterFlush) > 0) {
      read();
      return true;
    }
    ends[count++] = {ConnectionNumber(display), POLLIN, 0};
  }
  if (count == 0) {
    std::this_thread::sleep_for(std::chrono::milliseconds(timeoutMs));
    return false;
  }
  const bool came = poll(ends, count, timeoutMs) != 0;
  read();
  return came;
}
