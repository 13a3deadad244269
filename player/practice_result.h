#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace sonvirel {

// How a play-along went: the pupil's notes (a chord counts once) played right at the
// first try, that is with no wrong key before them, of all of them, and the time from
// the pupil's first key to the last note.
struct PracticeResult {
  // One of the pupil's notes (a chord once) as it was judged, in the tune's order.
  struct Judged {
    // In the waiting way only None; in time how the note came.
    enum class Timing { None, OnTime, Early, Late, Missed };
    int bar = 0;       // as printed; 0 in an upbeat or where the tune has no bars
    int wrongKeys = 0; // struck before it, or instead of it
    Timing timing = Timing::None;
  };

  int rightFirstTry = 0; // in time: the notes on time
  int notes = 0;
  std::int64_t ms = 0;
  std::vector<Judged> judged; // may be empty: then nothing is known of where
  bool inTime = false;        // played in time ("Im Takt"), not waited for
};

// The readout line at the end, in German (UTF-8): "Richtig beim ersten Versuch: 17 von
// 20 · Zeit: 1:23", minutes and whole seconds. In time: "Im Takt: 12 von 16 · zu früh: 1
// · zu spät: 2 · verpasst: 1 · falsche Tasten: 3".
std::string practiceResultText(const PracticeResult& result);

} // namespace sonvirel
