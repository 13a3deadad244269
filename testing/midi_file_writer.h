#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace sonvirel::test {

// One track of a Standard MIDI File, event by event, each after its delta in ticks.
// Every call writes its status byte; raw() writes whatever bytes it is given, so a
// test can leave the status out (running status) or break the file on purpose.
class MidiTrack {
public:
  MidiTrack& on(std::uint32_t delta, int channel, int note, int velocity = 100);
  MidiTrack& off(std::uint32_t delta, int channel, int note);
  MidiTrack& tempo(std::uint32_t delta, std::uint32_t microsecondsPerQuarter);
  MidiTrack& name(std::uint32_t delta, const std::string& text);
  // A time signature: beats over a beat unit that is a power of two (FF 58).
  MidiTrack& meter(std::uint32_t delta, int beats, int beatUnit);
  MidiTrack& control(std::uint32_t delta, int channel, int controller, int value);
  MidiTrack& raw(std::uint32_t delta, std::initializer_list<std::uint8_t> event);
  MidiTrack& end(std::uint32_t delta = 0);

  std::vector<std::uint8_t> bytes;

private:
  void varLength(std::uint32_t value);
};

// A whole file: the header ("MThd", type, the number of tracks, the division), then
// each track in an "MTrk" chunk.
std::vector<std::uint8_t> midiFile(int type, int division, const std::vector<MidiTrack>& tracks);

} // namespace sonvirel::test
