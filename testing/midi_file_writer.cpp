#include "midi_file_writer.h"

namespace sonvirel::test {
namespace {

void bigEndian(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes) {
  for (int i = bytes - 1; i >= 0; --i)
    out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

} // namespace

void MidiTrack::varLength(std::uint32_t value) {
  std::uint8_t groups[5];
  int n = 0;
  do {
    groups[n++] = value & 0x7F;
    value >>= 7;
  } while (value != 0);
  while (n > 0) {
    --n;
    bytes.push_back(static_cast<std::uint8_t>(groups[n] | (n > 0 ? 0x80 : 0)));
  }
}

MidiTrack& MidiTrack::on(std::uint32_t delta, int channel, int note, int velocity) {
  return raw(delta, {static_cast<std::uint8_t>(0x90 | channel), static_cast<std::uint8_t>(note),
                     static_cast<std::uint8_t>(velocity)});
}

MidiTrack& MidiTrack::off(std::uint32_t delta, int channel, int note) {
  return raw(delta,
             {static_cast<std::uint8_t>(0x80 | channel), static_cast<std::uint8_t>(note), 0x40});
}

MidiTrack& MidiTrack::tempo(std::uint32_t delta, std::uint32_t microsecondsPerQuarter) {
  return raw(delta, {0xFF, 0x51, 0x03, static_cast<std::uint8_t>(microsecondsPerQuarter >> 16),
                     static_cast<std::uint8_t>(microsecondsPerQuarter >> 8),
                     static_cast<std::uint8_t>(microsecondsPerQuarter)});
}

MidiTrack& MidiTrack::name(std::uint32_t delta, const std::string& text) {
  raw(delta, {0xFF, 0x03});
  varLength(static_cast<std::uint32_t>(text.size()));
  bytes.insert(bytes.end(), text.begin(), text.end());
  return *this;
}

MidiTrack& MidiTrack::meter(std::uint32_t delta, int beats, int beatUnit) {
  std::uint8_t power = 0;
  while ((1 << power) < beatUnit)
    ++power;
  return raw(delta, {0xFF, 0x58, 0x04, static_cast<std::uint8_t>(beats), power, 24, 8});
}

MidiTrack& MidiTrack::control(std::uint32_t delta, int channel, int controller, int value) {
  return raw(delta, {static_cast<std::uint8_t>(0xB0 | channel),
                     static_cast<std::uint8_t>(controller), static_cast<std::uint8_t>(value)});
}

MidiTrack& MidiTrack::raw(std::uint32_t delta, std::initializer_list<std::uint8_t> event) {
  varLength(delta);
  bytes.insert(bytes.end(), event.begin(), event.end());
  return *this;
}

MidiTrack& MidiTrack::end(std::uint32_t delta) { return raw(delta, {0xFF, 0x2F, 0x00}); }

std::vector<std::uint8_t> midiFile(int type, int division, const std::vector<MidiTrack>& tracks) {
  std::vector<std::uint8_t> file{'M', 'T', 'h', 'd', 0, 0, 0, 6};
  bigEndian(file, static_cast<std::uint32_t>(type), 2);
  bigEndian(file, static_cast<std::uint32_t>(tracks.size()), 2);
  bigEndian(file, static_cast<std::uint32_t>(division), 2);
  for (const MidiTrack& track : tracks) {
    file.insert(file.end(), {'M', 'T', 'r', 'k'});
    bigEndian(file, static_cast<std::uint32_t>(track.bytes.size()), 4);
    file.insert(file.end(), track.bytes.begin(), track.bytes.end());
  }
  return file;
}

} // namespace sonvirel::test
