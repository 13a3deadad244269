#pragma once

#include "midi/midi_output.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

namespace sonvirel {

// The program's one output port: device 0 unless another is chosen, opened at start
// and closed at the end. Results of the calls are never examined; without a device the
// program is silent. Messages may be sent from any thread (a MIDI keyboard's comes on
// its own); the rest is the GUI thread's.
class MidiPort {
public:
  explicit MidiPort(MidiOutput& output) : output_(output) {}

  std::vector<std::string> deviceNames() { return output_.deviceNames(); }
  // Opens the device and selects program 0 on it; false when it did not open.
  bool open(unsigned device = 0);
  // Note-off for every note still sounding, closes the port and opens the device;
  // false when it did not open. Sends no program: the caller's settings follow.
  bool switchTo(unsigned device);
  unsigned device() const { return device_; }
  void send(ShortMessage message);
  void sendProgramChange(std::uint8_t program);
  // Volume of the open port, on its left word; the right word stays 0.
  void setPortVolume(std::uint16_t volume);
  // Volume of the chosen device.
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
  bool openDevice(unsigned device);

  MidiOutput& output_;
  State state_ = State::NotOpened;
  MidiHandle opened_ = NoHandle; // set by a successful open
  std::atomic<MidiHandle> target_{NoHandle};
  unsigned device_ = 0;
  std::array<std::atomic<bool>, 128> sounding_{}; // notes on and not yet off, for a switch
};

} // namespace sonvirel
