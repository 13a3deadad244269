#pragma once

#include <QStringList>

#include <chrono>
#include <functional>
#include <memory>
#include <mutex>

class RtMidiIn;

namespace sonvirel::desktop {

// A MIDI input port of the test's own on the tests' JACK server, through RtMidi as the
// program's ports are: it stands for a synthesizer the program can play. Each message
// that arrives is kept as its bytes in hex ("90 3C 7F"). Destroying it closes its
// client, so the port goes as when a device is unplugged.
class JackMidiProbe {
public:
  explicit JackMidiProbe(const std::string& clientName);
  ~JackMidiProbe();
  JackMidiProbe(const JackMidiProbe&) = delete;
  JackMidiProbe& operator=(const JackMidiProbe&) = delete;

  // Whether the port is there; the rest needs it.
  bool open() const { return in_ != nullptr; }
  // What arrived so far, in order.
  QStringList received() const;
  // Waits until a message equal to last has arrived; false at the timeout.
  bool awaitMessage(const QString& last, std::chrono::milliseconds timeout) const;
  // Waits until at least count messages have arrived; false at the timeout.
  bool awaitCount(qsizetype count, std::chrono::milliseconds timeout) const;

private:
  bool awaitWhere(const std::function<bool(const QStringList&)>& done,
                  std::chrono::milliseconds timeout) const;
  static void onMessage(double, std::vector<unsigned char>* bytes, void* self);

  mutable std::mutex mutex_;
  QStringList received_;
  std::unique_ptr<RtMidiIn> in_;
};

} // namespace sonvirel::desktop
