// ostrevanne-window-class WINDOW: prints an X window's WM_CLASS as `INSTANCE CLASS` (the
// two names a desktop matches a launcher's StartupWMClass against), one line. Exit status
// 0 when the window has the property, 1 when not, 2 for bad input. (xprop, which shows the
// same, is not among the packages the tests install.)
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: ostrevanne-window-class WINDOW-ID\n");
    return 2;
  }
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    std::fprintf(stderr, "ostrevanne-window-class: no X display\n");
    return 2;
  }
  const Window window = std::strtoul(argv[1], nullptr, 0);
  XClassHint hint{};
  const bool found = XGetClassHint(display, window, &hint) != 0;
  if (found) {
    std::printf("%s %s\n", hint.res_name ? hint.res_name : "",
                hint.res_class ? hint.res_class : "");
    XFree(hint.res_name);
    XFree(hint.res_class);
  }
  XCloseDisplay(display);
  return found ? 0 : 1;
}
