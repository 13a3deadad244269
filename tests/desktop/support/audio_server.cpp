#include "audio_server.h"

#include <QProcess>
#include <QString>

namespace sonvirel::desktop {
namespace {

bool runPulseServerScript(const char* action) {
  const QString dir = qEnvironmentVariable("SONVIREL_DESKTOP_DIR");
  if (dir.isEmpty())
    return false;
  return QProcess::execute(SONVIREL_PULSE_SERVER_SCRIPT, {action, dir}) == 0;
}

} // namespace

bool stopAudioServer() { return runPulseServerScript("stop"); }
bool startAudioServer() { return runPulseServerScript("start"); }

} // namespace sonvirel::desktop
