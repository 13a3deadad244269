#include "support/melody_file_fixtures.h"

#include "midi_file_writer.h"

namespace sonvirel::test {

Bytes chordThenNote() {
  return midiFile(0, MsTicks,
                  {MidiTrack()
                       .name(0, "Kleine Etüde")
                       .on(0, 0, 60)
                       .raw(0, {67, 100})
                       .raw(0, {64, 90})
                       .off(200, 0, 60)
                       .raw(0, {67, 0x40})
                       .raw(0, {64, 0x40})
                       .on(0, 1, 62, 80)
                       .off(200, 1, 62)
                       .end()});
}

Bytes farNotes() {
  return midiFile(0, MsTicks,
                  {MidiTrack()
                       .on(0, 9, 38)
                       .on(0, 0, 24)
                       .off(100, 0, 24)
                       .off(0, 9, 38)
                       .on(0, 0, 108)
                       .off(100, 0, 108)
                       .on(0, 0, 60)
                       .off(100, 0, 60)
                       .end()});
}

} // namespace sonvirel::test
