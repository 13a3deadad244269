#pragma once

#include <cstdint>
#include <vector>

namespace sonvirel::test {

using Bytes = std::vector<std::uint8_t>;

// With 500 ticks a quarter at the default 120 beats a minute, a tick is a millisecond.
constexpr int MsTicks = 500;
// The entry an opened melody takes first: after the five melodies and the digits tune.
constexpr int FirstOpened = 6;

// The MIDI files that more than one suite opens, each named for what it holds.

// A chord of three, then a note on another channel, 200 ms each, with running status;
// named "Kleine Etüde".
Bytes chordThenNote();

// A percussion note beside C1 (24), then C8 (108), then C4 (60), 100 ms each: two
// notes outside the keyboard (36 to 96).
Bytes farNotes();

} // namespace sonvirel::test
