#pragma once

#include "midi/midi_output.h"

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

namespace sonvirel {

// The program's one output port: device 0, opened once at start and closed at the end.
// Results of the calls are never examined; without a device the program is silent.
// Messages and volumes may be sent from any thread; opening and closing is the GUI
// thread's.
class MidiPort {
public:
  explicit MidiPort(MidiOutput& output) : output_(output) {}

  std::vector<std::string> deviceNames() { return output_.deviceNames(); }
  // Opens device 0 and selects program 0 on it.
  void open();
  void send(ShortMessage message);
  void sendProgramChange(std::uint8_t program);
  // Volume of the open port, on its left word; the right word stays 0.
  void setPortVolume(std::uint16_t volume);
  // Volume of device 0.
  void setDeviceVolume(StereoVolume volume);
  void close();

private:
  // Where the calls go. Before an open, and after one that failed, they still go out,
  // on handle 0, which no output hands out; after the close they go to the closed
  // handle. The output takes either without effect.
  enum class State { NotOpened, OpenFailed, Open, Closed };
  static constexpr MidiHandle NoHandle = 0;
  void enter(State state);
  MidiHandle handleFor(State state) const;
  MidiHandle target() const { return target_.load(); }

  MidiOutput& output_;
  State state_ = State::NotOpened;
  MidiHandle opened_ = NoHandle; // set by a successful open
  std::atomic<MidiHandle> target_{NoHandle};
};

} // namespace sonvirel
