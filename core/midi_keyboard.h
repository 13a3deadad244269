#pragma once

#include "midi/midi_input.h"
#include "notation/note_number.h"
#include "sound/live_notes.h"

#include <QObject>
#include <QTimer>
#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace sonvirel {

class MidiPort;
class NoteDisplay;
class PlaybackState;

// A MIDI keyboard played into the program: the chosen input port, each message it hands
// over passed on at once on the input's own thread (LiveNotes), what it lights shown when the GUI
// thread gets to it, and the port watched while chosen, so that one unplugged is taken
// up again when it returns. Everything but the messages runs on the GUI thread.
class MidiKeyboard {
public:
  // How often a chosen port is looked for while it is gone, and checked while not.
  static constexpr int WatchMs = 1000;

  // Without an input no keyboard can be chosen. onConnected runs each time a port is
  // taken up: the core sends the instrument then. onStruck gets each key struck, on the
  // GUI thread, while passStrikes is on.
  MidiKeyboard(MidiInputs* inputs, MidiPort& port, NoteDisplay& display,
               const PlaybackState& playback, std::function<void()> onConnected,
               std::function<void(NoteNumber)> onStruck = {});
  ~MidiKeyboard();
  MidiKeyboard(const MidiKeyboard&) = delete;
  MidiKeyboard& operator=(const MidiKeyboard&) = delete;

  // The input ports' names, as they are now.
  std::vector<std::string> names();
  // Plays from the port of that name from now on (empty: from none); false when it is
  // not there. Before start() it is only noted.
  bool choose(const std::string& name);
  // Takes up the port chosen before; one that is not there yet when it comes.
  void start();
  // Every held note off, the port closed, nothing watched.
  void end();
  const std::string& chosen() const { return chosen_; }
  // Whether keys struck from now on go to onStruck: a play-along waits for them.
  void passStrikes(bool on) { passStrikes_.store(on); }
  bool connected() const { return open_ != nullptr; }

private:
  bool connect();
  // The input's thread: a struck key, for the GUI thread to hand on.
  void strike(const ShortMessage& message);
  void disconnect();
  void watch();

  MidiInputs* const inputs_;
  NoteDisplay& display_;
  const PlaybackState& playback_;
  const std::function<void()> onConnected_;
  const std::function<void(NoteNumber)> onStruck_;
  std::atomic<bool> passStrikes_{false};
  std::string chosen_; // empty: none
  bool started_ = false;
  std::unique_ptr<MidiInputPort> open_; // null while not connected
  QObject guiThread_;                   // where the input asks for showing; its requests go with it
  LiveNotes live_;
  QTimer watch_;
};

} // namespace sonvirel
