#include "audio_server.h"

#include <QProcess>
#include <QStringList>

namespace sonvirel::desktop {
namespace {

// with_servers.sh names the script of the server it started; what it prints, or nothing
// where it failed.
std::optional<QString> runServerScript(const QStringList& arguments) {
  const QString dir = qEnvironmentVariable("SONVIREL_DESKTOP_DIR");
  const QString script = qEnvironmentVariable("SONVIREL_AUDIO_SERVER_SCRIPT");
  if (dir.isEmpty() || script.isEmpty())
    return std::nullopt;
  QProcess process;
  process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  process.start(script, QStringList{arguments.front(), dir} + arguments.mid(1));
  if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit ||
      process.exitCode() != 0)
    return std::nullopt;
  return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

} // namespace

bool stopAudioServer() { return runServerScript({"stop"}).has_value(); }
bool startAudioServer() { return runServerScript({"start"}).has_value(); }

std::optional<QString> serverLogMark() { return runServerScript({"mark"}); }

std::optional<ServerTroubles> serverTroublesSince(const QString& mark) {
  const std::optional<QString> said = runServerScript({"counts", mark});
  if (!said)
    return std::nullopt;
  ServerTroubles troubles;
  int found = 0;
  for (const QString& line : said->split('\n')) {
    const QStringList words = line.split(' ');
    bool number = false;
    const int count = words.value(1).toInt(&number);
    if (words.size() != 2 || !number)
      return std::nullopt;
    if (words[0] == "playback")
      troubles.playbackUnderruns = count;
    else if (words[0] == "graph")
      troubles.graphXruns = count;
    else if (words[0] == "recording")
      troubles.recordingOverruns = count;
    else if (words[0] == "slowest")
      troubles.slowestCycleMs = count;
    else
      return std::nullopt;
    ++found;
  }
  if (found != 4)
    return std::nullopt;
  return troubles;
}

QString audioServerName() {
  const QString name = qEnvironmentVariable("SONVIREL_AUDIO_SERVER");
  return name.isEmpty() ? QString("pulseaudio") : name;
}

} // namespace sonvirel::desktop
