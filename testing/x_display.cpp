// Kept apart from every Qt header: Xlib's macros (None, Bool, Status) clash with Qt's names.
#include "x_display.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <algorithm>
#include <poll.h>

namespace sonvirel::desktop {
namespace {

using Clock = std::chrono::steady_clock;

// Either title property, whatever its encoding; our names are plain ASCII.
bool hasName(Display* display, Window window, const std::string& name) {
  for (const char* property : {"_NET_WM_NAME", "WM_NAME"}) {
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    const Atom atom = XInternAtom(display, property, False);
    if (XGetWindowProperty(display, window, atom, 0, 256, False, AnyPropertyType, &type, &format,
                           &count, &after, &data) != Success)
      continue;
    const bool same =
        data && format == 8 && std::string(reinterpret_cast<char*>(data), count) == name;
    if (data)
      XFree(data);
    if (same)
      return true;
  }
  return false;
}

// A window that has gone away is no failure of ours: note it and carry on.
int ignoreErrors(Display*, XErrorEvent*) { return 0; }

int channel(unsigned long pixel, unsigned long mask) {
  if (!mask)
    return 0;
  int shift = 0;
  while (!((mask >> shift) & 1))
    ++shift;
  const unsigned long value = (pixel & mask) >> shift;
  const unsigned long top = mask >> shift;
  return int(value * 255 / top);
}

class XDisplayImpl final : public XDisplay {
public:
  explicit XDisplayImpl(Display* display) : display_(display) {
    XSetErrorHandler(ignoreErrors);
    XSelectInput(display_, DefaultRootWindow(display_), SubstructureNotifyMask);
    XSync(display_, False);
  }
  ~XDisplayImpl() override { XCloseDisplay(display_); }

  WindowId awaitMapped(const std::string& name, std::chrono::milliseconds timeout) override {
    const auto deadline = Clock::now() + timeout;
    while (Clock::now() < deadline) {
      while (XPending(display_) > 0) {
        XEvent event;
        XNextEvent(display_, &event);
        if (event.type == MapNotify && hasName(display_, event.xmap.window, name))
          return event.xmap.window;
      }
      const auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
      pollfd fd{ConnectionNumber(display_), POLLIN, 0};
      poll(&fd, 1, int(std::max<long long>(1, left)));
    }
    return 0;
  }

  bool isMapped(WindowId window) override {
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(display_, window, &attributes))
      return false;
    return attributes.map_state == IsViewable;
  }

  void origin(WindowId window, int& rootX, int& rootY) override {
    Window child = 0;
    rootX = rootY = 0;
    XTranslateCoordinates(display_, window, DefaultRootWindow(display_), 0, 0, &rootX, &rootY,
                          &child);
  }

  void size(WindowId window, int& width, int& height) override {
    XWindowAttributes attributes{};
    width = height = 0;
    if (XGetWindowAttributes(display_, window, &attributes)) {
      width = attributes.width;
      height = attributes.height;
    }
  }

  void askToClose(WindowId window) override {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display_, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = long(XInternAtom(display_, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display_, window, False, NoEventMask, &event);
    XFlush(display_);
  }

  void moveTo(int rootX, int rootY) override {
    XTestFakeMotionEvent(display_, DefaultScreen(display_), rootX, rootY, CurrentTime);
    XFlush(display_);
  }
  void press(int button) override {
    XTestFakeButtonEvent(display_, unsigned(button), True, CurrentTime);
    XFlush(display_);
  }
  void release(int button) override {
    XTestFakeButtonEvent(display_, unsigned(button), False, CurrentTime);
    XFlush(display_);
  }
  void pressKey(const std::string& keysym) override { key(keysym, True); }
  void releaseKey(const std::string& keysym) override { key(keysym, False); }
  void sync() override { XSync(display_, False); }

  Pixels grab(WindowId window, int x, int y, int width, int height) override {
    Pixels pixels;
    XImage* image =
        XGetImage(display_, window, x, y, unsigned(width), unsigned(height), AllPlanes, ZPixmap);
    if (!image)
      return pixels;
    pixels.width = width;
    pixels.height = height;
    pixels.rgb.resize(std::size_t(width) * std::size_t(height));
    for (int row = 0; row < height; ++row) {
      for (int column = 0; column < width; ++column) {
        const unsigned long p = XGetPixel(image, column, row);
        pixels.rgb[std::size_t(row) * std::size_t(width) + std::size_t(column)] = {
            std::uint8_t(channel(p, image->red_mask)), std::uint8_t(channel(p, image->green_mask)),
            std::uint8_t(channel(p, image->blue_mask))};
      }
    }
    XDestroyImage(image);
    return pixels;
  }

private:
  void key(const std::string& keysym, int down) {
    const KeyCode code = XKeysymToKeycode(display_, XStringToKeysym(keysym.c_str()));
    XTestFakeKeyEvent(display_, code, down, CurrentTime);
    XFlush(display_);
  }

  Display* display_;
};

} // namespace

std::unique_ptr<XDisplay> XDisplay::open() {
  Display* display = XOpenDisplay(nullptr);
  if (!display)
    return nullptr;
  int event = 0, error = 0, major = 0, minor = 0;
  if (!XTestQueryExtension(display, &event, &error, &major, &minor)) {
    XCloseDisplay(display);
    return nullptr;
  }
  return std::make_unique<XDisplayImpl>(display);
}

} // namespace sonvirel::desktop
