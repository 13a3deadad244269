#include "midifile/midi_file_reader.h"

#include "midi/short_message.h"
#include "midifile/midi_file_bytes.h"
#include "midifile/tempo_map.h"
#include "notation/bar_grid.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>

namespace sonvirel {

MidiFileError::MidiFileError(MidiFileProblem problem)
    : std::runtime_error("MIDI file problem " + std::to_string(static_cast<int>(problem))),
      problem_(problem) {}

namespace {

constexpr int PercussionChannel = 9; // channel 10, counted from 1
constexpr std::size_t MaxTitleCharacters = 120;

struct TickNote {
  std::uint64_t start;
  std::uint64_t end;
  std::uint8_t note;
  std::uint8_t velocity;
  int voice;
};

struct TickControl {
  std::uint64_t tick;
  std::uint8_t controller;
  std::uint8_t value;
  int voice;
};

struct TickMeter {
  std::uint64_t tick;
  Meter meter;
};

// The pedals a file's piano part needs: sustain, sostenuto, soft.
constexpr bool isPedal(std::uint8_t controller) {
  return controller == 64 || controller == 66 || controller == 67;
}

// What a file holds, in ticks, before the tempo map turns it into time.
struct FileContents {
  std::vector<TickNote> notes;
  std::vector<TickControl> controls;
  std::vector<TickMeter> meters;
  std::vector<std::string> trackNames;
  std::size_t started = 0; // counted as they start, so that held notes count too
  std::string title;
  std::optional<KeySignature> key;
};

class TrackReader {
public:
  TrackReader(FileContents& contents, TempoMap& tempo, bool voiceIsTrack)
      : contents_(contents), tempo_(tempo), voiceIsTrack_(voiceIsTrack) {}

  void read(std::span<const std::uint8_t> track, int index);

private:
  struct Held {
    std::uint64_t start = 0;
    std::uint8_t velocity = 0;
    bool held = false;
  };

  void channelMessage(std::uint8_t status, MidiFileBytes& bytes, std::uint64_t tick);
  void metaEvent(MidiFileBytes& bytes, std::uint64_t tick, bool& ended);
  void start(int channel, std::uint8_t note, std::uint8_t velocity, std::uint64_t tick);
  void end(int channel, std::uint8_t note, std::uint64_t tick);

  FileContents& contents_;
  TempoMap& tempo_;
  const bool voiceIsTrack_;
  int track_ = 0;
  std::array<std::array<Held, 128>, 16> held_{};
};

void TrackReader::read(std::span<const std::uint8_t> track, int index) {
  track_ = index;
  MidiFileBytes bytes(track);
  std::uint64_t tick = 0;
  std::uint8_t running = 0;
  bool ended = false;
  while (!ended && !bytes.atEnd()) {
    tick += bytes.varLength();
    std::uint8_t status = bytes.peek();
    if (status & 0x80)
      bytes.byte();
    else if (running != 0)
      status = running;
    else
      throw MidiFileError(MidiFileProblem::Damaged);

    if (status < ShortMessage::System) {
      running = status;
      channelMessage(status, bytes, tick);
    } else if (status == 0xF0 || status == 0xF7) {
      bytes.take(bytes.varLength());
    } else if (status == 0xFF) {
      metaEvent(bytes, tick, ended);
    } else {
      // System common and real-time messages have no place in a file.
      throw MidiFileError(MidiFileProblem::Damaged);
    }
  }
  // Notes still held end with their track.
  for (int channel = 0; channel < 16; ++channel)
    for (int note = 0; note < 128; ++note)
      end(channel, static_cast<std::uint8_t>(note), tick);
}

void TrackReader::channelMessage(std::uint8_t status, MidiFileBytes& bytes, std::uint64_t tick) {
  const int kind = ShortMessage::kindOf(status);
  const int channel = status & 0x0F;
  const bool oneDataByte =
      kind == ShortMessage::ProgramChange || kind == ShortMessage::ChannelPressure;
  const std::uint8_t first = bytes.byte();
  const std::uint8_t second = oneDataByte ? 0 : bytes.byte();
  if ((first | second) & 0x80)
    throw MidiFileError(MidiFileProblem::Damaged);
  if (channel == PercussionChannel)
    return;
  if (kind == ShortMessage::NoteOn && second > 0)
    start(channel, first, second, tick);
  else if (kind == ShortMessage::NoteOff || kind == ShortMessage::NoteOn)
    end(channel, first, tick);
  else if (kind == 0xB0 && isPedal(first))
    contents_.controls.push_back({tick, first, second, voiceIsTrack_ ? track_ : channel});
}

void TrackReader::metaEvent(MidiFileBytes& bytes, std::uint64_t tick, bool& ended) {
  const std::uint8_t type = bytes.byte();
  const std::span<const std::uint8_t> data = bytes.take(bytes.varLength());
  switch (type) {
  case 0x2F:
    ended = true;
    break;
  case 0x51:
    if (data.size() >= 3) {
      const std::uint32_t microseconds =
          std::uint32_t{data[0]} << 16 | std::uint32_t{data[1]} << 8 | data[2];
      if (microseconds == 0)
        throw MidiFileError(MidiFileProblem::ZeroTempo);
      tempo_.addTempo(tick, microseconds);
    }
    break;
  case 0x59:
    // The first key signature is the piece's; a later change is not written.
    if (data.size() >= 2 && !contents_.key) {
      const int fifths = static_cast<std::int8_t>(data[0]);
      if (fifths >= -7 && fifths <= 7 && data[1] <= 1)
        contents_.key = KeySignature{fifths, data[1] == 1};
    }
    break;
  case 0x03:
    if (track_ == 0 && contents_.title.empty())
      contents_.title = metaText(data, MaxTitleCharacters);
    if (voiceIsTrack_) {
      if (contents_.trackNames.size() <= static_cast<std::size_t>(track_))
        contents_.trackNames.resize(static_cast<std::size_t>(track_) + 1);
      if (contents_.trackNames[static_cast<std::size_t>(track_)].empty())
        contents_.trackNames[static_cast<std::size_t>(track_)] = metaText(data, MaxTitleCharacters);
    }
    break;
  case 0x58:
    // Numerator, then the denominator as a power of two; a denominator past 1/64 means
    // nothing to a player and is left out.
    if (data.size() >= 2 && data[0] > 0 && data[1] <= 6)
      contents_.meters.push_back({tick, Meter{data[0], 1 << data[1]}});
    break;
  default:
    break;
  }
}

void TrackReader::start(int channel, std::uint8_t note, std::uint8_t velocity, std::uint64_t tick) {
  // The same pitch struck again on its channel: the held one ends here.
  end(channel, note, tick);
  if (++contents_.started > MidiFileLimits::MaxNotes)
    throw MidiFileError(MidiFileProblem::TooManyNotes);
  held_[channel][note] = {tick, velocity, true};
}

void TrackReader::end(int channel, std::uint8_t note, std::uint64_t tick) {
  Held& h = held_[channel][note];
  if (!h.held)
    return;
  h.held = false;
  contents_.notes.push_back({h.start, tick, note, h.velocity, voiceIsTrack_ ? track_ : channel});
}

TempoMap tempoMapFor(std::uint16_t division) {
  if (division == 0)
    throw MidiFileError(MidiFileProblem::ZeroDivision);
  if (!(division & 0x8000))
    return TempoMap(division);
  // SMPTE: frames a second as a negative byte, then ticks per frame.
  const int frames = -static_cast<int>(static_cast<std::int8_t>(division >> 8));
  const int ticksPerFrame = division & 0xFF;
  if (ticksPerFrame == 0)
    throw MidiFileError(MidiFileProblem::ZeroDivision);
  if (frames != 24 && frames != 25 && frames != 29 && frames != 30)
    throw MidiFileError(MidiFileProblem::Damaged);
  return TempoMap::fixed((frames == 29 ? 29.97 : frames) * ticksPerFrame);
}

NoteNumber intoKeyboard(int note, int& moved) {
  if (isKeyboardNote(note))
    return static_cast<NoteNumber>(note);
  ++moved;
  while (note < LowestNote)
    note += 12;
  while (note > HighestNote)
    note -= 12;
  return static_cast<NoteNumber>(note);
}

// The bars up to the last note's end, by the time signatures of every track (4/4
// without one).
Bars barsOf(FileContents& contents, const TempoMap& tempo) {
  const double ticksPerQuarter = tempo.ticksPerQuarter();
  std::stable_sort(contents.meters.begin(), contents.meters.end(),
                   [](const TickMeter& a, const TickMeter& b) { return a.tick < b.tick; });
  std::vector<MeterChange> changes;
  for (const TickMeter& m : contents.meters)
    changes.push_back({static_cast<double>(m.tick) / ticksPerQuarter, m.meter});
  std::uint64_t lastEnd = 0;
  for (const TickNote& n : contents.notes)
    lastEnd = std::max(lastEnd, n.end);
  return barGrid(std::move(changes), static_cast<double>(lastEnd) / ticksPerQuarter,
                 [&](double quarters) { return tempo.msAt(quarters * ticksPerQuarter); });
}

} // namespace

ReadTune readMidiFile(std::span<const std::uint8_t> fileBytes, const std::string& fallbackTitle) {
  if (fileBytes.size() > MidiFileLimits::MaxBytes)
    throw MidiFileError(MidiFileProblem::TooLarge);
  if (fileBytes.size() < 4 || std::memcmp(fileBytes.data(), "MThd", 4) != 0)
    throw MidiFileError(MidiFileProblem::NotMidi);

  MidiFileBytes bytes(fileBytes);
  bytes.take(4);
  const std::uint32_t headerLength = bytes.number(4);
  if (headerLength < 6)
    throw MidiFileError(MidiFileProblem::Damaged);
  MidiFileBytes header(bytes.take(headerLength));
  const auto type = static_cast<std::uint16_t>(header.number(2));
  const auto tracks = static_cast<std::uint16_t>(header.number(2));
  const auto division = static_cast<std::uint16_t>(header.number(2));
  if (type == 2)
    throw MidiFileError(MidiFileProblem::UnsupportedType);
  if (type > 2)
    throw MidiFileError(MidiFileProblem::Damaged);
  TempoMap tempo = tempoMapFor(division);

  FileContents contents;
  TrackReader reader(contents, tempo, type == 1);
  for (int track = 0; track < tracks;) {
    if (bytes.left() < 8)
      throw MidiFileError(MidiFileProblem::Truncated);
    const std::span<const std::uint8_t> chunkType = bytes.take(4);
    const std::span<const std::uint8_t> chunk = bytes.take(bytes.number(4));
    // Chunks of other types are skipped, as the format asks.
    if (std::memcmp(chunkType.data(), "MTrk", 4) == 0)
      reader.read(chunk, track++);
  }
  tempo.finish();

  ReadTune read;
  read.tune.title = contents.title.empty() ? fallbackTitle : contents.title;
  read.tune.key = contents.key;
  if (!(division & 0x8000))
    read.tune.quarterMs = tempo.msAt(division) - tempo.msAt(0);
  read.tune.notes.reserve(contents.notes.size());
  for (const TickNote& n : contents.notes) {
    const double startMs = tempo.msAt(n.start);
    const double endMs = tempo.msAt(n.end);
    if (endMs > MidiFileLimits::MaxLengthMs)
      throw MidiFileError(MidiFileProblem::TooLong);
    read.tune.notes.push_back(
        {startMs, endMs - startMs, intoKeyboard(n.note, read.notesMoved), n.velocity, n.voice});
  }
  if (read.tune.notes.empty())
    throw MidiFileError(MidiFileProblem::NoNotes);
  std::stable_sort(contents.controls.begin(), contents.controls.end(),
                   [](const TickControl& a, const TickControl& b) { return a.tick < b.tick; });
  for (const TickControl& c : contents.controls)
    read.tune.controls.push_back({tempo.msAt(c.tick), c.controller, c.value, c.voice});
  read.tune.voiceNames = std::move(contents.trackNames);
  read.tune.bars = barsOf(contents, tempo);
  std::sort(read.tune.notes.begin(), read.tune.notes.end(),
            [](const TuneNote& a, const TuneNote& b) {
              if (a.startMs != b.startMs)
                return a.startMs < b.startMs;
              if (a.note != b.note)
                return a.note > b.note;
              if (a.voice != b.voice)
                return a.voice < b.voice;
              return a.lengthMs < b.lengthMs;
            });
  return read;
}

} // namespace sonvirel
