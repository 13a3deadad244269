// Kept apart from every Qt header: Xlib's macros (None, Bool, Status) clash with Qt's names.
#include "xtest_pointer.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

namespace sonvirel::bench {
namespace {

class XTestPointerImpl final : public XTestPointer {
public:
  // Takes over the open connection; the destructor closes it.
  explicit XTestPointerImpl(Display* display) : display_(display) {}
  ~XTestPointerImpl() override { XCloseDisplay(display_); }

  void moveTo(int rootX, int rootY) override {
    XTestFakeMotionEvent(display_, DefaultScreen(display_), rootX, rootY, CurrentTime);
    // Xlib only buffers the request, so without the flush it could wait there for a later call.
    XFlush(display_);
  }
  void press() override {
    // Button 1 is the first button, and CurrentTime, which is 0, stands where XTest takes a delay:
    // no wait.
    XTestFakeButtonEvent(display_, 1, True, CurrentTime);
    XFlush(display_);
  }
  void release() override {
    XTestFakeButtonEvent(display_, 1, False, CurrentTime);
    XFlush(display_);
  }
  void sync() override { XSync(display_, False); }

private:
  Display* display_;
};

} // namespace

std::unique_ptr<XTestPointer> XTestPointer::open() {
  Display* display = XOpenDisplay(nullptr);
  if (!display)
    return nullptr;
  int event = 0, error = 0, major = 0, minor = 0;
  // No object owns the connection yet, so this way out has to close it.
  if (!XTestQueryExtension(display, &event, &error, &major, &minor)) {
    XCloseDisplay(display);
    return nullptr;
  }
  return std::make_unique<XTestPointerImpl>(display);
}

} // namespace sonvirel::bench
