#pragma once

#include <optional>
#include <string>

namespace sonvirel {

// How the pupil practises a piece: what the "Üben" panel and the command line choose,
// and what the players, the play-along and the lesson record read. The defaults leave
// playing and play-along exactly as they are without practice.
struct PracticeChoice {
  static constexpr int SlowestPercent = 25;
  static constexpr int FastestPercent = 200;

  enum class Way { Waiting, InTime };           // "Warten", "Im Takt"
  enum class Hand { Right, Left, Both, Track }; // the pupil's part

  // Bars as printed, both included.
  struct BarRange {
    int from = 1;
    int to = 1;
    friend bool operator==(const BarRange&, const BarRange&) = default;
  };

  int tempoPercent = 100; // of the piece's own, on top of the tone length
  std::optional<BarRange> loop;
  bool countIn = false;
  bool metronome = false;
  Way way = Way::Waiting;
  Hand hand = Hand::Right;
  std::string track;       // the track's name, with Hand::Track
  bool silentRest = false; // the program leaves the other part unplayed
  std::string pupil;       // an optional name, kept with each pass of the lesson record
  friend bool operator==(const PracticeChoice&, const PracticeChoice&) = default;
};

} // namespace sonvirel
