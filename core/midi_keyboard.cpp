/*
 * Keeps one chosen MIDI input connected and passes on what it plays. choose() or start() opens the
 * port, after which a timer runs watch(), which compares the listed names with the connection and
 * drops or reopens it. Messages go straight to live_ on the input's thread, while showing them and
 * reporting struck keys are queued to the GUI thread through guiThread_.
 */
#include "core/midi_keyboard.h"

#include "sound/playback_state.h"

#include <algorithm>
#include <cstdio>

namespace sonvirel {

MidiKeyboard::MidiKeyboard(MidiInputs* inputs, MidiPort& port, NoteDisplay& display,
                           const PlaybackState& playback, std::function<void()> onConnected,
                           std::function<void(NoteNumber)> onStruck)
    : inputs_(inputs), display_(display), playback_(playback), onConnected_(std::move(onConnected)),
      onStruck_(std::move(onStruck)), live_(port, [this] {
        QMetaObject::invokeMethod(
            &guiThread_, [this] { live_.showChanges(display_, !playback_.active()); },
            Qt::QueuedConnection);
      }) {
  watch_.setInterval(WatchMs);
  QObject::connect(&watch_, &QTimer::timeout, [this] { watch(); });
}

MidiKeyboard::~MidiKeyboard() { disconnect(); }

std::vector<std::string> MidiKeyboard::names() {
  return inputs_ ? inputs_->names() : std::vector<std::string>{};
}

bool MidiKeyboard::choose(const std::string& name) {
  disconnect();
  watch_.stop();
  chosen_.clear();
  // An empty name succeeds, since nothing being chosen is what was asked; another name fails here
  // for want of inputs.
  if (name.empty() || !inputs_)
    return name.empty();
  chosen_ = name;
  // Before the start the output port is not open yet: start() connects.
  if (!started_)
    return true;
  if (!connect()) {
    chosen_.clear();
    return false;
  }
  watch_.start();
  return true;
}

void MidiKeyboard::start() {
  started_ = true;
  if (chosen_.empty())
    return;
  // Unlike in choose(), a failure keeps the name, so the watch can still find the port later.
  if (!connect())
    std::fprintf(stderr,
                 "Sonvirel: the MIDI input \"%s\" is not there; it is played when it comes.\n",
                 chosen_.c_str());
  watch_.start();
}

void MidiKeyboard::end() {
  watch_.stop();
  disconnect();
}

bool MidiKeyboard::connect() {
  open_ = inputs_->open(chosen_, [this](ShortMessage message) {
    live_.receive(message);
    strike(message);
  });
  if (open_ && onConnected_)
    onConnected_();
  return open_ != nullptr;
}

void MidiKeyboard::strike(const ShortMessage& message) {
  // MIDI also uses a note-on with velocity 0 as a note-off, so that is not a strike.
  if (!passStrikes_.load() || !onStruck_ || (message.status & 0xF0) != ShortMessage::NoteOn ||
      message.data2 == 0 || !isKeyboardNote(message.data1))
    return;
  // Each strike on its own: a chord arrives faster than the GUI thread shows it.
  QMetaObject::invokeMethod(
      &guiThread_, [this, note = message.data1] { onStruck_(note); }, Qt::QueuedConnection);
}

void MidiKeyboard::disconnect() {
  if (!open_)
    return;
  // The port closes before the notes are silenced; the other way round, a message arriving in
  // between could start a note that nothing ends.
  open_.reset();
  live_.silence();
  live_.showChanges(display_, !playback_.active());
}

void MidiKeyboard::watch() {
  const std::vector<std::string> now = inputs_->names();
  const bool there = std::find(now.begin(), now.end(), chosen_) != now.end();
  // A port that is listed but does not open leaves open_ null, so the next tick tries again.
  if (open_ && !there) {
    disconnect();
    std::fprintf(stderr,
                 "Sonvirel: the MIDI input \"%s\" has gone; it is played again when it returns.\n",
                 chosen_.c_str());
  } else if (!open_ && there && connect()) {
    std::fprintf(stderr, "Sonvirel: the MIDI input \"%s\" is back.\n", chosen_.c_str());
  }
}

} // namespace sonvirel
