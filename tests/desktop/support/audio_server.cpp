#include "audio_server.h"

#include <QProcess>
#include <QString>

namespace sonvirel::desktop {
namespace {

// with_servers.sh names the script of the server it started.
bool runServerScript(const char* action) {
  const QString dir = qEnvironmentVariable("SONVIREL_DESKTOP_DIR");
  const QString script = qEnvironmentVariable("SONVIREL_AUDIO_SERVER_SCRIPT");
  if (dir.isEmpty() || script.isEmpty())
    return false;
  return QProcess::execute(script, {action, dir}) == 0;
}

} // namespace

bool stopAudioServer() { return runServerScript("stop"); }
bool startAudioServer() { return runServerScript("start"); }

} // namespace sonvirel::desktop
