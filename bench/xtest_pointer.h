#pragma once

#include <memory>

namespace sonvirel::bench {

// The mouse of the X server, moved and pressed through the XTest extension on a
// connection of its own, so that a press travels the way a user's does: X server, then
// the program's own connection, then Qt's event dispatch.
class XTestPointer {
public:
  // Null when there is no X display or it lacks XTest (or the bench was built without it).
  static std::unique_ptr<XTestPointer> open();
  virtual ~XTestPointer() = default;

  virtual void moveTo(int rootX, int rootY) = 0;
  // Each call is flushed to the server before it returns.
  virtual void press() = 0;
  virtual void release() = 0;
  // Returns once the server has handled every request made so far.
  virtual void sync() = 0;
};

} // namespace sonvirel::bench
