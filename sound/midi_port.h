#pragma once

#include "midi/midi_output.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace sonvirel {

// The program's one output port, opened by name at start and closed at the end. Where
// nothing is open (before the open, after one that failed, after the close) it holds a
// null port, and the calls go nowhere: without an output the program is silent.
// Messages may be sent from any thread (a MIDI keyboard's come on its own); the rest is
// the GUI thread's.
class MidiPort {
public:
  explicit MidiPort(MidiOutputs& outputs);
  ~MidiPort();
  MidiPort(const MidiPort&) = delete;
  MidiPort& operator=(const MidiPort&) = delete;

  // The output played through unless another is chosen, and every output's name.
  std::string defaultName() { return outputs_.defaultName(); }
  std::vector<std::string> names() { return outputs_.names(); }
  // Opens the output of that name and selects program 0 on it; false when it did not
  // open.
  bool open(const std::string& name);
  // Note-off for every note still sounding, closes the port and opens the output of
  // that name; false when it did not open. Sends no program: the caller's settings
  // follow.
  bool switchTo(const std::string& name);
  void send(ShortMessage message);
  void sendProgramChange(std::uint8_t program);
  // Volume and balance, in one call.
  void setVolume(StereoVolume volume);
  // Whether what is sent now is heard now (MidiOutputPort::ready).
  bool ready();
  void close();

private:
  bool openOutput(const std::string& name);
  // Puts port in place of the one held, which is closed outside the lock: closing
  // the built-in synthesizer takes a moment.
  void replace(std::unique_ptr<MidiOutputPort> port);

  MidiOutputs& outputs_;
  // A MIDI keyboard's thread sends while the GUI thread switches: the port and what it
  // sounds change together under it.
  std::mutex mutex_;
  std::unique_ptr<MidiOutputPort> port_; // never null: the null port where none is open
  std::array<bool, 128> sounding_{};     // under mutex_: notes on and not yet off, for a switch
};

} // namespace sonvirel
