#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace sonvirel::desktop {

struct Rgb {
  std::uint8_t r = 0, g = 0, b = 0;
  friend bool operator==(const Rgb&, const Rgb&) = default;
};

// A rectangle of screen pixels, row by row.
struct Pixels {
  int width = 0, height = 0;
  std::vector<Rgb> rgb;
  Rgb at(int x, int y) const { return rgb[std::size_t(y) * std::size_t(width) + std::size_t(x)]; }
  friend bool operator==(const Pixels&, const Pixels&) = default;
};

using WindowId = unsigned long;

// The X server as a user meets it: windows appear, the mouse and the keyboard act
// through XTest (on this connection, so that the events travel the server's way to
// the program), and what is on screen can be read back. Xlib stays inside the source
// file: its macros (None, Bool, Status) clash with Qt's names.
class XDisplay {
public:
  // Null without an X display (DISPLAY) or without XTest. Listens for new windows from
  // here on, so one mapped after open() cannot slip past awaitMapped().
  static std::unique_ptr<XDisplay> open();
  virtual ~XDisplay() = default;

  // The first top-level window mapped with this name, or 0 at the timeout.
  virtual WindowId awaitMapped(const std::string& name, std::chrono::milliseconds timeout) = 0;
  // Whether the window still exists and is mapped.
  virtual bool isMapped(WindowId window) = 0;
  // Where the window's top-left pixel is on the screen.
  virtual void origin(WindowId window, int& rootX, int& rootY) = 0;
  // The window's size in screen pixels.
  virtual void size(WindowId window, int& width, int& height) = 0;
  // The close request of a window manager's close button.
  virtual void askToClose(WindowId window) = 0;

  virtual void moveTo(int rootX, int rootY) = 0;
  // Button 1 is the left one. Each call is flushed to the server before it returns.
  virtual void press(int button = 1) = 0;
  virtual void release(int button = 1) = 0;
  // A key by its X keysym name ("Escape", "Up", "Tab").
  virtual void pressKey(const std::string& keysym) = 0;
  virtual void releaseKey(const std::string& keysym) = 0;
  // Returns once the server has handled every request made so far.
  virtual void sync() = 0;

  // What the screen shows of the window, in the window's own coordinates.
  virtual Pixels grab(WindowId window, int x, int y, int width, int height) = 0;
};

} // namespace sonvirel::desktop
