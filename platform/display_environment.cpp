#include "platform/display_environment.h"

#include <QByteArray>

namespace sonvirel {
namespace {

void setUnlessSet(const char* name, const char* value) {
  if (!qEnvironmentVariableIsSet(name))
    qputenv(name, value);
}

} // namespace

void prepareDisplayEnvironment() {
  // The window follows the desktop's scale; positions stay in logical pixels. Whoever
  // wants every position to be a screen pixel, as before, asks for it.
  if (qEnvironmentVariableIntValue("SONVIREL_PIXEL_EXACT") == 1)
    setUnlessSet("QT_ENABLE_HIGHDPI_SCALING", "0");
  // With shared memory, painting pixels that an earlier paint handed to the X server
  // first waits a round trip for the server to be done with them, and a key press
  // repaints the same key every time. The few kilobytes of a key, a note head and the
  // readout go through the socket faster than that round trip.
  setUnlessSet("QT_XCB_NO_MITSHM", "1");
}

} // namespace sonvirel
