// ostrevanne-pointer: prints "hidden" when the mouse pointer the X server shows now is
// wholly transparent, "shown" otherwise (XFixes' view of the cursor, whatever window set it).
#include <X11/Xlib.h>
#include <X11/extensions/Xfixes.h>

#include <cstdio>

int main() {
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    std::fprintf(stderr, "ostrevanne-pointer: no X display\n");
    return 2;
  }
  int event = 0;
  int error = 0;
  XFixesCursorImage* image =
      XFixesQueryExtension(display, &event, &error) ? XFixesGetCursorImage(display) : nullptr;
  if (!image) {
    std::fprintf(stderr, "ostrevanne-pointer: no cursor image\n");
    return 2;
  }
  bool visible = false;
  for (int i = 0; i < image->width * image->height; ++i) {
    visible = visible || (image->pixels[i] >> 24) != 0;
  }
  std::printf("%s\n", visible ? "shown" : "hidden");
  XFree(image);
  XCloseDisplay(display);
  return 0;
}
