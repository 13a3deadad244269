#pragma once

#include <QObject>
#include <chrono>
#include <functional>

class QSocketNotifier;

namespace sonvirel {

// SIGTERM, SIGINT and SIGHUP (a logout, Ctrl+C in a terminal) end the program cleanly
// instead of killing it with notes sounding. The signal handler only sets a flag and
// writes a byte to a pipe; the event loop reads the pipe and calls onSignal, at the
// next message pump even deep inside a playing melody. From the signal on, every
// blocking wait returns at once, so whatever is sounding ends without delay.
class TerminationSignals final : public QObject {
  Q_OBJECT
public:
  // Installs the handlers; only one instance may exist at a time.
  explicit TerminationSignals(std::function<void()> onSignal);
  ~TerminationSignals() override;
  TerminationSignals(const TerminationSignals&) = delete;
  TerminationSignals& operator=(const TerminationSignals&) = delete;

private:
  void received();

  std::function<void()> onSignal_;
  QSocketNotifier* notifier_ = nullptr;
};

// True once a termination signal has arrived in this process.
bool terminationSignalled();
// Blocks for ms milliseconds on the steady clock, never less, or until a termination
// signal arrives, or not at all after one has.
void sleepUnlessSignalled(int ms);
// The same, until the moment end.
void sleepUnlessSignalledUntil(std::chrono::steady_clock::time_point end);

} // namespace sonvirel
