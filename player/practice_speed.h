#pragma once

namespace sonvirel {

struct Tune;

// The speed a melody plays at, as the practice panel shows it.
struct PracticeSpeed {
  double beatsPerMinute = 0;
  int percentOfOwn = 100; // of the piece's own tempo
};

// The speed that results from the tone length and the practice tempo on top of it, for
// a tune as it plays at its own tempo (at the first tone length). Its beat is the
// metronome's in its first whole bar; without bars, the tone length.
PracticeSpeed practiceSpeed(const Tune& tune, int toneLengthMs, int tempoPercent);

// What the tune's times are multiplied by at that tone length and tempo.
double practiceTimeScale(int toneLengthMs, int tempoPercent);

} // namespace sonvirel
