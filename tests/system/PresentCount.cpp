// libostrevanne-present-count.so, preloaded into the game: notes every call that puts a
// picture on a window (OpenGL's buffer swap, and the X puts and composites of the picture
// shown through X) as a line in the file named by PRESENT_COUNT_FILE, the call's time on
// the monotonic clock in nanoseconds, so a test counts the presents (one swap may make
// two lines: Mesa puts its picture through X too) and a benchmark times them.
#include <GL/glx.h>
#include <X11/Xlib.h>
#include <X11/extensions/XShm.h>
#include <X11/extensions/Xrender.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

void count() {
  static const int file = [] {
    const char* path = std::getenv("PRESENT_COUNT_FILE");
    return path ? open(path, O_WRONLY | O_CREAT | O_TRUNC | O_APPEND | O_CLOEXEC, 0644) : -1;
  }();
  if (file < 0) {
    return;
  }
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  char text[32];
  const int length = std::snprintf(text, sizeof text, "%lld\n",
                                   static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
  // One write a line, so that a reader never sees half of one.
  if (write(file, text, static_cast<std::size_t>(length)) < 0) {
    return;
  }
}

template <typename Function>
Function next(const char* name) {
  return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" {

void glXSwapBuffers(Display* display, GLXDrawable drawable) {
  static const auto real = next<void (*)(Display*, GLXDrawable)>("glXSwapBuffers");
  count();
  real(display, drawable);
}

Bool XShmPutImage(Display* display, Drawable d, GC gc, XImage* image, int sx, int sy, int dx,
                  int dy, unsigned w, unsigned h, Bool event) {
  static const auto real =
      next<Bool (*)(Display*, Drawable, GC, XImage*, int, int, int, int, unsigned, unsigned, Bool)>(
          "XShmPutImage");
  count();
  return real(display, d, gc, image, sx, sy, dx, dy, w, h, event);
}

int XPutImage(Display* display, Drawable d, GC gc, XImage* image, int sx, int sy, int dx, int dy,
              unsigned w, unsigned h) {
  static const auto real =
      next<int (*)(Display*, Drawable, GC, XImage*, int, int, int, int, unsigned, unsigned)>(
          "XPutImage");
  count();
  return real(display, d, gc, image, sx, sy, dx, dy, w, h);
}

void XRenderComposite(Display* display, int op, Picture src, Picture mask, Picture dst, int sx,
                      int sy, int mx, int my, int dx, int dy, unsigned w, unsigned h) {
  static const auto real = next<void (*)(Display*, int, Picture, Picture, Picture, int, int, int,
                                         int, int, int, unsigned, unsigned)>("XRenderComposite");
  count();
  real(display, op, src, mask, dst, sx, sy, mx, my, dx, dy, w, h);
}
}
