/*
 * Reports whether the keyboard mapping changed since the last call, by draining the X connection
 * of the notices the constructor asked for; KeyboardLayout::read() then looks its keycodes up
 * again.
 */
#include "input/LayoutWatch.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>

LayoutWatch::LayoutWatch(DisplayHandle display) : display(display) {
  if (!display) {
    return;
  }
  int opcode = 0;
  int error = 0;
  int major = XkbMajorVersion;
  int minor = XkbMinorVersion;
  if (XkbQueryExtension(display, &opcode, &xkbEvent, &error, &major, &minor)) {
    const unsigned events = XkbNewKeyboardNotifyMask | XkbMapNotifyMask;
    XkbSelectEvents(display, XkbUseCoreKbd, events, events);
  } else {
    // Without XKB no event type matches -1, which leaves the core MappingNotify as the only sign.
    xkbEvent = -1;
  }
}

bool LayoutWatch::changed() {
  if (!display) {
    return false;
  }
  bool changed = false;
  // Takes every queued event and drops the other kinds, so nothing else can wait for events on
  // this connection.
  while (XPending(display) > 0) {
    XEvent event;
    XNextEvent(display, &event);
    if (event.type == MappingNotify) {
      XRefreshKeyboardMapping(&event.xmapping);
      changed = true;
    } else if (xkbEvent >= 0 && event.type == xkbEvent) {
      // Xlib's own copy of the keyboard, which the lookups read, follows the change.
      XkbEvent* const xkb = reinterpret_cast<XkbEvent*>(&event);
      if (xkb->any.xkb_type == XkbMapNotify) {
        XkbRefreshKeyboardMapping(&xkb->map);
      }
      changed = true;
    }
  }
  return changed;
}
