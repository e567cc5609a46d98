#include "window/x11/XWindowPicture.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <cstring>
#include <string>

#include "shell/World.h"

int XWindowPicture::errors = 0;

namespace {

constexpr std::uint32_t kOpaque = 0xff000000u;

Display* watched = nullptr;
XErrorHandler before = nullptr;

int countError(Display* display, XErrorEvent* event) {
  if (display == watched) {
    ++XWindowPicture::errors;
    return 0;
  }
  return before ? before(display, event) : 0;
}

// Names the way on the window, for bug reports and tests: `xprop _OSTREVANNE_PRESENT`.
void nameWay(Display* display, Window window, const char* way) {
  const Atom property = XInternAtom(display, "_OSTREVANNE_PRESENT", False);
  if (way) {
    XChangeProperty(display, window, property, XA_STRING, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(way),
                    static_cast<int>(std::strlen(way)));
  } else {
    XDeleteProperty(display, window, property);
  }
}

}  // namespace

void XWindowPicture::watchErrors(Display* display) {
  watched = display;
  XErrorHandler previous = XSetErrorHandler(countError);
  if (previous != countError) {
    before = previous;
  }
}

bool XWindowPicture::fits(Display* display, const XWindowAttributes& attributes) {
  const Visual* visual = attributes.visual;
  const std::uint32_t probe = 1;
  const bool littleEndian = *reinterpret_cast<const unsigned char*>(&probe) == 1;
  if (visual->c_class != TrueColor || (attributes.depth != 24 && attributes.depth != 32) ||
      visual->red_mask != 0xff0000 || visual->green_mask != 0xff00 || visual->blue_mask != 0xff ||
      ImageByteOrder(display) != (littleEndian ? LSBFirst : MSBFirst)) {
    return false;
  }
  int count = 0;
  XPixmapFormatValues* formats = XListPixmapFormats(display, &count);
  bool thirtyTwo = false;
  for (int i = 0; i < count; ++i) {
    if (formats[i].depth == attributes.depth) {
      thirtyTwo = formats[i].bits_per_pixel == 32;
    }
  }
  if (formats) {
    XFree(formats);
  }
  return thirtyTwo;
}

void XWindowPicture::scale(WorldPixels world, int scale, int from, int to, std::uint32_t* out,
                           int stride) {
  const int width = World::kWidth * scale;
  for (int y = from; y < to; ++y) {
    const std::uint32_t* row =
        world.pixels + static_cast<std::ptrdiff_t>(World::kHeight - 1 - y) * World::kWidth;
    std::uint32_t* line = out + static_cast<std::ptrdiff_t>(y) * scale * stride;
    std::uint32_t* cell = line;
    for (int x = 0; x < World::kWidth; ++x) {
      // R, G, B, A bytes are 0xAABBGGRR in a little-endian word; the visual wants 0x00RRGGBB,
      // and a 32-bit one takes the top byte as alpha: the picture is opaque.
      const std::uint32_t read = row[x];
      const std::uint32_t pixel =
          ((read & 0xffu) << 16) | (read & 0xff00u) | ((read >> 16) & 0xffu) | kOpaque;
      for (int i = 0; i < scale; ++i) {
        *cell++ = pixel;
      }
    }
    for (int i = 1; i < scale; ++i) {
      std::memcpy(line + static_cast<std::ptrdiff_t>(i) * stride, line,
                  static_cast<std::size_t>(width) * sizeof(std::uint32_t));
    }
  }
}

bool XWindowPicture::make(Display* connection, Window onto, const XWindowAttributes& attributes,
                          Place at) {
  release();
  display = connection;
  window = onto;
  place = at;
  if (makeShm(attributes)) {
    way = Way::Shm;
  } else if (makeRender(attributes)) {
    way = Way::Render;
  } else if (makePut(attributes)) {
    way = Way::Put;
  } else {
    display = nullptr;
    window = 0;
    return false;
  }
  static const char* const kNames[] = {nullptr, "x-shm", "x-render", "x-put"};
  nameWay(display, window, kNames[static_cast<int>(way)]);
  shown.assign(static_cast<std::size_t>(World::kWidth) * World::kHeight, 0);
  whole = true;
  // Exposes, on this connection only: SFML's own event mask is its connection's.
  XSelectInput(display, window, ExposureMask);
  // The bars: the server paints them wherever the picture is not, on every expose and
  // resize, and the passes only ever put the picture.
  XSetWindowBackground(display, window, BlackPixel(display, DefaultScreen(display)));
  XClearWindow(display, window);
  XFlush(display);
  return true;
}

bool XWindowPicture::makeShm(const XWindowAttributes& attributes) {
  // Asked for first: Xext prints a line of its own when any other call meets a server
  // without the extension.
  if (!XShmQueryExtension(display)) {
    return false;
  }
  const unsigned width = World::kWidth * place.scale;
  const unsigned height = World::kHeight * place.scale;
  image = XShmCreateImage(display, attributes.visual, static_cast<unsigned>(attributes.depth),
                          ZPixmap, nullptr, &segment, width, height);
  if (!image) {
    return false;
  }
  segment.shmid = shmget(IPC_PRIVATE, static_cast<std::size_t>(image->bytes_per_line) * height,
                         IPC_CREAT | 0600);
  if (segment.shmid < 0) {
    XDestroyImage(image);
    image = nullptr;
    return false;
  }
  segment.shmaddr = static_cast<char*>(shmat(segment.shmid, nullptr, 0));
  image->data = segment.shmaddr;
  segment.readOnly = False;
  const int errorsBefore = errors;
  // shmat's failure is the address -1.
  const char* const failed = reinterpret_cast<char*>(-1);  // NOLINT(performance-no-int-to-ptr)
  bool attached = segment.shmaddr != failed && XShmAttach(display, &segment);
  // The server has attached (or refused) once the round trip is back; from then on the
  // segment needs no name, and goes when both sides have let go of it, even after a kill.
  XSync(display, False);
  attached = attached && errors == errorsBefore;
  shmctl(segment.shmid, IPC_RMID, nullptr);
  if (!attached) {
    if (segment.shmaddr != failed) {
      shmdt(segment.shmaddr);
    }
    image->data = nullptr;
    XDestroyImage(image);
    image = nullptr;
    segment = {};
    return false;
  }
  return true;
}

bool XWindowPicture::makeRender(const XWindowAttributes& attributes) {
  int events = 0;
  int errorBase = 0;
  if (!XRenderQueryExtension(display, &events, &errorBase)) {
    return false;
  }
  XRenderPictFormat* format = XRenderFindVisualFormat(display, attributes.visual);
  if (!format) {
    return false;
  }
  pixels.assign(static_cast<std::size_t>(World::kWidth) * World::kHeight, 0);
  image = XCreateImage(display, attributes.visual, static_cast<unsigned>(attributes.depth), ZPixmap,
                       0, reinterpret_cast<char*>(pixels.data()), World::kWidth, World::kHeight, 32,
                       World::kWidth * 4);
  if (!image) {
    return false;
  }
  pixmap = XCreatePixmap(display, window, World::kWidth, World::kHeight,
                         static_cast<unsigned>(attributes.depth));
  gc = XCreateGC(display, pixmap, 0, nullptr);
  source = XRenderCreatePicture(display, pixmap, format, 0, nullptr);
  target = XRenderCreatePicture(display, window, format, 0, nullptr);
  // The source is read through the inverse of the scale: a window pixel's centre lands in
  // the world pixel it belongs to, and the nearest filter takes that one whole.
  const XFixed one = XDoubleToFixed(1.0);
  XTransform transform = {{{one / place.scale, 0, 0}, {0, one / place.scale, 0}, {0, 0, one}}};
  XRenderSetPictureTransform(display, source, &transform);
  XRenderSetPictureFilter(display, source, FilterNearest, nullptr, 0);
  return true;
}

bool XWindowPicture::makePut(const XWindowAttributes& attributes) {
  const int width = World::kWidth * place.scale;
  const int height = World::kHeight * place.scale;
  pixels.assign(static_cast<std::size_t>(width) * height, 0);
  image = XCreateImage(display, attributes.visual, static_cast<unsigned>(attributes.depth), ZPixmap,
                       0, reinterpret_cast<char*>(pixels.data()), static_cast<unsigned>(width),
                       static_cast<unsigned>(height), 32, width * 4);
  return image != nullptr;
}

bool XWindowPicture::intact() {
  if (way == Way::Off) {
    return false;
  }
  // An expose has been painted with the background over the picture: put all of it.
  XEvent event;
  while (XCheckTypedWindowEvent(display, window, Expose, &event)) {
    whole = true;
  }
  return !whole;
}

void XWindowPicture::show(WorldPixels world) {
  if (way == Way::Off) {
    return;
  }
  intact();  // reads the exposes
  // The rows that changed, [from, to) from the top: most passes move a few sprites, and
  // every row left out is one the CPU need not scale nor the server copy.
  const std::size_t rowPixels = World::kWidth;
  const auto same = [&](int y) {
    const std::size_t at = static_cast<std::size_t>(World::kHeight - 1 - y) * rowPixels;
    return std::memcmp(world.pixels + at, shown.data() + at, rowPixels * 4) == 0;
  };
  int from = 0;
  int to = World::kHeight;
  if (!whole) {
    while (from < to && same(from)) {
      ++from;
    }
    while (to > from && same(to - 1)) {
      --to;
    }
    if (from == to) {
      return;
    }
  }
  whole = false;
  std::memcpy(shown.data(), world.pixels, shown.size() * 4);
  const int k = place.scale;
  const unsigned width = static_cast<unsigned>(World::kWidth * k);
  const unsigned rows = static_cast<unsigned>((to - from) * k);
  switch (way) {
    case Way::Shm:
      // The server may still be reading the last picture out of the segment.
      XSync(display, False);
      scale(world, k, from, to, reinterpret_cast<std::uint32_t*>(image->data),
            image->bytes_per_line / 4);
      XShmPutImage(display, window, DefaultGC(display, DefaultScreen(display)), image, 0, from * k,
                   place.left, place.top + from * k, width, rows, False);
      break;
    case Way::Render:
      scale(world, 1, from, to, pixels.data(), World::kWidth);
      XPutImage(display, pixmap, gc, image, 0, from, 0, from, World::kWidth,
                static_cast<unsigned>(to - from));
      XRenderComposite(display, PictOpSrc, source, 0, target, 0, from * k, 0, 0, place.left,
                       place.top + from * k, width, rows);
      break;
    case Way::Put:
      scale(world, k, from, to, pixels.data(), static_cast<int>(width));
      XPutImage(display, window, DefaultGC(display, DefaultScreen(display)), image, 0, from * k,
                place.left, place.top + from * k, width, rows);
      break;
    case Way::Off:
      return;
  }
  XFlush(display);
}

void XWindowPicture::release() {
  if (way == Way::Off) {
    return;
  }
  if (way == Way::Shm) {
    XShmDetach(display, &segment);
  }
  if (target) {
    XRenderFreePicture(display, target);
  }
  if (source) {
    XRenderFreePicture(display, source);
  }
  if (gc) {
    XFreeGC(display, gc);
  }
  if (pixmap) {
    XFreePixmap(display, pixmap);
  }
  XSelectInput(display, window, 0);
  XSetWindowBackgroundPixmap(display, window, 0);
  nameWay(display, window, nullptr);
  // Everything above has reached the server before the window may go, and the server has
  // let go of the segment before this side does.
  XSync(display, False);
  if (image) {
    image->data = nullptr;
    XDestroyImage(image);
  }
  if (way == Way::Shm) {
    shmdt(segment.shmaddr);
  }
  image = nullptr;
  segment = {};
  pixels.clear();
  shown.clear();
  pixels.shrink_to_fit();
  pixmap = 0;
  gc = nullptr;
  source = 0;
  target = 0;
  way = Way::Off;
  display = nullptr;
  window = 0;
}
