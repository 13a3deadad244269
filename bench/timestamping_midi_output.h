/*
 * Stands in for a MIDI output during a measurement. What is sent to an opened port is forwarded to
 * the object that opened it, which appends the time and key of note-ons and note-offs to two
 * public vectors. Ports hold a plain reference to that object, so it must outlive them.
 */
#pragma once

#include "midi/midi_output.h"
#include "midi/short_message.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace sonvirel::bench {

using Clock = std::chrono::steady_clock;

// A single output that only notes when each note-on and note-off left, so that the
// measurement costs no more than reading the clock.
class TimestampingMidiOutput final : public MidiOutputs {
public:
  struct Note {
    Clock::time_point at;
    int key;
  };

  TimestampingMidiOutput() {
    // Room for 65536 entries, so that push_back does not reallocate in the middle of a measurement
    // before then.
    noteOns.reserve(1 << 16);
    noteOffs.reserve(1 << 16);
  }

  std::string defaultName() override { return "Timestamps"; }
  std::vector<std::string> names() override { return {defaultName()}; }
  std::unique_ptr<MidiOutputPort> open(const std::string&) override {
    return std::make_unique<Port>(*this);
  }
  void note(ShortMessage m) {
    const auto now = Clock::now();
    const int key = m.data1 & 0x7F;
    // The low four bits carry the channel: status 0x93 gives 0x90.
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

  std::vector<Note> noteOns;
  std::vector<Note> noteOffs;

private:
  class Port final : public MidiOutputPort {
  public:
    explicit Port(TimestampingMidiOutput& output) : output_(output) {}
    void send(ShortMessage m) override { output_.note(m); }
    void setVolume(StereoVolume) override {}

  private:
    TimestampingMidiOutput& output_;
  };
};

inline double microseconds(Clock::duration d) {
  return std::chrono::duration<double, std::micro>(d).count();
}

} // namespace sonvirel::bench
