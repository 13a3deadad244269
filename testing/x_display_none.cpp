// Built in place of x_display.cpp when the Xlib or XTest headers are missing.
#include "x_display.h"

namespace sonvirel::desktop {

std::unique_ptr<XDisplay> XDisplay::open() { return nullptr; }

} // namespace sonvirel::desktop
