#pragma once

#include "midi/midi_output.h"
#include "midi/short_message.h"

#include <chrono>
#include <cstdint>
#include <vector>

namespace sonvirel::bench {

using Clock = std::chrono::steady_clock;

// A one-device output that only notes when each note-on and note-off left, so that the
// measurement costs no more than reading the clock.
class TimestampingMidiOutput final : public MidiOutput {
public:
  struct Note {
    Clock::time_point at;
    int key;
  };

  TimestampingMidiOutput() {
    noteOns.reserve(1 << 16);
    noteOffs.reserve(1 << 16);
  }

  std::vector<std::string> deviceNames() override { return {"Timestamps"}; }
  std::optional<MidiHandle> open(unsigned) override { return 1; }
  void send(MidiHandle, ShortMessage m) override {
    const auto now = Clock::now();
    const int key = m.data1 & 0x7F;
    switch (m.status & 0xF0) {
    case ShortMessage::NoteOn:
      noteOns.push_back({now, key});
      break;
    case ShortMessage::NoteOff:
      noteOffs.push_back({now, key});
      break;
    default:
      break;
    }
  }
  void setVolume(VolumeTarget, StereoVolume) override {}
  void close(MidiHandle) override {}

  std::vector<Note> noteOns;
  std::vector<Note> noteOffs;
};

inline double microseconds(Clock::duration d) {
  return std::chrono::duration<double, std::micro>(d).count();
}

} // namespace sonvirel::bench
