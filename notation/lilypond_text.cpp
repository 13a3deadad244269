/*
 * Builds the LilyPond source as one string, from the outside in: lilyPondText writes the frame and
 * calls staffText once for each hand, which goes through the bars and hands each voice to
 * writeVoice for its events. The small helpers turn pitches, note values, keys and lengths into
 * LilyPond's notation. Both staves walk the same bars, so meters and bar numbers are written in
 * each, but tempo marks only in the first.
 */
#include "notation/lilypond_text.h"

#include <cmath>
#include <numeric>
#include <sstream>

namespace sonvirel {
namespace {

// Uses LilyPond's default Dutch names, so no language line is needed: F-sharp 4 becomes fis' and
// B-flat 2 becomes bes, with its comma.
std::string pitchText(const SpelledPitch& p) {
  static constexpr const char* letters = "cdefgab";
  std::string text(1, letters[p.letter]);
  text += p.alter > 0 ? "is" : p.alter < 0 ? "es" : "";
  // c is the octave below middle C.
  for (int o = p.octave; o > 3; --o)
    text += '\'';
  for (int o = p.octave; o < 3; ++o)
    text += ',';
  return text;
}

// The kind is a power of two: 0 gives a whole note (1), 2 a quarter (4), 3 an eighth (8).
std::string valueText(const NoteValue& v) {
  return std::to_string(1 << v.kind) + (v.dotted ? "." : "");
}

std::string keyText(KeySignature key) {
  // The tonic, major or minor, spelled as the signature has it.
  const int tonicClass = ((key.fifths * 7 + (key.minor ? 9 : 0)) % 12 + 12) % 12;
  // The octave is set to 3, where pitchText adds no marks; the one from spell would be 4 for a
  // C-flat tonic (note 59).
  return pitchText({spell(static_cast<NoteNumber>(48 + tonicClass), key).letter,
                    spell(static_cast<NoteNumber>(48 + tonicClass), key).alter, 3}) +
         (key.minor ? " \\minor" : " \\major");
}

std::string quoted(const std::string& text) {
  std::string out = "\"";
  for (const char c : text) {
    if (c == '"' || c == '\\')
      out += '\\';
    // Control characters are dropped; the cast keeps UTF-8 bytes, which are negative where char is
    // signed.
    if (static_cast<unsigned char>(c) >= 0x20)
      out += c;
  }
  return out + '"';
}

// A whole note scaled by a reduced fraction, so that lengths no single note value has can be
// written: three quarters of a whole give 1*3/4.
std::string durationOfTicks(int ticks) {
  const int g = std::gcd(ticks, TicksPerWhole);
  return "1*" + std::to_string(ticks / g) + "/" + std::to_string(TicksPerWhole / g);
}

void writeVoice(std::ostringstream& out, const ScoreVoice& voice, const ScoreBar& bar) {
  const int unit = unitTicksOf(bar.meter);
  int openTuplet = -1;
  for (const ScoreEvent& e : voice) {
    const int unitIndex = (e.tick - bar.tick) / unit;
    // A tuplet bracket stays within one unit of the meter, so it closes at the first plain event
    // or when a triplet starts in the next unit.
    if (openTuplet >= 0 && (!e.value.triplet || unitIndex != openTuplet)) {
      out << " }";
      openTuplet = -1;
    }
    if (e.value.triplet && openTuplet < 0) {
      out << " \\tuplet 3/2 {";
      openTuplet = unitIndex;
    }
    out << ' ';
    if (e.wholeBarRest) {
      out << "R" << durationOfTicks(bar.ticks);
      continue;
    }
    if (e.isRest()) {
      out << 'r' << valueText(e.value);
    } else if (e.notes.size() == 1) {
      out << pitchText(e.notes.front().pitch) << valueText(e.value);
    } else {
      out << '<';
      for (std::size_t i = 0; i < e.notes.size(); ++i)
        out << (i ? " " : "") << pitchText(e.notes[i].pitch);
      out << '>' << valueText(e.value);
    }
    // One tilde after a chord is enough: LilyPond ties each pitch that comes again in the next
    // chord.
    if (!e.notes.empty() && e.notes.front().tiedToNext)
      out << '~';
    // Brackets follow the note they belong to; staffText turns automatic beams off, so these alone
    // decide the beaming.
    if (e.beam == Beam::Begin)
      out << '[';
    else if (e.beam == Beam::End)
      out << ']';
  }
  if (openTuplet >= 0)
    out << " }";
}

std::string staffText(const Score& score, std::size_t staff) {
  std::ostringstream out;
  out << "  \\clef " << (score.clefs[staff] == StaffClef::Treble ? "treble" : "bass")
      << "\n  \\key " << keyText(score.key) << "\n  \\autoBeamOff\n";
  long lastTempo = 0;
  int expectedNumber = score.bars.empty() || score.bars.front().number != 0 ? 1 : 0;
  for (const ScoreBar& bar : score.bars) {
    out << " ";
    if (bar.meterShown)
      out << " \\time " << bar.meter.beats << '/' << bar.meter.beatUnit;
    if (bar.number == 0 && &bar == &score.bars.front())
      out << " \\partial " << durationOfTicks(bar.ticks);
    // LilyPond counts the bars itself, so a number is set only where the score's numbering departs
    // from that count.
    if (bar.number != expectedNumber && bar.number != 0)
      out << " \\set Score.currentBarNumber = #" << bar.number;
    expectedNumber = bar.number + 1;
    // The tempo of the bar, as the notes' times have it: on the first staff alone.
    const double quarterMs =
        (bar.endMs - bar.startMs) / std::max(1.0, bar.ticks / double(TicksPerQuarter));
    // A 4/4 bar of 2000 ms has quarters of 500 ms and gives 120. Rounding to whole beats keeps
    // tiny differences in bar length from printing a new mark.
    const long tempo = std::lround(60'000.0 / std::max(1.0, quarterMs));
    if (staff == 0 && tempo != lastTempo) {
      out << " \\tempo 4 = " << std::max(1L, tempo);
      lastTempo = tempo;
    }
    const ScoreStaffBar& written = bar.staves[staff];
    if (written.voices.size() == 2) {
      out << " << {";
      writeVoice(out, written.voices[0], bar);
      out << " } \\\\ {";
      writeVoice(out, written.voices[1], bar);
      out << " } >>";
    } else if (!written.voices.empty()) {
      writeVoice(out, written.voices[0], bar);
    }
    // The line break must follow the number, as it ends the LilyPond comment that the percent sign
    // opens.
    out << " | % " << bar.number << "\n";
  }
  return out.str();
}

} // namespace

// Needs clefs and bar staves for both hands, index 0 for the right and 1 for the left.
std::string lilyPondText(const Score& score, const std::string& title) {
  std::ostringstream out;
  out << "\\version \"2.24.0\"\n"
      << "% Written by Sonvirel.\n"
      << "\\header {\n  title = " << quoted(title) << "\n  tagline = ##f\n}\n\n"
      << "right = {\n"
      << staffText(score, 0) << "}\n\n"
      << "left = {\n"
      << staffText(score, 1) << "}\n\n"
      << "\\score {\n"
      << "  \\new PianoStaff <<\n"
      << "    \\new Staff = \"right\" \\with { midiInstrument = \"acoustic grand\" } \\right\n"
      << "    \\new Staff = \"left\" \\with { midiInstrument = \"acoustic grand\" } \\left\n"
      << "  >>\n"
      << "  \\layout { }\n"
      << "  \\midi { }\n"
      << "}\n";
  return out.str();
}

} // namespace sonvirel
