#include "jack_midi_probe.h"

#include <RtMidi.h>

#include <QThread>

namespace sonvirel::desktop {

JackMidiProbe::JackMidiProbe(const std::string& clientName) {
  try {
    auto in = std::make_unique<RtMidiIn>(RtMidi::UNIX_JACK, clientName);
    in->setCallback(&JackMidiProbe::onMessage, this);
    in->openVirtualPort("in");
    in_ = std::move(in);
  } catch (const RtMidiError&) {
    // No JACK server: open() says so.
  }
}

JackMidiProbe::~JackMidiProbe() {
  // The callback must not run on a half-destroyed probe.
  if (in_)
    in_->cancelCallback();
  in_.reset();
}

void JackMidiProbe::onMessage(double, std::vector<unsigned char>* bytes, void* self) {
  QStringList hex;
  for (unsigned char byte : *bytes)
    hex << QString("%1").arg(byte, 2, 16, QChar('0')).toUpper();
  auto* probe = static_cast<JackMidiProbe*>(self);
  std::lock_guard lock(probe->mutex_);
  probe->received_ << hex.join(' ');
}

QStringList JackMidiProbe::received() const {
  std::lock_guard lock(mutex_);
  return received_;
}

bool JackMidiProbe::awaitMessage(const QString& last, std::chrono::milliseconds timeout) const {
  return awaitWhere([&](const QStringList& got) { return got.contains(last); }, timeout);
}

bool JackMidiProbe::awaitCount(qsizetype count, std::chrono::milliseconds timeout) const {
  return awaitWhere([&](const QStringList& got) { return got.size() >= count; }, timeout);
}

bool JackMidiProbe::awaitWhere(const std::function<bool(const QStringList&)>& done,
                               std::chrono::milliseconds timeout) const {
  const auto end = std::chrono::steady_clock::now() + timeout;
  while (!done(received())) {
    if (std::chrono::steady_clock::now() > end)
      return false;
    QThread::msleep(10);
  }
  return true;
}

} // namespace sonvirel::desktop
