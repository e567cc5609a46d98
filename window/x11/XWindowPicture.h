#pragma once

#include <X11/Xlib.h>
#include <X11/extensions/XShm.h>
#include <X11/extensions/Xrender.h>

#include <cstdint>
#include <vector>

// The X resources that show the world's picture in one window at one whole scale, made on
// a connection of the caller's: what the window shows comes from here, through X, with no
// OpenGL drawing. One of three ways, the first the server allows:
//   Shm     the picture scaled on the CPU into a shared segment, XShmPutImage (MIT-SHM);
//   Render  the world at its own size into a pixmap, scaled by the server (XRender);
//   Put     the picture scaled on the CPU, sent whole with XPutImage.
// The bars are the window's background, painted by the server on expose and resize.
class XWindowPicture {
 public:
  enum class Way { Off, Shm, Render, Put };

  // The world's pixels as OpenGL reads them back: 256x240, four bytes a pixel in the order
  // R, G, B, A (the texture's own, so the read is a copy), the bottom row first.
  struct WorldPixels {
    const std::uint32_t* pixels;
  };

  // The place of the picture in the window, in window pixels.
  struct Place {
    int scale;
    int left;
    int top;
  };

  XWindowPicture() = default;
  ~XWindowPicture() { release(); }
  XWindowPicture(const XWindowPicture&) = delete;
  XWindowPicture& operator=(const XWindowPicture&) = delete;

  // True when `window`'s visual has the pixel layout the picture is written in: 24- or
  // 32-bit TrueColor, 32 bits a pixel, red, green and blue bytes as in 0x00RRGGBB, in the
  // machine's own byte order.
  static bool fits(Display* display, const XWindowAttributes& attributes);

  // Makes the resources, the first way that works of Shm, Render and Put (a server without
  // MIT-SHM, or one that cannot attach this process's segment, as a remote one); false when
  // none does. The window must fit().
  bool make(Display* display, Window window, const XWindowAttributes& attributes, Place place);
  // Frees everything and gives the window back its empty background; the server has done
  // with all of it when this returns, so the window may be destroyed next.
  void release();

  // Puts the rows of the world that changed since the last show(), all of them after an
  // expose (which the server paints black), a make() or putWhole().
  void show(WorldPixels world);
  // The window was drawn on otherwise (OpenGL's pause picture): the next show() puts all.
  void putWhole() { whole = true; }
  // Whether the window shows the last show()'s picture still: made, and no expose or
  // putWhole() since. An expose read here makes the next show() put all.
  bool intact();

  // Counts from now on the X errors of requests on `display`, which would otherwise end
  // the program (a failed attach of the shared segment, a window destroyed under us); the
  // errors of every other connection go to the handler there was before.
  static void watchErrors(Display* display);
  static int errors;

  // Writes world rows [from, to) (0 the top), scaled by `scale`, as 0x00RRGGBB with the
  // alpha byte full, into `out` (the picture's top-left, rows of `stride` pixels).
  static void scale(WorldPixels world, int scale, int from, int to, std::uint32_t* out, int stride);

  Way way = Way::Off;
  Display* display = nullptr;
  Window window = 0;
  Place place{};

 private:
  bool makeShm(const XWindowAttributes& attributes);
  bool makeRender(const XWindowAttributes& attributes);
  bool makePut(const XWindowAttributes& attributes);

  XImage* image = nullptr;
  XShmSegmentInfo segment{};
  std::vector<std::uint32_t> pixels;  // the image's data, but for Shm
  std::vector<std::uint32_t> shown;   // the world as last shown, as read back
  bool whole = true;                  // the next show() puts every row
  Pixmap pixmap = 0;
  GC gc = nullptr;
  Picture source = 0;
  Picture target = 0;
};
